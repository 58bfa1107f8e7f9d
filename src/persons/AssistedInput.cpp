/*
 * Completes what is typed in an editor from the value list of its column, and withdraws values
 * from the lists once no other person holds them. Both tasks work on the same document: SaisieCOL
 * holds a column's suggestions and HIERARValue its stored order of values, found at the same
 * element index. Saisie_Assistee only reads the document, whereas Ecrit_Colonne_BDD changes it.
 */
#include "persons/AssistedInput.h"

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
#include "persons/PersonIndex.h"
#include "persons/ValueLists.h"


namespace ombrix::persons {

Completion completeFrom(const QString &typed, const QString &list)
{
    Completion c;
    if (typed.isEmpty() || list.isEmpty())
        return c;
    const QString lt = lowerChars(typed);
    for (const QString &value : list.split(assistedInputSeparator(), Qt::SkipEmptyParts)) {
        // The first match in list order wins, whatever its case. Typing "du" against "Dupont"
        // gives "dupont" with 4 characters selected from position 2: the typed letters keep their
        // case, and further typing replaces the added part. A value equal to the typed text is
        // found with an empty selection.
        if (value.size() >= typed.size() && lowerChars(value.left(typed.size())) == lt) {
            c.found = true;
            c.text = typed + value.mid(typed.size());
            c.selStart = typed.size();
            c.selLength = c.text.size() - typed.size();
            return c;
        }
    }
    return c;
}

void Saisie_Assistee(const QDomDocument &doc, int target, int number, CompletionEditor &editor,
                     PersonEditState &state)
{
    // For target 0 the number is a grid column and has to be converted; for other targets it is a
    // position just below the element index.
    const int k = target == 0 ? GridLayout::colElementIndex(number) : number + 1;
    const QString typed = editor.text();
    if (typed.isEmpty())
        return;
    // Only the exact text "0" turns completion off.
    if (LireINI(QStringLiteral("Options"), QStringLiteral("Saisie assistee")) == QLatin1String("0"))
        return;
    const QVector<QDomElement> cols = colElements(doc);
    if (k < 0 || k >= cols.size())
        return;
    const Completion c = completeFrom(typed, childText(cols[k], QStringLiteral("SaisieCOL")));
    if (!c.found)
        return;
    // The flag is up only while setText runs, so that change handling can tell this text from the
    // user's typing.
    state.Ignore_Change = true;
    editor.setText(c.text);
    state.Ignore_Change = false;
    editor.setSelection(c.selStart, c.selLength);
    // After a deletion the completion would bring back what was just erased, so the typed text is
    // restored with the caret at its end. The flag serves once and is cleared here.
    if (state.Touche_Suppr) {
        state.Touche_Suppr = false;
        state.Ignore_Change = true;
        editor.setText(typed);
        state.Ignore_Change = false;
        editor.setSelection(typed.size(), 0);
    }
}

// Handles each value of the text separately and leaves alone those another person still holds. The
// cell of self never counts as a holder. Returns true when a value was taken out of a suggestion
// list or a stored order.
bool Ecrit_Colonne_BDD(QDomDocument &doc, int gridCol, const QString &text, const PersonIndex *index,
                       const QDomElement &self)
{
    const int k = GridLayout::colElementIndex(gridCol);
    if (k < 0)
        return false;
    const QVector<QDomElement> cols = colElements(doc);
    const QVector<QDomElement> hierars = hierarElements(doc);
    // With an index, the persons are not read at all and heldByOtherThan alone decides; without
    // one, the loop below scans each cell.
    const QVector<QDomElement> persons = index ? QVector<QDomElement>() : personElements(doc);
    const QString tag = colTag(gridCol);
    bool changed = false;

    for (const QString &v : cellValues(text)) {
        bool inUse = index && index->heldByOtherThan(gridCol, v, self);
        for (const QDomElement &p : persons) {
            const QString cell = elementText(p.firstChildElement(tag));
            // Quick refusal before splitting: a value can only be held by a cell that contains it
            // (or, for dates, by a cell that is a date).
            if (!v.isEmpty() && !cell.contains(v) && !cell.contains(QLatin1Char('/')) && !cell.contains(QLatin1Char('.'))
                && !cell.contains(QLatin1Char(' ')))
                continue;
            // Compares whole values: "Parisien" gets past the quick refusal for "Paris" but does
            // not hold it.
            if (p != self && cellValues(cell).contains(v)) {
                inUse = true;
                break;
            }
        }
        if (inUse)
            continue;

        if (k < cols.size() && !childText(cols[k], QStringLiteral("SaisieCOL")).isEmpty()) {
            if (withdrawFromList(cols[k], v))
                changed = true;
            Tri_SaisieAssistee(doc);
        }
        if (k < hierars.size()) {
            QDomElement h = hierars[k];
            const QString attr = QStringLiteral("HIERARValue");
            const QString order = h.attribute(attr);
            if (!order.isEmpty()) {
                // Empty items are kept by this split, so joining the list again changes nothing
                // but the removed value. The match is exact and only the first occurrence goes.
                QStringList items = order.split(assistedInputSeparator());
                const int at = items.indexOf(v);
                if (at >= 0) {
                    items.removeAt(at);
                    // h refers to the node inside doc, so setting the attribute changes the
                    // document itself.
                    h.setAttribute(attr, items.join(assistedInputSeparator()));
                    changed = true;
                }
            }
        }
    }
    return changed;
}

// Compares the whole cell text without regard to case, unlike Ecrit_Colonne_BDD, which compares
// value by value. A person without the column's element is passed over, so an empty text matches
// only an element that is present and empty.
bool cellTextHeldByOtherThan(const QDomDocument &doc, int gridCol, const QString &text, const QDomElement &self)
{
    const QString tag = colTag(gridCol);
    for (const QDomElement &p : personElements(doc)) {
        const QDomElement cell = p.firstChildElement(tag);
        if (p != self && !cell.isNull() && elementText(cell).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace ombrix::persons
