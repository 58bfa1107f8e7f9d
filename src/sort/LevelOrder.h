#pragma once
// The ordering mechanism shared by the grid sorts and the ordered-list builds: the rows are sorted
// level after level on their joined keys (each level in its direction), the runs of equal joined
// keys are numbered with Cle_Hexa into a final key, and the rows are last sorted on
// group numbers + name + first name, ascending. Sorts are stable: rows whose final keys are equal
// keep their order.
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix {

struct LevelOrderInput {
    QVector<QStringList> levelKeys;  // per level, the converted key of each row
    QVector<bool> ascending;         // per level
    QStringList names, firstNames;   // per row
    int firstGroup = 0;              // number of the first run
    bool emptyNameAsHashes = false;  // an empty name counts as 27 "#" in the final key
};

// The new order (indexes of the input rows); finalKeys, when given, receives each row's final key
// in the new order.
QVector<int> orderByLevels(const LevelOrderInput &in, QStringList *finalKeys = nullptr);

} // namespace ombrix
