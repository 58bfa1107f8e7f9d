#pragma once
// Deleting persons: the selected block of rows of the person grid leaves the grid and the board
// document (each person's values that nobody else holds leave the columns' lists and value
// orders), optionally with their photo files sent to the trash. The board file is saved once, when
// the deletion ends.
#include <QDomDocument>
#include <QString>
#include <functional>

namespace ombrix::persons {
class PersonGrid;
class PersonIndex;
}

namespace ombrix::table {

// Removes the person element, withdrawing the values that no remaining person holds. `index`, when
// given, is an index of `doc`'s persons that answers who else holds a value (and is told of the
// removal), so that many removals do not each walk every person.
void removePersonRecord(QDomDocument &doc, QDomElement person, int freeCount,
                        persons::PersonIndex *index = nullptr);

struct DeletionProgress {
    // The bar of the confirmation dialog: range and value.
    std::function<void(int min, int max)> setRange;
    std::function<void(int value)> setValue;
    // Sends a photo to the trash (confirmed there); errors are the callee's.
    std::function<void(const QString &path)> recyclePhoto;
};

struct DeletionResult {
    int deleted = 0;
    bool saved = true;
    QString error; // a message for the user when the save failed
};

// Deletes the persons of the grid's selected rows (Row to RowSel, in either order). With
// `recyclePhotos`, each person's photo file (column 4, when not blank) goes to the trash first.
// The last remaining person is emptied rather than removed, so the grid keeps one row. Resets the
// one-column sort state to the name column ascending, recolours the rows and selects the first
// row of the block (or the last row).
DeletionResult Suppression_Nom(persons::PersonGrid &pg, bool recyclePhotos, const DeletionProgress &progress);

} // namespace ombrix::table
