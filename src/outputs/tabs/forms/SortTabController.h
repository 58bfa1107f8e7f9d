#pragma once
// The value-order grids of the four sort levels of an output dialog (PDF, web): each level's grid
// (rank, value) with its alphabetical-order button and its in-cell value chooser, and the cascade of
// the levels (which frames show, which directions are enabled) when a level's column is chosen. The
// dialog tells this controller when a level's column or direction changed; the controller fills,
// edits and stores the orders through ValueOrderLevels and saves the board file after each edit of an
// order.
#include "outputs/tabs/ValueOrderLevels.h"

#include <QObject>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

struct SortTabControls {
    std::array<QComboBox *, 4> cboTri{};
    std::array<QRadioButton *, 8> optTri{};      // 2l "Croissant", 2l + 1 "Décroissant"
    std::array<QTableView *, 4> flgTri{};
    std::array<FlexGridModel *, 4> flgTriModel{};
    std::array<QComboBox *, 4> cboTriHierar{};   // hidden in-cell chooser of each grid
    std::array<QPushButton *, 4> cmdOrder{};
};

class SortTabController : public QObject {
    Q_OBJECT
public:
    // `save` writes the board document to the board file (false with the reason on a failure).
    using Saver = std::function<bool(QString *error)>;
    SortTabController(const SortTabControls &controls, QDomDocument *doc, Saver save, QObject *parent = nullptr);

    const ValueOrderLevels &levels() const { return m_levels; }
    // The level's grid rows (top-down), for the settings snapshot.
    QStringList rows(int l) const { return m_levels.level(l).rows; }

    // The level's column was chosen (its list position and direction are read from the controls):
    // the grid is filled for it, or emptied and hidden.
    void levelColumnChanged(int l);
    // A level reset by the cascade: no column, grid emptied and hidden.
    void levelReset(int l);
    // The cascade below a level whose column was chosen: a column enables the level's directions and
    // shows the next level's frame; none disables the directions of this level and of those below,
    // and hides and resets the levels below (their lists go back to no column: the dialog ignores
    // those changes while it runs this).
    void cascade(int l, const std::array<QGroupBox *, 4> &frames);
    // The level's direction changed: the grid is reversed, the unchanged order stored and saved.
    void optTri_Click(int l);
    void cmdOrder_Click(int l);
    // A click on cell (row, col) of the level's grid: a value cell opens the chooser over it.
    void flgTri_Click(int l, int row, int col);
    // The chooser closes on its value: the value moves to the edited row and the order is saved.
    void cboTriHierar_LostFocus(int l);
    void flgTri_Scroll(int l);

    // The row whose value the open chooser replaces (`Ligne_Saisie`).
    int Ligne_Saisie() const { return m_assistedLine; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLevel(int l);
    void showAll();
    void saveBoard();

    SortTabControls c;
    ValueOrderLevels m_levels;
    Saver m_save;
    int m_assistedLine = 0;
    bool m_closing = false;
};

} // namespace ombrix::outputtabs
