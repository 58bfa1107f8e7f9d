#pragma once
// The group choice window "Sélectionner les pages Web à créer": the values of sort level 1, or the
// persons when level 1 is the name or the first name, each with a tick; "Créer les pages" checks
// that something is ticked and the chosen persons' photos, then runs the page generator.
#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/web/dialog/WebChoice.h"
#include "outputs/web/dialog/WebSettings.h"

namespace ombrix::web {

class frmChoiceHTML : public outputtabs::ChoiceWindow {
    Q_OBJECT
public:
    frmChoiceHTML(const WebBoardContext &ctx, const WebExportSettings &settings, QWidget *parent = nullptr);

protected:
    StartChecks startChecks() const override;
    int lancer() override;

private:
    WebBoardContext m_ctx;
    WebExportSettings m_settings;
};

} // namespace ombrix::web
