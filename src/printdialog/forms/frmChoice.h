#pragma once
// The print choice window "Sélectionner les données à imprimer": the groups of sort level 1, or the
// persons when level 1 is the name or the first name, each with a check mark, all ticked to begin
// with. "Lancer l'impression" checks that something is ticked and the chosen persons' photos, then
// runs the print job of the chosen layout on the ticked entries only; the print dialog, behind it,
// is the active window again afterwards.
#include "outputtabs/ChoiceWindowList.h"
#include "printdialog/PrintJobRunner.h"
#include "printdialog/PrintSettings.h"

#include <QDialog>
#include <array>
#include <optional>

class QPushButton;
class QTableView;

namespace ombrix::outputtabs {
class ChoiceGrid;
}

namespace ombrix::printdialog {

class frmPrint;

// The list of the print settings' level 1: a column's header is its title in the sort list.
outputtabs::ChoiceWindowList PRINT_Liste_Choix(const PrintSettings &s, const FlexGridModel *persons);

class frmChoice : public QDialog {
    Q_OBJECT
public:
    frmChoice(frmPrint &dialog, const PrintSettings &settings, QWidget *parent = nullptr);
    ~frmChoice() override;

    const outputtabs::ChoiceWindowList &choix() const { return m_choix; }
    FlexGridModel *grille() const { return m_model; }
    // What the last "Lancer l'impression" gave; nothing while no job ran.
    std::optional<PrintJobOutcome> outcome() const { return m_outcome; }

    // A press in the grid: the left button on a mark (not the title, not the entry's text) toggles it.
    void HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col);
    void cmdCoche_Click(int index);
    void cmdPrint_Click();

    QTableView *HfgdSelect = nullptr;
    std::array<QPushButton *, 2> cmdCoche{};
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmPrint &m_dialog;
    PrintSettings m_settings;
    outputtabs::ChoiceWindowList m_choix;
    outputtabs::ChoiceGrid *m_grid = nullptr;
    FlexGridModel *m_model = nullptr;
    std::optional<PrintJobOutcome> m_outcome;
};

// The choice window as the print dialog's confirmation opens it: modal over the dialog.
void showPrintChoiceWindow(frmPrint &dialog, const PrintSettings &settings);

} // namespace ombrix::printdialog
