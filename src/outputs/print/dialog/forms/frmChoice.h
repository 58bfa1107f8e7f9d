#pragma once
// The print choice window "Sélectionner les données à imprimer": the groups of sort level 1, or the
// persons when level 1 is the name or the first name, each with a check mark, all ticked to begin
// with. "Lancer l'impression" checks that something is ticked and the chosen persons' photos, then
// runs the print job of the chosen layout on the ticked entries only; the print dialog, behind it,
// is the active window again afterwards.
#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/print/dialog/PrintJobRunner.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <optional>

namespace ombrix::printdialog {

class frmPrint;

// The list of the print settings' level 1: a column's header is its title in the sort list.
outputtabs::ChoiceWindowList buildPrintChoiceList(const PrintSettings &s, const FlexGridModel *persons);

class frmChoice : public outputtabs::ChoiceWindow {
    Q_OBJECT
public:
    frmChoice(frmPrint &dialog, const PrintSettings &settings, QWidget *parent = nullptr);

    // What the last "Lancer l'impression" gave; nothing while no job ran.
    std::optional<PrintJobOutcome> outcome() const { return m_outcome; }

protected:
    StartChecks startChecks() const override;
    int lancer() override;

private:
    frmPrint &m_dialog;
    PrintSettings m_settings;
    std::optional<PrintJobOutcome> m_outcome;
};

// The choice window as the print dialog's confirmation opens it: modal over the dialog.
void showPrintChoiceWindow(frmPrint &dialog, const PrintSettings &settings);

} // namespace ombrix::printdialog
