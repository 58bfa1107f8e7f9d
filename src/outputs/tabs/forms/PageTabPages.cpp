/*
 * Creates the controls of the format, cells, margins, titles, logo, options, images, comments and
 * preview parts of the output dialogs. The builders don't depend on one another: each fills
 * pointers in the struct it is given and returns a frame, row or control to place, adds to the
 * caller's grid, or leaves the controls in the struct alone. Widgets are made without a parent and
 * get one when they enter a layout that belongs to a widget, so the caller must place whatever is
 * handed back or left in the struct. No signal is connected here; showCellBlock works later, on
 * controls already built.
 */
#include "outputs/tabs/forms/PageTabPages.h"

#include "outputs/tabs/forms/FormHelpers.h"
#include "platform/grid/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrix::outputtabs {

using form::makeScrollBar;
using form::withName;

// The buttons are created by index and placed by order, so optFormat[i] keeps its caption and
// number wherever it is displayed: an order beginning 2, 0 puts optFormat[2] on top and
// optFormat[0] below it. captions needs at least eight entries, and order must hold each of 0 to 7
// once, since an index left out gives a button that is in no layout. No format is ticked here.
QGroupBox *buildFormatFrame(FormatTabWidgets &c, const QStringList &captions, const std::array<int, 8> &order)
{
    auto *fra = withName(new QGroupBox(QStringLiteral("Format du visagerie : ")), QStringLiteral("fraType"));
    auto *v = new QVBoxLayout(fra);
    for (int i = 0; i < 8; ++i)
        c.optFormat[size_t(i)] = withName(new QRadioButton(captions.at(i)), QStringLiteral("optFormat"), i);
    for (int i : order)
        v->addWidget(c.optFormat[size_t(i)]);
    return fra;
}

QGroupBox *buildOrientationFrame(FormatTabWidgets &c, bool sideBySide)
{
    auto *fra = withName(new QGroupBox(QStringLiteral("Orientation : ")), QStringLiteral("fraOnglet1"), 2);
    // The two layout classes are different pointer types, so one branch is cast to their common
    // base for the conditional to compile.
    QBoxLayout *l = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout(fra)) : new QVBoxLayout(fra);
    c.optOrientation[0] = withName(new QRadioButton(QStringLiteral("Portrait")), QStringLiteral("optOrientation"), 0);
    c.optOrientation[1] = withName(new QRadioButton(QStringLiteral("Paysage")), QStringLiteral("optOrientation"), 1);
    c.optOrientation[0]->setChecked(true);
    l->addWidget(c.optOrientation[0]);
    l->addWidget(c.optOrientation[1]);
    return fra;
}

QGroupBox *buildLargPicFrame(FormatTabWidgets &c, const QStringList &items)
{
    c.fraLargPic = withName(new QGroupBox(QStringLiteral("Proportion photo/libellés : ")), QStringLiteral("fraLargPic"));
    auto *hl = new QHBoxLayout(c.fraLargPic);
    c.lblLargPic = withName(new QLabel(QStringLiteral("% hauteur photos :")), QStringLiteral("lblLargPic"));
    c.cboLargPic = withName(new QComboBox, QStringLiteral("cboLargPic"));
    // Filling an empty combo box makes its first item current, so the order of items decides the
    // starting proportion; an empty list leaves no current entry.
    c.cboLargPic->addItems(items);
    hl->addWidget(c.lblLargPic);
    hl->addWidget(c.cboLargPic);
    return c.fraLargPic;
}

// The check box comes from the caller, must not be null, and becomes a child of this frame, which
// then deletes it. It is not recorded in c by this function.
QGroupBox *buildEnteteBadgeFrame(FormatTabWidgets &c, QCheckBox *box)
{
    c.fraEnteteBadge = withName(new QGroupBox(QStringLiteral("Case avec entête ... ")), QStringLiteral("fraEnteteBadge"));
    auto *ve = new QVBoxLayout(c.fraEnteteBadge);
    c.optEnteteBadge[0] =
        withName(new QRadioButton(QStringLiteral("Logo et adresse société")), QStringLiteral("optEnteteBadge"), 0);
    c.optEnteteBadge[1] =
        withName(new QRadioButton(QStringLiteral("Image et titre de catégorie de tri")), QStringLiteral("optEnteteBadge"), 1);
    c.optEnteteBadge[0]->setChecked(true);
    ve->addWidget(box);
    ve->addWidget(c.optEnteteBadge[0]);
    ve->addWidget(c.optEnteteBadge[1]);
    return c.fraEnteteBadge;
}

// Row 0 of the grid takes the check box and rows 1 and 2 the two counts, index 0 for the width and
// 1 for the height. The arrays for the count labels and bars are passed apart from c, together
// with their names, so the caller decides where they are kept and what they are called. The labels
// start at 1, the lower bound given to the bars, but nothing here makes a label follow its bar.
void buildCountRows(CellsTabWidgets &c, QGridLayout *g, std::array<QLabel *, 2> &counts, const QString &countName,
                    std::array<QScrollBar *, 2> &bars, const QString &barName, int max, int barHeight)
{
    c.chkNbr_Etq = withName(new QCheckBox(QStringLiteral("Choisir le nombre de photographies par page")),
                         QStringLiteral("chkNbr_Etq"));
    c.chkNbr_Etq->setToolTip(QStringLiteral("Choisir le nombre de photographies par page"));
    g->addWidget(c.chkNbr_Etq, 0, 0, 1, 3);
    const QStringList caps = {QStringLiteral("suivant la largeur :"), QStringLiteral("suivant la hauteur :")};
    for (int k = 0; k < 2; ++k) {
        const size_t i = size_t(k);
        c.lblNbr_Etq[i] = withName(new QLabel(caps.at(k)), QStringLiteral("lblNbr_Etq"), k);
        counts[i] = withName(new QLabel(QStringLiteral("1")), countName, k);
        bars[i] = withName(makeScrollBar(1, max, barHeight), barName, k);
        g->addWidget(c.lblNbr_Etq[i], k + 1, 0);
        g->addWidget(counts[i], k + 1, 1);
        g->addWidget(bars[i], k + 1, 2);
    }
}

// The 36 squares form a block of 6 by 6 numbered row by row: square 8 is in row 8 / 6 = 1 and
// column 8 % 6 = 2, counted from 0. showCellBlock decodes the index with the same 6, so the two
// must change together.
QFrame *buildCellPicker(CellsTabWidgets &c, QObject *filter, int side)
{
    c.fraSel_Etq = withName(new QFrame, QStringLiteral("fraSel_Etq"));
    // With its background filled, the frame covers what it lies over instead of letting it show
    // between the squares.
    c.fraSel_Etq->setAutoFillBackground(true);
    auto *gs = new QGridLayout(c.fraSel_Etq);
    gs->setSpacing(2);
    for (int i = 0; i < 36; ++i) {
        auto *b = withName(new QToolButton, QStringLiteral("picEtq"), i);
        b->setFixedSize(side, side);
        // The filter sees the events of every square before the square does, and can tell them
        // apart through picEtq.
        b->installEventFilter(filter);
        c.picEtq[size_t(i)] = b;
        gs->addWidget(b, i / 6, i % 6);
    }
    c.fraSel_Etq->hide();
    return c.fraSel_Etq;
}

// Makes two frames but returns only the margins; the spacing frame is left in c.fraEspacement and
// has to be placed by the caller as well. Indices 0 to 3 are the page margins, 4 and 5 the
// vertical and horizontal gaps between cells. order arranges the four margins on screen and must
// hold each of 0 to 3 once.
QGroupBox *buildMarginFrames(CellsTabWidgets &c, const std::array<int, 4> &order, int barHeight)
{
    const QStringList caps = {QStringLiteral("Gauche :"), QStringLiteral("Droite :"),   QStringLiteral("Haut :"),
                              QStringLiteral("Bas :"),    QStringLiteral("vertical :"), QStringLiteral("horizontal :")};
    for (int i = 0; i < 6; ++i) {
        const size_t k = size_t(i);
        c.lblMarge[k] = withName(new QLabel(caps.at(i)), QStringLiteral("lblMarge"), i);
        c.txtMarge[k] = withName(new QLineEdit(QStringLiteral("0 mm")), QStringLiteral("txtMarge"), i);
        // The boxes only display a value and the scroll bar beside each is the input; the link
        // between them is not made here.
        c.txtMarge[k]->setReadOnly(true);
        c.txtMarge[k]->setMaximumWidth(70);
        c.vsbMarge[k] = withName(makeScrollBar(0, 100, barHeight), QStringLiteral("vsbMarge"), i);
    }
    auto *fraMarges = withName(new QGroupBox(QStringLiteral("Marges")), QStringLiteral("fraMarges"));
    auto *gm = new QGridLayout(fraMarges);
    int row = 0;
    for (int i : order) {
        gm->addWidget(c.lblMarge[size_t(i)], row, 0);
        gm->addWidget(c.txtMarge[size_t(i)], row, 1);
        gm->addWidget(c.vsbMarge[size_t(i)], row, 2);
        ++row;
    }
    // The loop has left row at 4, just below the four margins.
    gm->addWidget(new QLabel(QStringLiteral("Centrer :")), row, 0);
    c.imgRecentrer = withName(new QPushButton(QStringLiteral("⇔")), QStringLiteral("imgRecentrer"));
    c.imgRecentrer->setToolTip(QStringLiteral("Cliquer ici pour centrer l'étiquette"));
    gm->addWidget(c.imgRecentrer, row, 1);
    c.fraEspacement = withName(new QGroupBox(QStringLiteral("Espacement entre les cases")), QStringLiteral("fraEspacement"));
    auto *ge = new QGridLayout(c.fraEspacement);
    for (int i : {4, 5}) {
        // Subtracting 4 turns the gap indices 4 and 5 into rows 0 and 1 of their own frame.
        ge->addWidget(c.lblMarge[size_t(i)], i - 4, 0);
        ge->addWidget(c.txtMarge[size_t(i)], i - 4, 1);
        ge->addWidget(c.vsbMarge[size_t(i)], i - 4, 2);
    }
    return fraMarges;
}

// Turns the index of a square into the block that reaches from the top left corner to it: index 8
// gives across = 8 % 6 + 1 = 3 and down = 8 / 6 + 1 = 2, so the labels read 3 and 2 and the pair
// returned is {3, 2}. The index must be within 0 to 35, which is not checked. The labels and the
// margin frames have to exist already.
std::pair<int, int> showCellBlock(CellsTabWidgets &c, const std::array<QLabel *, 2> &counts, int index)
{
    const int across = index % 6 + 1, down = index / 6 + 1;
    // A single cell has no neighbour to be spaced from, so the whole frame goes; the two gap bars
    // keep their values in that case.
    if (across * down == 1) {
        c.fraEspacement->hide();
    } else {
        c.fraEspacement->show();
        // The vertical gap matters from two rows on and the horizontal one from two columns on.
        // Index 3, four across and one down, sets bar 4 to 0 and hides it, and sets bar 5 to 10.
        // Each call puts these values back over a gap chosen earlier. A slot on a bar's value
        // change runs before the count labels are updated below, so it must not rely on their
        // text.
        c.vsbMarge[4]->setValue(down < 2 ? 0 : 10);
        c.txtMarge[4]->setVisible(down >= 2);
        c.vsbMarge[4]->setVisible(down >= 2);
        c.vsbMarge[5]->setValue(across < 2 ? 0 : 10);
        c.txtMarge[5]->setVisible(across >= 2);
        c.vsbMarge[5]->setVisible(across >= 2);
    }
    counts[0]->setText(QString::number(across));
    counts[1]->setText(QString::number(down));
    return {across, down};
}

// The buttons exclude each other through the parent they get when the row is placed. Any other
// radio button that is a direct child of the same widget would join this group, so such buttons
// need a frame of their own.
QHBoxLayout *buildTitlePositionRow(TitlesTabWidgets &c)
{
    auto *hpos = new QHBoxLayout;
    hpos->addWidget(new QLabel(QStringLiteral("Position du titre :")));
    const QStringList pos = {QStringLiteral("A gauche"), QStringLiteral("Centré"), QStringLiteral("A droite")};
    for (int i = 0; i < 3; ++i) {
        c.optPosTitre[size_t(i)] = withName(new QRadioButton(pos.at(i)), QStringLiteral("optPosTitre"), i);
        hpos->addWidget(c.optPosTitre[size_t(i)]);
    }
    c.optPosTitre[1]->setChecked(true);
    return hpos;
}

// The boxes are in no layout yet and reach the caller only through c.chkTitre.
void buildTitleBoxes(TitlesTabWidgets &c, bool ticked)
{
    c.chkTitre[0] = withName(new QCheckBox(QStringLiteral("Encadrer les titres")), QStringLiteral("chkTitre"), 0);
    c.chkTitre[1] = withName(new QCheckBox(QStringLiteral("Afficher les titres de tri")), QStringLiteral("chkTitre"), 1);
    c.chkTitre[0]->setChecked(ticked);
    c.chkTitre[1]->setChecked(ticked);
}

QPlainTextEdit *buildCoverTitle(TitlesTabWidgets &c)
{
    c.txtTitrePageGarde = withName(new QPlainTextEdit, QStringLiteral("txtTitrePageGarde"));
    c.txtTitrePageGarde->setTabChangesFocus(true); // Tab goes to the next control
    // A text box takes the height it is offered, so it is capped to leave room for the rest of the
    // page.
    c.txtTitrePageGarde->setMaximumHeight(60);
    return c.txtTitrePageGarde;
}

// Like the title boxes, both are left in the struct for the caller to place; one starting state
// serves for the two.
void buildLogoBoxes(LogoTabWidgets &c, bool ticked)
{
    c.chkLogo[0] = withName(new QCheckBox(QStringLiteral("sur page de garde")), QStringLiteral("chkLogo"), 0);
    c.chkLogo[1] = withName(new QCheckBox(QStringLiteral("en entête des pages")), QStringLiteral("chkLogo"), 1);
    c.chkLogo[0]->setChecked(ticked);
    c.chkLogo[1]->setChecked(ticked);
}

// Neither control is placed here. The first entry of scales is the one selected at the start.
void buildAddressAndScale(LogoTabWidgets &c, const QStringList &scales)
{
    c.txtAdresse = withName(new QPlainTextEdit, QStringLiteral("txtAdresse"));
    c.txtAdresse->setTabChangesFocus(true); // Tab goes to the next control
    c.txtAdresse->setToolTip(QStringLiteral("Saisir ici sur une ou plusieurs lignes l'adresse"));
    c.cboSizeLogo = withName(new QComboBox, QStringLiteral("cboSizeLogo"));
    c.cboSizeLogo->addItems(scales);
    c.cboSizeLogo->setToolTip(QStringLiteral("Limitée au 1/10 de la hauteur de la page"));
}

// The two range buttons are exclusive because the frame is their parent. Nothing here ties the
// page box to the second button: the filter receives the events of the box first, and any such
// link is up to the caller. The first entry of evenOdd starts selected.
QGroupBox *buildPagesFrame(OptionsTabWidgets &c, QObject *filter, const QStringList &evenOdd)
{
    auto *fra = withName(new QGroupBox(QStringLiteral("Etendue de pages")), QStringLiteral("fraEtenduePages"));
    auto *g = new QGridLayout(fra);
    c.optPages[0] = withName(new QRadioButton(QStringLiteral("Tout")), QStringLiteral("optPages"), 0);
    c.optPages[1] = withName(new QRadioButton(QStringLiteral("Pages :")), QStringLiteral("optPages"), 1);
    c.optPages[0]->setChecked(true);
    c.txtPages = withName(new QLineEdit, QStringLiteral("txtPages"));
    c.txtPages->installEventFilter(filter);
    g->addWidget(c.optPages[0], 0, 0);
    g->addWidget(c.optPages[1], 1, 0);
    g->addWidget(c.txtPages, 1, 1);
    c.lblInfoPages = withName(new QLabel(QStringLiteral("Tapez les numéros des pages et/ou étendue de page à imprimer, "
                                                     "séparés par des points- virgules en commençant  par le début du "
                                                     "document.  Exemple: 5; 8; 13-19; 21")),
                           QStringLiteral("lblInfoPages"));
    // Without wrapping, this long text on a single line would set the minimum width of the frame.
    c.lblInfoPages->setWordWrap(true);
    g->addWidget(c.lblInfoPages, 2, 0, 1, 2);
    g->addWidget(withName(new QLabel(QStringLiteral("Pages impaires ou paires :")), QStringLiteral("lblPagePaireImpaire")), 3, 0);
    c.cboPagesPaires = withName(new QComboBox, QStringLiteral("cboPagesPaires"));
    c.cboPagesPaires->addItems(evenOdd);
    g->addWidget(c.cboPagesPaires, 3, 1);
    return fra;
}

// Rows 0 to 2 hold the check boxes and rows 3 to 5 the text boxes, so txtCartouche[1] is in row 4.
// Equal indices do not pair a box with a text: chkCartouche[1] is the page number, txtCartouche[1]
// the issuer.
QGroupBox *buildCartoucheFrame(OptionsTabWidgets &c)
{
    auto *fra = withName(new QGroupBox(QStringLiteral("Cartouche Edition")), QStringLiteral("fraCartouche"));
    auto *g = new QGridLayout(fra);
    const QStringList boxes = {QStringLiteral("Afficher le cartouche"), QStringLiteral("Afficher numéro de page"),
                               QStringLiteral("Afficher date d'édition")};
    const QStringList texts = {QStringLiteral("Numéro d'édition : "), QStringLiteral("Emis par : "),
                               QStringLiteral("Diffusion : ")};
    for (int i = 0; i < 3; ++i) {
        c.chkCartouche[size_t(i)] = withName(new QCheckBox(boxes.at(i)), QStringLiteral("chkCartouche"), i);
        g->addWidget(c.chkCartouche[size_t(i)], i, 0, 1, 2);
    }
    for (int i = 0; i < 3; ++i) {
        g->addWidget(withName(new QLabel(texts.at(i)), QStringLiteral("lblCartouche"), i), 3 + i, 0);
        c.txtCartouche[size_t(i)] = withName(new QLineEdit, QStringLiteral("txtCartouche"), i);
        g->addWidget(c.txtCartouche[size_t(i)], 3 + i, 1);
    }
    return fra;
}

// The returned row contains only the caption and the category list. The grid, the check box and
// the slider are created but left in c for the caller to place, and the model belongs to owner
// rather than to the grid.
QHBoxLayout *buildImagesControls(ImagesTabWidgets &c, QObject *owner, int minimum, int maximum)
{
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Sélectionner la catégorie : ")));
    c.cboImages = withName(new QComboBox, QStringLiteral("cboImages"));
    h->addWidget(c.cboImages);
    c.flgImagesModel = new FlexGridModel(owner);
    c.flgImages = withName(new QTableView, QStringLiteral("flgImages"));
    c.flgImages->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    c.flgImages->setAccessibleName(QStringLiteral("Images de la catégorie"));
    // The model is set directly, without a proxy that takes rows away, so rows and columns of the
    // view are those of the model.
    c.flgImages->setModel(c.flgImagesModel);
    c.flgImages->verticalHeader()->hide();
    c.flgImages->horizontalHeader()->hide();
    c.chkIMAGES_View = withName(new QCheckBox(QStringLiteral("Afficher les images de catégorie dans les titres-tri")),
                             QStringLiteral("chkIMAGES_View"));
    c.sldIMAGE_Width = withName(new QSlider(Qt::Horizontal), QStringLiteral("sldIMAGE_Width"));
    // Setting the range also pulls the slider's value into it: from its initial 0, a range of 20
    // to 80 would start it at 20.
    c.sldIMAGE_Width->setRange(minimum, maximum);
    return h;
}

// The caller names the frame and words the choices, of which positions must have at least three;
// the first one starts selected.
QGroupBox *buildCommentPositionFrame(CommentsTabWidgets &c, const QString &frameName, const QStringList &positions)
{
    auto *fra = withName(new QGroupBox(QStringLiteral("Position de la page ")), frameName);
    auto *v = new QVBoxLayout(fra);
    for (int i = 0; i < 3; ++i) {
        c.optComPos[size_t(i)] = withName(new QRadioButton(positions.at(i)), QStringLiteral("optComPos"), i);
        v->addWidget(c.optComPos[size_t(i)]);
    }
    c.optComPos[0]->setChecked(true);
    return fra;
}

QPlainTextEdit *buildCommentsBox(CommentsTabWidgets &c)
{
    c.txtCommentaires = withName(new QPlainTextEdit, QStringLiteral("txtCommentaires"));
    c.txtCommentaires->setTabChangesFocus(true); // Tab goes to the next control
    c.txtCommentaires->setAccessibleName(QStringLiteral("Commentaires"));
    // A typed line stays one line on screen and scrolls sideways, so the breaks seen are exactly
    // those typed.
    c.txtCommentaires->setLineWrapMode(QPlainTextEdit::NoWrap);
    return c.txtCommentaires;
}

// The squares go row by row into the caller's grid: z = 5 is row 5 / 3 = 1 and column 5 % 3 = 2,
// announced as "au milieu à droite". The squares carry no text, so this accessible name is what
// tells them apart for a screen reader.
void buildAlignSquares(CommentsTabWidgets &c, QGridLayout *g, int side)
{
    for (int z = 0; z < 9; ++z) {
        c.picAlign[size_t(z)] = withName(new QToolButton, QStringLiteral("picAlign"), z);
        c.picAlign[size_t(z)]->setFixedSize(side, side);
        g->addWidget(c.picAlign[size_t(z)], z / 3, z % 3);
        static const char *const rows[] = {"en haut", "au milieu", "en bas"};
        static const char *const cols[] = {"à gauche", "au centre", "à droite"};
        // The words are narrow literals with accents, so they must be decoded as UTF-8 to come out
        // right.
        c.picAlign[size_t(z)]->setAccessibleName(QStringLiteral("Position du texte : ") + QString::fromUtf8(rows[z / 3])
                                                 + QLatin1Char(' ') + QString::fromUtf8(cols[z % 3]));
    }
}

// The two numbers are independent: box numbers the frame and the preview, label numbers the
// dimension texts and selects the slot of lblLargHautCase. label must be a valid index there, and
// a second frame built with the same one would replace the first pointer. The preview must not be
// null and becomes a child of the frame.
QGroupBox *buildPreviewFrame(PageDialogWidgets &c, QWidget *preview, int box, int label)
{
    auto *fra = withName(new QGroupBox(QStringLiteral("Aperçu")), QStringLiteral("fraApercu"), box);
    auto *v = new QVBoxLayout(fra);
    // The stretch gives the spare height to the preview, so the line of dimensions stays at its
    // natural height.
    v->addWidget(withName(preview, QStringLiteral("picApercu"), box), 1);
    auto *h = new QHBoxLayout;
    h->addWidget(withName(new QLabel(QStringLiteral("Dimensions case :")), QStringLiteral("lblDimCase"), label));
    c.lblLargHautCase[size_t(label)] = withName(new QLabel, QStringLiteral("lblLargHautCase"), label);
    h->addWidget(c.lblLargHautCase[size_t(label)]);
    h->addStretch();
    v->addLayout(h);
    return fra;
}

} // namespace ombrix::outputtabs
