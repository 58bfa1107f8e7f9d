#pragma once
// "Importation d'un fichier Excel" (frmImportXLS): the user picks a workbook (.xls, .xlsx, .ods), the
// sheet, the top-left cell of the data (header row included), how many spreadsheet columns to take,
// which spreadsheet column feeds each board column, and the mode: a new board beside the workbook,
// the rows appended to the open board, or the open board updated without duplicates.
#include "import/NewBoardOpening.h"
#include "import/forms/ImportDialog.h"

#include <array>
#include <utility>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ombrix {
class DriveFolderFiles;
class FlexGridModel;
class TitledGridView;
}

namespace ombrix::import {
class MappingGrid;

class FrmImportXLS : public ImportDialog {
    Q_OBJECT
public:
    FrmImportXLS(const NewBoardWindow &window, QWidget *parent = nullptr);
    ~FrmImportXLS() override;

    DriveFolderFiles *lists() const { return m_lists; }
    QListWidget *flbXLS() const;
    QComboBox *cboSheet() const { return m_cboSheet; }
    QLineEdit *mebCell0() const { return m_mebCell0; }
    QLineEdit *txtNbrCol() const { return m_txtNbrCol; }
    FlexGridModel &flgGrid();
    TitledGridView *flgGridView() const;
    QComboBox *cboGrid() const;
    QRadioButton *optXLS(int i) const { return m_opt[size_t(i)]; }
    QPushButton *cmdStart() const { return m_cmdStart; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

    // The handlers, as the controls call them.
    void flbXLS_Click();
    void cboSheet_Click();
    void mebCell0_Change();
    void mebCell0_LostFocus();
    void txtNbrCol_Change();
    void Remplit_Grille_Import_XLS();
    int Search_Nbr_Col_in_XLS(const QString &path);
    int Search_Nbr_Sheets_in_XLS(const QString &path) const;
    void flgGrid_Click(int row, int col);
    void cboGrid_Commit();
    void cmdStart_Click();

    const ExcelImportResult &lastResult() const { return m_result; }
    // Whether the window is to be shown again, as it was left, once its modal run has ended: after
    // "Non" to the update's question (the start hides the window, which ends its modal run).
    bool takeComeBack() { return std::exchange(m_comeBack, false); }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QString chosenPath() const;   // the selected workbook, empty when none is selected
    void recount();               // the column count read again and the mapping rebuilt
    // The board columns' labels as the chosen mode names them, and the default mapping of the sheet's
    // columns onto them (by title into the open board, else by position).
    void applyDefaultMapping();

    NewBoardWindow m_window;
    DriveFolderFiles *m_lists = nullptr;
    QComboBox *m_cboSheet = nullptr;
    QLineEdit *m_mebCell0 = nullptr;
    QLineEdit *m_txtNbrCol = nullptr;
    MappingGrid *m_mapping = nullptr;
    std::array<QRadioButton *, 3> m_opt{};
    QPushButton *m_cmdStart = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    bool m_settingUp = false;
    // The last reading of the chosen workbook was refused (and said so): "Lancer l'importation"
    // stays disabled until a reading succeeds, so the refusal is never told a second time.
    bool m_refused = false;
    bool m_comeBack = false;
    ExcelImportResult m_result;
    // The header texts of the sheet's columns offered, and their mapping texts, in column order.
    QStringList m_headers; // the header of each sheet column offered
};

// Shows the Excel import dialog modally over `parent`.
void showExcelImport(const NewBoardWindow &window, QWidget *parent);

} // namespace ombrix::import
