#include "import/forms/FrmImportXLS.h"

#include "core/board/BoardDocument.h"

#include "core/AppState.h"
#include "core/routines/PathRoutines.h"
#include "import/forms/MappingGrid.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
#include "platform/grid/FlexGrid.h"
#include "platform/access/FirstFocus.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Utf8.h"
#include "platform/office/Spreadsheet.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/grid/widgets/FlexGridView.h"
#include "platform/grid/widgets/TitledGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrix::import {

namespace {
const QString kErrorTitle = QString::fromUtf8("Ombrix -  Erreur importation Excel");

int countOf(const QString &text)
{
    bool ok = false;
    const int n = persons::trimSpaces(text).toInt(&ok);
    return ok ? n : 0;
}
} // namespace

FrmImportXLS::FrmImportXLS(const NewBoardWindow &window, QWidget *parent)
    : ImportDialog(2800, u("Importation d'un fichier Excel"), parent), m_window(window)
{
    buildControls();
    // The remembered folder, or the data folder when it is not set or no longer exists.
    QString folder = LireINI(u("File"), u("Path XLS Files"));
    if (folder.isEmpty())
        folder = appState().Dossier_Donnees;
    if (!QDir(folder).exists()) {
        folder = appState().Dossier_Donnees;
        EcrireINI(u("File"), u("Path XLS Files"), folder);
    }
    m_lists->setPath(folder);

    connect(m_lists, &DriveFolderFiles::fileChosen, this, [this] { flbXLS_Click(); });
    connect(m_cboSheet, qOverload<int>(&QComboBox::activated), this, [this] { cboSheet_Click(); });
    connect(m_mebCell0, &QLineEdit::textChanged, this, [this] { mebCell0_Change(); });
    connect(m_txtNbrCol, &QLineEdit::textChanged, this, [this] { txtNbrCol_Change(); });
    connect(m_mapping, &MappingGrid::cellChosen, this, [this](int row, int col) { flgGrid_Click(row, col); });
    for (QRadioButton *mode : m_opt)
        connect(mode, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                applyDefaultMapping();
        });
    connect(m_cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    fixSizeAndCentre();
}

FrmImportXLS::~FrmImportXLS() = default;

QListWidget *FrmImportXLS::flbXLS() const { return m_lists->fileList(); }
FlexGridModel &FrmImportXLS::flgGrid() { return m_mapping->grid(); }
TitledGridView *FrmImportXLS::flgGridView() const { return m_mapping->view(); }
QComboBox *FrmImportXLS::cboGrid() const { return m_mapping->combo(); }

void FrmImportXLS::buildControls()
{
    auto *root = new QVBoxLayout(this);

    QGroupBox *frame = filePlaces(m_lists, u("Localisation du fichier Excel : "), {QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.ods")}, u("Fichier Excel à sélectionner :"), QStringLiteral("flbXLS"), 130);
    root->addWidget(frame);

    auto *sheetRow = new QHBoxLayout;
    sheetRow->addWidget(wrappedLabel(u("Sélectionner le numéro de la feuille à importer depuis le classeur Excel : ")), 1);
    m_cboSheet = new QComboBox(this);
    m_cboSheet->setObjectName(QStringLiteral("cboSheet"));
    m_cboSheet->addItem(QStringLiteral("1"));
    m_cboSheet->setFixedWidth(70);
    sheetRow->addWidget(m_cboSheet);
    root->addLayout(sheetRow);

    m_mebCell0 = captionedBox(root, u("Indiquer la cellule supérieure gauche de début des données dans votre fichier Excel "
                                      "(ligne d'entête comprise) : "),
                              QStringLiteral("mebCell0"), 70);
    m_mebCell0->setInputMask(QStringLiteral(">n0;_"));
    m_mebCell0->setText(QStringLiteral("A1"));
    m_mebCell0->installEventFilter(this);

    m_txtNbrCol = captionedBox(root, u("Nombre de colonnes du fichier Excel à prendre en compte (minimum de 5) :"),
                               QStringLiteral("txtNbrCol"), 70);
    m_txtNbrCol->setEnabled(false);

    m_mapping = new MappingGrid(this, u("Colonne correspondante dans le fichier Excel"), 700, 170);
    flgGridView()->setEnabled(false);
    root->addWidget(flgGridView());

    auto *type = new QGroupBox(u("Type d'importation : "), this);
    auto *tl = new QVBoxLayout(type);
    const char *captions[] = {"Création d'un nouveau visagerie",
                              "Ajout des données au visagerie en cours (doublons possibles)",
                              "Mise à jour du visagerie en cours (sans doublons)"};
    for (int i = 0; i < 3; ++i) {
        m_opt[size_t(i)] = new QRadioButton(u(captions[i]), type);
        m_opt[size_t(i)]->setObjectName(QStringLiteral("optXLS(%1)").arg(i));
        tl->addWidget(m_opt[size_t(i)]);
    }
    m_opt[0]->setChecked(true);
    root->addWidget(type);

    startButtons(root, m_cmdStart, m_cmdCancel);
}

QString FrmImportXLS::chosenPath() const
{
    QListWidgetItem *item = flbXLS()->currentItem();
    if (!item || !item->isSelected())
        return QString();
    return m_lists->filePath(item->text());
}

void FrmImportXLS::flbXLS_Click()
{
    const QString path = chosenPath();
    if (path.isEmpty())
        return;
    m_cmdStart->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_settingUp = true;
    const int count = Search_Nbr_Col_in_XLS(path);
    m_mebCell0->setText(QStringLiteral("A1"));
    m_cboSheet->clear();
    const int sheets = std::max(Search_Nbr_Sheets_in_XLS(path), 1);
    for (int n = 1; n <= sheets; ++n)
        m_cboSheet->addItem(QString::number(n));
    m_cboSheet->setCurrentIndex(0);
    m_settingUp = false;
    // The count of sheet 1 from A1 (at least 5), and the mapping rebuilt from it.
    const QString text = QString::number(std::max(count, 5));
    if (m_txtNbrCol->text() == text)
        txtNbrCol_Change();
    else
        m_txtNbrCol->setText(text);
    QApplication::restoreOverrideCursor();
    m_cmdStart->setEnabled(!m_refused);
}

int FrmImportXLS::Search_Nbr_Col_in_XLS(const QString &path)
{
    if (!FileExists(path))
        return 0;
    office::Spreadsheet book;
    int c0 = 0, h = 0;
    office::SheetError err;
    if (!startCell(m_mebCell0->displayText(), c0, h))
        err = {1004, u("La référence de cellule « ") + m_mebCell0->displayText() + u(" » n'est pas valide.")};
    else if (!book.open(path) || !book.selectSheet(m_cboSheet->currentIndex() + 1))
        err = book.error();
    m_refused = bool(err);
    m_cmdStart->setEnabled(!m_refused);
    if (err) {
        QApplication::restoreOverrideCursor();
        MsgBox(excelImportErrorMessage(err.number, err.description, u("Search_Nbr_Col_in_XLS")), vbCritical, kErrorTitle);
        if (m_settingUp)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return 5;
    }
    return book.sheet().currentRegionColumns(h, c0);
}

int FrmImportXLS::Search_Nbr_Sheets_in_XLS(const QString &path) const
{
    office::Spreadsheet book;
    return book.open(path) ? book.sheetCount() : 1;
}

void FrmImportXLS::recount()
{
    const QString path = chosenPath();
    if (m_settingUp || path.isEmpty())
        return;
    const int count = Search_Nbr_Col_in_XLS(path);
    const QString text = QString::number(std::max(count, 5));
    if (m_txtNbrCol->text() == text)
        txtNbrCol_Change();
    else
        m_txtNbrCol->setText(text);
}

void FrmImportXLS::cboSheet_Click()
{
    recount();
}

void FrmImportXLS::mebCell0_Change()
{
    // A cell still being typed (a letter without its digit, or the reverse) reads nothing and says
    // nothing: the workbook is read again once the box holds a whole cell.
    int c0 = 0, h = 0;
    if (!startCell(m_mebCell0->displayText(), c0, h))
        return;
    recount();
}

void FrmImportXLS::mebCell0_LostFocus()
{
    QString t = m_mebCell0->displayText();
    if (t.size() < 2)
        t = t.leftJustified(2, QLatin1Char('_'));
    if (t[0] == QLatin1Char('_') || t[0] == QLatin1Char(' '))
        t[0] = QLatin1Char('A');
    if (t[1] == QLatin1Char('_') || t[1] == QLatin1Char(' '))
        t[1] = QLatin1Char('1');
    if (t != m_mebCell0->displayText())
        m_mebCell0->setText(t);
}

void FrmImportXLS::txtNbrCol_Change()
{
    cboGrid()->hide();
    flgGrid().setRows(std::max(countOf(m_txtNbrCol->text()), 0) + 1);
    Remplit_Grille_Import_XLS();
    flgGridView()->setEnabled(true);
    m_txtNbrCol->setEnabled(true);
}

void FrmImportXLS::Remplit_Grille_Import_XLS()
{
    FlexGridModel &g = flgGrid();
    g.setRedraw(false);
    int c0 = 1, h = 1;
    startCell(m_mebCell0->displayText(), c0, h);
    // The header texts, when a workbook is chosen and readable (an unreadable one leaves them empty).
    office::Spreadsheet book;
    const QString path = chosenPath();
    const bool withBook = !path.isEmpty();
    const bool readable = withBook && book.open(path) && book.selectSheet(m_cboSheet->currentIndex() + 1);
    // Each item of the list holds the sheet's column it names (0: none), which the mapping rows keep.
    QComboBox *combo = cboGrid();
    combo->clear();
    combo->addItem(u("(aucune colonne)"), 0);
    m_headers.clear();
    for (int r = 1; r < g.Rows(); ++r) {
        const int column = c0 - 1 + r;
        QString entry = u("Colonne ") + office::Lettre_Colonne_XLS(column);
        const QString header = readable ? book.sheet().text(h, column) : QString();
        if (withBook)
            entry += u(" : ") + header;
        combo->addItem(entry, column);
        m_headers.append(header);
    }
    combo->setCurrentIndex(0);
    applyDefaultMapping();
    g.setRedraw(true);
}

void FrmImportXLS::applyDefaultMapping()
{
    // Appending to or updating the open board fills its own columns: each row is labelled by the
    // board's title of its column (Classe, Ville ...), and takes by default the sheet's column of
    // the same title; a new board's rows, and a column the board does not have yet, have their
    // default label and take their column by position.
    QStringList titles;
    if (!m_opt[0]->isChecked())
        for (const QDomElement &col : persons::colElements(board().DocXML()))
            titles.append(persons::trimSpaces(col.attribute(QStringLiteral("NameCOL"))));
    QComboBox *combo = cboGrid();
    combo->hide();
    // An update's mapping has a row for each of the board's columns, whatever the count of the
    // sheet's columns: a board column whose title the sheet holds is fed by default wherever it
    // stands among the board's columns (a number column after the photo path's, with a sheet of
    // five columns), and the others show that no column feeds them. The other modes have a row
    // for each column of the sheet offered.
    const int offered = int(m_headers.size());
    if (offered > 0) {
        const int rows = m_opt[2]->isChecked() ? std::max(offered, int(titles.size())) : offered;
        if (flgGrid().Rows() != rows + 1)
            flgGrid().setRows(rows + 1);
    }
    const QVector<int> mapping = titleMapping(titles, m_headers, flgGrid().Rows() - 1);
    for (int r = 1; r < flgGrid().Rows(); ++r) {
        m_mapping->labelRow(r, titles.value(r - 1));
        // Item 0 is "(aucune colonne)", item i + 1 the i-th column offered.
        const int item = mapping.value(r - 1, -1) + 1;
        m_mapping->setChoice(r, combo->itemText(item), combo->itemData(item));
    }
}

void FrmImportXLS::flgGrid_Click(int row, int col)
{
    QComboBox *combo = cboGrid();
    m_mapping->click(row, col, [combo](const QString &cell) { return std::max(combo->findText(cell), 0); });
}

void FrmImportXLS::cboGrid_Commit()
{
    m_mapping->commit();
}

bool FrmImportXLS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mebCell0 && event->type() == QEvent::FocusOut)
        mebCell0_LostFocus();
    return ImportDialog::eventFilter(watched, event);
}

void FrmImportXLS::cmdStart_Click()
{
    const QString path = chosenPath();
    if (path.isEmpty()) {
        MsgBox(u("Vous n'avez sélectionné aucun fichier Excel dans la liste.\r\nVeuillez en sélectionner un."),
               vbInformation + vbOKOnly, u("OMBRIX - Sélectionner un fichier"));
        return;
    }
    if (countOf(m_txtNbrCol->text()) < 5)
        m_txtNbrCol->setText(QStringLiteral("5")); // rebuilds the mapping with its defaults

    ExcelImportSpec spec;
    spec.path = path;
    spec.sheet = m_cboSheet->currentIndex() + 1;
    spec.topLeft = m_mebCell0->displayText();
    // The board columns the mapping fills: the count of the sheet's columns, or more in an update
    // (a row for each board column).
    spec.columnCount = std::max(countOf(m_txtNbrCol->text()), flgGrid().Rows() - 1);
    for (int r = 1; r <= spec.columnCount && r < flgGrid().Rows(); ++r) {
        spec.labels.append(flgGrid().TextMatrix(r, 0));
        spec.mapping.append(m_mapping->choice(r).toInt());
    }
    spec.mode = m_opt[2]->isChecked()   ? ExcelImportMode::MiseAJour
                : m_opt[1]->isChecked() ? ExcelImportMode::Ajout
                                        : ExcelImportMode::Creation;
    QString target;
    if (spec.mode == ExcelImportMode::Creation) {
        if (!newBoardTarget(folderOf(m_lists), Nom_Sans_Extension(flbXLS()->currentItem()->text()), target))
            return;
        EcrireINI(u("File"), u("Path XLS Files"), m_lists->path().trimmed());
    }
    if (ProgramJob::busy())
        return; // asked while another job runs: nothing starts
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    {
        // The dialog is off the screen: the program's windows refuse input until the import ends.
        const ProgramJob job;
        m_result = importExcelToBoard(spec, target, m_window);
    }
    QApplication::restoreOverrideCursor();
    if (m_result.declined) {
        // "Non" to the update's question: the board is as it was, and the choices come back to be
        // looked at again (the mapping above all). Hiding the window ended its modal run: the
        // window is shown here, its focus on "Lancer l'importation" (not moved to its first input
        // control as for a window that opens), and its modal run starts again as that one ends
        // (showExcelImport).
        m_comeBack = true;
        KeyboardAccess::keepFocusAtNextShow(this);
        show();
        m_cmdStart->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (spec.mode == ExcelImportMode::Creation && m_result.end == ExcelImportEnd::Termine
        && board().Fichier_Courant() == target)
        announceBoardOpened(target, m_result.added);
    accept();
}

void FrmImportXLS::done(int result)
{
    m_comeBack = false; // closed ("Fermer", Esc) or ended: it stays closed
    ImportDialog::done(result);
}

void showExcelImport(const NewBoardWindow &window, QWidget *parent)
{
    FrmImportXLS dlg(window, parent);
    dlg.exec();
    while (dlg.takeComeBack()) {
        // Shown again modal, as it was left, the focus on "Lancer l'importation", as its help says:
        // Return starts the import again. The window's first focus (its first input control, the
        // folder's field) is for a window that opens, not for this one coming back.
        dlg.hide();
        dlg.cmdStart()->setFocus(Qt::OtherFocusReason);
        KeyboardAccess::keepFocusAtNextShow(&dlg);
        dlg.exec();
    }
}

} // namespace ombrix::import
