/*
 * Shows a FlexGridModel as a table and turns mouse, keyboard and focus events into moves of the
 * model's current cell and signals for the owner. Data goes both ways: the model's current cell,
 * column widths and top row drive the view, while clicks, dragged column edges and scrolling are
 * written back. m_following is set while the view follows the model, so that its own changes are
 * not echoed. The model's fixed rows appear as the header, so cell indexes are translated through
 * m_proxy between model and view.
 */
#include "mainwindow/PersonGridView.h"

#include "core/GridLayout.h"
#include "platform/widgets/KeyboardAccess.h"
#include "platform/widgets/TextInFlexGrid.h"
#include "platform/FlexGrid.h"
#include "platform/Units.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace ombrix {

// Packs the modifiers into a bit mask for the grid signals: Shift 1, Ctrl 2, Alt 4, so Ctrl+Shift
// gives 3.
int shiftState(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= 1;
    if (mods & Qt::ControlModifier)
        s |= 2;
    if (mods & Qt::AltModifier)
        s |= 4;
    return s;
}

PersonGridView::PersonGridView(FlexGridModel *grid, QWidget *parent)
    : QTableView(parent), m_grid(grid), m_proxy(new FixedRowProxy(grid, this))
{
    setObjectName(QStringLiteral("HfgdOmbrix"));
    // The hidden sort key, where the grid's current cell stands while it sorts, is heard as the
    // row's person, never as the key.
    m_proxy->setSpokenText(GridLayout::kColSortKey, [grid](int row) {
        const QString person = (grid->TextMatrix(row, 0) + QLatin1Char(' ') + grid->TextMatrix(row, 1)).simplified();
        return person; // a row without name yet: heard as an empty cell
    });
    setModel(m_proxy);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Without this the style's minimum section size would widen narrow columns beyond the width
    // the model asks for.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->installEventFilter(this);
    // Mouse events on the titles reach the header's viewport, not the header itself; eventFilter
    // acts on this one.
    horizontalHeader()->viewport()->installEventFilter(this);
    // Qt must not select by itself: handlePress moves the model's cells and followModelSelection
    // shows the resulting range.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of stepping through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setIconSize(QSize(40, 40));
    connect(grid, &FlexGridModel::currentCellChanged, this, [this] { followModelSelection(); });
    connect(grid, &FlexGridModel::columnWidthChanged, this, [this](int col, int twips) {
        // The model's width in twips stays as given: only a drag by the user writes one back.
        const bool was = m_following;
        // The earlier value is put back afterwards instead of false, because this can run inside
        // another guarded update, such as the write-back of a dragged width below.
        m_following = true;
        setColumnHidden(col, twips == 0);
        if (twips > 0)
            setColumnWidth(col, Units::twipsToPixels(twips));
        m_following = was;
    });
    connect(grid, &FlexGridModel::topRowChanged, this, [this](int r) {
        const QModelIndex i = m_proxy->mapFromSource(m_grid->index(r, 0));
        // A row that has no place in the view, such as a fixed one, gives an invalid index and
        // scrolls nothing.
        if (i.isValid())
            scrollTo(i, QAbstractItemView::PositionAtTop);
    });
    // A model reset makes Qt drop the current index and the selection, so both are rebuilt from
    // the model along with the widths.
    connect(grid, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        followModelSelection();
    });
    // The titles are drawn bold with 3 pixels of padding a side and a 1-pixel border (applyHeaderColour).
    m_proxy->setTitleRoom([this](int section) { return horizontalHeader()->sectionSize(section) - 2 * 3 - 1 - 2; },
                          [this] {
                              QFont f = horizontalHeader()->font();
                              f.setBold(true);
                              return f;
                          });
    // The room for a title depends on the section's width, so the title is announced as changed
    // and gets read again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col) {
        emit m_proxy->headerDataChanged(Qt::Horizontal, col, col);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Hiding a column also reports a resize, to size 0, which must not overwrite the model's
        // width. The comparison skips sizes that already match the model's twips.
        if (!m_following && size > 0 && Units::pixelsToTwips(size) != m_grid->ColWidth(col)) {
            m_following = true;
            m_grid->setColWidth(col, Units::pixelsToTwips(size));
            m_following = false;
        }
    });
}

// Copies every column width from the model, where 0 means hidden. The guard keeps the resulting
// resizes from being written back, which could replace the given twips by values rounded to whole
// pixels.
void PersonGridView::applyColumnWidths()
{
    m_following = true;
    for (int c = 0; c < m_grid->Cols(); ++c) {
        const int w = m_grid->ColWidth(c);
        setColumnHidden(c, w == 0);
        if (w > 0)
            setColumnWidth(c, Units::twipsToPixels(w));
    }
    m_following = false;
}

// Takes the colours from the model at the time of the call, so it has to run again after they
// change. The selector relies on the object name set in the constructor, and the 3-pixel padding
// and 1-pixel border are counted in the title room there: change them together.
void PersonGridView::applyHeaderColour()
{
    const QColor fixed = m_grid->BackColorFixed();
    const QColor bkg = m_grid->BackColorBkg();
    setStyleSheet(QStringLiteral("QTableView#HfgdOmbrix { background-color: %1; gridline-color: #a0a0a0;"
                                 " selection-background-color: #1f5fa8; selection-color: white; }"
                                 "QHeaderView::section { background-color: %2; color: black; padding: 3px;"
                                 " border: none; border-right: 1px solid #5a8f6a; border-bottom: 1px solid #5a8f6a;"
                                 " font-weight: bold; }")
                      .arg(bkg.name(), fixed.name()));
}

// Returns a model cell's rectangle in the coordinates of widget. Header and cells have separate
// viewports, so both cases go through global coordinates. Any fixed row gives the whole title
// height.
QRect PersonGridView::cellRect(int row, int col, QWidget *widget) const
{
    if (row < m_grid->FixedRows()) {
        QHeaderView *h = horizontalHeader();
        const QRect r(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
        return QRect(widget->mapFromGlobal(h->viewport()->mapToGlobal(r.topLeft())), r.size());
    }
    const QRect r = visualRect(m_proxy->mapFromSource(m_grid->index(row, col)));
    return QRect(widget->mapFromGlobal(viewport()->mapToGlobal(r.topLeft())), r.size());
}

// Finds the model cell under a viewport position. Below the last row, row is -1 while col may
// still be valid; to the right of the last column as well, both are -1.
void PersonGridView::cellAt(const QPoint &pos, int *row, int *col) const
{
    const QModelIndex i = m_proxy->mapToSource(indexAt(pos));
    *row = i.isValid() ? i.row() : -1;
    *col = i.isValid() ? i.column() : columnAt(pos.x());
}

void PersonGridView::showCurrentRow()
{
    const QModelIndex i = m_proxy->mapFromSource(m_grid->index(m_grid->Row(), m_grid->Col()));
    if (i.isValid())
        scrollTo(i);
}

// Mirrors the model's current cell and range into Qt's selection. The two corners may come in
// either order: Row 5 with RowSel 2 selects rows 2 to 5. Fixed rows are cut off the range, and a
// range wholly within them leaves nothing selected.
void PersonGridView::followModelSelection()
{
    if (m_following)
        return;
    m_following = true;
    QItemSelectionModel *sm = selectionModel();
    const int fixed = m_grid->FixedRows();
    const int r0 = qMax(fixed, qMin(m_grid->Row(), m_grid->RowSel()));
    const int r1 = qMax(m_grid->Row(), m_grid->RowSel());
    const int c0 = qMin(m_grid->Col(), m_grid->ColSel());
    const int c1 = qMax(m_grid->Col(), m_grid->ColSel());
    QItemSelection sel;
    if (r1 >= fixed && m_grid->Cols() > 0) {
        sel.select(m_proxy->mapFromSource(m_grid->index(r0, c0)), m_proxy->mapFromSource(m_grid->index(r1, c1)));
    }
    const QModelIndex cur = m_proxy->mapFromSource(m_grid->index(m_grid->Row(), m_grid->Col()));
    // NoUpdate moves the current index alone; the selection is then replaced in one step by the
    // next call.
    sm->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
    viewport()->update();
    m_following = false;
}

// Common path for presses on cells and, with row 0, on titles. Records the mouse cell, moves the
// model's cell for the left button, then signals: gridEnterCell, if the cell changed, comes before
// gridMouseDown, so a handler of the latter finds the new cell current.
void PersonGridView::handlePress(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                                 const QPoint &pos)
{
    m_mouseRow = qMax(0, row);
    m_mouseCol = qMax(0, col);
    // Button codes in the signal: 1 left, 2 right, 4 for any other.
    const int b = button == Qt::RightButton ? 2 : (button == Qt::LeftButton ? 1 : 4);
    if (button == Qt::LeftButton) {
        const int oldRow = m_grid->Row(), oldCol = m_grid->Col();
        if (row >= m_grid->FixedRows()) {
            // With Shift the press sets the far corner of the range instead of the current cell.
            if (mods & Qt::ShiftModifier) {
                m_grid->setRowSel(row);
                m_grid->setColSel(col);
            } else {
                m_grid->setRow(row);
                m_grid->setCol(col);
            }
        } else if (col >= 0) {
            // A click on a title makes the column current, as the grid's fixed row does.
            m_grid->setCol(col);
        }
        // Compared once after both setters, so a move across row and column gives a single signal.
        if (m_grid->Row() != oldRow || m_grid->Col() != oldCol)
            emit gridEnterCell();
    }
    emit gridMouseDown(b, shiftState(mods), pos);
}

void PersonGridView::mousePressEvent(QMouseEvent *event)
{
    int row, col;
    cellAt(event->position().toPoint(), &row, &col);
    if (row < 0 && col < 0) {
        QTableView::mousePressEvent(event);
        return;
    }
    setFocus();
    // Remembered for the moves and the release that follow: a drag extends the range, and the
    // release reports the click.
    m_pressed = event->button() == Qt::LeftButton;
    // A press in the empty space under the rows counts as one on the last row: with Rows() at 10,
    // row 9.
    handlePress(row < 0 ? m_grid->Rows() - 1 : row, col, event->button(), event->modifiers(), event->position().toPoint());
}

void PersonGridView::mouseMoveEvent(QMouseEvent *event)
{
    int row, col;
    cellAt(event->position().toPoint(), &row, &col);
    if (m_pressed && (event->buttons() & Qt::LeftButton) && row >= m_grid->FixedRows() && col >= 0) {
        // Writes to the model only when the drag reaches another cell, not on each pixel of
        // movement.
        if (row != m_grid->RowSel() || col != m_grid->ColSel()) {
            m_grid->setRowSel(row);
            m_grid->setColSel(col);
        }
    }
    // Over empty space the last known mouse cell is kept.
    if (row >= 0) {
        m_mouseRow = row;
        m_mouseCol = col;
    }
    emit gridMouseMove((event->buttons() & Qt::LeftButton) ? 1 : 0, shiftState(event->modifiers()),
                       event->position().toPoint());
}

void PersonGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        if (!m_suppressClick)
            emit gridClick();
    }
    m_suppressClick = false;
}

// Qt sends the double click in place of a second press, so handlePress does not run again and the
// current cell stays where the first press put it.
void PersonGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    int row, col;
    cellAt(event->position().toPoint(), &row, &col);
    if (row >= 0) {
        m_mouseRow = row;
        m_mouseCol = col;
    }
    if (event->button() == Qt::LeftButton)
        emit gridDblClick();
    m_suppressClick = true;
}

// Turns mouse buttons on the titles into grid events. Returning true withholds the event from the
// header, while false leaves it to the header, which needs it to resize columns.
bool PersonGridView::eventFilter(QObject *watched, QEvent *event)
{
    QHeaderView *h = horizontalHeader();
    if (watched == h->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
            || event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            const int x = me->position().toPoint().x();
            const int col = h->logicalIndexAt(x);
            // Near a section edge the header resizes the column: leave that to it.
            const int left = h->sectionViewportPosition(col);
            const int right = left + h->sectionSize(col);
            // A section from 100 to 180 counts as edge at x 100 to 103 and 177 to 179; col is -1
            // beyond the last section.
            const bool onEdge = col < 0 || x - left < 4 || right - x < 4;
            if (event->type() == QEvent::MouseButtonDblClick && col >= 0) {
                m_mouseRow = 0;
                // Just right of a border, the double click is meant for the column that the border
                // closes: at x = 102 in column 3, which starts at 100, column 2 is recorded.
                m_mouseCol = onEdge && x - left < 4 && col > 0 ? col - 1 : col;
                emit gridDblClick();
                m_suppressClick = true;
                return true;
            }
            if (onEdge)
                return false;
            if (event->type() == QEvent::MouseButtonPress) {
                setFocus();
                m_pressed = me->button() == Qt::LeftButton;
                handlePress(0, col, me->button(), me->modifiers(), me->position().toPoint());
            } else {
                mouseReleaseEvent(me);
            }
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// Reports keys as signals and never calls the base class, so arrow keys move nothing unless a
// receiver of gridKeyDown does it. gridKeyDown comes first, then gridKeyPress for keys that give a
// character.
void PersonGridView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        emit gridContextKey();
        return;
    }
    const int vk = TextInFlexGrid::vkFromQtKey(event->key());
    const int shift = shiftState(event->modifiers());
    // A key that vkFromQtKey maps to 0 is reported by its Qt key code.
    emit gridKeyDown(vk ? vk : event->key(), shift);
    int charCode = -1;
    // Worked out from the key, not from the event's text: Ctrl+A gives 1 and Ctrl+Z gives 26.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        charCode = event->key() - Qt::Key_A + 1; // the control character of Ctrl+letter
    } else if (!event->text().isEmpty()) {
        const QChar c = event->text().at(0);
        charCode = c.unicode();
    }
    // Qt may supply text for Delete and Tab too; these two are reported by gridKeyDown alone.
    if (charCode >= 0 && event->key() != Qt::Key_Delete && event->key() != Qt::Key_Tab)
        emit gridKeyPress(charCode);
}

void PersonGridView::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button has its own handling (the press); a context-menu request from the keyboard
    // that did not come as a key press opens the menu as the key does.
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit gridContextKey();
    // Accepted in either case, so the request does not travel on to the parent widget.
    event->accept();
}

void PersonGridView::focusInEvent(QFocusEvent *event)
{
    // The focus coming back (a window closed, a Tab) finds the current cell on a shown column: the
    // grid's title writing leaves it on the last column, which may be hidden (the sort key).
    if (m_grid->Row() >= m_grid->FixedRows() && m_grid->Col() < m_grid->Cols() && m_grid->ColWidth(m_grid->Col()) == 0) {
        const FlexGridModel::CellPos to = m_grid->cellAfterMove(m_grid->Row(), m_grid->Col(), 0);
        if (to.col != m_grid->Col())
            m_grid->setCol(to.col);
    }
    // A screen reader hears the current cell, not the bare table (KeyboardAccess tells it, with its
    // column, after a Tab or a window closed).
    QTableView::focusInEvent(event);
    emit gridGotFocus();
}

void PersonGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) {
        // The point just inside the top left corner gives the first visible row, and no valid
        // index when the grid shows no rows.
        const QModelIndex top = m_proxy->mapToSource(indexAt(QPoint(1, 1)));
        if (top.isValid() && top.row() != m_grid->TopRow()) {
            // Without the block, topRowChanged would call scrollTo from within this scroll. Other
            // listeners of the model do not hear of the change either.
            const QSignalBlocker block(m_grid);
            m_grid->setTopRow(top.row());
        }
    }
}

} // namespace ombrix
