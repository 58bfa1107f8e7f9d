#pragma once
// What the choice windows of the outputs (print, PDF, web pages) have in common: a fixed tool window
// holding the ticked list (`HfgdSelect` with "Tout coché" and "Tout décoché"), a separator, the
// button that starts the output and "Annuler"; F1 opens the window's help topic. Each output's
// window fills the list and says what its start button does.
#include "outputs/tabs/ChoiceWindowList.h"

#include <QDialog>
#include <QIcon>
#include <array>

class QPushButton;
class QTableView;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

class ChoiceGrid;

struct ChoiceWindowLook {
    QString title;
    QIcon startIcon;
    QString startText;   // the start button's caption
    QString cancelText;  // "Annuler" as the output writes it
    int helpTopic = 0;   // 0: F1 does nothing here
};

class ChoiceWindow : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    ChoiceWindow(const ChoiceWindowLook &look, QWidget *parent = nullptr);
    ~ChoiceWindow() override;

    const ChoiceWindowList &choix() const { return m_choix; }
    FlexGridModel *grille() const;

    // A press in the grid: the left button on a mark (not the title, not the entry's text) toggles it.
    void HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col);
    void cmdCoche_Click(int index);
    // The start button: something must be ticked (else the output's error box), the missing photos
    // of the chosen persons are asked about ("Non" closes the window), then the window steps aside
    // and the output runs (`lancer`), and the window ends with the output's result. One output at a
    // time: a press that reaches the button while the output runs (the window hidden) starts nothing.
    void cmdPrint_Click();

    QTableView *HfgdSelect = nullptr;
    std::array<QPushButton *, 2> cmdCoche{};
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    // What the start button checks before the output, for each output.
    struct StartChecks {
        QString errorTitle;                   // the title of "Aucune donnée n'a été cochée."
        QString iniPath;                      // where the missing-photo setting is read
        const FlexGridModel *persons = nullptr;
    };
    virtual StartChecks startChecks() const = 0;
    // The output itself, run with the window hidden: the window's result (Accepted, Rejected, or an
    // output's own code).
    virtual int lancer() = 0;

    // Shows the list, every entry with its tick.
    void remplir(ChoiceWindowList list);
    // The marks read back into the list; false when none is ticked.
    bool readTicks();
    bool eventFilter(QObject *watched, QEvent *event) override;

    ChoiceWindowList m_choix;

private:
    ChoiceGrid *m_grid = nullptr;
    int m_helpTopic = 0;
    bool m_running = false; // the start button's handler runs (its boxes, then the output)
};

} // namespace ombrix::outputtabs
