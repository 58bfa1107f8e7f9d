// The print dialog's window: the printer header and the ten tabs with their controls.
#include "printdialog/forms/frmPrint.h"

#include "outputtabs/forms/CheckMarkDelegate.h"
#include "platform/FlexGrid.h"
#include "print/canvas/PreviewFrame.h"
#include "outputtabs/forms/FormHelpers.h"
#include "outputtabs/forms/OutputTabPages.h"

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

using outputtabs::form::barre;
using outputtabs::form::nomme;

using outputtabs::form::gras;

// construire() comes first because it creates the controls and sets the member pointers to them.
// PRINT_LoadForm() comes last, once the controls exist and have been connected. Callers ask
// loaded() afterwards before they show the dialog.
frmPrint::frmPrint(const PrintBoardContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Imprimer un visagerie"));
    setObjectName(QStringLiteral("frmPrint"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    construire();
    qApp->installEventFilter(this); // key preview: F1 anywhere in the dialog
    lierOnglets();
    connecter();
    PRINT_LoadForm();
}

// The controls belong to the dialog through Qt's parent chain, so the base class deletes them.
frmPrint::~frmPrint() = default;

// Stacks the printer header, a separating line, the tabs and the close button. The order of the
// addTab calls is part of the interface: other code selects a tab by its index, as runPrintJob
// does with kTabFiltres, so a tab inserted in the middle shifts the ones after it.
void frmPrint::construire()
{
    auto *main = new QVBoxLayout(this);
    main->addWidget(entete());
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    main->addWidget(line);
    // nomme gives the new widget its object name and returns it, which lets creation, naming and
    // storing stand in one expression. The object names repeat the member names, with a separate
    // index for arrays.
    sstPrint = nomme(new QTabWidget, QStringLiteral("sstPrint"));
    // Every tab caption stays readable at once, on a 1024 x 768 screen too.
    sstPrint->setUsesScrollButtons(false);
    sstPrint->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 7px; }"));
    sstPrint->addTab(ongletFormat(), QStringLiteral("1 - Format"));
    sstPrint->addTab(ongletCases(), QStringLiteral("2 - Cases et Marges"));
    sstPrint->addTab(ongletFiltres(), QStringLiteral("3 - Filtres"));
    // This tab and the sort tab come from builders shared with the output tabs; they receive the
    // form itself as the place for their controls.
    sstPrint->addTab(outputtabs::buildConditionsTab(*this), QStringLiteral("4 - Conditions"));
    sstPrint->addTab(outputtabs::buildSortTab(*this, this, 2), QStringLiteral("5 - Tri"));
    sstPrint->addTab(ongletTitres(), QStringLiteral("6 - Titres"));
    sstPrint->addTab(ongletLogo(), QStringLiteral("7 - Logo"));
    sstPrint->addTab(ongletOptions(), QStringLiteral("8 - Options"));
    sstPrint->addTab(ongletImages(), QStringLiteral("9 - Images"));
    sstPrint->addTab(ongletCommentaires(), QStringLiteral("10 - Commentaires"));
    sstPrint->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held. The pages cover the
    // tab widget, so they need it too, and the loop must come after the last addTab to reach them.
    sstPrint->setMouseTracking(true);
    for (int t = 0; t < sstPrint->count(); ++t)
        sstPrint->widget(t)->setMouseTracking(true);
    main->addWidget(sstPrint, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    cmdEnd = nomme(new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Fermer")),
                   QStringLiteral("cmdEnd"));
    cmdEnd->setToolTip(QStringLiteral("Fermer"));
    bottom->addWidget(cmdEnd);
    main->addLayout(bottom);
}

// Builds the strip above the tabs. Like the tab functions, it returns a widget without a parent;
// the layout it is added to hands it to the dialog, which then owns it. The value labels start
// empty or at 0 and are kept as members so that they can be filled later.
QWidget *frmPrint::entete()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->addWidget(gras(QStringLiteral("Imprimante : ")), 0, 0);
    lblImprimante = nomme(new QLabel, QStringLiteral("lblImprimante"));
    g->addWidget(lblImprimante, 0, 1, 1, 3);
    g->addWidget(gras(QStringLiteral("Taille papier : ")), 1, 0);
    lblFormat = nomme(new QLabel, QStringLiteral("lblFormat"));
    g->addWidget(lblFormat, 1, 1);
    g->addWidget(gras(QStringLiteral("Taille d'une case : ")), 1, 2);
    lblFormat_Etq = nomme(new QLabel, QStringLiteral("lblFormat_Etq"));
    g->addWidget(lblFormat_Etq, 1, 3);
    g->addWidget(gras(QStringLiteral("Zone imprimable : ")), 2, 0);
    auto *zone = new QHBoxLayout;
    zone->addWidget(new QLabel(QStringLiteral("Largeur (en mm) : ")));
    // Index 0 is the width and index 1 the height of the printable area.
    lblDimPrint[0] = nomme(new QLabel(QStringLiteral("0")), QStringLiteral("lblDimPrint"), 0);
    zone->addWidget(lblDimPrint[0]);
    zone->addSpacing(16);
    zone->addWidget(new QLabel(QStringLiteral("Hauteur (en mm) : ")));
    lblDimPrint[1] = nomme(new QLabel(QStringLiteral("0")), QStringLiteral("lblDimPrint"), 1);
    zone->addWidget(lblDimPrint[1]);
    zone->addStretch();
    g->addLayout(zone, 2, 1, 1, 3);
    // Only the two value columns stretch, so the bold captions keep their natural width and a long
    // paper name has room to grow.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    h->addLayout(g, 1);
    cmdPrint = nomme(new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Imprimer")),
                     QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("Pour lancer l'impression"));
    cmdPrint->setMinimumHeight(44);
    h->addWidget(cmdPrint);
    cmdConfig = nomme(new QPushButton(QIcon::fromTheme(QStringLiteral("printer")), QStringLiteral("Configuration imprimante")),
                      QStringLiteral("cmdConfig"));
    cmdConfig->setToolTip(QStringLiteral("Configuration de l'imprimante"));
    cmdConfig->setMinimumHeight(44);
    h->addWidget(cmdConfig);
    return w;
}

// Builds one preview frame with its size label. The two indexes are independent: box numbers the
// frame, label the text under it. The tabs use the pairs 1/0, 3/1, 0/2 and 2/3, so each number
// from 0 to 3 occurs once on either side. A repeated number would overwrite the pointer to an
// earlier control.
QWidget *frmPrint::cadreApercu(int box, int label)
{
    auto *fra = nomme(new QGroupBox(QStringLiteral("Aperçu")), QStringLiteral("fraApercu"), box);
    auto *v = new QVBoxLayout(fra);
    picApercu[size_t(box)] = nomme(new print::PreviewFrame, QStringLiteral("picApercu"), box);
    picApercu[size_t(box)]->setMinimumSize(180, 260);
    // The stretch factor gives spare height to the picture and leaves the label line at its own
    // height.
    v->addWidget(picApercu[size_t(box)], 1);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Dimensions case :")));
    lblLargHautCase[size_t(label)] = nomme(new QLabel, QStringLiteral("lblLargHautCase"), label);
    h->addWidget(lblLargHautCase[size_t(label)]);
    h->addStretch();
    v->addLayout(h);
    return fra;
}

// Builds the tab for the layout, the orientation, the photo share and the cell header, with a
// preview frame beside them. The radio buttons exclude one another within their group box, because
// Qt groups them by parent widget; moving one to another box would break its group.
QWidget *frmPrint::ongletFormat()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;
    auto *fraType = nomme(new QGroupBox(QStringLiteral("Format du visagerie : ")), QStringLiteral("fraType"));
    auto *vt = new QVBoxLayout(fraType);
    const QStringList captions = listeFormatsImpression();
    // The index ties a button to its caption, so the list must hold at least eight texts; at()
    // does not accept an index beyond the end.
    for (int i = 0; i < 8; ++i) {
        optFormat[size_t(i)] = nomme(new QRadioButton(captions.at(i)), QStringLiteral("optFormat"), i);
        vt->addWidget(optFormat[size_t(i)]);
    }
    // The business-card layouts are printed from the PDF dialog only.
    optFormat[6]->hide();
    optFormat[7]->hide();
    left->addWidget(fraType);

    auto *row = new QHBoxLayout;
    auto *fraOrient = nomme(new QGroupBox(QStringLiteral("Orientation : ")), QStringLiteral("fraOnglet1"), 2);
    auto *vo = new QVBoxLayout(fraOrient);
    optOrientation[0] = nomme(new QRadioButton(QStringLiteral("Portrait")), QStringLiteral("optOrientation"), 0);
    optOrientation[1] = nomme(new QRadioButton(QStringLiteral("Paysage")), QStringLiteral("optOrientation"), 1);
    // Portrait is ticked from the start, so the pair has a defined choice before any settings are
    // loaded.
    optOrientation[0]->setChecked(true);
    vo->addWidget(optOrientation[0]);
    vo->addWidget(optOrientation[1]);
    row->addWidget(fraOrient);
    fraLargPic = nomme(new QGroupBox(QStringLiteral("Proportion photo/libellés : ")), QStringLiteral("fraLargPic"));
    auto *hl = new QHBoxLayout(fraLargPic);
    lblLargPic = nomme(new QLabel(QStringLiteral("% hauteur photos :")), QStringLiteral("lblLargPic"));
    cboLargPic = nomme(new QComboBox, QStringLiteral("cboLargPic"));
    cboLargPic->addItems(listeLargPicImpression());
    hl->addWidget(lblLargPic);
    hl->addWidget(cboLargPic);
    row->addWidget(fraLargPic);
    left->addLayout(row);

    fraEnteteBadge = nomme(new QGroupBox(QStringLiteral("Case avec entête ... ")), QStringLiteral("fraEnteteBadge"));
    auto *ve = new QVBoxLayout(fraEnteteBadge);
    // Entry 8 of chkOption is placed here, beside the choices it belongs with; ongletOptions
    // creates 0 to 7 and 9. The landscape preview reads this setting to decide whether a cell has
    // a header strip.
    chkOption[8] = nomme(new QCheckBox(captionsChkOption().at(8)), QStringLiteral("chkOption"), 8);
    optEnteteBadge[0] = nomme(new QRadioButton(QStringLiteral("Logo et adresse société")), QStringLiteral("optEnteteBadge"), 0);
    optEnteteBadge[1] =
        nomme(new QRadioButton(QStringLiteral("Image et titre de catégorie de tri")), QStringLiteral("optEnteteBadge"), 1);
    optEnteteBadge[0]->setChecked(true);
    ve->addWidget(chkOption[8]);
    ve->addWidget(optEnteteBadge[0]);
    ve->addWidget(optEnteteBadge[1]);
    left->addWidget(fraEnteteBadge);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(cadreApercu(1, 0));
    return w;
}

// Builds the tab for the number of cells, the alignments, the margins and the spacing. Counts and
// margins are set with scroll bars, with the value shown beside them.
QWidget *frmPrint::ongletCases()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;

    auto *fraDisp = nomme(new QGroupBox(QStringLiteral("Disposition photos et textes")), QStringLiteral("fraNbr_Etq"));
    auto *g = new QGridLayout(fraDisp);
    chkNbr_Etq = nomme(new QCheckBox(QStringLiteral("Choisir le nombre de photographies par page")),
                       QStringLiteral("chkNbr_Etq"));
    chkNbr_Etq->setToolTip(QStringLiteral("Choisir le nombre de photographies par page"));
    g->addWidget(chkNbr_Etq, 0, 0, 1, 3);
    const QStringList caps = {QStringLiteral("suivant la largeur :"), QStringLiteral("suivant la hauteur :")};
    // Index 0 counts the cells across the page and index 1 those down it, the order in which the
    // previews read the stored values. The bars run from 1 to 15, so they cannot produce a page
    // without cells.
    for (int k = 0; k < 2; ++k) {
        lblNbr_Etq[size_t(k)] = nomme(new QLabel(caps.at(k)), QStringLiteral("lblNbr_Etq"), k);
        lblNbrEtq[size_t(k)] = nomme(new QLabel(QStringLiteral("1")), QStringLiteral("lblNbrEtq"), k);
        lblNbrEtq[size_t(k)]->setMinimumWidth(24);
        vsbNbrEtq[size_t(k)] = nomme(barre(1, 15, 34), QStringLiteral("vsbNbrEtq"), k);
        g->addWidget(lblNbr_Etq[size_t(k)], k + 1, 0);
        g->addWidget(lblNbrEtq[size_t(k)], k + 1, 1);
        g->addWidget(vsbNbrEtq[size_t(k)], k + 1, 2);
    }
    auto *fa = new QFormLayout;
    // Entry 0 is the vertical photo alignment, which the layout previews pass on as photoAlign;
    // entry 1 concerns the text.
    cboAlign[0] = nomme(new QComboBox, QStringLiteral("cboAlign"), 0);
    cboAlign[1] = nomme(new QComboBox, QStringLiteral("cboAlign"), 1);
    fa->addRow(QStringLiteral("Alignement vertical des photos :"), cboAlign[0]);
    fa->addRow(QStringLiteral("Alignement horizontal du texte :"), cboAlign[1]);
    g->addLayout(fa, 3, 0, 1, 3);
    // The cell picker: 6 x 6 squares over the frame, hidden until opened.
    fraSel_Etq = nomme(new QFrame, QStringLiteral("fraSel_Etq"));
    fraSel_Etq->setAutoFillBackground(true);
    fraSel_Etq->setStyleSheet(QStringLiteral("#fraSel_Etq { background: white; }"));
    auto *gs = new QGridLayout(fraSel_Etq);
    gs->setSpacing(2);
    // The squares are numbered line by line: number 8 lies in row 8 / 6 = 1 and column 8 % 6 = 2,
    // the third square of the second row. Tracking and the event filter let the dialog follow the
    // pointer across the squares without a pressed button.
    for (int i = 0; i < 36; ++i) {
        auto *b = nomme(new QToolButton, QStringLiteral("picEtq"), i);
        b->setFixedSize(22, 22);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        picEtq[size_t(i)] = b;
        gs->addWidget(b, i / 6, i % 6);
    }
    fraSel_Etq->hide();
    g->addWidget(fraSel_Etq, 4, 0, 1, 3);
    left->addWidget(fraDisp);

    const QStringList margeCaps = {QStringLiteral("Gauche :"), QStringLiteral("Droite :"),   QStringLiteral("Haut :"),
                                   QStringLiteral("Bas :"),    QStringLiteral("vertical :"), QStringLiteral("horizontal :")};
    // The six entries are created together because they share one index, then spread over two
    // frames: 0 to 3 are the left, right, top and bottom margins, 4 and 5 the vertical and
    // horizontal spacing. The previews read the stored margins by these same numbers, so the
    // captions must not be reordered alone.
    for (int i = 0; i < 6; ++i) {
        lblMarge[size_t(i)] = nomme(new QLabel(margeCaps.at(i)), QStringLiteral("lblMarge"), i);
        txtMarge[size_t(i)] = nomme(new QLineEdit(QStringLiteral("0 mm")), QStringLiteral("txtMarge"), i);
        // The text shows the value with its unit and cannot be typed over; the scroll bar beside
        // it is the way to change it.
        txtMarge[size_t(i)]->setReadOnly(true);
        txtMarge[size_t(i)]->setMaximumWidth(70);
        vsbMarge[size_t(i)] = nomme(barre(0, 100, 34), QStringLiteral("vsbMarge"), i);
    }
    auto *fraMarges = nomme(new QGroupBox(QStringLiteral("Marges")), QStringLiteral("fraMarges"));
    auto *gm = new QGridLayout(fraMarges);
    for (int i = 0; i < 4; ++i) {
        gm->addWidget(lblMarge[size_t(i)], i, 0);
        gm->addWidget(txtMarge[size_t(i)], i, 1);
        gm->addWidget(vsbMarge[size_t(i)], i, 2);
    }
    gm->addWidget(new QLabel(QStringLiteral("Centrer :")), 4, 0);
    imgRecentrer = nomme(new QPushButton(QStringLiteral("⇔")), QStringLiteral("imgRecentrer"));
    imgRecentrer->setToolTip(QStringLiteral("Cliquer ici pour centrer l'étiquette"));
    gm->addWidget(imgRecentrer, 4, 1);
    fraEspacement = nomme(new QGroupBox(QStringLiteral("Espacement entre les cases")), QStringLiteral("fraEspacement"));
    auto *ge = new QGridLayout(fraEspacement);
    // Subtracting 4 puts entries 4 and 5 into rows 0 and 1 of their own grid.
    for (int i : {4, 5}) {
        ge->addWidget(lblMarge[size_t(i)], i - 4, 0);
        ge->addWidget(txtMarge[size_t(i)], i - 4, 1);
        ge->addWidget(vsbMarge[size_t(i)], i - 4, 2);
    }
    // The empty third row takes up spare height and keeps the two spacing rows together at the
    // top.
    ge->setRowStretch(2, 1);
    auto *hm = new QHBoxLayout;
    hm->addWidget(fraMarges);
    hm->addWidget(fraEspacement, 0, Qt::AlignTop);
    left->addLayout(hm);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(cadreApercu(3, 1));
    return w;
}

// The shared builder must run first, since it sets flgNameCol, which the next lines adjust. The
// last column fills the remaining width, and the horizontal scroll bar is switched off.
QWidget *frmPrint::ongletFiltres()
{
    QWidget *w = outputtabs::buildFieldsPage(*this, this, {QStringLiteral("Sélectionner les champs à imprimer :")});
    flgNameCol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flgNameCol->horizontalHeader()->setStretchLastSection(true);
    return w;
}

// Builds the tab for the title picture, the title text, the cover page title and the sort titles.
QWidget *frmPrint::ongletTitres()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;
    left->addWidget(gras(QStringLiteral("Titre image :")));
    auto *hp = new QHBoxLayout;
    picTitre = nomme(new QLabel, QStringLiteral("picTitre"));
    picTitre->setFrameShape(QFrame::Box);
    // Integer divisions that give 389 by 57 pixels. The size is fixed, so a large picture does not
    // push the layout apart.
    picTitre->setFixedSize(5835 / 15, 855 / 15);
    picTitre->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    // A QLabel has no click signal, so a click on the picture has to be caught in the dialog's
    // event filter.
    picTitre->installEventFilter(this);
    // The button is a child of the picture label and in no layout, so it floats over the picture's
    // corner and moves along with it. This is why its position is set by hand.
    cmdKillPicTitre = nomme(new QPushButton(QStringLiteral("x"), picTitre),
                            QStringLiteral("cmdKillPicTitre"));
    cmdKillPicTitre->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    cmdKillPicTitre->setFixedSize(20, 20);
    cmdKillPicTitre->move(1, 1);
    hp->addWidget(picTitre);
    auto *vz = new QVBoxLayout;
    vz->addWidget(new QLabel(QStringLiteral("Taux agrandissement")));
    cboPicTitre = nomme(new QComboBox, QStringLiteral("cboPicTitre"));
    // The same list of scales as for the logo, so a stored index has the same meaning in both
    // boxes.
    cboPicTitre->addItems(listeEchelleImpression());
    vz->addWidget(cboPicTitre);
    hp->addLayout(vz);
    hp->addStretch();
    left->addLayout(hp);
    left->addWidget(gras(QStringLiteral("Titre texte :")));
    txtTitre = nomme(new QPlainTextEdit, QStringLiteral("txtTitre"));
    txtTitre->setTabChangesFocus(true); // Tab goes to the next control
    txtTitre->setMaximumHeight(70);
    left->addWidget(txtTitre);
    auto *hpos = new QHBoxLayout;
    hpos->addWidget(new QLabel(QStringLiteral("Position du titre :")));
    const QStringList pos = {QStringLiteral("A gauche"), QStringLiteral("Centré"), QStringLiteral("A droite")};
    // These three buttons have the tab page itself as parent and form one exclusive group there.
    // Another radio button placed directly on this page would join them. The index is the stored
    // title position, which pageLayoutOf passes on unchanged.
    for (int i = 0; i < 3; ++i) {
        optPosTitre[size_t(i)] = nomme(new QRadioButton(pos.at(i)), QStringLiteral("optPosTitre"), i);
        hpos->addWidget(optPosTitre[size_t(i)]);
    }
    optPosTitre[1]->setChecked(true);
    hpos->addStretch();
    left->addLayout(hpos);
    left->addWidget(gras(QStringLiteral("Titre page de garde :")));
    txtTitrePageGarde = nomme(new QPlainTextEdit, QStringLiteral("txtTitrePageGarde"));
    txtTitrePageGarde->setTabChangesFocus(true); // Tab goes to the next control
    txtTitrePageGarde->setMaximumHeight(60);
    left->addWidget(txtTitrePageGarde);
    // Entry 0 frames the titles; entry 1 shows the sort titles and reaches the page layout as
    // showSortTitles.
    chkTitre[0] = nomme(new QCheckBox(QStringLiteral("Encadrer les titres")), QStringLiteral("chkTitre"), 0);
    chkTitre[1] = nomme(new QCheckBox(QStringLiteral("Afficher les titres de tri")), QStringLiteral("chkTitre"), 1);
    left->addWidget(chkTitre[0]);
    left->addWidget(chkTitre[1]);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(cadreApercu(0, 2));
    return w;
}

// Builds the tab for the company logo and address. As with the title picture, the logo is a label
// whose clicks go through the event filter and whose small buttons lie on top of it.
QWidget *frmPrint::ongletLogo()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *fra = nomme(new QGroupBox(QStringLiteral("Références de la société :")), QStringLiteral("fraSociete"));
    auto *v = new QVBoxLayout(fra);
    v->addWidget(new QLabel(QStringLiteral("Logo société :")));
    auto *hl = new QHBoxLayout;
    picLogo = nomme(new QLabel, QStringLiteral("picLogo"));
    picLogo->setFrameShape(QFrame::Box);
    // Integer divisions that give 133 by 69 pixels.
    picLogo->setFixedSize(1995 / 15, 1035 / 15);
    picLogo->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    picLogo->installEventFilter(this);
    cmdKillLogo = nomme(new QPushButton(QStringLiteral("x"), picLogo),
                        QStringLiteral("cmdKillLogo"));
    cmdKillLogo->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    cmdKillLogo->setFixedSize(20, 20);
    cmdKillLogo->move(1, 1);
    cmdRAZLogo = nomme(new QPushButton(QStringLiteral("-"), picLogo), QStringLiteral("cmdRAZLogo"));
    cmdRAZLogo->setToolTip(QStringLiteral("Pour supprimer le logo"));
    cmdRAZLogo->setFixedSize(20, 20);
    // The first button covers x from 1 to 20, so starting at 22 leaves a gap of one pixel between
    // the two.
    cmdRAZLogo->move(22, 1);
    // Unlike the cross next to it, this button starts out hidden.
    cmdRAZLogo->hide();
    hl->addWidget(picLogo);
    auto *vc = new QVBoxLayout;
    // Entry 0 puts the logo on the cover page and entry 1 in the page headers; only entry 1 goes
    // into the preview's page layout, as logoInHeader.
    chkLogo[0] = nomme(new QCheckBox(QStringLiteral("sur page de garde")), QStringLiteral("chkLogo"), 0);
    chkLogo[1] = nomme(new QCheckBox(QStringLiteral("en entête des pages")), QStringLiteral("chkLogo"), 1);
    vc->addWidget(chkLogo[0]);
    vc->addWidget(chkLogo[1]);
    hl->addLayout(vc);
    hl->addStretch();
    v->addLayout(hl);
    auto *lblTaux = new QLabel(QStringLiteral("Taux agrandissement du logo (en %) :"));
    lblTaux->setToolTip(QStringLiteral("Limitée au 1/10 de la hauteur de la page"));
    auto *ht = new QHBoxLayout;
    ht->addWidget(lblTaux);
    cboSizeLogo = nomme(new QComboBox, QStringLiteral("cboSizeLogo"));
    cboSizeLogo->addItems(listeEchelleImpression());
    cboSizeLogo->setToolTip(QStringLiteral("Limitée au 1/10 de la hauteur de la page"));
    ht->addWidget(cboSizeLogo);
    ht->addStretch();
    v->addLayout(ht);
    v->addWidget(new QLabel(QStringLiteral("Adresse société :")));
    txtAdresse = nomme(new QPlainTextEdit, QStringLiteral("txtAdresse"));
    txtAdresse->setTabChangesFocus(true); // Tab goes to the next control
    txtAdresse->setToolTip(QStringLiteral("Saisir ici sur une ou plusieurs lignes l'adresse"));
    // The address box takes the height left over by the logo and the scale line.
    v->addWidget(txtAdresse, 1);
    h->addWidget(fra, 1);
    h->addWidget(cadreApercu(2, 3));
    return w;
}

// Arranges five groups in a grid of three columns: presentation and fonts on the left over two
// rows, the page range beneath both, and on the right a column of its own over the full height
// with photo colour, printing and the edition box.
QWidget *frmPrint::ongletOptions()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    const QStringList caps = captionsChkOption();

    auto *fraPresentation = nomme(new QGroupBox(QStringLiteral("Présentation des pages")), QStringLiteral("fraPresentation"));
    auto *vp = new QVBoxLayout(fraPresentation);
    // Entry 8 is made in ongletFormat and entry 9 further down in the printing group. The three
    // places together must cover the whole range, because an index left out would remain without a
    // check box.
    for (int i = 0; i < 8; ++i) {
        chkOption[size_t(i)] = nomme(new QCheckBox(caps.at(i)), QStringLiteral("chkOption"), i);
        vp->addWidget(chkOption[size_t(i)]);
    }
    g->addWidget(fraPresentation, 0, 0, 2, 1);

    auto *fraPolice = nomme(new QGroupBox(QStringLiteral("Couleur et police du texte")), QStringLiteral("fraPolice"));
    auto *gp = new QGridLayout(fraPolice);
    auto *aide = new QLabel(QStringLiteral("Cliquer sur la case colorée pour changer la couleur du texte et sur le texte "
                                           "pour changer la police de caractères :"));
    aide->setWordWrap(true);
    gp->addWidget(aide, 0, 0, 1, 3);
    const QStringList kinds = captionsOptColTxt();
    // One index links the colour square, the radio button and the font button of a kind of text.
    // Row 0 holds the help text, so kind i stands in row i + 1.
    for (int i = 0; i < 6; ++i) {
        picColor[size_t(i)] = nomme(new QToolButton, QStringLiteral("picColor"), i);
        picColor[size_t(i)]->setFixedSize(18, 18);
        picColor[size_t(i)]->setToolTip(QStringLiteral("Cliquer pour changer la couleur"));
        optColTxt[size_t(i)] = nomme(new QRadioButton(kinds.at(i)), QStringLiteral("optColTxt"), i);
        lblFont[size_t(i)] = nomme(new QPushButton, QStringLiteral("lblFont"), i);
        // Flat and aligned to the left, the button looks like plain text and still gives a click
        // signal, which opens the way to the font choice described above it.
        lblFont[size_t(i)]->setFlat(true);
        lblFont[size_t(i)]->setStyleSheet(QStringLiteral("text-align: left;"));
        gp->addWidget(picColor[size_t(i)], i + 1, 0);
        gp->addWidget(optColTxt[size_t(i)], i + 1, 1);
        gp->addWidget(lblFont[size_t(i)], i + 1, 2);
    }
    gp->setColumnStretch(2, 1);
    g->addWidget(fraPolice, 0, 1, 2, 1);

    auto *right = new QVBoxLayout;
    auto *fraCouleur = nomme(new QGroupBox(QStringLiteral("Couleur photo")), QStringLiteral("fraCouleur"));
    auto *hc = new QHBoxLayout(fraCouleur);
    optColor[0] = nomme(new QRadioButton(QStringLiteral("Niveau de gris")), QStringLiteral("optColor"), 0);
    optColor[1] = nomme(new QRadioButton(QStringLiteral("Couleur")), QStringLiteral("optColor"), 1);
    // Colour is ticked from the start; index 0 would mean grey levels.
    optColor[1]->setChecked(true);
    hc->addWidget(optColor[0]);
    hc->addWidget(optColor[1]);
    right->addWidget(fraCouleur);
    auto *frame5 = nomme(new QGroupBox(QStringLiteral("Impression ")), QStringLiteral("Frame5"));
    auto *gi = new QGridLayout(frame5);
    chkOption[9] = nomme(new QCheckBox(caps.at(9)), QStringLiteral("chkOption"), 9);
    gi->addWidget(chkOption[9], 0, 0, 1, 3);
    gi->addWidget(nomme(new QLabel(QStringLiteral("Nombre de Copies : ")), QStringLiteral("Label15")), 1, 0);
    txtCopies = nomme(new QLineEdit(QStringLiteral("1")), QStringLiteral("txtCopies"));
    txtCopies->setMaximumWidth(60);
    // The copies box and the page list below both send their events through the dialog's event
    // filter, so a change there must take these two fields into account.
    txtCopies->installEventFilter(this);
    gi->addWidget(txtCopies, 1, 1);
    vscCopies = nomme(new QScrollBar(Qt::Vertical), QStringLiteral("vscCopies"));
    // A vertical bar has its smallest value at the top, so the copies run as negative numbers: the
    // upper arrow moves from -1 to -2, which stands for two copies. The start value -1 matches the
    // 1 in the text box, and the largest number is 32767.
    vscCopies->setRange(-32767, -1);
    vscCopies->setValue(-1);
    vscCopies->setFixedHeight(30);
    gi->addWidget(vscCopies, 1, 2);
    right->addWidget(frame5);
    auto *fraCartouche = nomme(new QGroupBox(QStringLiteral("Cartouche Edition")), QStringLiteral("fraCartouche"));
    auto *gc = new QGridLayout(fraCartouche);
    const QStringList cart = {QStringLiteral("Afficher le cartouche"), QStringLiteral("Afficher numéro de page"),
                              QStringLiteral("Afficher date d'édition")};
    const QStringList cartTxt = {QStringLiteral("Numéro d'édition : "), QStringLiteral("Emis par : "),
                                 QStringLiteral("Diffusion : ")};
    for (int i = 0; i < 3; ++i) {
        chkCartouche[size_t(i)] = nomme(new QCheckBox(cart.at(i)), QStringLiteral("chkCartouche"), i);
        gc->addWidget(chkCartouche[size_t(i)], i, 0, 1, 2);
    }
    // The check boxes occupy rows 0 to 2, so the text lines with their captions follow from row 3
    // on.
    for (int i = 0; i < 3; ++i) {
        txtCartouche[size_t(i)] = nomme(new QLineEdit, QStringLiteral("txtCartouche"), i);
        gc->addWidget(new QLabel(cartTxt.at(i)), i + 3, 0);
        gc->addWidget(txtCartouche[size_t(i)], i + 3, 1);
    }
    right->addWidget(fraCartouche);
    right->addStretch();
    // Spans the three grid rows, so the tall right-hand column does not stretch the presentation
    // and font groups beside it.
    g->addLayout(right, 0, 2, 3, 1);

    auto *fraPages = nomme(new QGroupBox(QStringLiteral("Etendue de pages")), QStringLiteral("fraEtenduePages"));
    auto *gpg = new QGridLayout(fraPages);
    optPages[0] = nomme(new QRadioButton(QStringLiteral("Tout")), QStringLiteral("optPages"), 0);
    optPages[1] = nomme(new QRadioButton(QStringLiteral("Pages :")), QStringLiteral("optPages"), 1);
    // The whole document is the starting choice; the page list applies to the second button, which
    // stands in the same row as its text box.
    optPages[0]->setChecked(true);
    txtPages = nomme(new QLineEdit, QStringLiteral("txtPages"));
    txtPages->installEventFilter(this);
    gpg->addWidget(optPages[0], 0, 0);
    gpg->addWidget(optPages[1], 1, 0);
    gpg->addWidget(txtPages, 1, 1);
    lblInfoPages = nomme(new QLabel(QStringLiteral("Tapez les numéros des pages et/ou étendue de page à imprimer, séparés "
                                                   "par des points- virgules en commençant  par le début du document.  "
                                                   "Exemple: 5; 8; 13-19; 21")),
                         QStringLiteral("lblInfoPages"));
    // Word wrap lets the long explanation follow the width of the group instead of forcing the
    // dialog wider.
    lblInfoPages->setWordWrap(true);
    gpg->addWidget(lblInfoPages, 2, 0, 1, 2);
    gpg->addWidget(nomme(new QLabel(QStringLiteral("Pages impaires ou paires :")), QStringLiteral("lblPagePaireImpaire")), 3, 0);
    cboPagesPaires = nomme(new QComboBox, QStringLiteral("cboPagesPaires"));
    cboPagesPaires->addItems(listePagesPairesImpression());
    gpg->addWidget(cboPagesPaires, 3, 1);
    gpg->setColumnStretch(1, 1);
    g->addWidget(fraPages, 2, 0, 1, 2);
    g->setColumnStretch(1, 1);
    return w;
}

// Builds the tab that links sort categories with pictures: a category list, a grid for the
// references, and the display options underneath.
QWidget *frmPrint::ongletImages()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Sélectionner la catégorie : ")));
    cboImages = nomme(new QComboBox, QStringLiteral("cboImages"));
    cboImages->setMinimumWidth(200);
    h->addWidget(cboImages);
    h->addStretch();
    v->addLayout(h);
    // The dialog is the model's parent because setModel() does not take ownership.
    flgImagesModel = new FlexGridModel(this);
    flgImages = nomme(new QTableView, QStringLiteral("flgImages"));
    flgImages->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    flgImages->setModel(flgImagesModel);
    flgImages->verticalHeader()->hide();
    flgImages->horizontalHeader()->hide();
    flgImages->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(flgImages, 1);
    // As a child of the viewport the button lies over the cells and uses the same coordinates as
    // the view's cell rectangles, so it can be placed on a row. It stays hidden until it is
    // needed.
    cmdRAZ = nomme(new QPushButton(QStringLiteral("x"), flgImages->viewport()),
                   QStringLiteral("cmdRAZ"));
    cmdRAZ->setToolTip(QStringLiteral("Pour effacer cette référence au répertoire image"));
    cmdRAZ->setFixedSize(20, 20);
    cmdRAZ->hide();
    auto *hb = new QHBoxLayout;
    chkIMAGES_View = nomme(new QCheckBox(QStringLiteral("Afficher les images de catégorie dans les titres-tri")),
                           QStringLiteral("chkIMAGES_View"));
    hb->addWidget(chkIMAGES_View);
    hb->addStretch();
    hb->addWidget(new QLabel(QStringLiteral("Taille des images : ")));
    sldIMAGE_Width = nomme(new QSlider(Qt::Horizontal), QStringLiteral("sldIMAGE_Width"));
    // The value lies around 0 as its middle and can be negative, so it cannot be used directly as
    // a width.
    sldIMAGE_Width->setRange(-90, 90);
    sldIMAGE_Width->setSingleStep(1);
    sldIMAGE_Width->setPageStep(5);
    sldIMAGE_Width->setMinimumWidth(160);
    hb->addWidget(sldIMAGE_Width);
    auto *valeurImages = nomme(new QLabel(QStringLiteral("0")), QStringLiteral("lblIMAGE_Width"));
    valeurImages->setMinimumWidth(30);
    // The slider keeps its initial 0 when this range is set, which agrees with the label's
    // starting text. The label is also the connection's context object, so the connection ends if
    // the label is deleted.
    connect(sldIMAGE_Width, &QSlider::valueChanged, valeurImages, [valeurImages](int v) { valeurImages->setNum(v); });
    hb->addWidget(valeurImages);
    v->addLayout(hb);
    return w;
}

// Builds the tab for the comment page: its place in the document, the position of the text on the
// page, the font size and the text itself.
QWidget *frmPrint::ongletCommentaires()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    auto *fraPos = nomme(new QGroupBox(QStringLiteral("Position de la page ")), QStringLiteral("fraComPos"));
    auto *vp = new QVBoxLayout(fraPos);
    const QStringList pos = listeComPosImpression();
    // The index of the button is the index in the list of positions; the first one is ticked to
    // begin with, so the group has a choice.
    for (int i = 0; i < 3; ++i) {
        optComPos[size_t(i)] = nomme(new QRadioButton(pos.at(i)), QStringLiteral("optComPos"), i);
        vp->addWidget(optComPos[size_t(i)]);
    }
    optComPos[0]->setChecked(true);
    g->addWidget(fraPos, 0, 0);
    auto *fraAlign = nomme(new QGroupBox(QStringLiteral("Position du texte ")), QStringLiteral("fraAlignTxtCadre"));
    auto *va = new QVBoxLayout(fraAlign);
    fraAlignTxt = nomme(new QFrame, QStringLiteral("fraAlignTxt"));
    // The frame is tracked and filtered as well as the buttons. The gaps of 3 pixels between them
    // belong to the frame, so pointer moves there are noticed too.
    fraAlignTxt->setMouseTracking(true);
    fraAlignTxt->installEventFilter(this);
    auto *ga = new QGridLayout(fraAlignTxt);
    ga->setSpacing(3);
    // The nine zones are numbered line by line like the text positions on the page: zone 5 lies in
    // row 5 / 3 = 1 and column 5 % 3 = 2, the middle of the right edge.
    for (int z = 0; z < 9; ++z) {
        picAlign[size_t(z)] = nomme(new QToolButton, QStringLiteral("picAlign"), z);
        picAlign[size_t(z)]->setFixedSize(25, 25);
        picAlign[size_t(z)]->setMouseTracking(true);
        picAlign[size_t(z)]->installEventFilter(this);
        ga->addWidget(picAlign[size_t(z)], z / 3, z % 3);
    }
    picAlign[0]->setToolTip(QStringLiteral("Cliquer pour sélectionner la zone"));
    // Centring keeps the frame at its natural size, so the nine squares stay close together when
    // the group grows.
    va->addWidget(fraAlignTxt, 0, Qt::AlignCenter);
    g->addWidget(fraAlign, 0, 1);
    auto *fraTaille = nomme(new QGroupBox(QStringLiteral("Taille de la police ")), QStringLiteral("fraTaillePolice"));
    auto *vt = new QVBoxLayout(fraTaille);
    sldSizeFont_Comment = nomme(new QSlider(Qt::Horizontal), QStringLiteral("sldSizeFont_Comment"));
    sldSizeFont_Comment->setRange(6, 32);
    sldSizeFont_Comment->setSingleStep(1);
    sldSizeFont_Comment->setPageStep(5);
    sldSizeFont_Comment->setTickPosition(QSlider::TicksBelow);
    vt->addWidget(sldSizeFont_Comment);
    auto *valeurTaille = nomme(new QLabel(QStringLiteral("6")), QStringLiteral("lblSizeFont_Comment"));
    valeurTaille->setAlignment(Qt::AlignCenter);
    // Setting the range already moved the slider from 0 to 6, before this connection existed. The
    // label therefore gets its first text by hand, and the lambda writes it from the next change
    // on.
    connect(sldSizeFont_Comment, &QSlider::valueChanged, valeurTaille,
            [valeurTaille](int v) { valeurTaille->setText(QStringLiteral("%1 points").arg(v)); });
    vt->addWidget(valeurTaille);
    g->addWidget(fraTaille, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Saisir des phrases de commentaires sur une ou plusieurs lignes avec des "
                                           "retours à la ligne :")),
                 1, 0, 1, 3);
    txtCommentaires = nomme(new QPlainTextEdit, QStringLiteral("txtCommentaires"));
    txtCommentaires->setTabChangesFocus(true); // Tab goes to the next control
    // Lines are shown as typed, with a scroll bar for long ones, so a line break on the screen is
    // a real one in the text.
    txtCommentaires->setLineWrapMode(QPlainTextEdit::NoWrap);
    g->addWidget(txtCommentaires, 2, 0, 1, 3);
    // The text box takes the spare height; the three groups above keep theirs.
    g->setRowStretch(2, 1);
    return w;
}

} // namespace ombrix::printdialog
