/*
 * Keeps, for each sort level, the column values as displayed, and converts them to and from the
 * single first-to-last order held in the document. Filling reads that order or adopts the column's
 * input list. Moving and sorting change the displayed rows, copy the result to levels on the same
 * column, then store it. Position and direction must be set before filling, since both decide what
 * is read and how it is shown. The returned flags tell the caller when the document was changed;
 * the file itself is not written here.
 */
#include "outputs/tabs/ValueOrderLevels.h"

#include "sort/Collation.h"
#include "platform/xml/Win1252.h"

#include <algorithm>

namespace ombrix::outputtabs {

namespace {

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

// The order of a sorted list box: letters without regard to case first, then the exact text.
QStringList alphabetical(QStringList values)
{
    std::stable_sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
        const int c = compareCollation(a, b, false);
        return c != 0 ? c < 0 : compareCollation(a, b, true) < 0;
    });
    return values;
}

} // namespace

// Reversing twice restores a list, so the same step converts from stored to shown and back.
QStringList ValueOrderLevel::storedOrder() const { return ascending ? rows : reversed(rows); }

QStringList ValueOrderLevels::chooserValues(int l) const { return alphabetical(level(l).rows); }

QDomElement ValueOrderLevels::hierarCol(int position) const
{
    if (!m_doc || position < 3)
        return {};
    return m_doc->elementsByTagName(QStringLiteral("HIERARCol")).item(position - 1).toElement();
}

bool ValueOrderLevels::fill(int l)
{
    ValueOrderLevel &lv = m_levels[size_t(l)];
    // Cleared before the checks, so each early return leaves an empty grid.
    lv.rows.clear();
    if (!lv.hasGrid() || !m_doc)
        return false;
    QDomElement hierar = hierarCol(lv.position);
    const QDomElement col = m_doc->elementsByTagName(QStringLiteral("COL")).item(lv.position - 1).toElement();
    if (hierar.isNull() || col.isNull())
        return false;
    const QChar sep = Win1252::sepList();
    const QString stored = hierar.attribute(QStringLiteral("HIERARValue"));
    if (!stored.isEmpty()) {
        const QStringList order = stored.split(sep);
        lv.rows = lv.ascending ? order : reversed(order);
        return false;
    }
    const QString saisie = col.firstChildElement(QStringLiteral("SaisieCOL")).text();
    // Splitting an empty string would give one empty value, and so a blank row and a stored order
    // made from nothing.
    if (saisie.isEmpty())
        return false;
    const QStringList order = saisie.split(sep);
    lv.rows = lv.ascending ? order : reversed(order);
    // The list's own order becomes the column's order, whatever the level's direction.
    hierar.setAttribute(QStringLiteral("HIERARValue"), order.join(sep));
    return true;
}

bool ValueOrderLevels::store(int l)
{
    const ValueOrderLevel &lv = level(l);
    // Without the test for empty rows, a grid that was never filled would overwrite the column's
    // order with an empty string.
    if (!lv.hasGrid() || lv.rows.isEmpty())
        return false;
    QDomElement hierar = hierarCol(lv.position);
    if (hierar.isNull())
        return false;
    hierar.setAttribute(QStringLiteral("HIERARValue"), lv.storedOrder().join(Win1252::sepList()));
    return true;
}

bool ValueOrderLevels::setDirection(int l, bool ascending)
{
    ValueOrderLevel &lv = m_levels[size_t(l)];
    // Reversing the rows without a change of direction would turn the stored order around.
    if (lv.ascending == ascending)
        return false;
    lv.ascending = ascending;
    // Flag and rows flip together, so the order survives: A, B, C ascending becomes C, B, A
    // descending, which still stores A, B, C. Other levels on the column therefore need no update.
    lv.rows = reversed(lv.rows);
    return store(l);
}

void ValueOrderLevels::copyToSameColumn(int l)
{
    const ValueOrderLevel &src = level(l);
    const QStringList order = src.storedOrder();
    for (int k = 0; k < kLevels; ++k) {
        ValueOrderLevel &other = m_levels[size_t(k)];
        if (k == l || other.position != src.position)
            continue;
        other.rows = other.ascending ? order : reversed(order);
    }
}

bool ValueOrderLevels::moveValue(int l, int row, const QString &value)
{
    ValueOrderLevel &lv = m_levels[size_t(l)];
    const int n = int(lv.rows.size());
    if (row < 1 || row > n)
        return false;
    const int from = int(lv.rows.indexOf(value));
    if (from < 0)
        return false;
    // Both indexes were checked above, as move requires. Choosing D for row 2 of A, B, C, D moves
    // index 3 to index 1 and gives A, D, B, C.
    lv.rows.move(from, row - 1);
    copyToSameColumn(l);
    return store(l);
}

bool ValueOrderLevels::sortAlphabetically(int l)
{
    ValueOrderLevel &lv = m_levels[size_t(l)];
    const QStringList order = alphabetical(lv.rows);
    lv.rows = lv.ascending ? order : reversed(order);
    copyToSameColumn(l);
    return store(l);
}

bool PRINT_Init_flgTri(ValueOrderLevels &levels, int l, int position, bool ascending)
{
    // The plain setters are used because setDirection would reverse the previous column's rows and
    // store them under the new position.
    levels.setPosition(l, position);
    levels.setAscending(l, ascending);
    return levels.fill(l);
}

} // namespace ombrix::outputtabs
