// The web dialog's window: the output folder, the six tabs and the buttons.
#include "outputs/web/dialog/forms/frmExportHTML.h"
#include "platform/access/QuietOpening.h"

#include "outputs/tabs/forms/ConditionsTabController.h"
#include "outputs/tabs/forms/FieldsTabController.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/OutputTabPages.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "outputs/web/dialog/forms/frmChoiceHTML.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

namespace ombrix::web {

using outputtabs::form::boldCaption;
using outputtabs::form::withName;

// The order of the steps matters. The tab builders fill the control pointers, the connects then
// dereference those pointers, and the board is read last, when every control exists and its
// handler is connected. A control added to a tab must therefore be created in its builder, not
// after the connects.
frmExportHTML::frmExportHTML(const WebBoardContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    // Filled before it shows, the window tells a screen reader nothing of its filling.
    const KeyboardAccess::QuietFill quiet;
    setWindowTitle(QStringLiteral("Créer un visagerie pour internet"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    auto *v = new QVBoxLayout(this);
    // This call also creates fraDirWWW and the folder lists, which the row it returns does not
    // contain. It has to come before the lines below that hide, place and connect them.
    v->addWidget(zoneDossier());

    // Tab positions count from 0 while the captions count from 1, so "3 - Conditions" is position
    // 2. That number is written out in this constructor, so inserting or moving a tab means
    // changing it too.
    sstPrint = withName(new QTabWidget, QStringLiteral("sstPrint"));
    sstPrint->addTab(ongletDisposition(), QStringLiteral("1 - Disposition"));
    sstPrint->addTab(filtersTab(), QStringLiteral("2 - Filtres"));

    sstPrint->addTab(outputtabs::buildConditionsTab(*this), QStringLiteral("3 - Conditions"));
    // The controller is made after its page, because the page builder creates the controls it
    // works on. Position 2 and the caption repeat those of the tab just added and must stay equal
    // to them.
    m_conditions = new outputtabs::ConditionsTabController(conditionsControls(sstPrint, 2, QStringLiteral("3 - Conditions")), this);

    // The 4 is the number of sort levels, and the loop that connects cboTri and optTri further
    // down runs over the same four.
    sstPrint->addTab(outputtabs::buildSortTab(*this, this, 4), QStringLiteral("4 - Tri"));
    // The lambda captures its own copy of the context, so the sort controller can save the board
    // without reaching back into the dialog. The error text pointer is passed straight through to
    // saveBoard.
    const WebBoardContext saver = m_ctx;
    m_sort = new outputtabs::SortTabController(sortControls(), m_ctx.doc, [saver](QString *e) { return saver.saveBoard(e); }, this);

    sstPrint->addTab(ongletApparence(), QStringLiteral("5 - Apparence"));
    sstPrint->addTab(optionsTab(), QStringLiteral("6 - Options"));
    sstPrint->setUsesScrollButtons(false); // the window is as wide as its six tabs: none hidden
    v->addWidget(sstPrint, 1);
    // The folder chooser lies over the tabs while it is open.
    fraDirWWW->hide();
    // The chooser and the tabs have the same stretch, so whichever of the two is visible takes the
    // free height. The hide() before this line is explicit, which keeps the chooser hidden when
    // the dialog itself is shown.
    v->addWidget(fraDirWWW, 1);

    auto *hb = new QHBoxLayout;
    cmdExport = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("text-html")), QStringLiteral("Créer")),
                      QStringLiteral("cmdExport"));
    cmdExport->setToolTip(QStringLiteral("Pour créer des pages Html"));
    cmdVisu = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("document-open")), QStringLiteral("Visualiser")),
                    QStringLiteral("cmdVisu"));
    cmdVisu->setToolTip(QStringLiteral("Pour visualiser les pages Html"));
    cmdCancel = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Fermer")),
                      QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a text
    // field could then press one of them. Turning this off keeps Enter from starting "Créer" or
    // closing the window.
    for (QPushButton *b : {cmdExport, cmdVisu, cmdCancel}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setAutoDefault(false);
    }
    hb->addWidget(cmdExport);
    hb->addWidget(cmdVisu);
    hb->addStretch();
    hb->addWidget(cmdCancel);
    v->addLayout(hb);

    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdVisu, &QPushButton::clicked, this, [this] { cmdVisu_Click(); });
    // "Fermer" goes straight to reject(), without passing through cmdExport_Click, so the values
    // in the controls are not stored by this path.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(vsbNbrEtq, &QScrollBar::valueChanged, this, [this] { vsbNbrEtq_Change(); });
    connect(sldTaux, &QSlider::valueChanged, this, [this] { sldTaux_Change(); });
    connect(cmdPalette, &QPushButton::clicked, this, [this] { cmdPalette_Click(); });
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    connect(cmdColorBkg, &QPushButton::clicked, this, [this] { cmdColorBkg_Click(); });
    connect(cmdPicBkg, &QPushButton::clicked, this, [this] { cmdPicBkg_Click(); });
    // Both buttons are connected, and a change of choice toggles one off and the other on, so
    // optLink_Click runs twice for one click. It must give the same result when repeated, and may
    // be entered while the pair is halfway through the change.
    for (int k = 0; k < 2; ++k)
        connect(optLink[size_t(k)], &QRadioButton::toggled, this, [this] { optLink_Click(); });
    // Each level has one combo box and two direction buttons side by side in optTri: level l owns
    // indexes 2l and 2l + 1, so level 2 owns 4 and 5. The level is captured by value, since the
    // loop variable is gone when the signal arrives.
    for (int l = 0; l < 4; ++l) {
        connect(cboTri[size_t(l)], &QComboBox::currentIndexChanged, this, [this, l] { cboTri_Click(l); });
        // Only the second button of the pair is connected. It toggles whichever direction is
        // chosen, so one change gives one call. While m_chargement is set the change does not
        // reach the sort controller.
        connect(optTri[size_t(2 * l + 1)], &QRadioButton::toggled, this, [this, l] {
            if (!m_chargement)
                m_sort->optTri_Click(l);
        });
    }
    connect(chkDirWWW, &QPushButton::clicked, this, [this] { chkDirWWW_Click(); });
    // This button can only close the chooser, whereas chkDirWWW opens or closes it depending on
    // its present state.
    connect(cmdClose, &QPushButton::clicked, this, [this] { showFolders(false); });
    connect(cmdNewDir, &QPushButton::clicked, this, [this] { cmdNewDir_Click(); });
    connect(cmdKillDir, &QPushButton::clicked, this, [this] { cmdKillDir_Click(); });
    connect(m_folders, &DriveFolderFiles::pathChanged, this, [this](const QString &p) { dibOmbrix_Change(p); });

    // A filter on the application sees the events of every object in it, not just this dialog's,
    // so eventFilter has to check what it is given before acting. The destructor removes it again.
    qApp->installEventFilter(this); // key preview: F1 anywhere in the dialog

    // "Créer" opens the group choice window over the dialog; when nothing could be exported the
    // dialog comes back on its conditions tab.
    m_choiceRunner = [this](const WebExportSettings &s) {
        // exec() returns only when the choice window is closed, so the flag tested next is read
        // after any generation has ended. The window gets the settings passed in, not the
        // controls, and setChoiceRunner can replace this whole step.
        frmChoiceHTML choice(m_ctx, s, this);
        choice.exec();
        if (webNothingExported())
            sstPrint->setCurrentIndex(2);
    };

    // Override cursors are stacked, so this call needs exactly one matching
    // restoreOverrideCursor(), placed here after the controls are filled. A return added between
    // the two would leave the wait cursor on the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Reading is not free of side effects: elements missing from the board are created and the
    // board file is then saved, so merely opening the dialog can write to disk. The result is kept
    // whole, for loadResult() to give out the fallbacks and the number of created elements.
    m_load = HTML_LoadForm(m_ctx);
    showSettings(m_load.settings);
    QApplication::restoreOverrideCursor();
}

frmExportHTML::~frmExportHTML()
{
    // Removed first, so that no application event is passed to this object while its members and
    // base classes are being destroyed.
    qApp->removeEventFilter(this);
}

// Returns only the row with the path and its button. The chooser is built here too but left
// without a parent in fraDirWWW, and the constructor puts it in the dialog's layout, which takes
// ownership of it.
QWidget *frmExportHTML::zoneDossier()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(withName(boldCaption(QStringLiteral("Répertoire de sauvegarde des pages web créées : ")), QStringLiteral("Label7")));
    txtDirWWW = withName(new QLineEdit, QStringLiteral("txtDirWWW"));
    h->addWidget(txtDirWWW, 1);
    chkDirWWW = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("folder-open")), QStringLiteral("...")),
                      QStringLiteral("chkDirWWW"));
    // A push button that opens the folder chooser over the tabs, and closes it when it is open (a
    // checkable button would be a check box to screen readers).
    chkDirWWW->setToolTip(QStringLiteral("Parcourir ..."));
    h->addWidget(chkDirWWW);

    fraDirWWW = withName(new QGroupBox(QStringLiteral("Sélectionnez votre répertoire : ")), QStringLiteral("fraDirWWW"));
    // The pattern sets no limit on the kind of file, because the file list serves for counting
    // what a folder holds and not for picking a file.
    m_folders = new DriveFolderFiles(this, {QStringLiteral("*")});
    auto *g = new QGridLayout(fraDirWWW);
    g->addWidget(new QLabel(QStringLiteral("Lecteur :")), 0, 0);
    g->addWidget(m_folders->driveList(), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Répertoire :")), 1, 0, Qt::AlignTop);
    g->addWidget(m_folders->folderList(), 1, 1);
    m_folders->fileList()->hide(); // the files of the open folder, counted before a deletion
    auto *hb = new QHBoxLayout;
    cmdNewDir = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("folder-new")), QStringLiteral("Nouveau dossier")),
                      QStringLiteral("cmdNewDir"));
    cmdNewDir->setToolTip(QStringLiteral("Nouveau dossier"));
    cmdKillDir = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), QStringLiteral("Supprimer un dossier")),
                       QStringLiteral("cmdKillDir"));
    cmdKillDir->setToolTip(QStringLiteral("Supprimer un dossier"));
    cmdClose = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Fermer")),
                     QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Fermer la fenêtre de sélection"));
    hb->addWidget(cmdNewDir);
    hb->addWidget(cmdKillDir);
    hb->addStretch();
    hb->addWidget(cmdClose);
    g->addLayout(hb, 2, 0, 1, 2);
    return w;
}

// Builds the first page with starting texts only, before any signal is connected. The widgets are
// created without a parent and are adopted by the page when they are added to its layout, as in
// the other page builders.
QWidget *frmExportHTML::ongletDisposition()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(withName(boldCaption(QStringLiteral("Titre complémentaire en haut de page : ")), QStringLiteral("Label17")), 0, 0, 1, 3);
    txtTitre = withName(new QPlainTextEdit, QStringLiteral("txtTitre"));
    txtTitre->setTabChangesFocus(true); // Tab goes to the next control
    txtTitre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTitre->setMaximumHeight(90);
    g->addWidget(txtTitre, 1, 0, 1, 3);
    QLabel *perWidth = withName(boldCaption(QStringLiteral("Nombre de photographies par largeur : ")), QStringLiteral("Label6"));
    g->addWidget(perWidth, 2, 0);
    auto *hn = new QHBoxLayout;
    lblNbrEtq = withName(new QLabel(QStringLiteral("3")), QStringLiteral("lblNbrEtq"), 0);
    lblNbrEtq->setMinimumWidth(20);
    lblNbrEtq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vsbNbrEtq = withName(new QScrollBar(Qt::Vertical), QStringLiteral("vsbNbrEtq"), 0);
    // The upper arrow gives the larger number, and so do the Up key and the wheel turned up.
    vsbNbrEtq->setInvertedAppearance(true);
    // A QScrollBar starts with its controls inverted, which makes Up lower the value. With the
    // appearance turned over as well, this has to be cleared for keys and arrows to agree.
    vsbNbrEtq->setInvertedControls(false);
    // A new bar stands at 0, so this range moves it to 1. The constructor connects valueChanged
    // later, so vsbNbrEtq_Change does not run for that move.
    vsbNbrEtq->setRange(1, 8);
    vsbNbrEtq->setFixedHeight(36);
    // A Tab stop, Up and Down changing the number, heard with its label's name.
    vsbNbrEtq->setFocusPolicy(Qt::StrongFocus);
    perWidth->setBuddy(vsbNbrEtq);
    hn->addWidget(lblNbrEtq);
    hn->addWidget(vsbNbrEtq);
    hn->addWidget(withName(new QLabel(QStringLiteral("photo(s)")), QStringLiteral("lblNbr_Etq")));
    hn->addStretch();
    g->addLayout(hn, 2, 1);
    g->addWidget(withName(boldCaption(QStringLiteral("Hauteur photographies : ")), QStringLiteral("Label11")), 3, 0);
    // The starting text is the plain kWebPhotoHeight, with no enlargement rate applied.
    lblFormat_Etq = withName(new QLabel(QStringLiteral("%1 pixels").arg(kWebPhotoHeight)), QStringLiteral("lblFormat_Etq"));
    g->addWidget(lblFormat_Etq, 3, 1);
    fraTaux = withName(new QGroupBox(QStringLiteral("Taux d'agrandissement 1%")), QStringLiteral("fraTaux"));
    auto *vt = new QVBoxLayout(fraTaux);
    sldTaux = withName(new QSlider(Qt::Horizontal), QStringLiteral("sldTaux"));
    // With a tick every 50, the range from -50 to 100 gives four ticks, at -50, 0, 50 and 100,
    // which the four labels below name. Changing the range or the interval means changing the
    // labels as well.
    sldTaux->setRange(-50, 100);
    sldTaux->setTickPosition(QSlider::TicksBelow);
    sldTaux->setTickInterval(50);
    sldTaux->setToolTip(QStringLiteral("Modifier le taux d'agrandissement de l'étiquette"));
    // Heard by its frame's caption without the value (the slider says its value), not by the
    // label above the frame.
    sldTaux->setAccessibleName(QStringLiteral("Taux d'agrandissement"));
    vt->addWidget(sldTaux);
    auto *hs = new QHBoxLayout;
    // A stretch goes before each label except the first, so the first and last labels sit at the
    // two ends and the others are spread evenly between them.
    for (const char *t : {"-50%", "0", "50%", "100%"}) {
        if (hs->count() > 0)
            hs->addStretch();
        hs->addWidget(new QLabel(QString::fromUtf8(t)));
    }
    vt->addLayout(hs);
    g->addWidget(fraTaux, 4, 0, 1, 3);
    // Row 5 holds nothing and takes all the spare height, which keeps the controls packed at the
    // top of the page.
    g->setRowStretch(5, 1);
    g->setColumnStretch(2, 1);
    return w;
}

// buildFieldsPage has to run first: it creates flgNameCol and its model, which the lines after it
// use. The controller gets a callback that does nothing, and the dialog as its parent, so it is
// deleted with the dialog.
QWidget *frmExportHTML::filtersTab()
{
    QWidget *w = outputtabs::buildFieldsPage(*this, this,
                                             {QStringLiteral("Sélectionnez les champs que vous voulez exporter :"),
                                              QStringLiteral("Afficher les données sous les nom / prénom"),
                                              QStringLiteral("Afficher les textes introductifs"), false});
    flgNameCol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fields = new outputtabs::FieldsTabController(flgNameCol, flgNameColModel, [] {}, this);
    return w;
}

// One index links the arrays of this page: 0 is the title, 1 the name and 2 the label, in
// optColTxt, picColor and lblFont alike. Index 3 exists only for the colours and is the page
// background, which is why picColor and m_colours have four entries and the other two arrays
// three.
QWidget *frmExportHTML::ongletApparence()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    auto *frame4 = withName(new QGroupBox(QStringLiteral("Couleur et police du texte")), QStringLiteral("Frame4"));
    auto *gc = new QGridLayout(frame4);
    const QStringList kinds = {QStringLiteral("titre"), QStringLiteral("nom"), QStringLiteral("libellé")};
    const QStringList captions = {QStringLiteral("Police titre"), QStringLiteral("Police nom"), QStringLiteral("Police libellé")};
    for (int k = 0; k < 3; ++k) {
        const size_t i = size_t(k);
        optColTxt[i] = withName(new QRadioButton(kinds.at(k)), QStringLiteral("optColTxt"), k);
        picColor[i] = withName(new QToolButton, QStringLiteral("picColor"), k);
        picColor[i]->setFixedSize(28, 20);
        // The three text swatches only display a colour, which is chosen through cmdPalette for
        // the selected radio button. The background swatch, index 3, is left enabled.
        picColor[i]->setEnabled(false);
        lblFont[i] = withName(new QLabel(captions.at(k)), QStringLiteral("lblFont"), k);
        lblFont[i]->setFrameShape(QFrame::Panel);
        lblFont[i]->setFrameShadow(QFrame::Sunken);
        lblFont[i]->setMinimumWidth(260);
        // A QLabel has no clicked signal, so its mouse events are watched through the dialog's
        // eventFilter.
        lblFont[i]->installEventFilter(this);
        gc->addWidget(optColTxt[i], k, 0);
        gc->addWidget(picColor[i], k, 1);
        gc->addWidget(lblFont[i], k, 2);
    }
    // One text kind is selected from the start, so the colour and font buttons below have a target
    // from their first click.
    optColTxt[0]->setChecked(true);
    auto *hb = new QHBoxLayout;
    cmdPalette = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("color-picker")), QStringLiteral("Couleur...")),
                       QStringLiteral("cmdPalette"));
    cmdPalette->setToolTip(QStringLiteral("Choix de la couleur"));
    cmdFont = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("preferences-desktop-font")), QStringLiteral("Police...")),
                    QStringLiteral("cmdFont"));
    cmdFont->setToolTip(QStringLiteral("Choix de la police"));
    hb->addWidget(cmdPalette);
    hb->addWidget(cmdFont);
    hb->addStretch();
    gc->addLayout(hb, 3, 0, 1, 3);
    gc->setColumnStretch(2, 1);
    g->addWidget(frame4, 0, 0, 1, 2);

    // Radio buttons exclude one another when they share a parent, so this pair needs a frame of
    // its own. Placed in Frame4 it would join the three text buttons, and only one of the five
    // could be checked.
    auto *frame8 = withName(new QGroupBox(QStringLiteral("Couleur photo")), QStringLiteral("Frame8"));
    auto *vc = new QVBoxLayout(frame8);
    optColor[0] = withName(new QRadioButton(QStringLiteral("couleur")), QStringLiteral("optColor"), 0);
    optColor[1] = withName(new QRadioButton(QStringLiteral("noir et blanc")), QStringLiteral("optColor"), 1);
    optColor[0]->setChecked(true);
    vc->addWidget(optColor[0]);
    vc->addWidget(optColor[1]);
    g->addWidget(frame8, 1, 0);

    auto *frame1 = withName(new QGroupBox(QStringLiteral("Bordures cadres")), QStringLiteral("Frame1"));
    auto *vb = new QVBoxLayout(frame1);
    cboBorder = withName(new QComboBox, QStringLiteral("cboBorder"));
    // The entries take the indexes 0 to 3 in this order, from no border to thick borders, so a new
    // entry in the middle would shift the index of those after it.
    cboBorder->addItems({QStringLiteral("sans bordures"), QStringLiteral("bordures normales"), QStringLiteral("bordures fines"),
                         QStringLiteral("bordures épaisses")});
    vb->addWidget(cboBorder);
    g->addWidget(frame1, 1, 1);

    auto *frame2 = withName(new QGroupBox(QStringLiteral("Arrière-plan")), QStringLiteral("Frame2"));
    auto *gb = new QGridLayout(frame2);
    gb->addWidget(withName(new QLabel(QStringLiteral("Couleur  : ")), QStringLiteral("Label1")), 0, 0);
    picColor[3] = withName(new QToolButton, QStringLiteral("picColor"), 3);
    picColor[3]->setFixedSize(28, 20);
    picColor[3]->setToolTip(QStringLiteral("Cliquez ici pour changer la couleur"));
    gb->addWidget(picColor[3], 0, 1);
    cmdColorBkg = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("color-picker")), QStringLiteral("Couleur...")),
                        QStringLiteral("cmdColorBkg"));
    cmdColorBkg->setToolTip(QStringLiteral("Choix de la couleur"));
    gb->addWidget(cmdColorBkg, 0, 2, Qt::AlignLeft);
    gb->addWidget(withName(new QLabel(QStringLiteral("Image d'arrière-plan : ")), QStringLiteral("Label2")), 1, 0);
    txtBkg = withName(new QLineEdit, QStringLiteral("txtBkg"));
    gb->addWidget(txtBkg, 1, 1, 1, 2);
    cmdPicBkg = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("document-open")), QStringLiteral("...")),
                      QStringLiteral("cmdPicBkg"));
    cmdPicBkg->setToolTip(QStringLiteral("Parcourir ..."));
    gb->addWidget(cmdPicBkg, 1, 3);
    gb->setColumnStretch(2, 1);
    g->addWidget(frame2, 2, 0, 1, 2);
    g->setRowStretch(3, 1);
    return w;
}

QWidget *frmExportHTML::optionsTab()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(withName(boldCaption(QStringLiteral("Options :")), QStringLiteral("Label10")));
    const QStringList caps = {QStringLiteral("Nom et prénom de la personne"), QStringLiteral("Libellé sous les nom et prénom"),
                              QStringLiteral("Photographie de la personne"), QStringLiteral("Afficher le prénom avant le nom"),
                              QStringLiteral("Inscrire tout le nom en majuscules")};
    // All five boxes are created together so that the index follows the caption, wherever the box
    // is shown: 3 and 4 go directly on the page, while 0, 1 and 2 go into the hyperlink frame. A
    // sixth box would also have to be added to a layout, or it would stay without a parent.
    for (int i = 0; i < 5; ++i)
        chkRef[size_t(i)] = withName(new QCheckBox(caps.at(i)), QStringLiteral("chkRef"), i);
    v->addWidget(chkRef[3]);
    v->addWidget(chkRef[4]);
    auto *frame6 = withName(new QGroupBox(QStringLiteral("Hyperliens :")), QStringLiteral("Frame6"));
    // A frame's font also passes down to the widgets inside it, so bold set for the title concerns
    // its contents too. That is why the widgets placed in this frame are given the dialog's font
    // further down.
    QFont bold = frame6->font();
    bold.setBold(true);
    frame6->setFont(bold);
    auto *g = new QGridLayout(frame6);
    optLink[0] = withName(new QRadioButton(QStringLiteral("Hyperlien standard")), QStringLiteral("optLink"), 0);
    optLink[1] = withName(new QRadioButton(QStringLiteral("Lien d'e-mail")), QStringLiteral("optLink"), 1);
    optLink[0]->setChecked(true);
    for (int k = 0; k < 2; ++k) {
        cboLink[size_t(k)] = withName(new QComboBox, QStringLiteral("cboLink"), k);
        cboLink[size_t(k)]->setMinimumWidth(180);
    }
    // Matches optLink[0] being checked above. The toggled signals are not connected until the page
    // is built, so optLink_Click does not run for that first choice and the state is set by hand.
    cboLink[1]->setEnabled(false);
    g->addWidget(optLink[0], 0, 0);
    g->addWidget(withName(new QLabel(QStringLiteral("Adresse :")), QStringLiteral("Label3")), 0, 1);
    g->addWidget(cboLink[0], 0, 2);
    g->addWidget(optLink[1], 1, 0);
    g->addWidget(withName(new QLabel(QStringLiteral("Adresse :")), QStringLiteral("Label4")), 1, 1);
    g->addWidget(cboLink[1], 1, 2);
    g->addWidget(withName(new QLabel(QStringLiteral("Sujet :")), QStringLiteral("Label5")), 2, 1);
    txtSujet = withName(new QLineEdit, QStringLiteral("txtSujet"));
    g->addWidget(txtSujet, 2, 2);
    auto *frame3 = withName(new QGroupBox(QStringLiteral("Eléments de page avec l'hyperlien : ")), QStringLiteral("Frame3"));
    frame3->setFont(font());
    auto *v3 = new QVBoxLayout(frame3);
    // The boxes are shown as photo, name, then label, which differs from their index order. Only
    // the display order is decided here, and chkRef keeps its meaning.
    for (int i : {2, 0, 1})
        v3->addWidget(chkRef[size_t(i)]);
    g->addWidget(frame3, 3, 0, 1, 3);
    chkInfoBulle = withName(new QCheckBox(QStringLiteral("Afficher les info-bulle des liens hypertextes")), QStringLiteral("chkInfoBulle"));
    chkInfoBulle->setFont(font());
    chkInfoBulle->setChecked(true);
    g->addWidget(chkInfoBulle, 4, 0, 1, 3);
    for (QWidget *c : std::initializer_list<QWidget *>{optLink[0], optLink[1], cboLink[0], cboLink[1], txtSujet})
        c->setFont(font());
    // findChildren finds only labels that already belong to the frame, so this loop must stay
    // after the addWidget calls that adopt them. It reaches the two address labels and the subject
    // label.
    for (QLabel *l : frame6->findChildren<QLabel *>())
        l->setFont(font());
    g->setColumnStretch(2, 1);
    v->addWidget(frame6);
    v->addStretch();
    return w;
}

} // namespace ombrix::web
