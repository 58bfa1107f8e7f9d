/*
 * Answers whether another person still holds a value in a column, without walking the whole
 * document for each question. ensure() lists the persons under sequence numbers, and a column's
 * value table is filled the first time heldByOtherThan asks about it. From then on remove() and
 * add() keep the built tables current, and must bracket each change to a person's cells. A
 * sequence number is a position in m_entries, so entries are marked dead rather than erased.
 */
#include "persons/PersonIndex.h"

#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/ValueLists.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>

namespace ombrix::persons {

namespace {
// Does not look for a number already present: indexCells drops repeated values within a cell, and
// add() takes a living person out before entering them again.
void insertSorted(QVector<int> &list, int seq)
{
    list.insert(std::lower_bound(list.begin(), list.end(), seq), seq);
}
void eraseSorted(QVector<int> &list, int seq)
{
    auto at = std::lower_bound(list.begin(), list.end(), seq);
    while (at != list.end() && *at == seq)
        at = list.erase(at);
}
} // namespace

void PersonIndex::ensure(const QDomDocument &doc, quint64 epoch, int lastCol)
{
    if (m_built && m_doc == doc && m_epoch == epoch && m_lastCol == lastCol)
        return;
    m_built = true;
    m_doc = doc;
    m_epoch = epoch;
    m_lastCol = lastCol;
    m_entries.clear();
    m_byNode.clear();
    m_holders = QVector<QHash<QString, QVector<int>>>(lastCol + 1);
    m_columnBuilt = QVector<bool>(lastCol + 1, false);
    const QVector<QDomElement> people = personElements(doc);
    m_entries.reserve(size_t(people.size()));
    m_byNode.reserve(size_t(people.size()));
    for (const QDomElement &p : people) {
        const int seq = int(m_entries.size());
        // The QDomElement shares its node and keeps it from being freed, so the node's identity
        // stays a valid key while the entry exists.
        m_entries.push_back({p, true});
        m_byNode.emplace(XmlDocument::nodeIdentity(p), seq);
        indexCells(seq, true, -1);
    }
}

// Enters the person's values (on) or takes them out, for one column or, with -1, for the columns
// built so far. The values are read from the cells as they are now. If a cell went from A to B
// before remove() ran, B would be looked up and the person would stay listed under A.
void PersonIndex::indexCells(int seq, bool on, int onlyColumn) const
{
    if (onlyColumn < 0 && !m_columnBuilt.contains(true))
        return;
    const Entry &e = m_entries[size_t(seq)];
    // The person's cells in one walk through its children: the first `Col<g>` of each column.
    QVector<QString> cells(m_lastCol + 1);
    QVector<bool> seen(m_lastCol + 1, false);
    for (QDomElement c = e.person.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString tag = c.tagName();
        if (tag.size() < 4 || !tag.startsWith(QLatin1String("Col")))
            continue;
        bool ok = false;
        const int g = QStringView(tag).mid(3).toInt(&ok);
        // Comparing with colTag(g) refuses other spellings of a number: Col07 reads as 7 but is
        // not the tag of column 7.
        if (!ok || g < 1 || g > m_lastCol || seen[g] || (onlyColumn >= 0 && g != onlyColumn) || colTag(g) != tag)
            continue;
        seen[g] = true;
        cells[g] = elementText(c);
        if (onlyColumn >= 0)
            break;
    }
    for (int g = 1; g <= m_lastCol; ++g) {
        if (g == GridLayout::kColSortKey || !m_columnBuilt[g] || (onlyColumn >= 0 && g != onlyColumn))
            continue;
        const QString &cell = cells[g];
        QStringList values;
        if (cell.contains(valueSeparator())) {
            values = cellValues(cell);
            values.removeDuplicates();
        } else {
            values.append(listForm(cell)); // one value, as cellValues gives it
        }
        QHash<QString, QVector<int>> &holders = m_holders[g];
        for (const QString &v : std::as_const(values)) {
            if (on) {
                insertSorted(holders[v], seq);
            } else {
                auto it = holders.find(v);
                if (it != holders.end()) {
                    eraseSorted(*it, seq);
                    if (it->isEmpty())
                        holders.erase(it);
                }
            }
        }
    }
}

void PersonIndex::buildColumn(int g) const
{
    // Marked first, because indexCells passes over columns that are not marked as built.
    m_columnBuilt[g] = true;
    for (size_t seq = 0; seq < m_entries.size(); ++seq)
        if (m_entries[seq].alive)
            indexCells(int(seq), true, g);
}

// The value must be in list form, as the table's keys are. With holders 3 and 8, asking for person
// 3 gives true because of 8; with 3 alone it gives false.
bool PersonIndex::heldByOtherThan(int gridCol, const QString &value, const QDomElement &self) const
{
    if (gridCol < 0 || gridCol >= m_holders.size() || gridCol == GridLayout::kColSortKey)
        return false;
    if (!m_columnBuilt[gridCol])
        buildColumn(gridCol);
    const auto it = m_holders[gridCol].constFind(value);
    if (it == m_holders[gridCol].cend())
        return false;
    for (int seq : *it) {
        const Entry &e = m_entries[size_t(seq)];
        if (e.alive && e.person != self)
            return true;
    }
    return false;
}

void PersonIndex::remove(const QDomElement &person)
{
    if (!m_built)
        return;
    const auto it = m_byNode.find(XmlDocument::nodeIdentity(person));
    if (it == m_byNode.end() || !m_entries[size_t(it->second)].alive)
        return;
    indexCells(it->second, false, -1);
    m_entries[size_t(it->second)].alive = false;
}

void PersonIndex::add(const QDomElement &person)
{
    if (!m_built)
        return;
    const auto it = m_byNode.find(XmlDocument::nodeIdentity(person));
    int seq;
    if (it != m_byNode.end()) {
        // A person removed and added again gets the old number back, and so keeps their place in
        // the order.
        seq = it->second;
        if (m_entries[size_t(seq)].alive)
            indexCells(seq, false, -1);
    } else {
        seq = int(m_entries.size());
        m_entries.push_back({person, true});
        m_byNode.emplace(XmlDocument::nodeIdentity(person), seq);
    }
    m_entries[size_t(seq)].alive = true;
    indexCells(seq, true, -1);
}

} // namespace ombrix::persons
