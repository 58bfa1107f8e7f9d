#pragma once
// The choice window "Sélectionner les données à publier": the groups of sort level 1, or the persons
// when level 1 is the name or the first name, each with a check mark; "Créer le fichier" checks the
// choice, the missing photos and the target file, then runs the export of the chosen layout.
#include "pdfdialog/PdfChoiceList.h"

#include <QDialog>
#include <array>

class QPushButton;
class QTableView;

namespace ombrix::outputtabs {
class ChoiceGrid;
}

namespace ombrix::pdfdialog {

class frmChoicePDF : public QDialog {
    Q_OBJECT
public:
    frmChoicePDF(const PdfBoardContext &ctx, const PdfExportSettings &settings, QWidget *parent = nullptr);

    const PdfChoiceList &choix() const { return m_choix; }
    FlexGridModel *grille() const { return m_model; }

    // A press in the grid: the left button on a mark (not the header, not the entry's text) toggles it.
    void HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col);
    void cmdCoche_Click(int index);
    void cmdPrint_Click();

    QTableView *HfgdSelect = nullptr;
    std::array<QPushButton *, 2> cmdCoche{};
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void remplir();

    PdfBoardContext m_ctx;
    PdfExportSettings m_settings;
    PdfChoiceList m_choix;
    outputtabs::ChoiceGrid *m_grid = nullptr;
    FlexGridModel *m_model = nullptr;
};

} // namespace ombrix::pdfdialog
