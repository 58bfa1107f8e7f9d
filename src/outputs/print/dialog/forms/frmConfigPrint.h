#pragma once
// The printer set-up "Configuration de l'impression": the printer, its quality, the paper, the
// number of copies and the orientation of the open board. OK makes that printer, with those
// settings, the program's current printer, stores the choices in the board and saves it;
// "Annuler" leaves both as they were.
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/print/dialog/PrintSettings.h"
#include "outputs/print/dialog/PrinterConfig.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ombrix::printdialog {

class frmConfigPrint : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    // `ctx` gives the board document and its save; its printer is not used.
    explicit frmConfigPrint(const PrintBoardContext &ctx, QWidget *parent = nullptr);

    // The printer, as this dialog has set it so far (made current on OK only).
    const print::PrinterChoice &printerObject() const { return m_printer; }

    // Handlers.
    void cboConfigPrint_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void optOrientation_Click(int index);
    void txtCopies_KeyPress(QChar key);
    void txtCopies_Change();
    void vscCopies_Change();

    std::array<QComboBox *, 3> cboConfigPrint{};
    QLabel *lblNamePilote = nullptr;
    QLabel *lblInfo = nullptr;
    QLineEdit *txtCopies = nullptr;
    QScrollBar *vscCopies = nullptr;
    std::array<QRadioButton *, 2> optOrientation{};
    std::array<QRadioButton *, 2> optColor{};
    QLabel *imgOrientation = nullptr;
    QGroupBox *fraColor = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void choisirImprimante(const QString &name);

    PrintBoardContext m_ctx;
    StoredPrinterSetup m_stored;
    print::PrinterChoice m_printer;
    bool Touche_Refusee = false;
    QChar Caractere_Refuse;
};

// Opens the set-up dialog modally on the open board; with no printer installed it says so and
// opens nothing. True when the user confirmed it with OK.
bool showPrinterSetup(QWidget *parent, const PrintBoardContext &ctx);

} // namespace ombrix::printdialog
