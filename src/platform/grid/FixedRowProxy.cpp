/*
 * Shows a FlexGridModel without its fixed rows, the topmost ones, and serves the last of them as
 * the horizontal header. Views count rows from the first one shown, while the grid and the
 * spoken-text callback count the fixed ones too, so gridRow and proxyRow translate between the
 * two. Over the grid's own answers, data() lays a check mark column and words for screen readers.
 */
#include "platform/grid/FixedRowProxy.h"

#include "platform/grid/FlexGrid.h"

#include <QFontMetrics>

namespace ombrix {

namespace {
// The one cell text that counts as ticked: a mark cell holding anything else, or nothing, is
// unticked.
const QString kTicked = QStringLiteral("þ");
// What a screen reader hears for a cell without text (a picture cell aside), in place of a bare
// "cell".
const QString kEmptyCell = QStringLiteral("vide");
}

FixedRowProxy::FixedRowProxy(FlexGridModel *grid, QObject *parent) : QSortFilterProxyModel(parent), m_grid(grid)
{
    setSourceModel(grid);
    // The filter looks at row numbers alone, so a change of cell text needs no new filtering;
    // fixedChanged asks for it below.
    setDynamicSortFilter(false);
    // The filter hides the fixed rows, so a change in one has to be announced as a header change.
    // The top row is enough to test: a range that touches a fixed row starts in one.
    connect(grid, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &tl, const QModelIndex &) {
        if (tl.row() < m_grid->FixedRows())
            emit headerDataChanged(Qt::Horizontal, 0, qMax(0, m_grid->Cols() - 1));
    });
    connect(grid, &FlexGridModel::fixedChanged, this, [this] {
        invalidateFilter();
        if (m_grid->Cols() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_grid->Cols() - 1);
    });
}

int FixedRowProxy::gridRow(int row) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() ? source.row() : -1;
}

// Gives -1 for a fixed row, which the filter leaves out.
int FixedRowProxy::proxyRow(int gridRow) const
{
    const QModelIndex i = mapFromSource(m_grid->index(gridRow, 0));
    return i.isValid() ? i.row() : -1;
}

// Both callbacks are kept and asked again for each title, so a new column width counts at the next
// read.
void FixedRowProxy::setTitleRoom(std::function<int(int)> room, std::function<QFont()> font)
{
    m_titleRoom = std::move(room);
    m_titleFont = std::move(font);
    if (m_grid->Cols() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_grid->Cols() - 1);
}

// Needs at least one fixed row, which headerData checks first. A title 80 pixels wide with room
// for 60 is cut with an ellipsis; a negative room counts as 0.
QString FixedRowProxy::shownTitle(int section) const
{
    const QString title = m_grid->TextMatrix(m_grid->FixedRows() - 1, section);
    if (!m_titleRoom || !m_titleFont)
        return title;
    const QFontMetrics fm(m_titleFont());
    const int room = m_titleRoom(section);
    return fm.horizontalAdvance(title) <= room ? title : fm.elidedText(title, Qt::ElideRight, qMax(0, room));
}

QVariant FixedRowProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_grid->FixedRows() > 0) {
        // With two fixed rows this is row 1; row 0 then appears neither in the header nor among
        // the rows.
        const int r = m_grid->FixedRows() - 1;
        if (role == Qt::DisplayRole)
            return shownTitle(section);
        if (role == Qt::AccessibleTextRole)
            return m_spokenTitle ? m_spokenTitle(m_grid->TextMatrix(r, section)) : m_grid->TextMatrix(r, section);
        if (role == Qt::ToolTipRole) {
            const QString title = m_grid->TextMatrix(r, section);
            // The whole title is offered only when the header shows it cut.
            return shownTitle(section) == title ? QVariant() : QVariant(title);
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + m_grid->FixedRows();
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void FixedRowProxy::setMarkColumn(int column) { m_markColumn = column; }

void FixedRowProxy::setSpokenText(int column, std::function<QString(int)> spoken)
{
    m_spokenColumn = column;
    m_spoken = std::move(spoken);
}

void FixedRowProxy::setSpokenTitle(std::function<QString(const QString &)> spoken)
{
    m_spokenTitle = std::move(spoken);
}

QString FixedRowProxy::spokenMark(bool checked)
{
    return checked ? QStringLiteral("coché") : QStringLiteral("non coché");
}

void FixedRowProxy::setMarkWords(const QString &checked, const QString &unchecked)
{
    m_markChecked = checked;
    m_markUnchecked = unchecked;
}

QVariant FixedRowProxy::data(const QModelIndex &index, int role) const
{
    // Tested before the mark column, so that the caller's words win when both are set on the same
    // column. The callback gets the grid's row.
    if (role == Qt::AccessibleTextRole && m_spoken && index.isValid() && index.column() == m_spokenColumn) {
        const QString spoken = m_spoken(gridRow(index.row()));
        return spoken.trimmed().isEmpty() ? kEmptyCell : spoken;
    }
    if (m_markColumn >= 0 && index.isValid() && index.column() == m_markColumn) {
        const int row = gridRow(index.row());
        switch (role) {
        case Qt::CheckStateRole:
            return m_grid->TextMatrix(row, m_markColumn) == kTicked ? Qt::Checked : Qt::Unchecked;
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString(); // the mark is drawn from its state, never spelt
        case Qt::AccessibleTextRole: // its name alone: a description saying it again is read twice
        {
            const bool ticked = m_grid->TextMatrix(row, m_markColumn) == kTicked;
            // An empty word for ticked means that none were set, and the default pair is used.
            if (!m_markChecked.isEmpty())
                return ticked ? m_markChecked : m_markUnchecked;
            return spokenMark(ticked);
        }
        default:
            break;
        }
    }
    if (role == Qt::AccessibleTextRole && index.isValid()
        && QSortFilterProxyModel::data(index, Qt::DisplayRole).toString().trimmed().isEmpty()
        && QSortFilterProxyModel::data(index, Qt::DecorationRole).isNull())
        return kEmptyCell;
    return QSortFilterProxyModel::data(index, role);
}

Qt::ItemFlags FixedRowProxy::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    if (m_markColumn >= 0 && index.isValid() && index.column() == m_markColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool FixedRowProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // With one fixed row, grid row 0 is left out and grid row 1 becomes the view's row 0.
    return sourceRow >= m_grid->FixedRows();
}

} // namespace ombrix
