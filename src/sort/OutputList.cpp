#include "sort/OutputList.h"

#include "sort/LevelOrder.h"
#include "sort/OutputBound.h"
#include "sort/OneColumnList.h"
#include "sort/OrderedPersonList.h"
#include "sort/SortKeys.h"
#include "sort/SortNameGrid.h"
#include "platform/grid/FlexGrid.h"

#include <QHash>

namespace ombrix {

namespace {

// Values of a cell split on chr(164), empty parts dropped; a cell of separators only gives one
// empty value.
QStringList splitValues(const QString &cell)
{
    QStringList parts = cell.split(QChar(kValueSeparator), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        parts.append(QString());
    return parts;
}

struct WorkRow {
    QString rawKey[kSortLevelCount];
    QString value[kSortLevelCount];
    QString name, firstName;
    int row = 0; // the person's grid row
    int index = 0;
};

} // namespace

bool buildOutputList(const FlexGridModel &grid, const OutputListRequest &request, QStringList *entries,
                     QString *error)
{
    entries->clear();
    const OutputSortSpec &spec = request.sort;
    int cols[kSortLevelCount];
    for (int k = 0; k < kSortLevelCount; ++k) {
        cols[k] = spec.levels[size_t(k)].gridColumn();
        if (cols[k] >= grid.Cols()) {
            if (error)
                *error = QStringLiteral("Le niveau %1 de tri porte sur une colonne qui n'existe plus.").arg(k + 1);
            return false;
        }
    }
    if (cols[0] < 0) {
        if (error)
            *error = QStringLiteral("Le niveau 1 de tri ne porte sur aucune colonne.");
        return false;
    }
    const int L1 = cols[0];
    const bool personLevel = L1 == 0 || L1 == 1;

    ValueRanks ranks[kSortLevelCount];
    for (int k = 0; k < kSortLevelCount; ++k)
        ranks[k] = ValueRanks(spec.levels[size_t(k)].valueOrder);

    // With a person level 1, the position of each person in the choice list is its level-1 key.
    ChoiceList personOrder = request.choice;
    if (personLevel && personOrder.isEmpty())
        personOrder = personChoiceList(Remplit_flgSortName(grid, spec));
    QHash<QString, int> personRank;
    // Each person's own entry by its grid row: two persons of one name are two entries, each ticked
    // apart (placed together, by their name). An entry is taken for a row only while it still names
    // that row's person.
    QHash<int, int> entryOfRow;
    if (personLevel) {
        for (int i = 0; i < personOrder.size(); ++i) {
            const QString k = personOrder[i].text.trimmed().toLower();
            if (!personRank.contains(k))
                personRank.insert(k, i + 1);
            if (personOrder[i].row >= 0)
                entryOfRow.insert(personOrder[i].row, i);
        }
    }
    const bool ownTicks = !request.choice.isEmpty();

    const TickedValues ticked(request.choice);
    QVector<WorkRow> rows;
    rows.reserve(grid.Rows());
    for (int r = 1; r < grid.Rows(); ++r) {
        if (isRowWithoutPerson(grid, r))
            continue;
        const QString t1 = grid.TextMatrix(r, L1);
        QStringList v[kSortLevelCount];
        v[0] = (!t1.isEmpty() && !personLevel) ? splitValues(t1) : QStringList{t1};
        const int n = int(v[0].size()) - 1;
        for (int k = 1; k < kSortLevelCount; ++k) {
            const QString tk = cols[k] < 0 ? QString() : grid.TextMatrix(r, cols[k]);
            v[k] = (n > 0 && !tk.isEmpty()) ? splitValues(tk) : QStringList{tk};
            while (v[k].size() < n + 1)
                v[k].append(v[k].last());
        }
        const QString name = grid.TextMatrix(r, 0);
        const QString firstName = grid.TextMatrix(r, 1);
        // The person as the choice window lists it: the level-1 name, chr(160), the other name.
        const QString personText =
            personLevel ? (L1 == 0 ? name + QChar(kNbsp) + firstName : firstName + QChar(kNbsp) + name) : QString();
        int own = -1;
        if (const auto it = entryOfRow.constFind(r); it != entryOfRow.constEnd()
            && personOrder[*it].text.trimmed().compare(personText.trimmed(), Qt::CaseInsensitive) == 0)
            own = *it;
        for (int i = 0; i <= n; ++i) {
            if (!request.listAll) {
                const QString selectionValue = personLevel ? personText : v[0][i];
                if (own >= 0 && ownTicks ? !personOrder[own].ticked : !ticked.Est_Selectionne(selectionValue))
                    continue;
                if (request.conditions && !request.conditions(r, L1, v[0][i]))
                    continue;
            }
            WorkRow w;
            if (personLevel) {
                const auto it = personRank.constFind(personText.trimmed().toLower());
                w.rawKey[0] = it == personRank.constEnd() ? QString() : QString::number(*it);
            } else {
                w.rawKey[0] = ranks[0].rankOf(v[0][i]);
            }
            for (int k = 0; k < kSortLevelCount; ++k) {
                w.value[k] = v[k][i];
                if (k > 0)
                    w.rawKey[k] = ranks[k].rankOf(v[k][i]);
            }
            w.name = name;
            w.firstName = firstName;
            w.row = r;
            w.index = i;
            rows.append(w);
        }
    }

    LevelOrderInput in;
    in.firstGroup = 0;
    in.emptyNameAsHashes = true;
    for (int k = 0; k < kSortLevelCount; ++k) {
        QStringList keys;
        keys.reserve(rows.size());
        KeyCache cache;
        for (const WorkRow &w : rows)
            keys.append(cache.key(w.rawKey[k]));
        in.levelKeys.append(keys);
        in.ascending.append(true);
    }
    for (const WorkRow &w : rows) {
        in.names.append(w.name);
        in.firstNames.append(w.firstName);
    }
    const QVector<int> order = orderByLevels(in);

    appendWithoutRepeats(
        order,
        [&](int idx) {
            const WorkRow &w = rows[idx];
            return OrderedEntry::write({w.value[0], w.value[1], w.value[2], w.value[3]}, w.name, w.firstName, w.index,
                                      w.row);
        },
        entries);
    return true;
}

bool TriBeforeCreate_Complexe(OrderedPersonList &list, const FlexGridModel &grid, const OutputListRequest &request,
                              QString *error)
{
    QStringList entries;
    const bool ok = buildOutputList(grid, request, &entries, error);
    list.entries = entries;
    if (!request.conditions) {
        list.recordBuild(grid, {}, [request](const FlexGridModel &g) {
            QStringList again;
            buildOutputList(g, request, &again, nullptr);
            return again;
        });
    } else {
        // An output's conditions belong to its dialog and do not outlive it: once the grid changed,
        // the browsing list made again is every person by name.
        list.recordBuild(grid, {}, [](const FlexGridModel &g) {
            QStringList again;
            int col = 0;
            buildOneColumnList(g, col, kFilterAll, 0, &again, nullptr);
            return again;
        });
    }
    return ok;
}

QStringList outputEntries(const OutputSortSpec &sort, const ChoiceList &choice, ConditionTest conditions,
                          const FlexGridModel &grid, QString *error)
{
    OutputListRequest req;
    req.sort = sort;
    req.choice = choice;
    req.conditions = std::move(conditions);
    OrderedPersonList list;
    // Made on the grid as it shows its cells, as the choice lists are (buildChoiceList): each entry
    // carries its person's row, from which the job reads her values whole, and a name of megabytes
    // is neither copied nor compared whole for the sort, the ticks and the entries.
    const BoundedGrid shown(grid, FlexGridModel::kShownChars);
    if (!TriBeforeCreate_Complexe(list, shown.grid(), req, error))
        return {};
    return list.entries;
}

} // namespace ombrix
