#include "sort/OrderedPersonList.h"

#include "core/GridLayout.h"
#include "platform/FlexGrid.h"

#include <QHash>
#include <QSet>

#include <algorithm>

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
    QString e;
    if (levels.size() <= 1) {
        e = withoutSeparators(levels.value(0)) + QChar(kLevelSeparator);
    } else {
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                e += QChar(kLevelSeparator);
            e += withoutSeparators(levels.value(k));
        }
    }
    e += QChar(kSepParties) + withoutSeparators(name) + QChar(kNameSeparator) + withoutSeparators(firstName)
        + QChar(kSepParties) + QString::number(valueIndex);
    if (row > 0)
        e += QChar(kSepParties) + QString::number(row);
    return e;
}

OrderedEntry OrderedEntry::read(const QString &text)
{
    OrderedEntry e;
    const QStringList parts = text.split(QChar(kSepParties), Qt::KeepEmptyParts);
    e.levels = parts.value(0).split(QChar(kLevelSeparator), Qt::KeepEmptyParts);
    while (e.levels.size() < 4)
        e.levels.append(QString());
    e.key = parts.value(1);
    // The index and the row are read as their leading digits (spaces before them allowed).
    auto leading = [](const QString &t) {
        const QString s = t.trimmed();
        qsizetype n = 0;
        while (n < s.size() && s.at(n).isDigit())
            ++n;
        bool ok = false;
        const int v = s.left(n).toInt(&ok);
        return ok ? v : 0;
    };
    e.valueIndex = leading(parts.value(2));
    e.row = leading(parts.value(3));
    return e;
}

namespace {
QString personOfRow(const FlexGridModel &grid, int row)
{
    return OrderedEntry::withoutSeparators(grid.TextMatrix(row, 0)) + QChar(kNameSeparator)
        + OrderedEntry::withoutSeparators(grid.TextMatrix(row, 1));
}
} // namespace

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
            return entries->at(at).compare(entry, Qt::CaseInsensitive) == 0;
        });
        if (repeat)
            continue;
        places.append(entries->size());
        entries->append(std::move(entry));
    }
}

EntryRows::EntryRows(const FlexGridModel &grid) : m_grid(grid) {}

int EntryRows::rowOf(const QString &key, int row) const
{
    if (row > 0) {
        const bool holds = row < m_grid.Rows() && personOfRow(m_grid, row).compare(key, Qt::CaseInsensitive) == 0;
        return holds ? row : -1;
    }
    if (!m_firstBuilt) {
        m_firstBuilt = true;
        for (int r = m_grid.Rows() - 1; r >= 1; --r)
            m_first.insert(personOfRow(m_grid, r).toLower(), r); // walking upwards leaves the first row
    }
    return m_first.value(key.toLower(), -1);
}

int OrderedPersonList::Index_Tri_vers_Ligne(const FlexGridModel &grid, int position) const
{
    if (position < 0 || position >= entries.size())
        return -1;
    return EntryRows(grid).rowOfEntry(entries[position]);
}

int OrderedPersonList::Ligne_vers_Index_Tri(const FlexGridModel &grid, int row) const
{
    const QString person = personOfRow(grid, row);
    for (int i = 0; i < entries.size(); ++i) {
        const OrderedEntry e = OrderedEntry::read(entries[i]);
        if (e.row > 0 && e.row != row)
            continue;
        if (e.key.compare(person, Qt::CaseInsensitive) == 0)
            return i;
    }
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
    return m_build && m_builtOn == &grid && revisionOf(grid) != m_builtRevision;
}

bool OrderedPersonList::refresh(const FlexGridModel &grid, int row)
{
    if (!stale(grid))
        return false;
    entries = m_build(grid);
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
