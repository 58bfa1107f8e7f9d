#pragma once
// The shown-fields grid of an output dialog: one row per free column with its name, its
// introductory text (edited in place with the borderless editor `txtEdit`) and its mark, "þ"
// shown or "q" hidden, toggled by a left press. The layouts print only the rows marked "þ".
// The view shows the grid through a `FixedRowProxy` (the title row as its header, the marks heard
// as checked or not); rows and columns given to the handlers below are the grid's (row 1 the first
// field). By the keyboard: Space on a row toggles its mark as a press does (`CheckCells`), Enter or
// F2 on an introductory text opens its editor (Enter in the editor keeps the text, Esc puts it back,
// the grid keeps the focus either way).
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTableView>

#include "platform/grid/FlexGrid.h"
#include <functional>

namespace ombrix {
class FixedRowProxy;
}

namespace ombrix::outputtabs {

class FieldsTabController : public QObject {
    Q_OBJECT
public:
    // `changed` redraws the dialog's preview after a mark was toggled.
    FieldsTabController(QTableView *view, FlexGridModel *grid, std::function<void()> changed, QObject *parent = nullptr);

    QLineEdit *txtEdit() const { return m_edit; }
    int Ligne_Saisie() const { return m_assistedLine; }

    // Fills the grid: the title row ("Libellé à afficher", "Texte introductif", "A afficher",
    // centred), then one row a field with its label, its introductory text and its mark (centred).
    // The items of `rows` have `label`, `intro` and `shown`.
    template <typename Rows>
    void fill(const Rows &rows)
    {
        setTitles(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            setRow(r + 1, rows[r].label, rows[r].intro, rows[r].shown);
    }
    void setTitles(int fieldCount);
    void setRow(int row, const QString &label, const QString &intro, const QString &shown);

    // Column 2 a fifth of the grid plus 400 twips, columns 0 and 1 sharing the rest; done again
    // whenever the grid changes size.
    void layoutColumns();
    void flgNameCol_MouseDown(Qt::MouseButton button, int row, int col);
    void flgNameCol_Click(int row, int col);
    void flgNameCol_Scroll();
    // The end of an edit (loss of focus, or Enter): the trimmed text goes into the edited row.
    void txtEdit_LostFocus();
    // Toggles one mark: "q" becomes "þ", anything else "q".
    void Cocher_Champ_PDF(int row, int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The grid's row of a row of the view.
    int gridRow(int viewRow) const;
    // Opens the editor over the introductory text of grid row `row`.
    void openEditor(int row);
    // Ends the edit by the keyboard: the grid takes the focus back before the editor hides (hidden
    // first, it would hand the focus to the next control); `keep` writes the text, else it is
    // dropped and the cell keeps its text.
    void endEdit(bool keep);
    bool viewKey(QKeyEvent *key);

    // Guarded: while the dialog is destroyed, the editor may lose the focus after the view or the
    // grid is gone; the filter then does nothing.
    QPointer<QTableView> m_view;
    QPointer<FlexGridModel> m_grid;
    QPointer<QLineEdit> m_edit;
    FixedRowProxy *m_rows = nullptr;
    std::function<void()> m_changed;
    int m_assistedLine = 0;
    bool m_editing = false;
};

} // namespace ombrix::outputtabs
