#include "persons/PersonIndex.h"

#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/ValueLists.h"
#include "platform/XmlDocument.h"

#include <algorithm>

namespace ombrix::persons {

namespace {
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

QString PersonIndex::folded(const QString &form)
{
    // Letter case ignored as QString::compare ignores it.
    return form.toCaseFolded();
}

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
    m_byKey.clear();
    m_keyless.clear();
    m_holders = QVector<QHash<QString, QVector<int>>>(lastCol + 1);
    m_columnBuilt = QVector<bool>(lastCol + 1, false);
    const QVector<QDomElement> people = personElements(doc);
    m_entries.reserve(size_t(people.size()));
    m_byNode.reserve(size_t(people.size()));
    for (const QDomElement &p : people) {
        const int seq = int(m_entries.size());
        m_entries.push_back({p, p.attribute(keyAttribute()), true});
        m_byNode.emplace(XmlDocument::nodeIdentity(p), seq);
        index(seq, true);
    }
}

void PersonIndex::index(int seq, bool on)
{
    Entry &e = m_entries[size_t(seq)];
    const auto apply = [&](QVector<int> &list) {
        if (on)
            insertSorted(list, seq);
        else
            eraseSorted(list, seq);
    };
    if (e.key.trimmed().isEmpty())
        apply(m_keyless);
    else
        apply(m_byKey[folded(matchForm(e.key))]);
    indexCells(seq, on, -1);
    if (!on) {
        auto it = m_byKey.find(folded(matchForm(e.key)));
        if (it != m_byKey.end() && it->isEmpty())
            m_byKey.erase(it);
    }
}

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
    m_columnBuilt[g] = true;
    for (size_t seq = 0; seq < m_entries.size(); ++seq)
        if (m_entries[seq].alive)
            indexCells(int(seq), true, g);
}

QVector<QDomElement> PersonIndex::withKey(const QString &form) const
{
    QVector<QDomElement> out;
    const auto it = m_byKey.constFind(folded(form));
    if (it == m_byKey.cend())
        return out;
    for (int seq : *it) {
        const Entry &e = m_entries[size_t(seq)];
        if (e.alive && keyMatchesForm(e.key, form))
            out.append(e.person);
    }
    return out;
}

QVector<QDomElement> PersonIndex::keyless() const
{
    QVector<QDomElement> out;
    for (int seq : m_keyless)
        if (m_entries[size_t(seq)].alive)
            out.append(m_entries[size_t(seq)].person);
    return out;
}

template <typename Other>
bool PersonIndex::heldBy(int gridCol, const QString &value, Other isOther) const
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
        if (e.alive && isOther(e))
            return true;
    }
    return false;
}

bool PersonIndex::heldByAnother(int gridCol, const QString &value, const QString &form) const
{
    return heldBy(gridCol, value, [&](const Entry &e) { return !keyMatchesForm(e.key, form); });
}

bool PersonIndex::heldByOtherThan(int gridCol, const QString &value, const QDomElement &self) const
{
    return heldBy(gridCol, value, [&](const Entry &e) { return e.person != self; });
}

void PersonIndex::remove(const QDomElement &person)
{
    if (!m_built)
        return;
    const auto it = m_byNode.find(XmlDocument::nodeIdentity(person));
    if (it == m_byNode.end() || !m_entries[size_t(it->second)].alive)
        return;
    index(it->second, false);
    m_entries[size_t(it->second)].alive = false;
}

void PersonIndex::add(const QDomElement &person)
{
    if (!m_built)
        return;
    const auto it = m_byNode.find(XmlDocument::nodeIdentity(person));
    int seq;
    if (it != m_byNode.end()) {
        seq = it->second;
        if (m_entries[size_t(seq)].alive)
            index(seq, false);
    } else {
        seq = int(m_entries.size());
        m_entries.push_back({person, QString(), true});
        m_byNode.emplace(XmlDocument::nodeIdentity(person), seq);
    }
    Entry &e = m_entries[size_t(seq)];
    e.key = person.attribute(keyAttribute());
    e.alive = true;
    index(seq, true);
}

} // namespace ombrix::persons
