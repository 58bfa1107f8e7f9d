#pragma once
// "Définir alignement": the horizontal and vertical offsets, in whole millimetres, by which the print
// jobs shift what they print on a printer, for each orientation. The offsets are kept in the
// settings file, in a section named after the printer, and stored as soon as they change.
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ombrix::printdialog {

class frmAlign : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    // `iniPath` is the settings file; the printer aligned first is the program's current printer.
    explicit frmAlign(const QString &iniPath, QWidget *parent = nullptr);

    // Redraws the preview from the stored offsets of the printer and orientation shown.
    void Decal_Print();

    // Handlers.
    void optOrientation_Click(int index);
    void txtDecaler_Change(int index);
    void vscDecaler_Change(int index);
    void cmdConfig_Click();
    void cmdQuitter_Click();

    // The offset a scroll bar holds (its top is +254).
    int decalage(int index) const;

    QLabel *lblInfo = nullptr;
    QGroupBox *fraPrinter = nullptr;
    QLabel *picAlign = nullptr;
    std::array<QRadioButton *, 2> optOrientation{};
    QLabel *imgOrientation = nullptr;
    std::array<QLineEdit *, 2> txtDecaler{};
    std::array<QScrollBar *, 2> vscDecaler{};
    QPushButton *cmdConfig = nullptr;
    QPushButton *cmdQuitter = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void afficherDecalages();
    bool portrait() const;
    QString printer() const;

    QString m_iniPath;
    bool m_loading = false;
};

// Opens the alignment dialog modally; with no printer installed it says so and opens nothing.
void showAlignDialog(QWidget *parent, const QString &iniPath);

} // namespace ombrix::printdialog
