#include "import/forms/FrmImportTXT.h"

#include "core/AppState.h"
#include "core/routines/PathRoutines.h"
#include "import/BoardSwap.h"
#include "import/TextFields.h"
#include "import/TextFile.h"
#include "platform/widgets/TextInFlexGrid.h"
#include "persons/NameText.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/Units.h"
#include "platform/widgets/DriveFolderFiles.h"
#include "platform/widgets/FlexGridView.h"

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
QString u(const char *s) { return QString::fromUtf8(s); }
const QString kSepKey = QString::fromUtf8("Caractère de séparation fichier texte");

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}
} // namespace

FrmImportTXT::FrmImportTXT(const NewBoardWindow &window, QWidget *parent)
    : ImportDialog(2600, u("Importation d'un fichier texte"), parent), m_window(window)
{
    buildControls();

    // Separator from the settings (default "*"), then the remembered folder (default: data folder).
    const QString sep = LireINI(u("Options"), kSepKey);
    m_txtCar->setText(sep.isEmpty() ? QStringLiteral("*") : sep);
    const QString folder = LireINI(u("File"), u("Path TXT Files"));
    m_lists->setPath(folder.isEmpty() ? appState().Dossier_Donnees : folder);

    connect(m_txtCar, &QLineEdit::textChanged, this,
            [](const QString &t) { EcrireINI(u("Options"), kSepKey, persons::trimSpaces(t)); });
    connect(m_txtNbrCol, &QLineEdit::textChanged, this, [this] { txtNbrCol_Change(); });
    connect(m_lists, &DriveFolderFiles::fileClicked, this, [this] { flbTXT_Click(); });
    connect(m_gridView, &FlexGridView::Click, this,
            [this] { flgGrid_Click(m_gridView->MouseRow(), m_gridView->MouseCol()); });
    connect(m_gridView, &FlexGridView::Scroll, m_cboGrid, &QWidget::hide);
    connect(m_cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_txtNbrCol->setText(QStringLiteral("5"));
    fixSizeAndCentre();
}

FrmImportTXT::~FrmImportTXT() = default;

QListWidget *FrmImportTXT::flbTXT() const { return m_lists->fileList(); }

void FrmImportTXT::buildControls()
{
    auto *root = new QVBoxLayout(this);

    auto *frame = new QGroupBox(u("Localisation du fichier texte : "), this);
    m_lists = new DriveFolderFiles(frame, {QStringLiteral("*.txt")});
    m_lists->fileList()->setObjectName(QStringLiteral("flbTXT"));
    auto *fl = new QGridLayout(frame);
    fl->addWidget(new QLabel(u("Lecteur :"), frame), 0, 0);
    fl->addWidget(m_lists->driveList(), 1, 0);
    fl->addWidget(new QLabel(u("Répertoire :"), frame), 2, 0);
    fl->addWidget(m_lists->folderList(), 3, 0);
    fl->addWidget(new QLabel(u("Fichier texte à sélectionner :"), frame), 0, 1);
    fl->addWidget(m_lists->fileList(), 1, 1, 3, 1);
    m_lists->folderList()->setMinimumSize(260, 140);
    m_lists->fileList()->setMinimumSize(260, 140);
    root->addWidget(frame);

    auto *sepRow = new QHBoxLayout;
    QLabel *sepLabel = boldLabel(u("Caractère de séparateur de champs dans le fichier texte à sélectionner : "), this);
    sepRow->addWidget(sepLabel, 1);
    m_txtCar = new QLineEdit(this);
    m_txtCar->setObjectName(QStringLiteral("txtCar"));
    m_txtCar->setAlignment(Qt::AlignCenter);
    QFont big = m_txtCar->font();
    big.setPointSizeF(9.75);
    m_txtCar->setFont(big);
    m_txtCar->setFixedWidth(60);
    sepRow->addWidget(m_txtCar);
    root->addLayout(sepRow);

    auto *countRow = new QHBoxLayout;
    countRow->addWidget(boldLabel(u("Nombre total de colonnes à créer dans le tableau de l'interface (minimum de 5) :"), this), 1);
    m_txtNbrCol = new QLineEdit(this);
    m_txtNbrCol->setObjectName(QStringLiteral("txtNbrCol"));
    m_txtNbrCol->setAlignment(Qt::AlignCenter);
    m_txtNbrCol->setFixedWidth(60);
    countRow->addWidget(m_txtNbrCol);
    root->addLayout(countRow);

    m_grid = new FlexGridModel(this);
    m_grid->setRows(2);
    m_grid->setCols(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_gridView = new FlexGridView(m_grid, this);
    m_gridView->setObjectName(QStringLiteral("flgGrid"));
    m_gridView->setAllowUserResizing(false);
    m_gridView->setFixedSize(700, 190);
    root->addWidget(m_gridView);
    m_cboGrid = new QComboBox(this);
    m_cboGrid->setObjectName(QStringLiteral("cboGrid"));
    m_cboGrid->hide();
    m_cboGrid->installEventFilter(this);

    // Headers, and the columns: a quarter of the width for the names, the rest for the fields.
    const int widthTwips = Units::pixelsToTwips(m_gridView->width() - 20);
    const int first = int(std::lround(widthTwips / 4.0));
    m_grid->setColWidth(0, first);
    m_grid->setColWidth(1, widthTwips - first);
    m_grid->setTextMatrix(0, 0, u("Colonne"));
    m_grid->setTextMatrix(0, 1, u("Champ correspondant dans le fichier texte"));
    for (int c = 0; c < 2; ++c) {
        m_grid->setCellFontBold(0, c, true);
        m_grid->setCellAlignment(0, c, FlexGridModel::AlignCenter);
    }

    auto *buttons = new QHBoxLayout;
    m_cmdStart = new QPushButton(u("Lancer l'importation"), this);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    m_cmdStart->setEnabled(false);
    m_cmdCancel = new QPushButton(u("Fermer"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_cmdStart);
    buttons->addWidget(m_cmdCancel);
    buttons->addStretch(1);
    root->addLayout(buttons);
}

void FrmImportTXT::flbTXT_Click()
{
    m_cmdStart->setEnabled(true);
    m_txtNbrCol->setText(QString::number(Search_Nbr_Col_in_TXT()));
}

int FrmImportTXT::Search_Nbr_Col_in_TXT() const
{
    const QString name = m_lists->currentFile();
    if (name.isEmpty())
        return 0;
    const TextFileRead file = readTextFile(m_lists->filePath(name));
    if (!file.ok)
        return 0;
    return Search_Nbr_Col_in_Lignes(file.lines, m_txtCar->text());
}

void FrmImportTXT::txtNbrCol_Change()
{
    bool overflow = false;
    const int n = Nombre_Debut_Texte(m_txtNbrCol->text(), &overflow);
    if (n < 5) {
        m_txtNbrCol->setText(QStringLiteral("5")); // its own change rebuilds the grid
        return;
    }
    m_cboGrid->hide();
    m_grid->setRows(n + 1);
    Remplit_Grille_Import_TXT();
}

void FrmImportTXT::Remplit_Grille_Import_TXT()
{
    m_grid->setRedraw(false);
    m_cboGrid->clear();
    m_cboGrid->addItem(Texte_du_Champ(0));
    const int rowHeight = Units::pixelsToTwips(m_cboGrid->sizeHint().height());
    for (int j = 1; j < m_grid->Rows(); ++j) {
        m_grid->setTextMatrix(j, 0, Nom_Colonne_Defaut(j));
        m_grid->setCellFontBold(j, 0, false);
        m_grid->setCellAlignment(j, 0, FlexGridModel::AlignLeft);
        m_grid->setRowHeight(j, rowHeight);
        m_cboGrid->addItem(Texte_du_Champ(j));
        m_grid->setTextMatrix(j, 1, Texte_du_Champ(j));
    }
    m_cboGrid->setCurrentIndex(0);
    m_grid->setRedraw(true);
}

void FrmImportTXT::flgGrid_Click(int row, int col)
{
    if (row <= 0 || col <= 0 || row >= m_grid->Rows()) {
        m_cboGrid->hide();
        return;
    }
    m_ligneEditee = row;
    m_grid->setRow(row);
    m_grid->setCol(1);
    const QString cell = m_grid->TextMatrix(row, 1);
    m_cboGrid->resize(m_cboGrid->width(), m_cboGrid->sizeHint().height());
    TextInFlexGrid::Place_Editeur_Cellule(m_gridView, *m_grid, m_cboGrid, 32);
    const int k = Champ_du_Texte(cell);
    if (k > 0 && k < m_cboGrid->count())
        m_cboGrid->setCurrentIndex(k);
}

void FrmImportTXT::cboGrid_Commit()
{
    if (m_committing || m_cboGrid->isHidden() || m_ligneEditee <= 0 || m_ligneEditee >= m_grid->Rows())
        return;
    m_committing = true;
    m_grid->setTextMatrix(m_ligneEditee, 1, m_cboGrid->currentText());
    m_cboGrid->hide();
    m_grid->setRow(m_ligneEditee);
    m_grid->setCol(1);
    m_grid->setCellAlignment(m_ligneEditee, 1, FlexGridModel::AlignLeft);
    m_committing = false;
}

bool FrmImportTXT::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cboGrid) {
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            cboGrid_Commit();
        else if (event->type() == QEvent::KeyPress && m_cboGrid->isVisible()) {
            // Any key commits the choice shown, before the key could change it.
            cboGrid_Commit();
            return true;
        }
    }
    return ImportDialog::eventFilter(watched, event);
}

void FrmImportTXT::cmdStart_Click()
{
    const QString name = m_lists->currentFile();
    if (name.isEmpty() || !flbTXT()->currentItem() || !flbTXT()->currentItem()->isSelected()) {
        MsgBox(u("Vous n'avez sélectionné aucun fichier texte dans la liste.\r\nVeuillez en sélectionner un."),
               vbInformation + vbOKOnly, u("OMBRIX - Sélectionner un fichier"));
        return;
    }
    const QString folder = m_lists->path() == QLatin1String("/") ? QStringLiteral("/") : m_lists->path() + u("/");
    const QString base = Nom_Sans_Extension(name);
    QString target = folder + base + QStringLiteral(".obz");
    if (FileExists(target)) {
        const int answer = MsgBox(u("Un fichier portant le même nom existe déjà.\r\nVoulez-vous supprimer le fichier existant ?"),
                                  vbYesNoCancel + vbInformation, u("OMBRIX - Enregistrement fichier"));
        if (answer == vbCancel)
            return;
        // Yes: the existing file is replaced when the new board is written, not before.
        if (answer == vbNo)
            target = Premier_Nom_Libre(folder, base);
    }
    EcrireINI(u("File"), u("Path TXT Files"), m_lists->path().trimmed());

    TextImportSpec spec;
    spec.textPath = m_lists->filePath(name);
    spec.separator = m_txtCar->text();
    bool overflow = false;
    spec.columnCount = Nombre_Debut_Texte(m_txtNbrCol->text(), &overflow);
    for (int j = 1; j <= spec.columnCount && j < m_grid->Rows(); ++j) {
        spec.mapping.append(Champ_du_Texte(m_grid->TextMatrix(j, 1)));
        spec.mappingNames.append(m_grid->TextMatrix(j, 0));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    if (overflow) {
        QApplication::restoreOverrideCursor();
        MsgBox(messageErreurExecution(6, u("Dépassement de capacité")), vbCritical, u("OMBRIX - Erreur d'exécution"));
        accept();
        return;
    }
    m_result = Importe_Vers_Visagerie(spec, target, m_window);
    QApplication::restoreOverrideCursor();
    accept();
}

} // namespace ombrix::import
