// The print dialog's window: the printer header and the ten tabs with their controls.
#include "outputs/print/dialog/forms/frmPrint.h"
#include "platform/access/QuietOpening.h"

#include "outputs/toolkit/canvas/PreviewFrame.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/OutputTabPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrix::printdialog {

using outputtabs::form::withName;

using outputtabs::form::boldCaption;

// Builds the whole print dialog in one pass, from the header bar down to the ten tabs, and leaves
// it filled and ready to show. The order of the steps matters: buildForm() and the tab methods it
// calls create the controls and store them in the member pointers, so linkTabs(),
// connectControls() and loadForm() run only after it. Most tab methods create some controls
// themselves and get others from the outputtabs builders, which receive the dialog and hand
// controls back through its members. A tab method must therefore call a builder before it touches
// or places that builder's controls.
frmPrint::frmPrint(const PrintBoardContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    // Filled before it shows, the window tells a screen reader nothing of its filling.
    const KeyboardAccess::QuietFill quiet;
    setWindowTitle(QStringLiteral("Imprimer un visagerie"));
    setObjectName(QStringLiteral("frmPrint"));
    // CustomizeWindowHint switches off the default title bar buttons, so only the title and the
    // close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildForm();
    // A filter on the application sees the events of other windows too, so eventFilter() has to
    // check which object it is given. Controls that also carry their own filter on this dialog,
    // such as txtCopies, picTitre or sstPrint, can bring the same event there twice: first through
    // the application, then through the control, unless the first call consumes it.
    qApp->installEventFilter(this); // key preview: F1 anywhere in the dialog
    linkTabs();
    connectControls();
    loadForm();
}

// The controls belong to Qt's parent chain and are deleted with the dialog. Qt also drops a
// destroyed object from the application's event filters, so nothing has to be undone here.
frmPrint::~frmPrint() = default;

// Stacks the header, a line, the tabs and the close button from top to bottom. Filters set on
// single controls start to work while the form is still being built: giving picTitre a child
// button, for example, already sends it an event. So eventFilter() can be entered before the later
// controls exist.
void frmPrint::buildForm()
{
    auto *main = new QVBoxLayout(this);
    main->addWidget(headerBar());
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    main->addWidget(line);
    sstPrint = withName(new QTabWidget, QStringLiteral("sstPrint"));
    // Every tab caption stays readable at once, on a 1024 x 768 screen too.
    sstPrint->setUsesScrollButtons(false);
    // Without scroll buttons the tab bar needs room for all its captions, so padding counts: 7 px
    // on both sides of ten tabs already takes 140 px.
    sstPrint->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 7px; }"));
    // A page's index is the number in its caption less one: "7 - Logo" is index 6. Inserting or
    // moving a tab shifts the index of those after it, and the numbers in the captions have to
    // follow by hand.
    sstPrint->addTab(formatTab(), QStringLiteral("1 - Format"));
    sstPrint->addTab(cellsTab(), QStringLiteral("2 - Cases et Marges"));
    sstPrint->addTab(filtersTab(), QStringLiteral("3 - Filtres"));
    sstPrint->addTab(outputtabs::buildConditionsTab(*this), QStringLiteral("4 - Conditions"));
    sstPrint->addTab(outputtabs::buildSortTab(*this, this, 2), QStringLiteral("5 - Tri"));
    sstPrint->addTab(titlesTab(), QStringLiteral("6 - Titres"));
    sstPrint->addTab(logoTab(), QStringLiteral("7 - Logo"));
    sstPrint->addTab(optionsTab(), QStringLiteral("8 - Options"));
    sstPrint->addTab(imagesTab(), QStringLiteral("9 - Images"));
    sstPrint->addTab(commentsTab(), QStringLiteral("10 - Commentaires"));
    sstPrint->installEventFilter(this);
    // Mouse tracking delivers move events with no button pressed. It is not inherited by child
    // widgets, so the pages need it set one by one below.
    sstPrint->setMouseTracking(true);
    for (int t = 0; t < sstPrint->count(); ++t)
        sstPrint->widget(t)->setMouseTracking(true);
    // The stretch of 1 gives the tabs the extra height when the window grows; the header and the
    // bottom row keep theirs.
    main->addWidget(sstPrint, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    cmdEnd = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Fermer")),
                   QStringLiteral("cmdEnd"));
    cmdEnd->setToolTip(QStringLiteral("Fermer"));
    bottom->addWidget(cmdEnd);
    main->addLayout(bottom);
}

// Lays out the header as a grid of four columns, with captions in 0 and 2 and values in 1 and 3.
// The printer name and the printable area span the three columns on the right. The value labels
// are only created here, empty or at "0"; their real text is set elsewhere.
QWidget *frmPrint::headerBar()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->addWidget(boldCaption(QStringLiteral("Imprimante : ")), 0, 0);
    lblImprimante = withName(new QLabel, QStringLiteral("lblImprimante"));
    g->addWidget(lblImprimante, 0, 1, 1, 3);
    g->addWidget(boldCaption(QStringLiteral("Taille papier : ")), 1, 0);
    lblFormat = withName(new QLabel, QStringLiteral("lblFormat"));
    g->addWidget(lblFormat, 1, 1);
    g->addWidget(boldCaption(QStringLiteral("Taille d'une case : ")), 1, 2);
    lblFormat_Etq = withName(new QLabel, QStringLiteral("lblFormat_Etq"));
    g->addWidget(lblFormat_Etq, 1, 3);
    g->addWidget(boldCaption(QStringLiteral("Zone imprimable : ")), 2, 0);
    auto *zone = new QHBoxLayout;
    zone->addWidget(new QLabel(QStringLiteral("Largeur (en mm) : ")));
    // Index 0 is the width of the printable area and index 1 its height, both in millimetres.
    lblDimPrint[0] = withName(new QLabel(QStringLiteral("0")), QStringLiteral("lblDimPrint"), 0);
    zone->addWidget(lblDimPrint[0]);
    zone->addSpacing(16);
    zone->addWidget(new QLabel(QStringLiteral("Hauteur (en mm) : ")));
    lblDimPrint[1] = withName(new QLabel(QStringLiteral("0")), QStringLiteral("lblDimPrint"), 1);
    zone->addWidget(lblDimPrint[1]);
    zone->addStretch();
    g->addLayout(zone, 2, 1, 1, 3);
    // Only the two value columns stretch, so the captions stay next to their values in a wide
    // window.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    h->addLayout(g, 1);
    cmdPrint = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Imprimer")),
                     QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("Pour lancer l'impression"));
    cmdPrint->setMinimumHeight(44);
    h->addWidget(cmdPrint);
    cmdConfig = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("printer")), QStringLiteral("Configuration imprimante")),
                      QStringLiteral("cmdConfig"));
    cmdConfig->setToolTip(QStringLiteral("Configuration de l'imprimante"));
    cmdConfig->setMinimumHeight(44);
    h->addWidget(cmdConfig);
    return w;
}

// Creates one preview and keeps it in picApercu[box]. The two numbers are separate: box picks the
// preview, label is passed on to the builder, and they differ from tab to tab (Format 1 and 0,
// Cases 3 and 1, Titres 0 and 2, Logo 2 and 3). Each box must be a valid index of picApercu and be
// used once, since a second call with it would replace the pointer to the first preview. The
// caller has to place the returned frame in a layout.
QWidget *frmPrint::previewFrame(int box, int label)
{
    picApercu[size_t(box)] = new print::PreviewFrame;
    picApercu[size_t(box)]->setMinimumSize(180, 260);
    return outputtabs::buildPreviewFrame(*this, picApercu[size_t(box)], box, label);
}

QWidget *frmPrint::formatTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;
    left->addWidget(outputtabs::buildFormatFrame(*this, printFormatList(), {0, 1, 2, 3, 4, 5, 6, 7}));
    // The business-card layouts are printed from the PDF dialog only.
    optFormat[6]->hide();
    // Hidden rather than left out, so the other formats keep their indexes and optFormat[6] and
    // [7] remain valid pointers. A child hidden explicitly stays hidden when the dialog is shown.
    optFormat[7]->hide();

    auto *row = new QHBoxLayout;
    row->addWidget(outputtabs::buildOrientationFrame(*this, false));
    row->addWidget(outputtabs::buildLargPicFrame(*this, printPhotoWidthList()));
    left->addLayout(row);

    // Number 8 of the chkOption boxes lives on this tab, while optionsTab() creates 0 to 7 and 9.
    // It must exist before the next line hands it to its frame.
    chkOption[8] = withName(new QCheckBox(captionsChkOption().at(8)), QStringLiteral("chkOption"), 8);
    left->addWidget(outputtabs::buildEnteteBadgeFrame(*this, chkOption[8]));
    left->addStretch();
    // The controls take the spare width; the preview, added without stretch, does not compete for
    // it.
    h->addLayout(left, 1);
    h->addWidget(previewFrame(1, 0));
    return w;
}

QWidget *frmPrint::cellsTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;

    auto *fraDisp = withName(new QGroupBox(QStringLiteral("Disposition photos et textes")), QStringLiteral("fraNbr_Etq"));
    auto *g = new QGridLayout(fraDisp);
    // The builder fills both arrays and places them in this grid, which the rows below go on
    // using: the alignments take row 3 and the cell picker row 4, each across three columns.
    outputtabs::buildCountRows(*this, g, lblNbrEtq, QStringLiteral("lblNbrEtq"), vsbNbrEtq, QStringLiteral("vsbNbrEtq"), 15, 34);
    for (QLabel *count : lblNbrEtq)
        count->setMinimumWidth(24);
    auto *fa = new QFormLayout;
    // Index 0 aligns the photos vertically, index 1 the text horizontally. Neither list gets its
    // entries here.
    cboAlign[0] = withName(new QComboBox, QStringLiteral("cboAlign"), 0);
    cboAlign[1] = withName(new QComboBox, QStringLiteral("cboAlign"), 1);
    fa->addRow(QStringLiteral("Alignement vertical des photos :"), cboAlign[0]);
    fa->addRow(QStringLiteral("Alignement horizontal du texte :"), cboAlign[1]);
    g->addLayout(fa, 3, 0, 1, 3);
    // The cell picker: 6 x 6 squares over the frame, hidden until opened.
    g->addWidget(outputtabs::buildCellPicker(*this, this, 22), 4, 0, 1, 3);
    // The selector limits the white background to the frame itself; a bare rule would pass it on
    // to the squares inside. It matches on the object name, so renaming the frame would switch it
    // off.
    fraSel_Etq->setStyleSheet(QStringLiteral("#fraSel_Etq { background: white; }"));
    for (QToolButton *b : picEtq)
        b->setMouseTracking(true);
    left->addWidget(fraDisp);

    // One call makes two frames: the margins come back as the result, the spacing through the
    // member fraEspacement. Both are placed here.
    QGroupBox *fraMarges = outputtabs::buildMarginFrames(*this, {0, 1, 2, 3}, 34);
    // The cast is unchecked and relies on the builder having given this frame a grid layout. The
    // stretch on row 2 collects spare height below the rows above it.
    static_cast<QGridLayout *>(fraEspacement->layout())->setRowStretch(2, 1);
    auto *hm = new QHBoxLayout;
    hm->addWidget(fraMarges);
    hm->addWidget(fraEspacement, 0, Qt::AlignTop);
    left->addLayout(hm);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(previewFrame(3, 1));
    return w;
}

QWidget *frmPrint::filtersTab()
{
    QWidget *w = outputtabs::buildFieldsPage(*this, this, {QStringLiteral("Sélectionner les champs à imprimer :")});
    // The bar can go because the last column, stretched on the next line, fills the remaining
    // width.
    flgNameCol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flgNameCol->horizontalHeader()->setStretchLastSection(true);
    return w;
}

QWidget *frmPrint::titlesTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;
    left->addWidget(boldCaption(QStringLiteral("Titre image :")));
    auto *hp = new QHBoxLayout;
    picTitre = withName(new QLabel, QStringLiteral("picTitre"));
    picTitre->setFrameShape(QFrame::Box);
    // The divisions are exact and give a box of 389 x 57 pixels.
    picTitre->setFixedSize(5835 / 15, 855 / 15);
    picTitre->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    // A QLabel has no click signal, so clicks on the picture reach the dialog through this filter.
    picTitre->installEventFilter(this);
    // The button is a child of the picture and in no layout, so it floats over the image at the
    // position given by move(). A click on it goes to the button instead of the picture
    // underneath.
    cmdKillPicTitre = withName(new QPushButton(QStringLiteral("x"), picTitre),
                            QStringLiteral("cmdKillPicTitre"));
    cmdKillPicTitre->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    cmdKillPicTitre->setFixedSize(20, 20);
    cmdKillPicTitre->move(1, 1);
    hp->addWidget(picTitre);
    auto *vz = new QVBoxLayout;
    vz->addWidget(new QLabel(QStringLiteral("Taux agrandissement")));
    cboPicTitre = withName(new QComboBox, QStringLiteral("cboPicTitre"));
    cboPicTitre->addItems(printScaleList());
    vz->addWidget(cboPicTitre);
    hp->addLayout(vz);
    hp->addStretch();
    left->addLayout(hp);
    left->addWidget(boldCaption(QStringLiteral("Titre texte :")));
    txtTitre = withName(new QPlainTextEdit, QStringLiteral("txtTitre"));
    txtTitre->setTabChangesFocus(true); // Tab goes to the next control
    txtTitre->setMaximumHeight(70);
    left->addWidget(txtTitre);
    auto *hpos = outputtabs::buildTitlePositionRow(*this);
    hpos->addStretch();
    left->addLayout(hpos);
    left->addWidget(boldCaption(QStringLiteral("Titre page de garde :")));
    left->addWidget(outputtabs::buildCoverTitle(*this));
    // The builder only creates the boxes; they show on this tab because the next two lines place
    // them.
    outputtabs::buildTitleBoxes(*this, false);
    left->addWidget(chkTitre[0]);
    left->addWidget(chkTitre[1]);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(previewFrame(0, 2));
    return w;
}

QWidget *frmPrint::logoTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *fra = withName(new QGroupBox(QStringLiteral("Références de la société :")), QStringLiteral("fraSociete"));
    auto *v = new QVBoxLayout(fra);
    v->addWidget(new QLabel(QStringLiteral("Logo société :")));
    auto *hl = new QHBoxLayout;
    picLogo = withName(new QLabel, QStringLiteral("picLogo"));
    picLogo->setFrameShape(QFrame::Box);
    // This gives 133 x 69 pixels, again without remainder.
    picLogo->setFixedSize(1995 / 15, 1035 / 15);
    picLogo->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    picLogo->installEventFilter(this);
    cmdKillLogo = withName(new QPushButton(QStringLiteral("x"), picLogo),
                        QStringLiteral("cmdKillLogo"));
    cmdKillLogo->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    cmdKillLogo->setFixedSize(20, 20);
    cmdKillLogo->move(1, 1);
    cmdRAZLogo = withName(new QPushButton(QStringLiteral("-"), picLogo), QStringLiteral("cmdRAZLogo"));
    cmdRAZLogo->setToolTip(QStringLiteral("Pour supprimer le logo"));
    cmdRAZLogo->setFixedSize(20, 20);
    // The first button starts at 1 and is 20 px wide, so it covers pixels 1 to 20; starting at 22
    // leaves a gap of one pixel between the two.
    cmdRAZLogo->move(22, 1);
    cmdRAZLogo->hide();
    hl->addWidget(picLogo);
    auto *vc = new QVBoxLayout;
    outputtabs::buildLogoBoxes(*this, false);
    vc->addWidget(chkLogo[0]);
    vc->addWidget(chkLogo[1]);
    hl->addLayout(vc);
    hl->addStretch();
    v->addLayout(hl);
    auto *lblTaux = new QLabel(QStringLiteral("Taux agrandissement du logo (en %) :"));
    lblTaux->setToolTip(QStringLiteral("Limitée au 1/10 de la hauteur de la page"));
    auto *ht = new QHBoxLayout;
    ht->addWidget(lblTaux);
    // This single call supplies both cboSizeLogo and txtAdresse, which go into different rows
    // below, so it has to come before either is placed.
    outputtabs::buildAddressAndScale(*this, printScaleList());
    ht->addWidget(cboSizeLogo);
    ht->addStretch();
    v->addLayout(ht);
    v->addWidget(new QLabel(QStringLiteral("Adresse société :")));
    v->addWidget(txtAdresse, 1);
    h->addWidget(fra, 1);
    h->addWidget(previewFrame(2, 3));
    return w;
}

// Arranges the page in three columns. Presentation and fonts fill the first two over rows 0 and 1,
// the page frame lies under both in row 2, and the right-hand column runs down all three rows.
QWidget *frmPrint::optionsTab()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    // The list needs at least ten entries: 0 to 7 and 9 are read here, 8 in formatTab().
    const QStringList caps = captionsChkOption();

    auto *fraPresentation = withName(new QGroupBox(QStringLiteral("Présentation des pages")), QStringLiteral("fraPresentation"));
    auto *vp = new QVBoxLayout(fraPresentation);
    for (int i = 0; i < 8; ++i) {
        chkOption[size_t(i)] = withName(new QCheckBox(caps.at(i)), QStringLiteral("chkOption"), i);
        vp->addWidget(chkOption[size_t(i)]);
    }
    g->addWidget(fraPresentation, 0, 0, 2, 1);

    auto *fraPolice = withName(new QGroupBox(QStringLiteral("Couleur et police du texte")), QStringLiteral("fraPolice"));
    auto *gp = new QGridLayout(fraPolice);
    auto *aide = new QLabel(QStringLiteral("Cliquer sur la case colorée pour changer la couleur du texte et sur le texte "
                                           "pour changer la police de caractères :"));
    aide->setWordWrap(true);
    gp->addWidget(aide, 0, 0, 1, 3);
    const QStringList kinds = captionsOptColTxt();
    // The same index ties together the colour square, the radio button and the font button of one
    // kind of text. Row 0 holds the help text, so kind i sits in row i + 1 and the last one, 5, in
    // row 6. Adding a kind means enlarging the loop, the captions and the three arrays together.
    for (int i = 0; i < 6; ++i) {
        picColor[size_t(i)] = withName(new QToolButton, QStringLiteral("picColor"), i);
        picColor[size_t(i)]->setFixedSize(18, 18);
        picColor[size_t(i)]->setToolTip(QStringLiteral("Cliquer pour changer la couleur"));
        optColTxt[size_t(i)] = withName(new QRadioButton(kinds.at(i)), QStringLiteral("optColTxt"), i);
        // A flat button looks like a label yet can be clicked, as the help text above promises.
        // Its text is set to the left because push buttons centre theirs.
        lblFont[size_t(i)] = withName(new QPushButton, QStringLiteral("lblFont"), i);
        lblFont[size_t(i)]->setFlat(true);
        lblFont[size_t(i)]->setStyleSheet(QStringLiteral("text-align: left;"));
        gp->addWidget(picColor[size_t(i)], i + 1, 0);
        gp->addWidget(optColTxt[size_t(i)], i + 1, 1);
        gp->addWidget(lblFont[size_t(i)], i + 1, 2);
    }
    gp->setColumnStretch(2, 1);
    g->addWidget(fraPolice, 0, 1, 2, 1);

    auto *right = new QVBoxLayout;
    auto *fraCouleur = withName(new QGroupBox(QStringLiteral("Couleur photo")), QStringLiteral("fraCouleur"));
    auto *hc = new QHBoxLayout(fraCouleur);
    optColor[0] = withName(new QRadioButton(QStringLiteral("Niveau de gris")), QStringLiteral("optColor"), 0);
    optColor[1] = withName(new QRadioButton(QStringLiteral("Couleur")), QStringLiteral("optColor"), 1);
    // Radio buttons with the same parent exclude each other, so checking this one is enough to
    // start in colour.
    optColor[1]->setChecked(true);
    hc->addWidget(optColor[0]);
    hc->addWidget(optColor[1]);
    right->addWidget(fraCouleur);
    auto *frame5 = withName(new QGroupBox(QStringLiteral("Impression ")), QStringLiteral("Frame5"));
    auto *gi = new QGridLayout(frame5);
    chkOption[9] = withName(new QCheckBox(caps.at(9)), QStringLiteral("chkOption"), 9);
    gi->addWidget(chkOption[9], 0, 0, 1, 3);
    gi->addWidget(withName(new QLabel(QStringLiteral("Nombre de Copies : ")), QStringLiteral("Label15")), 1, 0);
    txtCopies = withName(new QLineEdit(QStringLiteral("1")), QStringLiteral("txtCopies"));
    txtCopies->setMaximumWidth(60);
    txtCopies->installEventFilter(this);
    gi->addWidget(txtCopies, 1, 1);
    vscCopies = withName(new QScrollBar(Qt::Vertical), QStringLiteral("vscCopies"));
    // The range is negative because a vertical scroll bar counts downwards: the upper arrow lowers
    // the value. The bar holds the number of copies with its sign reversed, so going up from -1 to
    // -2 means 2 copies. The upper limit of -1 keeps at least one copy, and the start value
    // matches the "1" in the text field.
    vscCopies->setRange(-32767, -1);
    vscCopies->setValue(-1);
    vscCopies->setFixedHeight(30);
    gi->addWidget(vscCopies, 1, 2);
    right->addWidget(frame5);
    QGroupBox *fraCartouche = outputtabs::buildCartoucheFrame(*this);
    right->addWidget(fraCartouche);
    right->addStretch();
    g->addLayout(right, 0, 2, 3, 1);

    QGroupBox *fraPages = outputtabs::buildPagesFrame(*this, this, printEvenPagesList());
    // Another unchecked cast: buildPagesFrame() must keep giving its frame a grid layout.
    static_cast<QGridLayout *>(fraPages->layout())->setColumnStretch(1, 1);
    g->addWidget(fraPages, 2, 0, 1, 2);
    g->setColumnStretch(1, 1);
    return w;
}

QWidget *frmPrint::imagesTab()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    // Besides the row it returns, the builder supplies the flgImages table, the chkIMAGES_View box
    // and the sldIMAGE_Width slider, which the rest of this method places.
    auto *h = outputtabs::buildImagesControls(*this, this, -90, 90);
    cboImages->setMinimumWidth(200);
    h->addStretch();
    v->addLayout(h);
    flgImages->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(flgImages, 1);
    // As a child of the viewport, the button floats over the cells and is positioned in the same
    // coordinates as they are, headers excluded. It belongs to no layout and stays hidden until it
    // is needed on a row.
    cmdRAZ = withName(new QPushButton(QStringLiteral("x"), flgImages->viewport()),
                   QStringLiteral("cmdRAZ"));
    cmdRAZ->setToolTip(QStringLiteral("Pour effacer cette référence au répertoire image"));
    cmdRAZ->setFixedSize(20, 20);
    cmdRAZ->hide();
    auto *hb = new QHBoxLayout;
    hb->addWidget(chkIMAGES_View);
    hb->addStretch();
    hb->addWidget(new QLabel(QStringLiteral("Taille des images : ")));
    sldIMAGE_Width->setSingleStep(1);
    sldIMAGE_Width->setPageStep(5);
    sldIMAGE_Width->setMinimumWidth(160);
    hb->addWidget(sldIMAGE_Width);
    auto *valeurImages = withName(new QLabel(QStringLiteral("0")), QStringLiteral("lblIMAGE_Width"));
    valeurImages->setMinimumWidth(30);
    // Naming the label as context ends the connection when the label is destroyed, so the lambda
    // never uses a dead pointer. Inside it, v is the slider's value and not the layout. The label
    // changes only when the value does; until then it shows its "0".
    connect(sldIMAGE_Width, &QSlider::valueChanged, valeurImages, [valeurImages](int v) { valeurImages->setNum(v); });
    hb->addWidget(valeurImages);
    v->addLayout(hb);
    return w;
}

QWidget *frmPrint::commentsTab()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(outputtabs::buildCommentPositionFrame(*this, QStringLiteral("fraComPos"), printCommentPositionList()), 0, 0);
    auto *fraAlign = withName(new QGroupBox(QStringLiteral("Position du texte ")), QStringLiteral("fraAlignTxtCadre"));
    auto *va = new QVBoxLayout(fraAlign);
    fraAlignTxt = withName(new QFrame, QStringLiteral("fraAlignTxt"));
    fraAlignTxt->setMouseTracking(true);
    fraAlignTxt->installEventFilter(this);
    auto *ga = new QGridLayout(fraAlignTxt);
    ga->setSpacing(3);
    outputtabs::buildAlignSquares(*this, ga, 25);
    // Moves over a square go to that square and not to the frame behind it, so tracking and the
    // filter are needed on the squares as well as on the frame. picAlign is filled by the builder
    // call just above.
    for (QToolButton *square : picAlign) {
        square->setMouseTracking(true);
        square->installEventFilter(this);
    }
    picAlign[0]->setToolTip(QStringLiteral("Cliquer pour sélectionner la zone"));
    va->addWidget(fraAlignTxt, 0, Qt::AlignCenter);
    g->addWidget(fraAlign, 0, 1);
    auto *fraTaille = withName(new QGroupBox(QStringLiteral("Taille de la police ")), QStringLiteral("fraTaillePolice"));
    auto *vt = new QVBoxLayout(fraTaille);
    sldSizeFont_Comment = withName(new QSlider(Qt::Horizontal), QStringLiteral("sldSizeFont_Comment"));
    // A new slider stands at 0, so this range lifts it to 6. That happens before the label is
    // connected, which is why the label is given its first "6" by hand.
    sldSizeFont_Comment->setRange(6, 32);
    sldSizeFont_Comment->setSingleStep(1);
    sldSizeFont_Comment->setPageStep(5);
    sldSizeFont_Comment->setTickPosition(QSlider::TicksBelow);
    vt->addWidget(sldSizeFont_Comment);
    auto *valeurTaille = withName(new QLabel(QStringLiteral("6")), QStringLiteral("lblSizeFont_Comment"));
    valeurTaille->setAlignment(Qt::AlignCenter);
    // From the first change on, the label shows the size with its unit, for example "12 points".
    connect(sldSizeFont_Comment, &QSlider::valueChanged, valeurTaille,
            [valeurTaille](int v) { valeurTaille->setText(QStringLiteral("%1 points").arg(v)); });
    vt->addWidget(valeurTaille);
    g->addWidget(fraTaille, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Saisir des phrases de commentaires sur une ou plusieurs lignes avec des "
                                           "retours à la ligne :")),
                 1, 0, 1, 3);
    g->addWidget(outputtabs::buildCommentsBox(*this), 2, 0, 1, 3);
    // The comment box gets all the spare height, leaving the three frames above at their natural
    // size.
    g->setRowStretch(2, 1);
    return w;
}

// Replaces the content of the first element with this tag, in document order, by plain text. It
// changes the document in memory and does not save it. Without a document, or when the tag is
// absent, it does nothing and creates no element.
void frmPrint::setStoredText(const QString &tag, const QString &value)
{
    if (!m_ctx.doc)
        return;
    // With no match, item(0) gives a null node and the conversion a null element, so the single
    // test below covers both cases. A QDomElement refers to the node in the document, so changes
    // made through e are changes to the document.
    QDomElement e = m_ctx.doc->elementsByTagName(tag).item(0).toElement();
    if (e.isNull())
        return;
    // Removes every child, nested elements included. Without this the new text would be added to
    // the old one: "12" replaced by "15" would read back as "1215".
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    // An empty value leaves the element in place with no children, and its text then reads as
    // empty.
    if (!value.isEmpty())
        e.appendChild(m_ctx.doc->createTextNode(value));
}

} // namespace ombrix::printdialog
