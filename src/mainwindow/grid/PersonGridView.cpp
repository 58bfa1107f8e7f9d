#include "mainwindow/grid/PersonGridView.h"

#include "core/GridLayout.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "platform/windows/VbInput.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"

#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ombrix {

PersonGridView::PersonGridView(FlexGridModel *grid, QWidget *parent) : GridTableView(grid, parent)
{
    setObjectName(QStringLiteral("HfgdOmbrix"));
    setMouseCell(0, 0);
    // The hidden sort key, where the grid's current cell stands while it sorts, is heard as the
    // row's person, never as the key.
    rows()->setSpokenText(GridLayout::kColSortKey, [grid](int row) {
        const QString person = (grid->TextMatrix(row, 0) + QLatin1Char(' ') + grid->TextMatrix(row, 1)).simplified();
        return person; // a row without name yet: heard as an empty cell
    });
    // The sort mark is drawn for the eye: a screen reader hears the column's name alone.
    rows()->setSpokenTitle(&GridLayout::withoutSortMark);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    setIconSize(QSize(40, 40));
    connect(grid, &FlexGridModel::topRowChanged, this, [this](int r) {
        const QModelIndex i = cellIndex(r, 0);
        if (i.isValid())
            scrollTo(i, QAbstractItemView::PositionAtTop);
    });
    // The titles are drawn bold with 3 pixels of padding a side and a 1-pixel border (applyHeaderColour).
    rows()->setTitleRoom([this](int section) { return horizontalHeader()->sectionSize(section) - 2 * 3 - 1 - 2; },
                         [this] {
                             QFont f = horizontalHeader()->font();
                             f.setBold(true);
                             return f;
                         });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col) {
        emit rows()->headerDataChanged(Qt::Horizontal, col, col);
    });
    // A column the user widens or narrows by its title's border: its width goes back to the grid.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!following() && size > 0 && Units::pixelsToTwips(size) != this->grid().ColWidth(col))
            this->grid().setColWidth(col, Units::pixelsToTwips(size));
    });
}

void PersonGridView::applyHeaderColour()
{
    const QColor fixed = grid().BackColorFixed();
    const QColor bkg = grid().BackColorBkg();
    setStyleSheet(QStringLiteral("QTableView#HfgdOmbrix { background-color: %1; gridline-color: #a0a0a0;"
                                 " selection-background-color: #1f5fa8; selection-color: white; }"
                                 "QHeaderView::section { background-color: %2; color: black; padding: 3px;"
                                 " border: none; border-right: 1px solid #5a8f6a; border-bottom: 1px solid #5a8f6a;"
                                 " font-weight: bold; }")
                      .arg(bkg.name(), fixed.name()));
}

QRect PersonGridView::cellRect(int row, int col, QWidget *widget) const
{
    if (row < grid().FixedRows()) {
        QHeaderView *h = horizontalHeader();
        const QRect r(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
        return QRect(widget->mapFromGlobal(h->viewport()->mapToGlobal(r.topLeft())), r.size());
    }
    const QRect r = visualRect(cellIndex(row, col));
    return QRect(widget->mapFromGlobal(viewport()->mapToGlobal(r.topLeft())), r.size());
}

void PersonGridView::cellAt(const QPoint &pos, int *row, int *col) const
{
    gridCellAt(pos, row, col);
    if (*row < 0)
        *col = columnAt(pos.x());
}

void PersonGridView::showCurrentRow()
{
    const QModelIndex i = cellIndex(grid().Row(), grid().Col());
    if (i.isValid())
        scrollTo(i);
}

void PersonGridView::handlePress(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                                 const QPoint &pos)
{
    setMouseCell(qMax(0, row), qMax(0, col));
    const int b = button == Qt::RightButton ? 2 : (button == Qt::LeftButton ? 1 : 4);
    if (button == Qt::LeftButton) {
        const int oldRow = grid().Row(), oldCol = grid().Col();
        if (row >= grid().FixedRows()) {
            if (mods & Qt::ShiftModifier) {
                grid().setRowSel(row);
                grid().setColSel(col);
            } else {
                grid().setRow(row);
                grid().setCol(col);
            }
        } else if (col >= 0) {
            // A click on a title makes the column current, as the grid's fixed row does.
            grid().setCol(col);
        }
        if (grid().Row() != oldRow || grid().Col() != oldCol)
            emit gridEnterCell();
    }
    emit gridMouseDown(b, vbShift(mods), pos);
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
    m_pressed = event->button() == Qt::LeftButton;
    handlePress(row < 0 ? grid().Rows() - 1 : row, col, event->button(), event->modifiers(), event->position().toPoint());
}

void PersonGridView::mouseMoveEvent(QMouseEvent *event)
{
    int row, col;
    cellAt(event->position().toPoint(), &row, &col);
    if (m_pressed && (event->buttons() & Qt::LeftButton) && row >= grid().FixedRows() && col >= 0) {
        if (row != grid().RowSel() || col != grid().ColSel()) {
            grid().setRowSel(row);
            grid().setColSel(col);
        }
    }
    if (row >= 0) {
        setMouseCell(row, col);
    }
    emit gridMouseMove((event->buttons() & Qt::LeftButton) ? 1 : 0, vbShift(event->modifiers()),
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

void PersonGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    int row, col;
    cellAt(event->position().toPoint(), &row, &col);
    if (row >= 0) {
        setMouseCell(row, col);
    }
    if (event->button() == Qt::LeftButton)
        emit gridDblClick();
    m_suppressClick = true;
}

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
            const bool onEdge = col < 0 || x - left < 4 || right - x < 4;
            if (event->type() == QEvent::MouseButtonDblClick && col >= 0) {
                setMouseCell(0, onEdge && x - left < 4 && col > 0 ? col - 1 : col);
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

void PersonGridView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        emit gridContextKey();
        return;
    }
    const int vk = TextInFlexGrid::vkFromQtKey(event->key());
    const int shift = vbShift(event->modifiers());
    emit gridKeyDown(vk ? vk : event->key(), shift);
    int charCode = -1;
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        charCode = event->key() - Qt::Key_A + 1; // the control character of Ctrl+letter
    } else if (!event->text().isEmpty()) {
        const QChar c = event->text().at(0);
        charCode = c.unicode();
    }
    if (charCode >= 0 && event->key() != Qt::Key_Delete && event->key() != Qt::Key_Tab)
        emit gridKeyPress(charCode);
}

void PersonGridView::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button has its own handling (the press); a context-menu request from the keyboard
    // that did not come as a key press opens the menu as the key does.
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit gridContextKey();
    event->accept();
}

void PersonGridView::focusInEvent(QFocusEvent *event)
{
    // The focus coming back (a window closed, a Tab) finds the current cell on a shown column: the
    // grid's title writing leaves it on the last column, which may be hidden (the sort key).
    if (grid().Row() >= grid().FixedRows() && grid().Col() < grid().Cols() && grid().ColWidth(grid().Col()) == 0) {
        const FlexGridModel::CellPos to = grid().cellAfterMove(grid().Row(), grid().Col(), 0);
        if (to.col != grid().Col())
            grid().setCol(to.col);
    }
    // A screen reader hears the current cell, not the bare table (KeyboardAccess tells it, with its
    // column, after a Tab or a window closed).
    GridTableView::focusInEvent(event);
    emit gridGotFocus();
}

void PersonGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) {
        int top, col;
        gridCellAt(QPoint(1, 1), &top, &col);
        if (top >= 0 && top != grid().TopRow()) {
            const QSignalBlocker block(&grid());
            grid().setTopRow(top);
        }
    }
}

} // namespace ombrix
