#include "sort/OneColumnList.h"

#include "sort/LevelOrder.h"
#include "sort/OrderedPersonList.h"
#include "sort/SortKeys.h"
#include "platform/FlexGrid.h"

namespace ombrix {

namespace {

bool keeps(const QString &filtre, const QString &value)
{
    if (filtre == kFiltreVide)
        return value.isEmpty();
    if (filtre.compare(kFiltreToutes, Qt::CaseInsensitive) == 0)
        return true;
    return filtre.isEmpty() || value.startsWith(filtre, Qt::CaseInsensitive);
}

} // namespace

bool buildOneColumnList(const FlexGridModel &grid, int &colonne, const QString &filtre, int sens,
                        QStringList *entries, QString *error)
{
    entries->clear();
    if (colonne == -1)
        colonne = 0;
    if (colonne < 0 || colonne >= grid.Cols()) {
        if (error)
            *error = QStringLiteral("La colonne %1 n'existe pas dans la grille.").arg(colonne);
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
        const QString t = grid.TextMatrix(j, colonne);
        QStringList rowValues =
            t.isEmpty() ? QStringList{QString()} : t.split(QChar(kValueSeparator), Qt::SkipEmptyParts);
        if (rowValues.isEmpty())
            rowValues.append(QString()); // a cell of separators only
        for (const QString &v : rowValues) {
            if (!keeps(filtre, v))
                continue;
            values.append(v);
            rows.append(j);
            in.names.append(grid.TextMatrix(j, 0));
            in.firstNames.append(grid.TextMatrix(j, 1));
        }
    }
    QStringList keys;
    keys.reserve(values.size());
    KeyCache cache;
    for (const QString &v : values)
        keys.append(cache.key(v));
    in.levelKeys.append(keys);
    in.ascending.append(sens == 0);
    const QVector<int> order = orderByLevels(in);

    appendWithoutRepeats(
        order, [&](int idx) { return OrderedEntry::write({values[idx]}, in.names[idx], in.firstNames[idx], 0, rows[idx]); },
        entries);
    return true;
}

bool TriBeforeCreate_1colonne(OrderedPersonList &list, const FlexGridModel &grid, int &colonne,
                              const QString &filtre, int sens, QString *error)
{
    QStringList entries;
    const bool ok = buildOneColumnList(grid, colonne, filtre, sens, &entries, error);
    list.entries = entries;
    const int col = colonne;
    list.recordBuild(grid, {0, 1, col}, [col, filtre, sens](const FlexGridModel &g) {
        QStringList again;
        int c = col;
        buildOneColumnList(g, c, filtre, sens, &again, nullptr);
        return again;
    });
    return ok;
}

} // namespace ombrix
