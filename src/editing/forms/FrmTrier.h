#pragma once
// The sort dialog "Trier les données" (frmTrier): four sort levels applied live to the person grid,
// each with its column, its direction and the value order of its column. It has no OK or Cancel
// button: every change re-sorts the grid at once and the user closes the window when the order
// suits. The behaviour lives in SortDialogModel; this window shows it and forwards its events.
//
// Opening it from the main window:
//     DocumentValueOrderStore store = boardValueOrderStore(board());
//     FrmTrier dlg(grid, gridSortState(), hooks, store, orderedPersonList(), this);
//     dlg.exec();   // then read gridSortState() back (Col_Tri, Tri_Croissant)
#include <QDialog>

#include <array>

#include "sort/SortDialogModel.h"

class QComboBox;
class QGroupBox;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace ombrix {

class FrmTrier : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    static constexpr int kHelpTopic = 2100;

    FrmTrier(FlexGridModel &grid, GridSortState &state, PersonGridHooks hooks, ValueOrderStore &store,
             OrderedPersonList &list, QWidget *parent = nullptr);

    SortDialogModel &model() { return m_model; }

    // The controls, by their names (for the caller's tests and for F1 routing).
    QComboBox *cboTri(int L) const { return m_levels[size_t(L)].cboTri; }
    QRadioButton *optTri(int i) const;
    QTableWidget *flgTri(int L) const { return m_levels[size_t(L)].flgTri; }
    QComboBox *cboTriHierar(int L) const { return m_levels[size_t(L)].cboTriHierar; }
    QToolButton *cmdOrder(int L) const { return m_levels[size_t(L)].cmdOrder; }
    QGroupBox *fraTri(int L) const { return m_levels[size_t(L)].fraTri; }

signals:
    // F1 in any control: the help topic of the dialog.
    void helpRequested(int topic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    struct LevelWidgets {
        QGroupBox *fraTri = nullptr;
        QComboBox *cboTri = nullptr;
        QRadioButton *croissant = nullptr;
        QRadioButton *decroissant = nullptr;
        QTableWidget *flgTri = nullptr;
        QToolButton *cmdOrder = nullptr;
        QComboBox *cboTriHierar = nullptr;
    };
    void buildLevel(int L);
    void refresh();
    void refreshGrid(int L);
    void onValueCellClicked(int L, int row, int col);
    void commitEditor(int L);

    int hx(int twips) const { return int(twips / 15 * m_stretch); } // a width or a left edge
    SortDialogModel m_model;
    double m_stretch = 1.0;
    std::array<LevelWidgets, kSortLevelCount> m_levels;
    bool m_updating = false;
    bool m_closed = false;
};

} // namespace ombrix
