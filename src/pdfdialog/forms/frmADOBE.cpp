// The PDF dialog's window: the file area and the eleven tabs with their controls.
#include "pdfdialog/forms/frmADOBE.h"

#include "pdfdialog/forms/PdfPreviewWidget.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

namespace ombrix::pdfdialog {

namespace {

// Returns the pointer it was given, its concrete type kept by the template, so a widget can be
// created, named and stored in a member in one expression. The object name is what findChild and
// style sheets look up; the member pointer does not depend on it.
template <typename T>
T *nomme(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Names one element of a control array by joining base and index with an underscore: nomme(w,
// "optTri", 3) gives "optTri_3". For widgets stored in an array the builders pass the array
// subscript, so name and subscript must be kept in step.
template <typename T>
T *nomme(T *w, const QString &name, int index)
{
    w->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    return w;
}

// The bar has no parent on return; the layout it is added to gives it one. Setting the range also
// moves the initial value into it: barre(1, 12) starts at 1 and barre(0, 100) at 0, matching the
// "1" and "0 mm" the builders write beside the bars.
QScrollBar *barre(int min, int max)
{
    auto *b = new QScrollBar(Qt::Vertical);
    // The bars grow upwards: the top is the largest value.
    b->setInvertedAppearance(true);
    b->setInvertedControls(true);
    b->setRange(min, max);
    b->setFixedHeight(36);
    return b;
}

} // namespace

// construire has to come first, since it creates the widgets and fills the member pointers the
// rest of the class works through. It makes no signal connections itself, so a setChecked in a
// builder runs no slot of the dialog. A state that depends on such a default must be set by hand
// there, as ongletOptions does for txtPages.
frmADOBE::frmADOBE(const PdfBoardContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Créer un visagerie au format PDF"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    construire();
    connecter();
    PDF_LoadForm();
}

frmADOBE::~frmADOBE() = default;

// Stacks the file area above the tabs. The builders return pages without a parent, which the
// layout or the tab widget takes over, so deleting the dialog deletes them too. The order of the
// addTab calls fixes the tab index, counted from 0: "5 - Tri" is index 4. Moving a tab changes
// indexes, and the numbers written in the captions have to follow.
void frmADOBE::construire()
{
    auto *main = new QVBoxLayout(this);
    main->addWidget(zoneFichier());
    sstPrint = nomme(new QTabWidget, QStringLiteral("sstPrint"));
    sstPrint->addTab(ongletFormat(), QStringLiteral("1 - Format"));
    sstPrint->addTab(ongletCases(), QStringLiteral("2 - Cases et Marges"));
    sstPrint->addTab(ongletFiltres(), QStringLiteral("3 - Filtres"));
    sstPrint->addTab(ongletConditions(), QStringLiteral("4 - Conditions"));
    sstPrint->addTab(ongletTri(), QStringLiteral("5 - Tri"));
    sstPrint->addTab(ongletTitres(), QStringLiteral("6 - Titres"));
    sstPrint->addTab(ongletLogo(), QStringLiteral("7 - Logo"));
    // Must be built before ongletCommentaires: this call creates cboSizeFont[4], and the comments
    // page puts that combo into its own layout. The other way round, the comments page would use a
    // pointer not yet set.
    sstPrint->addTab(ongletOptions(), QStringLiteral("8 - Options"));
    sstPrint->addTab(ongletImages(), QStringLiteral("9- Images"));
    sstPrint->addTab(ongletCommentaires(), QStringLiteral("10 - Commentaires"));
    sstPrint->addTab(ongletEmail(), QStringLiteral("11 - Envoi E-mail"));
    main->addWidget(sstPrint, 1);
}

// Lays out a grid of four columns: caption, field and small button in the first three, a vertical
// stack of actions in the last. Widgets are created without a parent and get w as theirs once
// their layout hangs under w's grid.
QWidget *frmADOBE::zoneFichier()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    auto *cap = new QLabel(QStringLiteral("Nom du fichier PDF à créer :"));
    QFont bold = cap->font();
    bold.setBold(true);
    cap->setFont(bold);
    g->addWidget(cap, 0, 0);
    txtNamePDF = nomme(new QLineEdit, QStringLiteral("txtNamePDF"));
    g->addWidget(txtNamePDF, 0, 1);
    cmdOpenFile = nomme(new QPushButton(QStringLiteral("...")), QStringLiteral("cmdOpenFile"));
    g->addWidget(cmdOpenFile, 0, 2);
    auto *capLecteur = new QLabel(QStringLiteral("Lecteur :"));
    capLecteur->setFont(bold);
    g->addWidget(capLecteur, 1, 0);
    dlbPDF = nomme(new QComboBox, QStringLiteral("dlbPDF"));
    dlbPDF->addItem(QStringLiteral("/"));
    dlbPDF->addItem(QDir::homePath());
    g->addWidget(dlbPDF, 1, 1);
    auto *capDossier = new QLabel(QStringLiteral("Répertoire :"));
    capDossier->setFont(bold);
    g->addWidget(capDossier, 2, 0);
    dibPDF = nomme(new QLineEdit, QStringLiteral("dibPDF"));
    dibPDF->setReadOnly(true);
    g->addWidget(dibPDF, 2, 1);
    cmdDossier = nomme(new QPushButton(QStringLiteral("...")), QStringLiteral("cmdDossier"));
    g->addWidget(cmdDossier, 2, 2);
    g->addWidget(nomme(new QLabel(QStringLiteral("Info : Le logiciel gratuit  Adobe Reader doit être installé sur votre "
                                                 "ordinateur.")),
                       QStringLiteral("Label7")),
                 3, 0, 1, 3);

    auto *right = new QVBoxLayout;
    cmdCreate = nomme(new QPushButton(QStringLiteral("Créer le visagerie PDF")), QStringLiteral("cmdCreate"));
    cmdCreate->setMinimumHeight(40);
    right->addWidget(cmdCreate);
    cmdVisuPDF = nomme(new QPushButton(QStringLiteral("Ouvrir un visagerie PDF existant")), QStringLiteral("cmdVisuPDF"));
    cmdVisuPDF->setToolTip(QStringLiteral("Visualiser un fichier PDF"));
    right->addWidget(cmdVisuPDF);
    chkShell = nomme(new QCheckBox(QStringLiteral("Ouvrir le fichier après la publication ...")), QStringLiteral("chkShell"));
    chkShell->setChecked(true);
    right->addWidget(chkShell);
    auto *shell = new QHBoxLayout;
    // Radio buttons exclude each other through their shared parent. These two are the only ones
    // directly under this page; another one added here outside a group box or QButtonGroup would
    // join the pair.
    optShell[0] = nomme(new QRadioButton(QStringLiteral("Page entière")), QStringLiteral("optShell"), 0);
    optShell[1] = nomme(new QRadioButton(QStringLiteral("Pleine largeur")), QStringLiteral("optShell"), 1);
    optShell[0]->setChecked(true);
    shell->addWidget(optShell[0]);
    shell->addWidget(optShell[1]);
    right->addLayout(shell);
    cmdCancel = nomme(new QPushButton(QStringLiteral("Annuler")), QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Annuler"));
    right->addWidget(cmdCancel);
    // Column 3, rows 0 to 3, so the stack stands beside all four rows on the left. Attaching the
    // layout here is also what gives its widgets, and those of the nested shell layout, their
    // parent.
    g->addLayout(right, 0, 3, 4, 1);
    g->setColumnStretch(1, 1);
    return w;
}

// Builds one preview frame. It takes two indexes because frame and size label are numbered
// separately: box selects picApercu, label selects lblLargHautCase. The four callers pass (1, 0),
// (3, 1), (0, 3) and (2, 2), so each slot from 0 to 3 is filled once; repeating a number would
// overwrite one pointer and leave another unset.
QWidget *frmADOBE::cadreApercu(int box, int label)
{
    auto *fra = nomme(new QGroupBox(QStringLiteral("Aperçu")), QStringLiteral("fraApercu"), box);
    auto *v = new QVBoxLayout(fra);
    picApercu[size_t(box)] = nomme(new PdfPreviewWidget, QStringLiteral("picApercu"), box);
    v->addWidget(picApercu[size_t(box)], 1);
    auto *h = new QHBoxLayout;
    h->addWidget(nomme(new QLabel(QStringLiteral("Dimensions case :")), QStringLiteral("lblDimCase"), label));
    lblLargHautCase[size_t(label)] = nomme(new QLabel, QStringLiteral("lblLargHautCase"), label);
    h->addWidget(lblLargHautCase[size_t(label)]);
    v->addLayout(h);
    return fra;
}

// Group boxes on the left, preview on the right. Each set of radio buttons sits in a box of its
// own, which keeps the sets independent: choosing "Paysage" does not clear the chosen format.
QWidget *frmADOBE::ongletFormat()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;
    auto *fraType = nomme(new QGroupBox(QStringLiteral("Format du visagerie : ")), QStringLiteral("fraType"));
    auto *vt = new QVBoxLayout(fraType);
    const QStringList captions = listeFormats();
    // The index ties a button to its entry in listeFormats, which must hold at least eight texts
    // because at() does not accept an index past the end. None of the eight is checked here.
    for (int i = 0; i < 8; ++i)
        optFormat[size_t(i)] = nomme(new QRadioButton(captions.at(i)), QStringLiteral("optFormat"), i);
    // Screen order only. Formats 6 and 7 are placed fifth and sixth, ahead of 4 and 5, while their
    // subscripts and object names stay unchanged. To move a button, change this list and not the
    // creation loop, or code that works by index would mean a different format.
    for (int i : {0, 1, 2, 3, 6, 7, 4, 5})
        vt->addWidget(optFormat[size_t(i)]);
    left->addWidget(fraType);

    fraFormat = nomme(new QGroupBox(QStringLiteral("Format papier : ")), QStringLiteral("fraFormat"));
    cboFormat = nomme(new QComboBox, QStringLiteral("cboFormat"));
    cboFormat->addItems(listeFormatPapier());
    (new QVBoxLayout(fraFormat))->addWidget(cboFormat);
    left->addWidget(fraFormat);

    auto *fraOrient = nomme(new QGroupBox(QStringLiteral("Orientation : ")), QStringLiteral("fraOnglet1"), 2);
    auto *ho = new QHBoxLayout(fraOrient);
    optOrientation[0] = nomme(new QRadioButton(QStringLiteral("Portrait")), QStringLiteral("optOrientation"), 0);
    optOrientation[1] = nomme(new QRadioButton(QStringLiteral("Paysage")), QStringLiteral("optOrientation"), 1);
    optOrientation[0]->setChecked(true);
    ho->addWidget(optOrientation[0]);
    ho->addWidget(optOrientation[1]);
    left->addWidget(fraOrient);

    fraLargPic = nomme(new QGroupBox(QStringLiteral("Proportion photo/libellés : ")), QStringLiteral("fraLargPic"));
    auto *hl = new QHBoxLayout(fraLargPic);
    lblLargPic = nomme(new QLabel(QStringLiteral("% hauteur photos :")), QStringLiteral("lblLargPic"));
    cboLargPic = nomme(new QComboBox, QStringLiteral("cboLargPic"));
    cboLargPic->addItems(listeLargPic());
    hl->addWidget(lblLargPic);
    hl->addWidget(cboLargPic);
    left->addWidget(fraLargPic);

    fraEnteteBadge = nomme(new QGroupBox(QStringLiteral("Case avec entête ... ")), QStringLiteral("fraEnteteBadge"));
    auto *ve = new QVBoxLayout(fraEnteteBadge);
    chkEntete = nomme(new QCheckBox(QStringLiteral("A afficher")), QStringLiteral("chkEntete"));
    chkEntete->setChecked(true);
    optEnteteBadge[0] = nomme(new QRadioButton(QStringLiteral("Logo et adresse société")), QStringLiteral("optEnteteBadge"), 0);
    optEnteteBadge[1] =
        nomme(new QRadioButton(QStringLiteral("Image et titre de catégorie de tri")), QStringLiteral("optEnteteBadge"), 1);
    optEnteteBadge[0]->setChecked(true);
    ve->addWidget(chkEntete);
    ve->addWidget(optEnteteBadge[0]);
    ve->addWidget(optEnteteBadge[1]);
    left->addWidget(fraEnteteBadge);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(cadreApercu(1, 0));
    return w;
}

// The margin and spacing widgets are created together in one loop and only then shared out between
// two group boxes, so a single index runs through their labels, fields and bars.
QWidget *frmADOBE::ongletCases()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;

    auto *fraDisp = nomme(new QGroupBox(QStringLiteral("Disposition des cases")), QStringLiteral("fraOnglet1"), 0);
    auto *g = new QGridLayout(fraDisp);
    chkNbr_Etq = nomme(new QCheckBox(QStringLiteral("Choisir le nombre de photographies par page")), QStringLiteral("chkNbr_Etq"));
    chkNbr_Etq->setToolTip(QStringLiteral("Choisir le nombre de photographies par page"));
    g->addWidget(chkNbr_Etq, 0, 0, 1, 3);
    const QStringList caps = {QStringLiteral("suivant la largeur :"), QStringLiteral("suivant la hauteur :")};
    // Index 0 is the count across the width, 1 the count down the height. The label text "1"
    // agrees with the bar, whose range starts at 1; changing the lower bound means changing this
    // text too.
    for (int k = 0; k < 2; ++k) {
        lblNbr_Etq[size_t(k)] = nomme(new QLabel(caps.at(k)), QStringLiteral("lblNbr_Etq"), k);
        lblNbrPicPDF[size_t(k)] = nomme(new QLabel(QStringLiteral("1")), QStringLiteral("lblNbrPicPDF"), k);
        vsbNbrPicPDF[size_t(k)] = nomme(barre(1, 12), QStringLiteral("vsbNbrPicPDF"), k);
        g->addWidget(lblNbr_Etq[size_t(k)], k + 1, 0);
        g->addWidget(lblNbrPicPDF[size_t(k)], k + 1, 1);
        g->addWidget(vsbNbrPicPDF[size_t(k)], k + 1, 2);
    }
    fraSel_Etq = nomme(new QFrame, QStringLiteral("fraSel_Etq"));
    fraSel_Etq->setAutoFillBackground(true);
    auto *gs = new QGridLayout(fraSel_Etq);
    gs->setSpacing(2);
    // Thirty-six small buttons numbered row by row, six to a row: index 13 gives 13 / 6 = 2 and 13
    // % 6 = 1, so third row, second column. Going back, the index is row * 6 + column.
    for (int i = 0; i < 36; ++i) {
        auto *b = nomme(new QToolButton, QStringLiteral("picEtq"), i);
        b->setFixedSize(20, 20);
        b->setAutoFillBackground(true);
        // Sends the button's events through the dialog's eventFilter first. That starts at once:
        // adding the button to the grid below sends it a parent change, so the filter can run
        // while later tabs are not yet built and must not count on their widgets.
        b->installEventFilter(this);
        picEtq[size_t(i)] = b;
        gs->addWidget(b, i / 6, i % 6);
    }
    // An explicit hide holds when the page is shown, so the button grid appears only after an
    // explicit show. While hidden it takes no room in the layout.
    fraSel_Etq->hide();
    g->addWidget(fraSel_Etq, 3, 0, 1, 3);
    left->addWidget(fraDisp);

    auto *fraAlign = new QGroupBox;
    auto *fa = new QFormLayout(fraAlign);
    cboAlign[0] = nomme(new QComboBox, QStringLiteral("cboAlign"), 0);
    cboAlign[0]->addItems(listeAlignPhotos());
    cboAlign[1] = nomme(new QComboBox, QStringLiteral("cboAlign"), 1);
    cboAlign[1]->addItems(listeAlignTexte());
    fa->addRow(QStringLiteral("Alignement vertical des photos :"), cboAlign[0]);
    fa->addRow(QStringLiteral("Alignement horizontal du texte :"), cboAlign[1]);
    left->addWidget(fraAlign);

    // These captions set the meaning of the index: 0 left, 1 right, 2 top, 3 bottom, then 4 and 5
    // for the vertical and horizontal gaps between cells.
    const QStringList margeCaps = {QStringLiteral("Gauche :"), QStringLiteral("Droite :"), QStringLiteral("Haut :"),
                                   QStringLiteral("Bas :"),    QStringLiteral("vertical :"), QStringLiteral("horizontal :")};
    for (int i = 0; i < 6; ++i) {
        lblMarge[size_t(i)] = nomme(new QLabel(margeCaps.at(i)), QStringLiteral("lblMarge"), i);
        // The field holds number and unit as one text, so reading it back needs a routine that
        // stops at the unit, such as Val, which gives 0 for "0 mm". It is disabled, leaving the
        // bar as the control the user works.
        txtMarge[size_t(i)] = nomme(new QLineEdit(QStringLiteral("0 mm")), QStringLiteral("txtMarge"), i);
        txtMarge[size_t(i)]->setEnabled(false);
        txtMarge[size_t(i)]->setMaximumWidth(70);
        vsbMarge[size_t(i)] = nomme(barre(0, 100), QStringLiteral("vsbMarge"), i);
    }
    auto *fraMarges = nomme(new QGroupBox(QStringLiteral("Marges")), QStringLiteral("fraMarges"));
    auto *gm = new QGridLayout(fraMarges);
    int row = 0;
    // Top and bottom come before left and right on screen, whatever their index. row counts the
    // lines used and is 4 after the loop, which puts the centring button on the line below the
    // margins.
    for (int i : {2, 3, 0, 1}) {
        gm->addWidget(lblMarge[size_t(i)], row, 0);
        gm->addWidget(txtMarge[size_t(i)], row, 1);
        gm->addWidget(vsbMarge[size_t(i)], row, 2);
        ++row;
    }
    gm->addWidget(new QLabel(QStringLiteral("Centrer :")), row, 0);
    imgRecentrer = nomme(new QPushButton(QStringLiteral("⇔")), QStringLiteral("imgRecentrer"));
    imgRecentrer->setToolTip(QStringLiteral("Cliquer ici pour centrer l'étiquette"));
    gm->addWidget(imgRecentrer, row, 1);
    fraEspacement = nomme(new QGroupBox(QStringLiteral("Espacement entre les cases")), QStringLiteral("fraEspacement"));
    auto *ge = new QGridLayout(fraEspacement);
    for (int i : {4, 5}) {
        ge->addWidget(lblMarge[size_t(i)], i - 4, 0);
        ge->addWidget(txtMarge[size_t(i)], i - 4, 1);
        ge->addWidget(vsbMarge[size_t(i)], i - 4, 2);
    }
    auto *hm = new QHBoxLayout;
    hm->addWidget(fraMarges);
    hm->addWidget(fraEspacement);
    left->addLayout(hm);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(cadreApercu(3, 1));
    return w;
}

QWidget *frmADOBE::ongletFiltres()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(nomme(new QLabel(QStringLiteral("Sélectionner les champs à exporter :")), QStringLiteral("lblFiltre")));
    // A view does not own its model, so the dialog is given as the parent and deletes it. The same
    // holds for flgImagesModel on the images tab.
    flgNameColModel = new FlexGridModel(this);
    flgNameCol = nomme(new QTableView, QStringLiteral("flgNameCol"));
    flgNameCol->setModel(flgNameColModel);
    flgNameCol->verticalHeader()->hide();
    flgNameCol->horizontalHeader()->hide();
    // Two filters because a scroll area splits its events: keys and focus go to the view, mouse
    // events to its viewport. With one of them missing, eventFilter would not see the other kind.
    flgNameCol->installEventFilter(this);
    flgNameCol->viewport()->installEventFilter(this);
    v->addWidget(flgNameCol, 1);
    chkSousLabel = nomme(new QCheckBox(QStringLiteral("Afficher les libellés hors ceux décochés ci-dessus")),
                         QStringLiteral("chkSousLabel"));
    chkTextIntro = nomme(new QCheckBox(QStringLiteral("Afficher devant les libellés les textes introductifs saisis ci-dessus")),
                         QStringLiteral("chkTextIntro"));
    chkSousLabel->setChecked(true);
    chkTextIntro->setChecked(true);
    v->addWidget(chkSousLabel);
    v->addWidget(chkTextIntro);
    return w;
}

// The grid follows the path of a condition: field, operator and reference value in the upper rows,
// the list of conditions under them, the equation that joins them at the bottom.
QWidget *frmADOBE::ongletConditions()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Champ dans la colonne :")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Opérateurs :")), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Valeur de référence :")), 0, 2);
    // List 0 is for the fields, list 1 for the operators, each under its caption in column i. This
    // builder fills the operators only, and their row numbers follow listeOperateurs, so an
    // operator inserted in the middle shifts those after it.
    for (int i = 0; i < 2; ++i) {
        lstConditions[size_t(i)] = nomme(new QListWidget, QStringLiteral("lstConditions"), i);
        g->addWidget(lstConditions[size_t(i)], 1, i);
    }
    lstConditions[1]->addItems(listeOperateurs());
    auto *vv = new QVBoxLayout;
    txtValeurCondition = nomme(new QLineEdit, QStringLiteral("txtValeurCondition"));
    cmdAddCondition = nomme(new QPushButton(QStringLiteral("Ajouter la condition")), QStringLiteral("cmdAddCondition"));
    cmdCancelCondition = nomme(new QPushButton(QStringLiteral("Supprimer")), QStringLiteral("cmdCancelCondition"));
    vv->addWidget(txtValeurCondition);
    vv->addWidget(cmdAddCondition);
    vv->addWidget(cmdCancelCondition);
    vv->addStretch();
    g->addLayout(vv, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Libellés des conditions :")), 2, 0, 1, 3);
    lstListeConditions = nomme(new QListWidget, QStringLiteral("lstListeConditions"));
    g->addWidget(lstListeConditions, 3, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Equation sur les conditions :")), 4, 0);
    auto *he = new QHBoxLayout;
    txtEquaCond = nomme(new QLineEdit, QStringLiteral("txtEquaCond"));
    txtEquaCond->setReadOnly(true);
    cmdErase = nomme(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdErase"));
    cmdErase->setToolTip(QStringLiteral("Effacer l'équation des conditions"));
    // ET and OU exclude each other through the page they share as parent; they are the only radio
    // buttons on this tab. ET starts checked, so one of the two is chosen from the beginning.
    optETOU[0] = nomme(new QRadioButton(QStringLiteral("ET")), QStringLiteral("optETOU"), 0);
    optETOU[1] = nomme(new QRadioButton(QStringLiteral("OU")), QStringLiteral("optETOU"), 1);
    optETOU[0]->setChecked(true);
    cmdParenthese = nomme(new QPushButton(QStringLiteral("(")), QStringLiteral("cmdParenthese"));
    cmdParenthese->setToolTip(QStringLiteral("Parenthèse ouvrante"));
    he->addWidget(txtEquaCond, 1);
    he->addWidget(cmdErase);
    he->addWidget(optETOU[0]);
    he->addWidget(optETOU[1]);
    he->addWidget(cmdParenthese);
    g->addLayout(he, 4, 1, 1, 2);
    g->addWidget(nomme(new QLabel(QStringLiteral("Info : ET est prioritaire sur OU sinon mettre des parenthèses")),
                       QStringLiteral("lblInfoPriorite")),
                 5, 0, 1, 3);
    return w;
}

// One pass per sort level, k from 0 to 3, filling grid column k from top to bottom: group box,
// value list, alphabetical button. Arrays with one entry per level use k; optTri has two per
// level.
QWidget *frmADOBE::ongletTri()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    const QStringList caps = {QStringLiteral("Niveau 1 de tri "), QStringLiteral("Niveau 2 de tri  "),
                              QStringLiteral("Niveau 3 de tri "), QStringLiteral("Niveau 4 de tri ")};
    for (int k = 0; k < 4; ++k) {
        fraTri[size_t(k)] = nomme(new QGroupBox(caps.at(k)), QStringLiteral("fraTri"), k);
        auto *v = new QVBoxLayout(fraTri[size_t(k)]);
        cboTri[size_t(k)] = nomme(new QComboBox, QStringLiteral("cboTri"), k);
        v->addWidget(cboTri[size_t(k)]);
        auto *h = new QHBoxLayout;
        // Even subscripts are ascending, odd ones descending: level 3 has k = 2 and owns optTri[4]
        // and optTri[5]. Back from a subscript i, i / 2 is k and i % 2 the direction. The level's
        // group box keeps its pair apart from those of the other levels.
        optTri[size_t(2 * k)] = nomme(new QRadioButton(QStringLiteral("Croissant")), QStringLiteral("optTri"), 2 * k);
        optTri[size_t(2 * k + 1)] = nomme(new QRadioButton(QStringLiteral("Décroissant")), QStringLiteral("optTri"), 2 * k + 1);
        optTri[size_t(2 * k)]->setChecked(true);
        h->addWidget(optTri[size_t(2 * k)]);
        h->addWidget(optTri[size_t(2 * k + 1)]);
        v->addLayout(h);
        // Level 1 offers a page change, the others a line change. All four boxes are created and
        // checked, so the array has no gap, but they are displayed for k = 0 and 1 only. Code
        // reading chkTri[2] or chkTri[3] finds them checked, unless something has cleared them,
        // although the user cannot see them.
        chkTri[size_t(k)] = nomme(new QCheckBox(k == 0 ? QStringLiteral("Changer de page au changement de champ")
                                                       : QStringLiteral("Aller à la ligne au changement de champ")),
                                  QStringLiteral("chkTri"), k);
        chkTri[size_t(k)]->setChecked(true);
        chkTri[size_t(k)]->setVisible(k < 2);
        v->addWidget(chkTri[size_t(k)]);
        g->addWidget(fraTri[size_t(k)], 0, k);
        flgTri[size_t(k)] = nomme(new QListWidget, QStringLiteral("flgTri"), k);
        flgTri[size_t(k)]->setToolTip(QStringLiteral("Cliquer sur une cellule pour modifier l'ordre de tri"));
        flgTri[size_t(k)]->hide();
        g->addWidget(flgTri[size_t(k)], 1, k);
        cmdOrder[size_t(k)] = nomme(new QPushButton(QStringLiteral("A-Z")), QStringLiteral("cmdOrder"), k);
        cmdOrder[size_t(k)]->setToolTip(QStringLiteral("Mettre les champs dans l'ordre alphabétique"));
        cmdOrder[size_t(k)]->hide();
        g->addWidget(cmdOrder[size_t(k)], 2, k);
    }
    g->setRowStretch(1, 1);
    return w;
}

QWidget *frmADOBE::ongletTitres()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *v = new QVBoxLayout;
    v->addWidget(new QLabel(QStringLiteral("Titre image :")));
    auto *hp = new QHBoxLayout;
    picTitre = nomme(new QLabel, QStringLiteral("picTitre"));
    picTitre->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    // A QLabel does not shrink a pixmap unless told to scale its contents, so a larger image has
    // to be fitted to this size before it is set, or it is cut off. The same goes for picLogo with
    // its 133 by 69 pixels.
    picTitre->setFixedSize(341, 65);
    picTitre->setFrameShape(QFrame::Box);
    cmdKillPicTitre = nomme(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdKillPicTitre"));
    cmdKillPicTitre->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    hp->addWidget(picTitre);
    hp->addWidget(cmdKillPicTitre);
    v->addLayout(hp);
    auto *hs = new QHBoxLayout;
    hs->addWidget(new QLabel(QStringLiteral("Taux agrandissement")));
    cboPicTitre = nomme(new QComboBox, QStringLiteral("cboPicTitre"));
    cboPicTitre->addItems(listeEchelle());
    hs->addWidget(cboPicTitre);
    hs->addStretch();
    v->addLayout(hs);
    v->addWidget(new QLabel(QStringLiteral("Titre texte :")));
    // Three editors are created but only subscript 1 is left visible, the same subscript as the
    // position button checked below. The hidden ones take no space, yet still hold whatever text
    // they are given.
    for (int i = 0; i < 3; ++i) {
        txtTitre[size_t(i)] = nomme(new QPlainTextEdit, QStringLiteral("txtTitre"), i);
        txtTitre[size_t(i)]->setMaximumHeight(60);
        v->addWidget(txtTitre[size_t(i)]);
        txtTitre[size_t(i)]->setVisible(i == 1);
    }
    auto *hpos = new QHBoxLayout;
    hpos->addWidget(new QLabel(QStringLiteral("Position du titre :")));
    const QStringList pos = {QStringLiteral("A gauche"), QStringLiteral("Centré"), QStringLiteral("A droite")};
    for (int i = 0; i < 3; ++i) {
        optPosTitre[size_t(i)] = nomme(new QRadioButton(pos.at(i)), QStringLiteral("optPosTitre"), i);
        hpos->addWidget(optPosTitre[size_t(i)]);
    }
    optPosTitre[1]->setChecked(true);
    v->addLayout(hpos);
    chkTitre[0] = nomme(new QCheckBox(QStringLiteral("Encadrer les titres")), QStringLiteral("chkTitre"), 0);
    chkTitre[1] = nomme(new QCheckBox(QStringLiteral("Afficher les titres de tri")), QStringLiteral("chkTitre"), 1);
    chkTitre[0]->setChecked(true);
    chkTitre[1]->setChecked(true);
    v->addWidget(chkTitre[0]);
    v->addWidget(chkTitre[1]);
    v->addWidget(new QLabel(QStringLiteral("Titre page de garde :")));
    txtTitrePageGarde = nomme(new QPlainTextEdit, QStringLiteral("txtTitrePageGarde"));
    txtTitrePageGarde->setMaximumHeight(60);
    v->addWidget(txtTitrePageGarde);
    h->addLayout(v, 1);
    h->addWidget(cadreApercu(0, 3));
    return w;
}

QWidget *frmADOBE::ongletLogo()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *fraLogo = nomme(new QGroupBox(QStringLiteral("Références de la société :")), QStringLiteral("fraLogo"));
    auto *v = new QVBoxLayout(fraLogo);
    chkLogo[0] = nomme(new QCheckBox(QStringLiteral("sur page de garde")), QStringLiteral("chkLogo"), 0);
    chkLogo[1] = nomme(new QCheckBox(QStringLiteral("en entête des pages")), QStringLiteral("chkLogo"), 1);
    chkLogo[0]->setChecked(true);
    chkLogo[1]->setChecked(true);
    v->addWidget(chkLogo[0]);
    v->addWidget(chkLogo[1]);
    v->addWidget(new QLabel(QStringLiteral("Logo société :")));
    auto *hl = new QHBoxLayout;
    picLogo = nomme(new QLabel, QStringLiteral("picLogo"));
    picLogo->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    picLogo->setFixedSize(133, 69);
    picLogo->setFrameShape(QFrame::Box);
    cmdKillLogo = nomme(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdKillLogo"));
    cmdKillLogo->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    hl->addWidget(picLogo);
    hl->addWidget(cmdKillLogo);
    hl->addStretch();
    v->addLayout(hl);
    v->addWidget(new QLabel(QStringLiteral("Adresse société :")));
    txtAdresse = nomme(new QPlainTextEdit, QStringLiteral("txtAdresse"));
    txtAdresse->setToolTip(QStringLiteral("Saisir ici sur une ou plusieurs lignes l'adresse"));
    v->addWidget(txtAdresse);
    v->addWidget(new QLabel(QStringLiteral("Taux agrandissement du logo (en %) :")));
    cboSizeLogo = nomme(new QComboBox, QStringLiteral("cboSizeLogo"));
    cboSizeLogo->setToolTip(QStringLiteral("Limitée au 1/10 de la hauteur de la page"));
    cboSizeLogo->addItems(listeEchelle());
    v->addWidget(cboSizeLogo);
    h->addWidget(fraLogo, 1);
    h->addWidget(cadreApercu(2, 2));
    return w;
}

// Five group boxes in a grid of three rows: presentation fills the left of rows 0 and 1, colours
// and fonts stand on its right, page range and cartouche share row 2.
QWidget *frmADOBE::ongletOptions()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    auto *fraPres = nomme(new QGroupBox(QStringLiteral("Présentation des pages")), QStringLiteral("fraPresentation"));
    auto *vp = new QVBoxLayout(fraPres);
    const QStringList caps = {QStringLiteral("Créer une page de garde"),
                              QStringLiteral("Afficher le prénom avant le nom"),
                              QStringLiteral("Inscrire tout le nom en majuscules"),
                              QStringLiteral("Activer le retour automatique à la ligne"),
                              QStringLiteral("Encadrer photos et libellés"),
                              QStringLiteral("Créer l'Index des catégories de tri"),
                              QStringLiteral("Créer l'Index des noms"),
                              QStringLiteral("Lien URL sur les photos"),
                              QStringLiteral("Ecrire nom/prénom l'un sur l'autre")};
    // The subscript follows the caption list, from 0 for the cover page to 8 for surname and first
    // name one above the other. Everything starts checked except 7, the URL link on the photos.
    for (int i = 0; i < 9; ++i) {
        chkOption[size_t(i)] = nomme(new QCheckBox(caps.at(i)), QStringLiteral("chkOption"), i);
        chkOption[size_t(i)]->setChecked(i != 7);
    }
    // Option 8 is shown third, next to the other name options, without being renumbered. Option 7
    // comes last, which puts the combo added next directly under the link option.
    for (int i : {0, 1, 8, 2, 3, 4, 5, 6, 7})
        vp->addWidget(chkOption[size_t(i)]);
    cboLink = nomme(new QComboBox, QStringLiteral("cboLink"));
    vp->addWidget(cboLink);
    g->addWidget(fraPres, 0, 0, 2, 1);

    auto *frame4 = nomme(new QGroupBox(QStringLiteral("Couleur du texte")), QStringLiteral("Frame4"));
    auto *gc = new QGridLayout(frame4);
    const QStringList colourCaps = {QStringLiteral("Titre"),           QStringLiteral("Libellés"),
                                    QStringLiteral("Cadre des photos"), QStringLiteral("Adresse société"),
                                    QStringLiteral("Titre de tri de niveau 1"), QStringLiteral("Titre de tri de niveau 2")};
    int row = 0;
    for (int i = 0; i < 6; ++i) {
        picColor[size_t(i)] = nomme(new QToolButton, QStringLiteral("picColor"), i);
        picColor[size_t(i)]->setToolTip(QStringLiteral("Cliquer pour changer la couleur"));
        picColor[size_t(i)]->setFixedSize(20, 16);
        picColor[size_t(i)]->setAutoFillBackground(true);
        optColTxt[size_t(i)] = nomme(new QRadioButton(colourCaps.at(i)), QStringLiteral("optColTxt"), i);
    }
    // The title colours are grouped on screen: 0 first, then sort titles 4 and 5 in rows 1 and 2,
    // then labels, photo frame and address. row is the screen line; i stays the colour's number,
    // shared by swatch and radio button.
    for (int i : {0, 4, 5, 1, 2, 3}) {
        gc->addWidget(picColor[size_t(i)], row, 0);
        gc->addWidget(optColTxt[size_t(i)], row, 1);
        ++row;
    }
    optColTxt[0]->setChecked(true);
    g->addWidget(frame4, 0, 1);

    auto *fraPol = nomme(new QGroupBox(QStringLiteral("Police et taille du texte")), QStringLiteral("fraPolices"));
    auto *fp = new QFormLayout(fraPol);
    cboFontSel = nomme(new QComboBox, QStringLiteral("cboFontSel"));
    cboFontSel->addItems(listePolices());
    fp->addRow(cboFontSel);
    const QStringList sizeCaps = {QStringLiteral("Taille titre"), QStringLiteral("Taille libellés"),
                                  QStringLiteral("Taille titre de tri"), QStringLiteral("Taille adresse"),
                                  QStringLiteral("Taille de la police ")};
    // Five combos are filled from one list but four get a row here. The fifth has no parent until
    // ongletCommentaires adds it to its own box; without that call it would be neither shown nor
    // deleted with the dialog.
    for (int i = 0; i < 5; ++i) {
        cboSizeFont[size_t(i)] = nomme(new QComboBox, QStringLiteral("cboSizeFont"), i);
        cboSizeFont[size_t(i)]->addItems(listeSizeFont());
        if (i < 4)
            fp->addRow(sizeCaps.at(i), cboSizeFont[size_t(i)]);
    }
    g->addWidget(fraPol, 1, 1);

    auto *fraPages = nomme(new QGroupBox(QStringLiteral("Etendue de pages")), QStringLiteral("fraEtenduePages"));
    auto *gp = new QGridLayout(fraPages);
    // The page field and its hint are disabled further down because "Tout" is the checked choice.
    // No slot is connected yet to keep them in step, so a different default here needs both of
    // them enabled.
    optPages[0] = nomme(new QRadioButton(QStringLiteral("Tout")), QStringLiteral("optPages"), 0);
    optPages[1] = nomme(new QRadioButton(QStringLiteral("Pages :")), QStringLiteral("optPages"), 1);
    optPages[0]->setChecked(true);
    txtPages = nomme(new QLineEdit, QStringLiteral("txtPages"));
    txtPages->installEventFilter(this);
    lblInfoPages = nomme(new QLabel(QStringLiteral("Tapez les numéros des pages et/ou étendue de page à imprimer, séparés par "
                                                   "des points- virgules en commençant  par le début du document.  Exemple: "
                                                   "5; 8; 13-19; 21")),
                         QStringLiteral("lblInfoPages"));
    // Without wrapping, the long hint would be a single line and force the dialog to a great
    // width.
    lblInfoPages->setWordWrap(true);
    txtPages->setEnabled(false);
    lblInfoPages->setEnabled(false);
    gp->addWidget(optPages[0], 0, 0);
    gp->addWidget(optPages[1], 1, 0);
    gp->addWidget(txtPages, 1, 1);
    gp->addWidget(lblInfoPages, 2, 0, 1, 2);
    gp->addWidget(new QLabel(QStringLiteral("Pages impaires ou paires :")), 3, 0);
    cboPagesPaires = nomme(new QComboBox, QStringLiteral("cboPagesPaires"));
    cboPagesPaires->addItems(listePagesPaires());
    gp->addWidget(cboPagesPaires, 3, 1);
    g->addWidget(fraPages, 2, 0);

    auto *fraCart = nomme(new QGroupBox(QStringLiteral("Cartouche Edition")), QStringLiteral("fraCartouche"));
    auto *gk = new QGridLayout(fraCart);
    const QStringList cartCaps = {QStringLiteral("Afficher le cartouche"), QStringLiteral("Afficher numéro de page"),
                                  QStringLiteral("Afficher date d'édition")};
    const QStringList txtCaps = {QStringLiteral("Numéro d'édition : "), QStringLiteral("Emis par : "),
                                 QStringLiteral("Diffusion : ")};
    // Each i fills two grid rows: a checkbox in row i across both columns, and a caption with its
    // field in row 3 + i, so i = 2 uses rows 2 and 5. Checkbox and field with the same subscript
    // are not a pair: 1 is the page-number switch on one side and the "Emis par" text on the
    // other.
    for (int i = 0; i < 3; ++i) {
        chkCartouche[size_t(i)] = nomme(new QCheckBox(cartCaps.at(i)), QStringLiteral("chkCartouche"), i);
        chkCartouche[size_t(i)]->setChecked(true);
        gk->addWidget(chkCartouche[size_t(i)], i, 0, 1, 2);
        gk->addWidget(nomme(new QLabel(txtCaps.at(i)), QStringLiteral("lblCartouche"), i), 3 + i, 0);
        txtCartouche[size_t(i)] = nomme(new QLineEdit(i == 2 ? QStringLiteral("Tous") : QString()),
                                        QStringLiteral("txtCartouche"), i);
        gk->addWidget(txtCartouche[size_t(i)], 3 + i, 1);
    }
    g->addWidget(fraCart, 2, 1);
    return w;
}

QWidget *frmADOBE::ongletImages()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Sélectionner la catégorie : ")));
    cboImages = nomme(new QComboBox, QStringLiteral("cboImages"));
    h->addWidget(cboImages, 1);
    v->addLayout(h);
    flgImagesModel = new FlexGridModel(this);
    flgImages = nomme(new QTableView, QStringLiteral("flgImages"));
    flgImages->setModel(flgImagesModel);
    flgImages->verticalHeader()->hide();
    flgImages->horizontalHeader()->hide();
    v->addWidget(flgImages, 1);
    chkIMAGES_View = nomme(new QCheckBox(QStringLiteral("Afficher les images de catégorie dans les titres-tri")),
                           QStringLiteral("chkIMAGES_View"));
    v->addWidget(chkIMAGES_View);
    auto *hs = new QHBoxLayout;
    hs->addWidget(new QLabel(QStringLiteral("Taille des images : ")));
    sldIMAGE_Width = nomme(new QSlider(Qt::Horizontal), QStringLiteral("sldIMAGE_Width"));
    // Eleven steps; the slider stands at 0, the lower end, until a value is set.
    sldIMAGE_Width->setRange(0, 10);
    hs->addWidget(sldIMAGE_Width, 1);
    v->addLayout(hs);
    return w;
}

QWidget *frmADOBE::ongletCommentaires()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Saisir des phrases de commentaires sur une ou plusieurs lignes avec des retours à "
                                           "la ligne :")),
                 0, 0, 1, 3);
    txtCommentaires = nomme(new QPlainTextEdit, QStringLiteral("txtCommentaires"));
    // A line on screen is then a line the user ended with Return; long ones scroll sideways and
    // cannot be mistaken for several.
    txtCommentaires->setLineWrapMode(QPlainTextEdit::NoWrap);
    g->addWidget(txtCommentaires, 1, 0, 1, 3);
    auto *fraEmpl = nomme(new QGroupBox(QStringLiteral("Position de la page ")), QStringLiteral("fraEmplacement"));
    auto *ve = new QVBoxLayout(fraEmpl);
    const QStringList pos = {QStringLiteral("Après la page de garde"), QStringLiteral("Avant l'index des catégories"),
                             QStringLiteral("A la fin du visagerie")};
    for (int i = 0; i < 3; ++i) {
        optComPos[size_t(i)] = nomme(new QRadioButton(pos.at(i)), QStringLiteral("optComPos"), i);
        ve->addWidget(optComPos[size_t(i)]);
    }
    optComPos[0]->setChecked(true);
    g->addWidget(fraEmpl, 2, 0);
    auto *fraAlign = nomme(new QGroupBox(QStringLiteral("Position du texte ")), QStringLiteral("fraAlignTxt"));
    auto *ga = new QGridLayout(fraAlign);
    // Nine zones numbered row by row, three to a row: index 5 gives row 1, column 2, the middle
    // right, and index 4 is the centre. None is marked as chosen here.
    for (int i = 0; i < 9; ++i) {
        picAlign[size_t(i)] = nomme(new QToolButton, QStringLiteral("picAlign"), i);
        picAlign[size_t(i)]->setToolTip(QStringLiteral("Cliquer pour sélectionner la zone"));
        picAlign[size_t(i)]->setFixedSize(22, 22);
        picAlign[size_t(i)]->setAutoFillBackground(true);
        ga->addWidget(picAlign[size_t(i)], i / 3, i % 3);
    }
    g->addWidget(fraAlign, 2, 1);
    // Takes over the combo created in ongletOptions; adding it to this box's layout makes the box
    // its parent. The other four cboSizeFont entries stay on the options tab.
    auto *fraSize = nomme(new QGroupBox(QStringLiteral("Taille de la police ")), QStringLiteral("fraSizeComment"));
    (new QVBoxLayout(fraSize))->addWidget(cboSizeFont[4]);
    g->addWidget(fraSize, 2, 2);
    return w;
}

// Both switches are left unchecked as built. The address-column combo gets no entries here, and an
// empty combo has the current index -1, which code choosing the column has to allow for.
QWidget *frmADOBE::ongletEmail()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    chkSendEmail = nomme(new QCheckBox(QStringLiteral("A la fin de la création du visagerie PDF, l'envoyer automatiquement à "
                                                      "l'ensemble des personnes")),
                         QStringLiteral("chkSendEmail"));
    v->addWidget(chkSendEmail);
    auto *f = new QFormLayout;
    cboCol_EMail = nomme(new QComboBox, QStringLiteral("cboCol_EMail"));
    f->addRow(QStringLiteral("Colonne avec adresses e-mail : "), cboCol_EMail);
    txtTitreMsgEmail = nomme(new QLineEdit, QStringLiteral("txtTitreMsgEmail"));
    f->addRow(QStringLiteral("Titre du message :"), txtTitreMsgEmail);
    v->addLayout(f);
    chkEmail_WithDate = nomme(new QCheckBox(QStringLiteral("Rajouter la date et l'heure de l'envoi au titre")),
                              QStringLiteral("chkEmail_WithDate"));
    v->addWidget(chkEmail_WithDate);
    v->addWidget(new QLabel(QStringLiteral("Corps du message :")));
    txtCorpsMsgEmail = nomme(new QPlainTextEdit, QStringLiteral("txtCorpsMsgEmail"));
    v->addWidget(txtCorpsMsgEmail, 1);
    return w;
}

} // namespace ombrix::pdfdialog
