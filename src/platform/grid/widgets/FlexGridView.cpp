/*
 * Shows a FlexGridModel in a table whose scrolling, selection and painting follow the grid's own
 * properties. Events reaching the inner table go to FlexGridView, which sets the current cell,
 * selection, top row, left column or column width in the model; the model's signals then come back
 * to hide rows, set sizes, repaint and emit the view's signals. The view itself keeps little more
 * than its modes, the drag under way and the last cell reported. m_syncing stops scroll bar
 * updates from going back to the model, and m_batching joins the steps of one move.
 */
#include "platform/grid/widgets/FlexGridView.h"

#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "platform/grid/widgets/GridTableView.h"
#include "platform/windows/VbInput.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace ombrix {

// The table that draws the cells: its input goes to the FlexGridView, which moves the model.
// It is no GridTableView: it shows the grid itself, its fixed rows and columns (any number of them)
// kept as rows and columns of the table and drawn by the delegate in BackColorFixed, where that
// view puts one title row in its header through a proxy; it hides the rows scrolled past and scrolls
// by its own bars, and draws the current cell and the selection itself from the grid, where that
// view makes them the table's current index and selection. What they do alike is shared: the column
// widths in twips (showColumnWidth) and the keys' and buttons' arguments (VbInput).
class FlexGridTable : public QTableView {
public:
    explicit FlexGridTable(FlexGridView *owner) : QTableView(owner), m_owner(owner) {}

protected:
    // None of these handlers calls QTableView's, so the table neither selects nor moves its own
    // current index. Mouse positions are in the viewport's coordinates, which is why FlexGridView
    // maps them before it emits them.
    void mousePressEvent(QMouseEvent *e) override { m_owner->mousePressed(e); }
    void mouseMoveEvent(QMouseEvent *e) override { m_owner->mouseMoved(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { m_owner->mouseReleased(e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { m_owner->mouseDoubleClicked(e); }
    void keyPressEvent(QKeyEvent *e) override { m_owner->keyPressed(e); }
    void keyReleaseEvent(QKeyEvent *e) override { m_owner->keyReleased(e); }
    void wheelEvent(QWheelEvent *e) override { m_owner->wheelTurned(e); }

private:
    // Also the table's parent, which deletes the table with itself.
    FlexGridView *m_owner;
};

namespace {

int px(int twips) { return Units::twipsToPixels(twips); }

// Draws a cell: its own colours and picture, the selection highlighted, the current cell framed.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    FlexGridDelegate(FlexGridView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The style would draw its own selection, focus and hover marks from these flags; they are
        // cleared because the highlight and the frame below come from the grid's state.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        const FlexGridModel *m = m_view->model();
        const int r = index.row(), c = index.column();
        const bool current = r == m->Row() && c == m->Col();
        if (m_view->highLight() && !current && m_view->isSelected(r, c)) {
            opt.backgroundBrush = opt.palette.highlight();
            opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
        }
        // The background is painted here, and the brush is then emptied so that the style does not
        // paint it a second time.
        p->fillRect(opt.rect, opt.backgroundBrush);
        opt.backgroundBrush = Qt::NoBrush;
        // A title wider than its column is elided at its end (the whole title is the tooltip), never
        // wrapped onto lines its row cannot show nor cut on both sides.
        if (r < m->FixedRows()) {
            opt.features &= ~QStyleOptionViewItem::WrapText;
            opt.textElideMode = Qt::ElideRight;
        }
        // A disabled grid keeps its texts readable on the grey of its title cells.
        if (!(opt.state & QStyle::State_Enabled))
            opt.palette.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        if (current && r >= m->FixedRows() && c >= m->FixedCols()) {
            p->save();
            QPen pen(opt.palette.color(QPalette::Text), 1, Qt::DotLine);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width
            // and height, hence the smaller sizes: a cell of 60 by 20 gets an outline of 59 by 19,
            // and inside it one of 57 by 17, both within the cell.
            p->drawRect(opt.rect.adjusted(0, 0, -1, -1));
            p->drawRect(opt.rect.adjusted(1, 1, -2, -2));
            p->restore();
        }
    }

private:
    FlexGridView *m_view;
};

} // namespace

FlexGridView::FlexGridView(FlexGridModel *model, QWidget *parent)
    : QWidget(parent), m_model(model), m_table(new FlexGridTable(this)), m_vbar(new QScrollBar(Qt::Vertical, this)),
      m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table, 0, 0);
    layout->addWidget(m_vbar, 0, 1);
    layout->addWidget(m_hbar, 1, 0);
    // Giving focus to this widget gives it to the table, where the key events are taken.
    setFocusProxy(m_table);

    m_table->setModel(model);
    m_table->setItemDelegate(new FlexGridDelegate(this));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    // The style's default minimum would otherwise keep narrow columns and low rows from getting
    // the size the model asks for.
    m_table->horizontalHeader()->setMinimumSectionSize(1);
    m_table->verticalHeader()->setMinimumSectionSize(1);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    // Scrolling per item makes the table's scroll values count rows and columns, so the handlers
    // below can add them to TopRow and LeftCol.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Moves must also arrive with no button down, for MouseMove and for the cursor over a column
    // border.
    m_table->setMouseTracking(true);
    m_table->viewport()->setAutoFillBackground(true);
    // The scroll ranges depend on the cells' room, known once the viewport has its size.
    m_table->viewport()->installEventFilter(this);

    // The table's own scrolling stays at 0: whatever tries to scroll it moves TopRow/LeftCol instead.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == 0)
            return;
        // Setting the bar back to 0 calls this handler again with v == 0, where it returns at
        // once. If the table tries to scroll by 3 while TopRow is 10, the bar returns to 0 and
        // TopRow is set to 13.
        m_table->verticalScrollBar()->setValue(0);
        m_model->setTopRow(m_model->TopRow() + v);
    });
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == 0)
            return;
        m_table->horizontalScrollBar()->setValue(0);
        m_model->setLeftCol(m_model->LeftCol() + v);
    });
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_model->setTopRow(v);
    });
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_model->setLeftCol(v);
    });

    // The table received the model before these connections were made, and Qt calls slots in the
    // order of connection, so the headers already know the new rows when rebuild sets their
    // heights.
    connect(model, &QAbstractItemModel::modelReset, this, &FlexGridView::rebuild);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FlexGridView::rebuild);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FlexGridView::rebuild);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FlexGridView::rebuild);
    connect(model, &FlexGridModel::fixedChanged, this, &FlexGridView::rebuild);
    // The colour of the area without cells is compared first, so that ordinary cell changes do not
    // set the palette each time.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        QPalette pal = m_table->viewport()->palette();
        if (pal.color(QPalette::Base) != m_model->BackColorBkg()) {
            pal.setColor(QPalette::Base, m_model->BackColorBkg());
            m_table->viewport()->setPalette(pal);
        }
    });
    connect(model, &FlexGridModel::columnWidthChanged, this, [this] {
        applyColumns();
        updateScrollBars();
    });
    // Only this row is touched. Its height stays at least 1 pixel, and a height of 0 twips is
    // shown by hiding the row. A row scrolled past stays hidden whatever its new height: with one
    // title row and TopRow 5, row 3 does not reappear.
    connect(model, &FlexGridModel::rowHeightChanged, this, [this](int row, int twips) {
        m_table->setRowHeight(row, qMax(1, px(twips)));
        m_table->setRowHidden(row, (row >= m_model->FixedRows() && row < m_model->TopRow()) || twips == 0);
        updateScrollBars();
    });
    // Visibility comes first because visibleRows, used for the page step, measures rows in the
    // table, where a hidden row counts 0 pixels: on a scroll up from 8 to 5, rows 5 to 7 must be
    // shown before they are counted. Scroll comes last, so handlers that ask for cellRect get the
    // new places.
    connect(model, &FlexGridModel::topRowChanged, this, [this] {
        applyRowVisibility();
        updateScrollBars();
        emit Scroll();
    });
    connect(model, &FlexGridModel::leftColChanged, this, [this] {
        applyColumns();
        updateScrollBars();
        emit Scroll();
    });
    connect(model, &FlexGridModel::currentCellChanged, this, &FlexGridView::onCurrentCellChanged);
    rebuild();
}

FlexGridView::~FlexGridView() = default;

QTableView *FlexGridView::table() const { return m_table; }

// Brings the table in line with the whole model after its shape has changed: colour, row heights,
// hidden rows, column widths, then the scroll ranges, which are computed from these.
void FlexGridView::rebuild()
{
    QPalette pal = m_table->viewport()->palette();
    pal.setColor(QPalette::Base, m_model->BackColorBkg());
    m_table->viewport()->setPalette(pal);
    for (int r = 0; r < m_model->Rows(); ++r)
        m_table->setRowHeight(r, qMax(1, px(m_model->RowHeight(r))));
    // A shown top of -1 is below any fixed row count, so applyRowVisibility goes through all the
    // rows instead of only the difference.
    m_shownTop = m_shownLeft = -1;
    applyRowVisibility();
    applyColumns();
    updateScrollBars();
    // The cell as it is now becomes the one later moves are compared with, so the rebuild itself
    // emits neither RowColChange nor SelChange.
    m_lastRow = m_model->Row();
    m_lastCol = m_model->Col();
    m_lastRowSel = m_model->RowSel();
    m_lastColSel = m_model->ColSel();
    m_table->viewport()->update();
}

// Scrolling is done by hiding the rows between the fixed ones and TopRow, while the table stays at
// its own position 0. With one fixed row, going from top 5 to top 8 visits rows 5 to 7 and hides
// them; going back visits the same rows and shows them, except those of height 0.
void FlexGridView::applyRowVisibility()
{
    const int fixed = m_model->FixedRows(), top = qMax(fixed, m_model->TopRow());
    // After a scroll only the rows between the old and the new top change.
    int from = 0, to = m_model->Rows();
    if (m_shownTop >= fixed) {
        from = qMin(m_shownTop, top);
        to = qMin(to, qMax(m_shownTop, top));
    }
    for (int r = from; r < to; ++r)
        m_table->setRowHidden(r, (r >= fixed && r < top) || m_model->RowHeight(r) == 0);
    m_shownTop = top;
    m_table->verticalScrollBar()->setValue(0);
}

// Unlike the rows, all columns are gone through each time, as this also serves width changes. The
// last argument marks the columns scrolled past, between the fixed ones and LeftCol.
void FlexGridView::applyColumns()
{
    const int fixed = m_model->FixedCols(), left = qMax(fixed, m_model->LeftCol());
    for (int c = 0; c < m_model->Cols(); ++c)
        showColumnWidth(*m_table, c, m_model->ColWidth(c), c >= fixed && c < left);
    m_shownLeft = left;
    m_table->horizontalScrollBar()->setValue(0);
}

// Counts the rows that fit entirely from TopRow on; a row cut by the lower edge is not counted. In
// a viewport of 110 pixels with a title of 20 and rows of 20, 90 pixels remain and the result is
// 4. It can be 0, so callers raise it to 1 where they need a page.
int FlexGridView::visibleRows() const
{
    int room = m_table->viewport()->height();
    for (int r = 0; r < m_model->FixedRows(); ++r)
        if (!m_table->isRowHidden(r))
            room -= m_table->rowHeight(r);
    int n = 0;
    for (int r = qMax(m_model->FixedRows(), m_model->TopRow()); r < m_model->Rows(); ++r) {
        if (m_model->RowHeight(r) == 0)
            continue;
        room -= m_table->rowHeight(r);
        if (room < 0)
            break;
        ++n;
    }
    return n;
}

void FlexGridView::updateScrollBars()
{
    // The largest TopRow that still fills the view: the first row of the last page.
    const int fixedRows = m_model->FixedRows();
    int room = m_table->viewport()->height();
    for (int r = 0; r < fixedRows; ++r)
        room -= m_table->rowHeight(r);
    int maxTop = m_model->Rows();
    // Rows are taken from the last one upwards while they fit. With 11 rows of 20 pixels, one of
    // them fixed, in a viewport of 100, the 80 pixels left hold rows 10, 9, 8 and 7, so maxTop
    // ends at 7.
    while (maxTop > fixedRows && room - px(m_model->RowHeight(maxTop - 1)) >= 0) {
        room -= px(m_model->RowHeight(maxTop - 1));
        --maxTop;
    }
    maxTop = qMax(maxTop, fixedRows);
    if (maxTop >= m_model->Rows())
        maxTop = fixedRows;
    const int fixedCols = m_model->FixedCols();
    int width = m_table->viewport()->width();
    for (int c = 0; c < fixedCols; ++c)
        width -= px(m_model->ColWidth(c));
    int maxLeft = m_model->Cols();
    while (maxLeft > fixedCols && width - px(m_model->ColWidth(maxLeft - 1)) >= 0) {
        width -= px(m_model->ColWidth(maxLeft - 1));
        --maxLeft;
    }
    maxLeft = qMax(maxLeft, fixedCols);
    if (maxLeft >= m_model->Cols())
        maxLeft = fixedCols;

    // Changing a range can move a bar's value, and setValue does so too; the flag keeps these
    // valueChanged signals from setting TopRow or LeftCol in the model.
    m_syncing = true;
    const int top = qMax(fixedRows, m_model->TopRow()), left = qMax(fixedCols, m_model->LeftCol());
    // The range is set before the value, which would otherwise be cut to the old range. It is
    // stretched to the present top when that lies beyond the last page, so that showing the
    // position never alters it.
    m_vbar->setRange(fixedRows, qMax(maxTop, top));
    m_vbar->setPageStep(qMax(1, visibleRows()));
    m_vbar->setValue(top);
    m_vbar->setVisible(m_vbar->maximum() > m_vbar->minimum());
    m_hbar->setRange(fixedCols, qMax(maxLeft, left));
    m_hbar->setValue(left);
    m_hbar->setVisible(m_hbar->maximum() > m_hbar->minimum());
    m_syncing = false;
}

void FlexGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateScrollBars();
}

bool FlexGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        updateScrollBars();
    // A title that fits its cell gets no tooltip, and any tooltip still showing is hidden. The
    // text is measured in the cell's own font where it has one, completed from the table's, since
    // a bold title is wider. With a margin of 3, a cell 60 pixels wide leaves 54 for the text.
    // Returning true ends the event here, before the table's own tooltip handling.
    if (watched == m_table->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex i = m_table->indexAt(help->pos());
        if (i.isValid() && i.row() < m_model->FixedRows()) {
            const QString title = i.data().toString();
            const QRect cell = m_table->visualRect(i);
            // The room the style leaves for the text: the cell less its focus margins.
            const int margin = m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1;
            const QVariant bold = i.data(Qt::FontRole);
            const QFont font = bold.isValid() ? bold.value<QFont>().resolve(m_table->font()) : m_table->font();
            if (QFontMetrics(font).horizontalAdvance(title) > cell.width() - 2 * margin)
                QToolTip::showText(help->globalPos(), title, m_table->viewport(), cell);
            else
                QToolTip::hideText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The result is in this widget's coordinates, not the viewport's. It is empty for a cell outside
// the grid, hidden or out of view; a cell partly in view gives its whole rectangle, not the
// visible part.
QRect FlexGridView::cellRect(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_model->Rows() || col >= m_model->Cols())
        return {};
    const QRect r = m_table->visualRect(m_model->index(row, col));
    if (r.isEmpty() || !r.intersects(m_table->viewport()->rect()))
        return {};
    return QRect(m_table->viewport()->mapTo(this, r.topLeft()), r.size());
}

// Takes a point in this widget's coordinates. Both results are -1 when the point is outside the
// viewport or beyond the last row or column, so one is never set without the other.
void FlexGridView::cellAt(const QPoint &pos, int *row, int *col) const
{
    const QPoint v = m_table->viewport()->mapFrom(this, pos);
    *row = -1;
    *col = -1;
    if (!m_table->viewport()->rect().contains(v))
        return;
    const int r = m_table->rowAt(v.y()), c = m_table->columnAt(v.x());
    if (r >= 0 && c >= 0) {
        *row = r;
        *col = c;
    }
}

// Scrolls as little as possible, rows and columns separately; fixed cells and positions outside
// the grid cause no scroll. A cell before the first one shown becomes the first.
void FlexGridView::ensureVisible(int row, int col)
{
    if (row >= m_model->FixedRows() && row < m_model->Rows()) {
        if (row < m_model->TopRow()) {
            m_model->setTopRow(row);
        } else {
            // The smallest TopRow that keeps `row` entirely in view.
            int room = m_table->viewport()->height();
            for (int r = 0; r < m_model->FixedRows(); ++r)
                room -= m_table->rowHeight(r);
            int top = row;
            room -= px(m_model->RowHeight(row));
            // With 80 pixels below the titles and rows of 20, row 10 leaves 60, which rows 9, 8
            // and 7 fill, so top is 7: a TopRow of 5 moves to 7, and one of 8 stays. A row taller
            // than the room ends with top at the row itself.
            while (top - 1 >= m_model->FixedRows() && room - px(m_model->RowHeight(top - 1)) >= 0) {
                room -= px(m_model->RowHeight(top - 1));
                --top;
            }
            if (m_model->TopRow() < top)
                m_model->setTopRow(top);
        }
    }
    if (col >= m_model->FixedCols() && col < m_model->Cols()) {
        if (col < m_model->LeftCol()) {
            m_model->setLeftCol(col);
        } else {
            int room = m_table->viewport()->width();
            for (int c = 0; c < m_model->FixedCols(); ++c)
                room -= px(m_model->ColWidth(c));
            int left = col;
            room -= px(m_model->ColWidth(col));
            while (left - 1 >= m_model->FixedCols() && room - px(m_model->ColWidth(left - 1)) >= 0) {
                room -= px(m_model->ColWidth(left - 1));
                --left;
            }
            if (m_model->LeftCol() < left)
                m_model->setLeftCol(left);
        }
    }
}

void FlexGridView::setSelectionMode(SelectionMode mode)
{
    m_selectionMode = mode;
    m_table->viewport()->update();
}

void FlexGridView::setHighLight(bool on)
{
    m_highLight = on;
    m_table->viewport()->update();
}

// The selection runs from Row, Col to RowSel, ColSel in either direction, hence the min and max:
// Row 5 with RowSel 2 covers rows 2 to 5. The row and column modes ignore the other direction's
// range. Fixed cells are never selected.
bool FlexGridView::isSelected(int row, int col) const
{
    if (row < m_model->FixedRows() || col < m_model->FixedCols())
        return false;
    const bool inRows = row >= qMin(m_model->Row(), m_model->RowSel()) && row <= qMax(m_model->Row(), m_model->RowSel());
    const bool inCols = col >= qMin(m_model->Col(), m_model->ColSel()) && col <= qMax(m_model->Col(), m_model->ColSel());
    switch (m_selectionMode) {
    case SelectionByRow: return inRows;
    case SelectionByColumn: return inCols;
    default: return inRows && inCols;
    }
}

void FlexGridView::onCurrentCellChanged(int row, int col)
{
    m_table->viewport()->update();
    // During moveCurrent the intermediate steps are only repainted; the last reported cell stays
    // untouched, so the call after the batch still sees the whole move.
    if (m_batching)
        return;
    const bool moved = row != m_lastRow || col != m_lastCol;
    const bool selChanged = moved || m_model->RowSel() != m_lastRowSel || m_model->ColSel() != m_lastColSel;
    // The new position is stored before anything is emitted, so a handler that moves the cell
    // again is compared with this position and not with the old one.
    m_lastRow = row;
    m_lastCol = col;
    m_lastRowSel = m_model->RowSel();
    m_lastColSel = m_model->ColSel();
    if (moved)
        emit RowColChange();
    if (selChanged)
        emit SelChange();
}

// Gives the column whose right edge lies within 3 pixels of the point, or -1. Only a point on a
// fixed row counts, and only while resizing is allowed. A column starting at 40 and 60 wide is
// caught from x = 97 to 103. Hidden columns are skipped, and where two edges are close the first
// column wins.
int FlexGridView::resizeBorderAt(const QPoint &v) const
{
    if (!m_allowResizing || m_model->FixedRows() == 0)
        return -1;
    const int r = m_table->rowAt(v.y());
    if (r < 0 || r >= m_model->FixedRows())
        return -1;
    for (int c = 0; c < m_model->Cols(); ++c) {
        if (m_table->isColumnHidden(c))
            continue;
        const int edge = m_table->columnViewportPosition(c) + m_table->columnWidth(c);
        if (qAbs(v.x() - edge) <= 3)
            return c;
    }
    return -1;
}

void FlexGridView::mousePressed(QMouseEvent *e)
{
    m_table->setFocus(Qt::MouseFocusReason);
    const QPoint v = e->position().toPoint();
    m_mouseRow = m_table->rowAt(v.y());
    m_mouseCol = m_table->columnAt(v.x());
    const QPoint here = m_table->viewport()->mapTo(this, v);
    const int button = vbButton(e->button()), shift = vbShift(e->modifiers());
    if (e->button() == Qt::LeftButton) {
        // A border takes precedence over the cell under it, so a press there starts a resize and
        // leaves the current cell alone. Other buttons than the left one start neither.
        const int border = resizeBorderAt(v);
        if (border >= 0) {
            m_resizingCol = border;
            m_resizeStartX = v.x();
            m_resizeStartWidth = m_table->columnWidth(border);
        } else if (m_mouseRow >= m_model->FixedRows() && m_mouseCol >= m_model->FixedCols()) {
            moveCurrent(m_mouseRow, m_mouseCol, e->modifiers() & Qt::ShiftModifier);
            m_dragSelecting = true;
        }
    }
    // Emitted after the move, so a handler already finds the pressed cell current.
    emit MouseDown(button, shift, here.x(), here.y());
}

void FlexGridView::mouseMoved(QMouseEvent *e)
{
    const QPoint v = e->position().toPoint();
    m_mouseRow = m_table->rowAt(v.y());
    m_mouseCol = m_table->columnAt(v.x());
    if (m_resizingCol >= 0) {
        // The width is taken from the start of the drag, so rounding to twips does not add up over
        // the moves: pressed at x = 100 on a column 80 wide, the mouse at 130 gives 110. Dragging
        // far to the left stops at 0.
        const int w = qMax(0, m_resizeStartWidth + v.x() - m_resizeStartX);
        m_model->setColWidth(m_resizingCol, Units::pixelsToTwips(w));
    } else if (m_dragSelecting && (e->buttons() & Qt::LeftButton)) {
        // Beyond the cells the selection goes on: below the viewport each move event adds one row,
        // and over the titles of a scrolled grid it takes the row just above TopRow. moveCurrent
        // then scrolls that row into view.
        const int rows = m_model->Rows(), cols = m_model->Cols();
        int r = m_mouseRow, c = m_mouseCol;
        if (v.y() >= m_table->viewport()->height()) { // below the view: scroll one row
            r = qMin(rows - 1, m_model->RowSel() + 1);
        } else if (r >= 0 && r < m_model->FixedRows() && m_model->TopRow() > m_model->FixedRows()) {
            r = m_model->TopRow() - 1;
        }
        // Left of the viewport the first column that is not fixed is taken; right of the last
        // column the selection keeps its present one.
        if (c < 0)
            c = v.x() < 0 ? m_model->FixedCols() : m_model->ColSel();
        if (r < 0)
            r = m_model->RowSel();
        r = qBound(m_model->FixedRows(), r, rows - 1);
        c = qBound(m_model->FixedCols(), c, cols - 1);
        if (r != m_model->RowSel() || c != m_model->ColSel())
            moveCurrent(r, c, true);
    } else {
        m_table->viewport()->setCursor(resizeBorderAt(v) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    const QPoint here = m_table->viewport()->mapTo(this, v);
    emit MouseMove(vbButtons(e->buttons()), vbShift(e->modifiers()), here.x(), here.y());
}

void FlexGridView::mouseReleased(QMouseEvent *e)
{
    const QPoint v = e->position().toPoint();
    const QPoint here = m_table->viewport()->mapTo(this, v);
    const bool wasResizing = m_resizingCol >= 0;
    // The column is kept aside because the drag state is cleared before the signals, so handlers
    // run with no drag under way. MouseUp comes first, then ColumnResized, then Click.
    const int resized = m_resizingCol;
    m_resizingCol = -1;
    m_dragSelecting = false;
    emit MouseUp(vbButton(e->button()), vbShift(e->modifiers()), here.x(), here.y());
    if (wasResizing)
        emit ColumnResized(resized, m_model->ColWidth(resized));
    if (e->button() == Qt::LeftButton)
        emit Click();
}

void FlexGridView::mouseDoubleClicked(QMouseEvent *e)
{
    const QPoint v = e->position().toPoint();
    m_mouseRow = m_table->rowAt(v.y());
    m_mouseCol = m_table->columnAt(v.x());
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

// With `extend` only the selection's far end moves and Row, Col stay as its origin; otherwise the
// selection collapses onto the new cell. From (2, 1) to (4, 3), the step through (4, 1) is not
// reported. Scrolling comes last, so Scroll follows RowColChange and SelChange.
void FlexGridView::moveCurrent(int row, int col, bool extend)
{
    // One move of the user gives one RowColChange / SelChange, not one per property set.
    m_batching = true;
    if (extend) {
        m_model->setRowSel(row);
        m_model->setColSel(col);
    } else {
        // Setting Row also moves RowSel; Col then ColSel.
        m_model->setRow(row);
        m_model->setCol(col);
    }
    m_batching = false;
    onCurrentCellChanged(m_model->Row(), m_model->Col());
    ensureVisible(row, col);
}

void FlexGridView::keyPressed(QKeyEvent *e)
{
    // Esc belongs to the window: it closes it as its Annuler or Fermer button does.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // An ignored key event goes on to the parent widget, and KeyDown is not emitted for it.
        e->ignore();
        return;
    }
    int keyCode = vbKeyCode(e);
    const int shift = vbShift(e->modifiers());
    if (keyCode)
        emit KeyDown(keyCode, shift);
    if (keyCode) {
        const bool extend = shift & 1;
        // Read after KeyDown, so the move starts from wherever its handlers left the cell. An
        // extending move starts from the selection's far end, so repeated keys go on growing or
        // shrinking it.
        const int r = extend ? m_model->RowSel() : m_model->Row();
        const int c = extend ? m_model->ColSel() : m_model->Col();
        bool nav = false;
        const FlexGridModel::CellPos to = m_model->cellAfterMove(r, c, keyCode, shift & 2, qMax(1, visibleRows()), &nav);
        // `nav` tells whether the key is one that moves. A grid with nothing but fixed rows or
        // columns has no cell to go to.
        if (nav && m_model->Rows() > m_model->FixedRows() && m_model->Cols() > m_model->FixedCols())
            moveCurrent(to.row, to.col, extend);
    }
    if (!e->text().isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Only the first UTF-16 unit of the text is passed on, after any move the key has made.
        int keyAscii = e->text().at(0).unicode();
        emit KeyPress(keyAscii);
    }
}

void FlexGridView::keyReleased(QKeyEvent *e)
{
    if (const int keyCode = vbKeyCode(e))
        emit KeyUp(keyCode, vbShift(e->modifiers()));
}

void FlexGridView::wheelTurned(QWheelEvent *e)
{
    // Qt reports 120 per wheel notch, and finer devices send parts of it, which add up here: three
    // events of 50 give one notch and leave 30 for later. The division rounds towards zero, so the
    // remainder keeps its sign in both directions.
    m_wheelPending += e->angleDelta().y();
    const int notches = m_wheelPending / 120;
    m_wheelPending -= notches * 120;
    if (notches == 0 || m_model->Rows() <= m_model->FixedRows())
        return;
    const int rows = notches * QApplication::wheelScrollLines();
    const int maxTop = qMax(m_vbar->maximum(), m_model->FixedRows());
    // Turning away from the user gives a positive delta and so a smaller TopRow. The bar's maximum
    // is the limit, so the wheel stops where the bar does.
    m_model->setTopRow(qBound(m_model->FixedRows(), m_model->TopRow() - rows, maxTop));
}

} // namespace ombrix
