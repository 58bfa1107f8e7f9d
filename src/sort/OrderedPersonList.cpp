#include "sort/OrderedPersonList.h"

#include "core/GridLayout.h"
#include "core/routines/StringRoutines.h"
#include "platform/grid/FlexGrid.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace ombrix {

bool isRowWithoutPerson(const FlexGridModel &grid, int row)
{
    for (int c = 0; c < grid.Cols(); ++c)
        if (c != GridLayout::kColSortKey && !grid.TextMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

QString OrderedEntry::withoutSeparators(const QString &text)
{
    if (!text.contains(QChar(kLevelSeparator)) && !text.contains(QChar(kSepParties)))
        return text;
    QString t = text;
    t.replace(QChar(kLevelSeparator), QChar(0xFFE0));
    t.replace(QChar(kSepParties), QChar(0xFFE1));
    return t;
}

QString OrderedEntry::write(const QStringList &levels, const QString &name, const QString &firstName, int valueIndex,
                            int row)
{
    // Made in one piece of the right size: an entry holding a value or a name of megabytes is
    // written once, not copied at each part joined.
    QStringList parts;
    if (levels.size() <= 1) {
        parts.append(withoutSeparators(levels.value(0)));
    } else {
        for (int k = 0; k < 4; ++k)
            parts.append(withoutSeparators(levels.value(k)));
    }
    const QString n = withoutSeparators(name), f = withoutSeparators(firstName);
    const QString index = QString::number(valueIndex);
    const QString rowText = row > 0 ? QString::number(row) : QString();
    qsizetype size = n.size() + f.size() + index.size() + rowText.size() + 8;
    for (const QString &p : std::as_const(parts))
        size += p.size() + 1;
    QString e;
    e.reserve(size);
    if (parts.size() == 1) {
        e += parts[0];
        e += QChar(kLevelSeparator);
    } else {
        for (int k = 0; k < parts.size(); ++k) {
            if (k > 0)
                e += QChar(kLevelSeparator);
            e += parts[k];
        }
    }
    e += QChar(kSepParties);
    e += n;
    e += QChar(kNameSeparator);
    e += f;
    e += QChar(kSepParties);
    e += index;
    if (row > 0) {
        e += QChar(kSepParties);
        e += rowText;
    }
    return e;
}

namespace {
// The index and the row are read as their leading digits (spaces before them allowed).
int leadingNumber(QStringView t)
{
    const QStringView s = t.trimmed();
    qsizetype n = 0;
    while (n < s.size() && s.at(n).isDigit())
        ++n;
    bool ok = false;
    const int v = s.left(n).toInt(&ok);
    return ok ? v : 0;
}

// The parts of an entry cut at chr(163), as views on it; missing parts are empty.
std::array<QStringView, 4> entryParts(QStringView text)
{
    std::array<QStringView, 4> parts;
    qsizetype from = 0;
    for (size_t k = 0; k < parts.size() && from <= text.size(); ++k) {
        const qsizetype at = text.indexOf(QChar(kSepParties), from);
        const qsizetype end = at < 0 ? text.size() : at;
        parts[k] = text.mid(from, end - from);
        if (at < 0)
            break;
        from = at + 1;
    }
    return parts;
}
} // namespace

OrderedEntry OrderedEntry::read(const QString &text)
{
    OrderedEntry e;
    const std::array<QStringView, 4> parts = entryParts(text);
    e.levels = parts[0].toString().split(QChar(kLevelSeparator), Qt::KeepEmptyParts);
    while (e.levels.size() < 4)
        e.levels.append(QString());
    e.key = parts[1].toString();
    e.valueIndex = leadingNumber(parts[2]);
    e.row = leadingNumber(parts[3]);
    return e;
}

void appendWithoutRepeats(const QVector<int> &order, const std::function<QString(int)> &entryOf, QStringList *entries)
{
    // Entries are told apart by a folded start of bounded length, the whole texts compared only
    // between entries of one start: an entry of megabytes is not folded whole.
    constexpr qsizetype kFoldedStart = 256;
    QHash<QString, QVector<qsizetype>> seen; // folded start -> places in `entries` of that start
    for (int idx : order) {
        QString entry = entryOf(idx);
        const QString start = entry.left(kFoldedStart).toCaseFolded();
        QVector<qsizetype> &places = seen[start];
        const bool repeat = std::any_of(places.cbegin(), places.cend(), [&](qsizetype at) {
            return sameIgnoringCase(entries->at(at), entry);
        });
        if (repeat)
            continue;
        places.append(entries->size());
        entries->append(std::move(entry));
    }
}

EntryRows::EntryRows(const FlexGridModel &grid) : m_grid(grid) {}

int EntryRows::rowOf(int row) const
{
    return row >= m_grid.FixedRows() && row > 0 && row < m_grid.Rows() ? row : -1;
}

int OrderedPersonList::Index_Tri_vers_Ligne(const FlexGridModel &grid, int position) const
{
    // A list the grid has moved on from names rows that may now be other persons': a miss, until the
    // list is made again.
    if (position < 0 || position >= entries.size() || stale(grid))
        return -1;
    return EntryRows(grid).rowOfEntry(entries[position]);
}

int OrderedPersonList::Ligne_vers_Index_Tri(const FlexGridModel &grid, int row) const
{
    if (EntryRows(grid).rowOf(row) < 0 || stale(grid))
        return 0;
    for (int i = 0; i < entries.size(); ++i)
        if (leadingNumber(entryParts(entries[i])[3]) == row) // only the row is read, not the whole entry
            return i;
    return 0;
}

void OrderedPersonList::resetBrowsing(const FlexGridModel &grid, int row)
{
    Tri_Pos_Premier = 0;
    Tri_Pos_Dernier = count() - 1;
    Tri_Pos_Courant = Ligne_vers_Index_Tri(grid, row);
}

void OrderedPersonList::recordBuild(const FlexGridModel &grid, QVector<int> columns,
                                    std::function<QStringList(const FlexGridModel &)> build)
{
    m_builtOn = &grid;
    m_builtColumns = std::move(columns);
    m_build = std::move(build);
    m_builtRevision = revisionOf(grid);
}

quint64 OrderedPersonList::revisionOf(const FlexGridModel &grid) const
{
    if (m_builtColumns.isEmpty())
        return grid.textRevision() + grid.rowsRevision();
    quint64 sum = grid.rowsRevision();
    for (int c : m_builtColumns)
        sum += grid.columnRevision(c); // every revision only grows: any change moves the sum
    return sum;
}

bool OrderedPersonList::stale(const FlexGridModel &grid) const
{
    return m_build && (m_builtOn.data() != &grid || revisionOf(grid) != m_builtRevision);
}

bool OrderedPersonList::refresh(const FlexGridModel &grid, int row)
{
    if (!stale(grid))
        return false;
    entries = m_build(grid);
    m_builtOn = &grid;
    m_builtRevision = revisionOf(grid);
    resetBrowsing(grid, row);
    return true;
}

OrderedPersonList &orderedPersonList()
{
    static OrderedPersonList list;
    return list;
}

} // namespace ombrix
