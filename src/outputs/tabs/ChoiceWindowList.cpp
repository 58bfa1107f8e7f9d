/*
 * Builds the entries a user can tick before an output job, then decides from the ticks which
 * persons take part. The position stored with the list sets the mode for all that follows: 1 and 2
 * list persons, 3 and above list the values of a column. The missing-photo check walks the person
 * grid, keeps the chosen persons, and passes on the paths that name no file.
 */
#include "outputs/tabs/ChoiceWindowList.h"

#include "core/routines/PathRoutines.h"
#include "sort/OutputBound.h"
#include "sort/SortKeys.h"
#include "sort/SortNameGrid.h"
#include "photos/viewer/MissingPhotos.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/Win1252.h"

#include <algorithm>

namespace ombrix::outputtabs {

bool ChoiceWindowList::anyTicked() const
{
    return std::any_of(entries.begin(), entries.end(), [](const ChoiceEntry &e) { return e.ticked; });
}

QStringList ChoiceWindowList::tickedEntries() const
{
    QStringList out;
    for (const ChoiceEntry &e : entries)
        if (e.ticked)
            out << e.text;
    return out;
}

void ChoiceWindowList::tickAll(bool ticked)
{
    for (ChoiceEntry &e : entries)
        e.ticked = ticked;
}

// A shorter list of marks leaves the remaining entries as they were, and marks beyond the last
// entry are ignored.
void ChoiceWindowList::setTicks(const QList<bool> &ticks)
{
    for (int k = 0; k < entries.size() && k < ticks.size(); ++k)
        entries[k].ticked = ticks[k];
}

ChoiceList ChoiceWindowList::rows() const
{
    ChoiceList out;
    out.reserve(entries.size());
    for (const ChoiceEntry &e : entries)
        out.append({e.text, e.ticked, e.row});
    return out;
}

ChoiceWindowList buildChoiceList(const OutputSortSpec &sort, const QString &columnTitle, const FlexGridModel *persons)
{
    ChoiceWindowList list;
    const SortLevel &level1 = sort.levels[0];
    const int p = level1.listIndex;
    // Set before any return, because isPersonChosen and missingPhotoPaths read the mode from it
    // even when the list has no entries.
    list.position = p;
    if (level1.isNameLevel()) {
        list.header = p == 1 ? QStringLiteral("Nom et prénom") : QStringLiteral("Prénom et nom");
        if (!persons)
            return list;
        // The persons as the grid shows them, as the ordered list of the job reads them too
        // (outputEntries): a name of megabytes is neither copied nor compared whole.
        const BoundedGrid shown(*persons, FlexGridModel::kShownChars);
        const QVector<SortNameRow> rows = Remplit_flgSortName(shown.grid(), sort);
        list.entries.reserve(rows.size());
        for (const SortNameRow &r : rows)
            list.entries.append({r.choiceText(), true, r.row});
        return list;
    }
    // No column is chosen for level 1: the list keeps an empty header and no entries.
    if (p < 3)
        return list;
    list.header = columnTitle;
    list.entries.reserve(level1.valueOrder.size());
    // Dates are written with a four-digit year (01/09/05 reads 01/09/2005), as the selection test
    // also finds them; other values stay as they are.
    for (const QString &v : level1.valueOrder) {
        QString text = v;
        if (Est_Date(v)) {
            const QString key = Date_vers_Cle(v);
            // When no key comes back, the value is shown as it was written instead of as an empty
            // text.
            if (!key.isEmpty())
                text = Cle_vers_Date(key);
        }
        // The row stays at -1, since a column value may belong to several persons.
        list.entries.append({text, true});
    }
    return list;
}

bool isPersonChosen(const ChoiceWindowList &choice, const TickedValues &ticked, const FlexGridModel &persons,
                    int row)
{
    const QChar sep = Win1252::sepCondition();
    if (choice.nameMode()) {
        const QString name = persons.TextMatrix(row, 0);
        const QString first = persons.TextMatrix(row, 1);
        const QString person = choice.position == 1 ? name + sep + first : first + sep + name;
        // The person's own entry, by its grid row, while it names that person: two persons of one
        // name are ticked apart.
        for (const ChoiceEntry &e : choice.entries)
            if (e.row == row && e.text.trimmed().compare(person.trimmed(), Qt::CaseInsensitive) == 0)
                return e.ticked;
        return ticked.Est_Selectionne(person);
    }
    // With no level-1 column there is nothing to tick, so everyone is chosen.
    if (choice.position < 3)
        return true;
    const QString cell = persons.TextMatrix(row, gridColumnOfSortIndex(choice.position));
    const QStringList values = cell.split(Win1252::sepCell());
    // One ticked value is enough for a person with several. An empty cell splits into one empty
    // piece and is tested as an empty value.
    for (const QString &v : values)
        if (ticked.Est_Selectionne(v))
            return true;
    return false;
}

QStringList missingPhotoPaths(const ChoiceWindowList &choice, const FlexGridModel &persons)
{
    QStringList out;
    if (choice.position == 0)
        return out;
    // Normalised once here, not again for each person in the loop.
    const TickedValues ticked = choice.ticked();
    for (int r = 1; r < persons.Rows(); ++r) {
        if (!isPersonChosen(choice, ticked, persons, r))
            continue;
        const QString photo = persons.TextMatrix(r, 4);
        // A missing file shared by two persons is listed twice, once for each.
        if (!photo.trimmed().isEmpty() && !FileExists(photo))
            out << photo;
    }
    return out;
}

bool Poursuivre_Sans_Photo(const QString &iniPath, const ChoiceWindowList &choice, const FlexGridModel *persons)
{
    // Without a person grid, or with the check switched off, the job goes on and no question is
    // asked.
    if (!persons || !photos::missingPhotoCheckOn(iniPath))
        return true;
    return photos::Lister_Photos_Absentes(missingPhotoPaths(choice, *persons));
}

} // namespace ombrix::outputtabs
