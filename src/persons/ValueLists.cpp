// The board operations of the assisted-input lists: a cell's values added to its column's list and
// value order, the lists sorted, a value taken out of a list.
#include "persons/ValueLists.h"

#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/ListModel.h"
#include "persons/NameText.h"
#include "platform/grid/FlexGrid.h"

namespace ombrix::persons {

using namespace lists;

bool isListable(const QString &value)
{
    return value.size() <= FlexGridModel::kShownChars;
}

void Ajout_SaisieAssistee(QDomDocument &doc, int gridCol, const QString &text)
{
    const int k = GridLayout::colElementIndex(gridCol);
    if (k < 0)
        return;
    const QVector<QDomElement> cols = colElements(doc);
    if (k >= cols.size())
        return;
    QDomElement col = cols[k];
    const QVector<QDomElement> hierars = hierarElements(doc);
    QDomElement hierar = k < hierars.size() ? hierars[k] : QDomElement();

    QStringList parts = text.split(valueSeparator());
    for (QString &p : parts)
        p = listForm(p);

    QString list = childText(col, QStringLiteral("SaisieCOL"));
    bool changed = false;
    for (const QString &part : std::as_const(parts)) {
        if (!isListable(part))
            continue;
        if (list.isEmpty()) {
            list = part;
            changed = changed || !part.isEmpty();
        } else {
            // The list's entries are known in small letters: a new value is looked up, not searched.
            ListModel *m = modelFor(list);
            const QString lp = lowerChars(part);
            bool present = false;
            if (m) {
                present = m->holds(lp);
            } else {
                for (const QString &entry : list.split(assistedInputSeparator()))
                    if (lowerChars(entry) == lp) {
                        present = true;
                        break;
                    }
            }
            if (!present) {
                const QChar *key = list.constData();
                list += assistedInputSeparator() + part;
                if (m) {
                    m->append(part, list);
                    rekey(m, key);
                }
                changed = true;
            }
        }
        // A custom value order keeps its order: a value new to the column goes at its end.
        if (!hierar.isNull()) {
            const QString attr = QStringLiteral("HIERARValue");
            const QString order = hierar.attribute(attr);
            if (!order.isEmpty() && !part.isEmpty()) {
                bool inOrder = false;
                const QString lp = lowerChars(part);
                for (const QString &entry : order.split(assistedInputSeparator()))
                    if (lowerChars(entry) == lp) {
                        inOrder = true;
                        break;
                    }
                if (!inOrder)
                    hierar.setAttribute(attr, order + assistedInputSeparator() + part);
            }
        }
    }
    if (changed)
        setChildText(col, QStringLiteral("SaisieCOL"), list);
}
void Tri_SaisieAssistee(QDomDocument &doc)
{
    const QVector<QDomElement> cols = colElements(doc);
    for (int k = 2; k < cols.size(); ++k) {
        const QString list = childText(cols[k], QStringLiteral("SaisieCOL"));
        if (list.isEmpty())
            continue;
        ListModel *m = modelFor(list);
        if (!m) {
            if (sortedCache().contains(list))
                continue;
            const QString sorted = sortedList(list);
            if (sorted != list)
                setChildText(cols[k], QStringLiteral("SaisieCOL"), sorted);
            rememberSortedList(sorted);
            continue;
        }
        if (m->isSorted())
            continue;
        // A list another part of the program marked as sorted when it took values out of it.
        if (!m->showsDisplays() && sortedCache().contains(list)) {
            m->setSorted();
            continue;
        }
        const QChar *key = list.constData();
        QString sorted;
        if (m->sortText(list, &sorted))
            setChildText(cols[k], QStringLiteral("SaisieCOL"), sorted);
        rekey(m, key);
    }
}

// Takes the values equal to `value` (letter case ignored) and the empty entries out of a column's
// list text, keeping the order of the rest; true when the text changed.
bool withdrawFromList(QDomElement col, const QString &value)
{
    const QString list = childText(col, QStringLiteral("SaisieCOL"));
    if (list.isEmpty())
        return false;
    const QString lv = lowerChars(value);
    ListModel *m = modelFor(list);
    if (m && m->showsDisplays()) {
        const QChar *key = list.constData();
        QString rest;
        if (!m->withdraw(lv, list, &rest))
            return false;
        setChildText(col, QStringLiteral("SaisieCOL"), rest);
        rekey(m, key);
        return true;
    }
    QStringList kept;
    for (const QString &item : list.split(assistedInputSeparator()))
        if (!item.isEmpty() && lowerChars(item) != lv)
            kept.append(item);
    // The list is sorted again right after; the rest keeps its order meanwhile.
    const QString rest = kept.join(assistedInputSeparator());
    if (isSortedList(list) || (m && m->isSorted()))
        rememberSortedList(rest); // taking items out keeps the order sorted
    if (rest == list)
        return false;
    setChildText(col, QStringLiteral("SaisieCOL"), rest);
    return true;
}

} // namespace ombrix::persons
