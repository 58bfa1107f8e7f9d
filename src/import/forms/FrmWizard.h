#pragma once
// "Assistant de création de visageries" (frmWizard): a new board, either empty with the free columns
// the user names (typed in the person grid afterwards), or imported from an Excel sheet or a text
// file through their import dialogs.
#include "import/NewBoardOpening.h"
#include "import/forms/ImportDialog.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ombrix::import {

class FrmWizard : public ImportDialog {
    Q_OBJECT
public:
    // `openExcelImport`: shows the Excel import dialog; none: its option is greyed.
    FrmWizard(const NewBoardWindow &window, std::function<void()> openExcelImport, QWidget *parent = nullptr);

    QRadioButton *optWizard(int i) const { return m_opt[size_t(i)]; }
    QLabel *lblWizard(int i) const { return m_lbl[size_t(i)]; }
    QLineEdit *txtNameFile() const { return m_txtNameFile; }
    QPlainTextEdit *txtNameCol() const { return m_txtNameCol; }
    QPushButton *cmdWizard() const { return m_cmdWizard; }

    void optWizard_Click(int index);
    void cmdWizard_Click();

    // What "Lancer la création" chose: 0 empty board made, 1 Excel import, 2 text import (-1: none yet).
    int chosen() const { return m_chosen; }

private:
    NewBoardWindow m_window;
    std::function<void()> m_openExcelImport;
    std::array<QRadioButton *, 3> m_opt{};
    std::array<QLabel *, 4> m_lbl{};
    QLineEdit *m_txtNameFile = nullptr;
    QPlainTextEdit *m_txtNameCol = nullptr;
    QPushButton *m_cmdWizard = nullptr;
    int m_chosen = -1;
};

// Shows the text import dialog modally over `parent`.
void showTextImport(const NewBoardWindow &window, QWidget *parent);
// Shows the wizard modally; once it has closed on option 1 or 2, shows the chosen import dialog.
void runWizard(const NewBoardWindow &window, const std::function<void()> &openExcelImport, QWidget *parent);

} // namespace ombrix::import
