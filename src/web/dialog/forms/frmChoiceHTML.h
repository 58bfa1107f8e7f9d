#pragma once
// The group choice window "Sélectionner les pages Web à créer": the values of sort level 1, or the
// persons when level 1 is the name or the first name, each with a tick; "Créer les pages" checks
// that something is ticked and the chosen persons' photos, then runs the page generator.
#include "web/dialog/WebChoice.h"
#include "web/dialog/WebSettings.h"

#include <QDialog>
#include <array>

class QPushButton;
class QTableView;

namespace ombrix::outputtabs {
class ChoiceGrid;
}

namespace ombrix::web {

class frmChoiceHTML : public QDialog {
    Q_OBJECT
public:
    frmChoiceHTML(const WebBoardContext &ctx, const WebExportSettings &settings, QWidget *parent = nullptr);
    ~frmChoiceHTML() override;

    const pdfdialog::PdfChoiceList &choix() const { return m_choix; }
    FlexGridModel *grille() const { return m_model; }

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
    void remplir();

    WebBoardContext m_ctx;
    WebExportSettings m_settings;
    pdfdialog::PdfChoiceList m_choix;
    outputtabs::ChoiceGrid *m_grid = nullptr;
    FlexGridModel *m_model = nullptr;
};

} // namespace ombrix::web
