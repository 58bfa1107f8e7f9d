#pragma once
// "Importation d'un fichier texte" (frmImportTXT): the user picks a text file holding one person per
// line, the character that separates the fields, the number of board columns of the new board, and
// which field fills each board column; "Lancer l'importation" builds the new board beside the text
// file, named after it, and opens it.
#include "import/NewBoardOpening.h"
#include "import/forms/ImportDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ombrix {
class DriveFolderFiles;
class FlexGridModel;
class TitledGridView;
}

namespace ombrix::import {
class MappingGrid;

class FrmImportTXT : public ImportDialog {
    Q_OBJECT
public:
    FrmImportTXT(const NewBoardWindow &window, QWidget *parent = nullptr);
    ~FrmImportTXT() override;

    DriveFolderFiles *lists() const { return m_lists; }
    QListWidget *flbTXT() const;
    QLineEdit *txtCar() const { return m_txtCar; }
    QLineEdit *txtNbrCol() const { return m_txtNbrCol; }
    FlexGridModel &flgGrid() { return *m_grid; }
    TitledGridView *flgGridView() const { return m_gridView; }
    QComboBox *cboGrid() const { return m_cboGrid; }
    QPushButton *cmdStart() const { return m_cmdStart; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

    // The handlers, as the controls call them.
    void flbTXT_Click();
    void txtNbrCol_Change();
    void Remplit_Grille_Import_TXT();
    int Search_Nbr_Col_in_TXT() const;
    // A click on the mapping grid at (row, col).
    void flgGrid_Click(int row, int col);
    // Writes the combo's choice into the edited mapping cell.
    void cboGrid_Commit();
    void cmdStart_Click();

    // The result of the last import started from this dialog.
    const TextImportResult &lastResult() const { return m_result; }

private:
    void buildControls();

    NewBoardWindow m_window;
    DriveFolderFiles *m_lists = nullptr;
    QLineEdit *m_txtCar = nullptr;
    QLineEdit *m_txtNbrCol = nullptr;
    FlexGridModel *m_grid = nullptr;
    TitledGridView *m_gridView = nullptr;
    QComboBox *m_cboGrid = nullptr;
    MappingGrid *m_mapping = nullptr;
    QPushButton *m_cmdStart = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    TextImportResult m_result;
};

} // namespace ombrix::import
