/*
 * Runs the grid of fields, whose three columns are the label, the introductory text and the shown
 * mark. A press on a mark toggles it, through the event filter on the viewport; a click in the
 * text column lays one shared line edit over the cell. The edited text reaches the grid only when
 * the editor loses the focus or Enter is pressed, with m_editing and m_ligneSaisie telling whether
 * and to which row it belongs.
 */
#include "outputtabs/forms/FieldsTabController.h"

#include "platform/widgets/TextInFlexGrid.h"
#include "platform/FlexGrid.h"
#include "platform/Units.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

namespace ombrix::outputtabs {

namespace {
const QString kShown = QStringLiteral("þ");
const QString kHidden = QStringLiteral("q");
} // namespace

FieldsTabController::FieldsTabController(QTableView *view, FlexGridModel *grid, std::function<void()> changed,
                                         QObject *parent)
    : QObject(parent), m_view(view), m_grid(grid), m_changed(std::move(changed))
{
    // Owned by its parent widget, not by this controller, so it may be destroyed first;
    // eventFilter tests for that.
    m_edit = new QLineEdit(view->parentWidget() ? view->parentWidget() : view);
    m_edit->setObjectName(QStringLiteral("txtEdit"));
    m_edit->setFrame(false);
    m_edit->hide();
    m_edit->installEventFilter(this);
    // Hiding the editor can bring on a focus loss and a second call, which finds m_editing already
    // cleared and writes nothing.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { txtEdit_LostFocus(); });
    view->viewport()->installEventFilter(this);
    // The table's own editing is turned off, leaving the shared line edit as the way to type in a
    // cell.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(view, &QTableView::clicked, this,
            [this](const QModelIndex &index) { flgNameCol_Click(index.row(), index.column()); });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { flgNameCol_Scroll(); });
}

// Only "q" becomes "þ"; any other text, even an empty one, becomes "q". The owner is told of each
// toggle, but not of edited texts.
void FieldsTabController::Cocher_Champ_PDF(int row, int col)
{
    m_grid->setTextMatrix(row, col, m_grid->TextMatrix(row, col) == kHidden ? kShown : kHidden);
    if (m_changed)
        m_changed();
}

// Sizes the grid for the fields plus the title row, so it comes before setRow, whose rows count
// from 1.
void FieldsTabController::setTitles(int fieldCount)
{
    FlexGridModel &g = *m_grid;
    g.setCols(3);
    g.setRows(fieldCount + 1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QStringList heads = {QStringLiteral("Libellé à afficher"), QStringLiteral("Texte introductif"),
                               QStringLiteral("A afficher")};
    for (int c = 0; c < 3; ++c) {
        g.setTextMatrix(0, c, heads.at(c));
        g.setCellAlignment(0, c, FlexGridModel::AlignCenter);
    }
}

void FieldsTabController::setRow(int row, const QString &label, const QString &intro, const QString &shown)
{
    FlexGridModel &g = *m_grid;
    g.setTextMatrix(row, 0, label);
    g.setTextMatrix(row, 1, intro);
    g.setTextMatrix(row, 2, shown);
    g.setCellAlignment(row, 2, FlexGridModel::AlignCenter);
}

void FieldsTabController::layoutColumns()
{
    const int width = m_view->viewport()->width();
    const int marks = width / 5 + Units::twipsToPixels(400);
    m_view->setColumnWidth(2, marks);
    // Never negative, even in a very narrow view. The second column takes the odd pixel: a rest of
    // 375 gives 187 and 188.
    const int rest = qMax(0, width - marks);
    m_view->setColumnWidth(0, rest / 2);
    m_view->setColumnWidth(1, rest - rest / 2);
}

void FieldsTabController::flgNameCol_MouseDown(Qt::MouseButton button, int row, int col)
{
    if (button != Qt::LeftButton)
        return;
    if (col == 2 && row > 0 && row < m_grid->Rows())
        Cocher_Champ_PDF(row, col);
}

void FieldsTabController::flgNameCol_Click(int row, int col)
{
    // Columns 0 and 1 share what column 2 leaves.
    const int rest = m_view->viewport()->width() - m_view->columnWidth(2);
    if (rest > 0) {
        m_view->setColumnWidth(0, rest / 2);
        m_view->setColumnWidth(1, rest - rest / 2);
    }
    // The title row cannot be edited. Changing m_ligneSaisie here relies on the press having
    // already taken the focus from the editor, and so written the former row's text back.
    if (row > 0 && col == 1 && row < m_grid->Rows()) {
        m_ligneSaisie = row;
        m_grid->setRow(row);
        m_grid->setCol(1);
        m_editing = true;
        TextInFlexGrid::Place_Editeur_Cellule(m_view, *m_grid, m_edit, 32);
    } else {
        m_edit->hide();
    }
}

// The editor does not move with the rows, so it is hidden rather than left over another cell.
void FieldsTabController::flgNameCol_Scroll() { m_edit->hide(); }

void FieldsTabController::txtEdit_LostFocus()
{
    // Also after a scroll hid the editor: its text is written back when it loses the focus.
    const bool editing = m_editing;
    // Cleared before the editor is hidden, as hiding it can re-enter this method. The row is then
    // checked against the grid's present size, which may have shrunk since the click.
    m_editing = false;
    if (editing && m_ligneSaisie > 0 && m_ligneSaisie < m_grid->Rows())
        m_grid->setTextMatrix(m_ligneSaisie, 1, m_edit->text().trimmed());
    m_edit->hide();
}

bool FieldsTabController::eventFilter(QObject *watched, QEvent *event)
{
    // While the dialog is destroyed, the editor may lose the focus after the view or the grid is
    // gone, or while it is itself half destroyed (no longer a line edit): the filter then does
    // nothing. The guards are tested without reading the objects through their own types.
    if (m_view.isNull() || m_grid.isNull() || m_edit.isNull())
        return QObject::eventFilter(watched, event);
    // Marks react to the press itself. The event is not consumed, so the table still handles it
    // and flgNameCol_Click follows on release.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QTableView *>(watched->parent()) != nullptr
        && watched == static_cast<QObject *>(m_view.get()->viewport())) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QModelIndex idx = m_view->indexAt(me->position().toPoint());
        if (idx.isValid())
            flgNameCol_MouseDown(me->button(), idx.row(), idx.column());
    } else if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit *>(watched) != nullptr
               && watched == static_cast<QObject *>(m_edit.get())) {
        txtEdit_LostFocus();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ombrix::outputtabs
