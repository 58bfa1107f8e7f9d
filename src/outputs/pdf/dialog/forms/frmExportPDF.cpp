// The PDF dialog's window: the file area and the eleven tabs with their controls.
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/access/QuietOpening.h"

#include "outputs/pdf/dialog/forms/PdfPreviewWidget.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/OutputTabPages.h"
#include "outputs/pdf/dialog/forms/tabs/PdfDialogTabs.h"
#include "platform/desktop/Help.h"
#include "platform/windows/ScrollPage.h"
#include "platform/windows/TabRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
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

namespace ombrix::pdfdialog {

using outputtabs::form::withName;

namespace {
// The dialog's key preview: F1 pressed on any of its controls opens its help page. A child of the
// dialog, so it leaves the application's filters with it.
class PdfHelpKey : public QObject {
public:
    // Installed on the application object, this filter sees the events of every window in the
    // program, so the window test in eventFilter is what keeps it to one dialog.
    explicit PdfHelpKey(QWidget *dialog) : QObject(dialog), m_dialog(dialog) { qApp->installEventFilter(this); }

protected:
    // Qt hands a key press first to the window object under the dialog, which is no QWidget, so
    // the cast refuses it; the help opens on the later delivery to the focused control. A message
    // box shown over the dialog is its own window(), so F1 pressed there passes through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() == m_dialog) {
                Help::HHDisplayTopicID(3400);
                // Taking the event here keeps F1 from the focused control and its parents.
                return true;
            }
        return false;
    }

private:
    QWidget *m_dialog;
};
} // namespace


// The order of the steps matters. buildForm makes the controls, connectControls needs them, and
// m_tabs must exist before PDF_LoadForm fills the controls, since a handler such as cboTri_Click
// goes straight through m_tabs. The button loop comes after all the tabs are built because
// findChildren finds only the buttons that exist when it runs: a button made later keeps Qt's own
// default behaviour.
frmExportPDF::frmExportPDF(const PdfBoardContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    // Filled before it shows, the window tells a screen reader nothing of its filling.
    const KeyboardAccess::QuietFill quiet;
    setWindowTitle(QStringLiteral("Créer un visagerie au format PDF"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    buildForm();
    connectControls();
    m_tabs = new PdfDialogTabs(*this);
    // No button is pressed by Enter: Enter ends a cell edit or a choice in a list and nothing more
    // (a dialog otherwise makes its first button the default one, such as the folder button "...").
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    PDF_LoadForm();
    fitToScreen(this);
    new PdfHelpKey(this);
}

frmExportPDF::~frmExportPDF() = default;

// The order in which the tabs are added fixes their indexes, and other code relies on them:
// runChoice goes to index 2 for "3 - Filtres", and cmdCreate_Click goes to the index given by a
// refusal. A tab inserted or moved here shifts those numbers, so the two must be changed together.
void frmExportPDF::buildForm()
{
    auto *main = new QVBoxLayout(this);
    main->addWidget(fileArea());
    sstPrint = withName(new QTabWidget, QStringLiteral("sstPrint"));
    sstPrint->addTab(new ScrollPage(formatTab()), QStringLiteral("1 - Format"));
    sstPrint->addTab(new ScrollPage(cellsTab()), QStringLiteral("2 - Cases et Marges"));
    sstPrint->addTab(new ScrollPage(filtersTab()), QStringLiteral("3 - Filtres"));
    sstPrint->addTab(new ScrollPage(outputtabs::buildConditionsTab(*this)), QStringLiteral("4 - Conditions"));
    sstPrint->addTab(new ScrollPage(outputtabs::buildSortTab(*this, this, 4)), QStringLiteral("5 - Tri"));
    sstPrint->addTab(new ScrollPage(titlesTab()), QStringLiteral("6 - Titres"));
    sstPrint->addTab(new ScrollPage(logoTab()), QStringLiteral("7 - Logo"));
    sstPrint->addTab(new ScrollPage(optionsTab()), QStringLiteral("8 - Options"));
    sstPrint->addTab(new ScrollPage(imagesTab()), QStringLiteral("9- Images"));
    sstPrint->addTab(new ScrollPage(commentsTab()), QStringLiteral("10 - Commentaires"));
    sstPrint->addTab(new ScrollPage(emailTab()), QStringLiteral("11 - Envoi E-mail"));
    // Eleven tabs do not hold on one row of a small screen: they show as two rows of buttons.
    main->addWidget(new TabRows(sstPrint, 6));
    // The stretch of 1 gives the spare height to the tabs, while the file area and the tab buttons
    // keep their own.
    main->addWidget(sstPrint, 1);
}

// A grid of four columns: captions, fields, the "..." buttons, and at the right a column of
// commands that spans the four rows. Column 1 alone stretches, so a wider window gives its extra
// width to the file name and folder fields.
QWidget *frmExportPDF::fileArea()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    auto *cap = new QLabel(QStringLiteral("Nom du fichier PDF à créer :"));
    QFont bold = cap->font();
    bold.setBold(true);
    cap->setFont(bold);
    g->addWidget(cap, 0, 0);
    txtNamePDF = withName(new QLineEdit, QStringLiteral("txtNamePDF"));
    g->addWidget(txtNamePDF, 0, 1);
    cmdOpenFile = withName(new QPushButton(QStringLiteral("...")), QStringLiteral("cmdOpenFile"));
    g->addWidget(cmdOpenFile, 0, 2);
    // The button shows only "...", which tells a screen reader nothing, so it is given a spoken
    // name; cmdDossier gets one for the same reason.
    cmdOpenFile->setAccessibleName(QStringLiteral("Choisir le fichier PDF"));
    auto *capLecteur = new QLabel(QStringLiteral("Lecteur :"));
    capLecteur->setFont(bold);
    g->addWidget(capLecteur, 1, 0);
    dlbPDF = withName(new QComboBox, QStringLiteral("dlbPDF"));
    // dlbPDF_Change uses the text of the entry itself as the folder, so each entry must be a real
    // path and not a label.
    dlbPDF->addItem(QStringLiteral("/"));
    dlbPDF->addItem(QDir::homePath());
    g->addWidget(dlbPDF, 1, 1);
    auto *capDossier = new QLabel(QStringLiteral("Répertoire :"));
    capDossier->setFont(bold);
    g->addWidget(capDossier, 2, 0);
    dibPDF = withName(new QLineEdit, QStringLiteral("dibPDF"));
    // This field is a display of m_folder and may hold a shortened path, so it takes no typing and
    // the full path is to be read from dossierPDF().
    dibPDF->setReadOnly(true);
    g->addWidget(dibPDF, 2, 1);
    cmdDossier = withName(new QPushButton(QStringLiteral("...")), QStringLiteral("cmdDossier"));
    g->addWidget(cmdDossier, 2, 2);
    cmdDossier->setAccessibleName(QStringLiteral("Choisir le répertoire"));
    g->addWidget(withName(new QLabel(QStringLiteral("Info : un lecteur de fichiers PDF doit être installé sur votre "
                                                 "ordinateur.")),
                       QStringLiteral("Label7")),
                 3, 0, 1, 3);

    auto *right = new QVBoxLayout;
    cmdCreate = withName(new QPushButton(QStringLiteral("Créer le visagerie PDF")), QStringLiteral("cmdCreate"));
    cmdCreate->setMinimumHeight(40);
    right->addWidget(cmdCreate);
    cmdVisuPDF = withName(new QPushButton(QStringLiteral("Ouvrir un visagerie PDF existant")), QStringLiteral("cmdVisuPDF"));
    cmdVisuPDF->setToolTip(QStringLiteral("Visualiser un fichier PDF"));
    right->addWidget(cmdVisuPDF);
    chkShell = withName(new QCheckBox(QStringLiteral("Ouvrir le fichier après la publication ...")), QStringLiteral("chkShell"));
    chkShell->setChecked(true);
    right->addWidget(chkShell);
    auto *shell = new QHBoxLayout;
    optShell[0] = withName(new QRadioButton(QStringLiteral("Page entière")), QStringLiteral("optShell"), 0);
    optShell[1] = withName(new QRadioButton(QStringLiteral("Pleine largeur")), QStringLiteral("optShell"), 1);
    optShell[0]->setChecked(true);
    shell->addWidget(optShell[0]);
    shell->addWidget(optShell[1]);
    right->addLayout(shell);
    cmdCancel = withName(new QPushButton(QStringLiteral("Annuler")), QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Annuler"));
    right->addWidget(cmdCancel);
    g->addLayout(right, 0, 3, 4, 1);
    g->setColumnStretch(1, 1);
    return w;
}

// `box` is the slot in picApercu. PDF_Actualiser_Apercu tests slot 1 alone before it draws, then
// writes to all four slots, so each of them must have its widget by the time a drawing is made.
QWidget *frmExportPDF::previewFrame(int box, int label)
{
    picApercu[size_t(box)] = new PdfPreviewWidget;
    return outputtabs::buildPreviewFrame(*this, picApercu[size_t(box)], box, label);
}

// The frames are all built once and stay in the layout; optFormat_Click then shows or hides the
// paper, photo size and header frames according to the chosen format, so they must exist before a
// format is applied.
QWidget *frmExportPDF::formatTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;
    // The list names each format number from 0 to 7 once, with 6 and 7 ahead of 4 and 5. The
    // numbers and not the places carry the meaning: optFormat_Click takes 4 as columns, 5 as rows,
    // and 6 and above as cards.
    left->addWidget(outputtabs::buildFormatFrame(*this, formatList(), {0, 1, 2, 3, 6, 7, 4, 5}));

    fraFormat = withName(new QGroupBox(QStringLiteral("Format papier : ")), QStringLiteral("fraFormat"));
    cboFormat = withName(new QComboBox, QStringLiteral("cboFormat"));
    cboFormat->addItems(paperFormatList());
    (new QVBoxLayout(fraFormat))->addWidget(cboFormat);
    left->addWidget(fraFormat);

    left->addWidget(outputtabs::buildOrientationFrame(*this, true));
    left->addWidget(outputtabs::buildLargPicFrame(*this, photoWidthList()));
    // This check box belongs to the PDF dialog and not to the shared widgets, so it is made here
    // and handed to the builder of the frame.
    chkEntete = withName(new QCheckBox(QStringLiteral("A afficher")), QStringLiteral("chkEntete"));
    chkEntete->setChecked(true);
    left->addWidget(outputtabs::buildEnteteBadgeFrame(*this, chkEntete));
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(previewFrame(1, 0));
    return w;
}

// The shared builders called here fill members as a side effect, so their order counts:
// buildCellPicker must run before the loop over picEtq, and buildMarginFrames before fraEspacement
// is placed in the layout.
QWidget *frmExportPDF::cellsTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *left = new QVBoxLayout;

    auto *fraDisp = withName(new QGroupBox(QStringLiteral("Disposition des cases")), QStringLiteral("fraOnglet1"), 0);
    auto *g = new QGridLayout(fraDisp);
    outputtabs::buildCountRows(*this, g, lblNbrPicPDF, QStringLiteral("lblNbrPicPDF"), vsbNbrPicPDF,
                               QStringLiteral("vsbNbrPicPDF"), 12, 36);
    g->addWidget(outputtabs::buildCellPicker(*this, this, 20), 3, 0, 1, 3);
    // The handlers mark cells by changing their background colour, so each button has to fill its
    // own background.
    for (QToolButton *b : picEtq)
        b->setAutoFillBackground(true);
    left->addWidget(fraDisp);

    auto *fraAlign = new QGroupBox;
    auto *fa = new QFormLayout(fraAlign);
    cboAlign[0] = withName(new QComboBox, QStringLiteral("cboAlign"), 0);
    cboAlign[0]->addItems(photoAlignList());
    cboAlign[1] = withName(new QComboBox, QStringLiteral("cboAlign"), 1);
    cboAlign[1]->addItems(textAlignList());
    fa->addRow(QStringLiteral("Alignement vertical des photos :"), cboAlign[0]);
    fa->addRow(QStringLiteral("Alignement horizontal du texte :"), cboAlign[1]);
    left->addWidget(fraAlign);

    QGroupBox *fraMarges = outputtabs::buildMarginFrames(*this, {2, 3, 0, 1}, 36);
    // The margins are set with the scroll bars: vsbMarge_Change writes the text as "12 mm" and
    // casesValides reads the number back from it. With typing disabled, the text keeps that form.
    for (QLineEdit *margin : txtMarge)
        margin->setEnabled(false);
    auto *hm = new QHBoxLayout;
    hm->addWidget(fraMarges);
    hm->addWidget(fraEspacement);
    left->addLayout(hm);
    left->addStretch();
    h->addLayout(left, 1);
    h->addWidget(previewFrame(3, 1));
    return w;
}

QWidget *frmExportPDF::filtersTab()
{
    QWidget *w = outputtabs::buildFieldsPage(*this, this, {QStringLiteral("Sélectionner les champs à exporter :")});
    flgNameCol->installEventFilter(this);
    flgNameCol->viewport()->installEventFilter(this);
    return w;
}

} // namespace ombrix::pdfdialog
