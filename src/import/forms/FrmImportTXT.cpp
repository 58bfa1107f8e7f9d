/*
 * Collects the choices for a text import and starts it. The column count box drives the mapping
 * grid: choosing a file writes the counted columns into it, and its change signal resizes the grid
 * and refills it with default choices. The start button packs file, separator, count and mapping
 * into a TextImportSpec, hides the dialog and runs the import, whose result stays in m_result for
 * the caller.
 */
#include "import/forms/FrmImportTXT.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "boardfiles/BoardSwap.h"
#include "import/TextFields.h"
#include "import/TextFile.h"
#include "import/forms/MappingGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/xml/Utf8.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "persons/NameText.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/grid/widgets/FlexGridView.h"
#include "platform/grid/widgets/TitledGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrix::import {

namespace {
// Used for both reading and writing the setting; changing it would lose the separator already
// saved.
const QString kSepKey = QString::fromUtf8("Caractère de séparation fichier texte");
} // namespace

FrmImportTXT::FrmImportTXT(const NewBoardWindow &window, QWidget *parent)
    : ImportDialog(2600, u("Importation d'un fichier texte"), parent), m_window(window)
{
    // Must come first: it creates the controls that the settings and connections below use.
    buildControls();

    // Separator from the settings (default "*"), then the remembered folder (default: data folder).
    const QString sep = LireINI(u("Options"), kSepKey);
    m_txtCar->setText(sep.isEmpty() ? QStringLiteral("*") : sep);
    const QString folder = LireINI(u("File"), u("Path TXT Files"));
    m_lists->setPath(folder.isEmpty() ? appState().Dossier_Donnees : folder);

    // Connected after the box is filled, so showing the stored separator does not write it back.
    // Later edits are saved as they are typed, trimmed.
    connect(m_txtCar, &QLineEdit::textChanged, this,
            [](const QString &t) { EcrireINI(u("Options"), kSepKey, persons::trimSpaces(t)); });
    connect(m_txtNbrCol, &QLineEdit::textChanged, this, [this] { txtNbrCol_Change(); });
    connect(m_lists, &DriveFolderFiles::fileChosen, this, [this] { flbTXT_Click(); });
    connect(m_mapping, &MappingGrid::cellChosen, this, [this](int row, int col) { flgGrid_Click(row, col); });
    connect(m_cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Set once the signals are connected, so that this change runs txtNbrCol_Change, which sizes
    // and fills the mapping grid.
    m_txtNbrCol->setText(QStringLiteral("5"));
    fixSizeAndCentre();
}

FrmImportTXT::~FrmImportTXT() = default;

QListWidget *FrmImportTXT::flbTXT() const { return m_lists->fileList(); }

void FrmImportTXT::buildControls()
{
    auto *root = new QVBoxLayout(this);

    QGroupBox *frame = filePlaces(m_lists, u("Localisation du fichier texte : "), {QStringLiteral("*.txt")}, u("Fichier texte à sélectionner :"), QStringLiteral("flbTXT"), 140);
    root->addWidget(frame);

    m_txtCar = captionedBox(root, u("Caractère de séparateur de champs dans le fichier texte à sélectionner : "),
                            QStringLiteral("txtCar"), 60);
    QFont big = m_txtCar->font();
    big.setPointSizeF(9.75);
    m_txtCar->setFont(big);
    m_txtNbrCol = captionedBox(root, u("Nombre total de colonnes à créer dans le tableau de l'interface (minimum de 5) :"),
                               QStringLiteral("txtNbrCol"), 60);

    m_mapping = new MappingGrid(this, u("Champ correspondant dans le fichier texte"), 700, 190);
    // These three point to parts of m_mapping, so they are valid only as long as it is.
    m_grid = &m_mapping->grid();
    m_gridView = m_mapping->view();
    m_cboGrid = m_mapping->combo();
    root->addWidget(m_gridView);

    startButtons(root, m_cmdStart, m_cmdCancel);
}

void FrmImportTXT::flbTXT_Click()
{
    m_cmdStart->setEnabled(true);
    // A file that cannot be read counts as 0, which the box's change handler turns into 5.
    m_txtNbrCol->setText(QString::number(Search_Nbr_Col_in_TXT()));
}

// Counts the columns of the chosen file with the separator now in the box. No file or an
// unreadable one gives 0 without a message, since this runs on a mere click in the list.
int FrmImportTXT::Search_Nbr_Col_in_TXT() const
{
    const QString name = m_lists->currentFile();
    if (name.isEmpty())
        return 0;
    const TextFileRead file = readTextFile(m_lists->filePath(name));
    if (!file.ok)
        return 0;
    return countColumnsInLines(file.lines, m_txtCar->text());
}

void FrmImportTXT::txtNbrCol_Change()
{
    bool overflow = false;
    const int n = numberAtTextStart(m_txtNbrCol->text(), &overflow);
    if (n < 5) {
        // For a text such as "0", this call re-enters the handler with 5, which does the work
        // below; the outer call then has nothing left to do. The nesting stops there because 5
        // passes the test.
        m_txtNbrCol->setText(QStringLiteral("5")); // its own change rebuilds the grid
        return;
    }
    // The combo may be open over a row that the new count removes. The grid takes one row more
    // than the columns, as row 0 is not a mapping row.
    m_cboGrid->hide();
    m_grid->setRows(n + 1);
    Remplit_Grille_Import_TXT();
}

// Rebuilds the combo and the default mapping, where row j takes field j. Choices made by hand are
// lost. Items are added in field order, so an item's index is its field number, with 0 for no
// field.
void FrmImportTXT::Remplit_Grille_Import_TXT()
{
    m_grid->setRedraw(false);
    m_cboGrid->clear();
    m_cboGrid->addItem(fieldText(0));
    for (int j = 1; j < m_grid->Rows(); ++j) {
        m_mapping->labelRow(j);
        m_cboGrid->addItem(fieldText(j));
        m_grid->setTextMatrix(j, 1, fieldText(j));
    }
    m_cboGrid->setCurrentIndex(0);
    m_grid->setRedraw(true);
}

void FrmImportTXT::flgGrid_Click(int row, int col)
{
    // The function given turns a cell's text into the index of its combo item; the field number
    // serves, as both run in the same order.
    m_mapping->click(row, col, [](const QString &cell) { return fieldOfText(cell); });
}

void FrmImportTXT::cboGrid_Commit()
{
    m_mapping->commit();
}

void FrmImportTXT::cmdStart_Click()
{
    const QString name = m_lists->currentFile();
    // A list can keep a current item that is no longer selected, so both are tested.
    if (name.isEmpty() || !flbTXT()->currentItem() || !flbTXT()->currentItem()->isSelected()) {
        MsgBox(u("Vous n'avez sélectionné aucun fichier texte dans la liste.\r\nVeuillez en sélectionner un."),
               vbInformation + vbOKOnly, u("OMBRIX - Sélectionner un fichier"));
        return;
    }
    const QString base = Nom_Sans_Extension(name);
    QString target;
    // Without an accepted target the dialog stays open and the remembered folder is left as it
    // was.
    if (!newBoardTarget(folderOf(m_lists), base, target))
        return;
    EcrireINI(u("File"), u("Path TXT Files"), m_lists->path().trimmed());

    TextImportSpec spec;
    spec.textPath = m_lists->filePath(name);
    spec.separator = m_txtCar->text();
    bool overflow = false;
    spec.columnCount = numberAtTextStart(m_txtNbrCol->text(), &overflow);
    // Reads each mapping row back from its displayed text. The row limit matters when the count
    // and the grid disagree, so no row outside the grid is read.
    for (int j = 1; j <= spec.columnCount && j < m_grid->Rows(); ++j) {
        spec.mapping.append(fieldOfText(m_grid->TextMatrix(j, 1)));
        spec.mappingNames.append(m_grid->TextMatrix(j, 0));
    }
    if (ProgramJob::busy())
        return; // asked while another job runs: nothing starts
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    // A count too large to hold ends here as run-time error 6, before any board is built. The wait
    // cursor is removed first so that it does not cover the message box.
    if (overflow) {
        QApplication::restoreOverrideCursor();
        MsgBox(runErrorMessage(6, u("Dépassement de capacité")), vbCritical, u("OMBRIX - Erreur d'exécution"));
        accept();
        return;
    }
    {
        // The dialog is off the screen: the program's windows refuse input until the import ends.
        const ProgramJob job;
        // The job lives only in this block, so input is released before the board is announced
        // below.
        m_result = importToBoard(spec, target, m_window);
    }
    QApplication::restoreOverrideCursor();
    // Announced only when every line was read and the new file really is the open board; an import
    // stopped on a line may have opened it with fewer persons.
    if (m_result.end == TextImportEnd::Termine && board().Fichier_Courant() == target)
        announceBoardOpened(target, m_result.persons);
    accept();
}

} // namespace ombrix::import
