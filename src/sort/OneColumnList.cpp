#include "sort/OneColumnList.h"

#include "sort/LevelOrder.h"
#include "sort/OrderedPersonList.h"
#include "sort/OutputBound.h"
#include "sort/SortKeys.h"
#include "platform/grid/FlexGrid.h"

namespace ombrix {

namespace {

bool keeps(const QString &filter, const QString &value)
{
    if (filter == kFilterEmpty)
        return value.isEmpty();
    if (filter.compare(kFilterAll, Qt::CaseInsensitive) == 0)
        return true;
    return filter.isEmpty() || value.startsWith(filter, Qt::CaseInsensitive);
}

} // namespace

bool buildOneColumnList(const FlexGridModel &grid, int &column, const QString &filter, int direction,
                        QStringList *entries, QString *error)
{
    entries->clear();
    if (column == -1)
        column = 0;
    if (column < 0 || column >= grid.Cols()) {
        if (error)
            *error = QStringLiteral("La colonne %1 n'existe pas dans la grille.").arg(column);
        return false;
    }
    QStringList values;
    QVector<int> rows;
    LevelOrderInput in;
    in.firstGroup = 0;
    in.emptyNameAsHashes = true;
    for (int j = 1; j < grid.Rows(); ++j) {
        if (isRowWithoutPerson(grid, j))
            continue;
        const QString t = grid.TextMatrix(j, column);
        // A cell of one value is taken as it is (a value of megabytes is not copied to be split).
        QStringList rowValues = t.isEmpty() || !t.contains(QChar(kValueSeparator))
                                    ? QStringList{t}
                                    : t.split(QChar(kValueSeparator), Qt::SkipEmptyParts);
        if (rowValues.isEmpty())
            rowValues.append(QString()); // a cell of separators only
        // The values and names as the grid shows them, as the outputs' lists take them: each entry
        // carries its person's row, from which her values are read whole, and a value of megabytes
        // is neither copied into the entries nor compared whole.
        for (const QString &v : rowValues) {
            if (!keeps(filter, v))
                continue;
            values.append(boundedText(v, FlexGridModel::kShownChars));
            rows.append(j);
            in.names.append(boundedText(grid.TextMatrix(j, 0), FlexGridModel::kShownChars));
            in.firstNames.append(boundedText(grid.TextMatrix(j, 1), FlexGridModel::kShownChars));
        }
    }
    QStringList keys;
    keys.reserve(values.size());
    KeyCache cache;
    for (const QString &v : values)
        keys.append(cache.key(v));
    in.levelKeys.append(keys);
    in.ascending.append(direction == 0);
    const QVector<int> order = orderByLevels(in);

    appendWithoutRepeats(
        order, [&](int idx) { return OrderedEntry::write({values[idx]}, in.names[idx], in.firstNames[idx], 0, rows[idx]); },
        entries);
    return true;
}

bool TriBeforeCreate_1colonne(OrderedPersonList &list, const FlexGridModel &grid, int &column,
                              const QString &filter, int direction, QString *error)
{
    QStringList entries;
    const bool ok = buildOneColumnList(grid, column, filter, direction, &entries, error);
    list.entries = entries;
    const int col = column;
    list.recordBuild(grid, {0, 1, col}, [col, filter, direction](const FlexGridModel &g) {
        QStringList again;
        int c = col;
        buildOneColumnList(g, c, filter, direction, &again, nullptr);
        return again;
    });
    return ok;
}

} // namespace ombrix
