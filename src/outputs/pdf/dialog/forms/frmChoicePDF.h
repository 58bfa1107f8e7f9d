#pragma once
// The choice window "Sélectionner les données à publier": the groups of sort level 1, or the persons
// when level 1 is the name or the first name, each with a check mark; "Créer le fichier" checks the
// choice, the missing photos and the target file, then runs the export of the chosen layout.
#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/pdf/dialog/PdfChoiceList.h"

namespace ombrix::pdfdialog {

class frmChoicePDF : public outputtabs::ChoiceWindow {
    Q_OBJECT
public:
    frmChoicePDF(const PdfBoardContext &ctx, const PdfExportSettings &settings, QWidget *parent = nullptr);

protected:
    StartChecks startChecks() const override;
    // Waits while some program holds the target file open (the user may give up), then writes it.
    int lancer() override;

private:
    PdfBoardContext m_ctx;
    PdfExportSettings m_settings;
};

} // namespace ombrix::pdfdialog
