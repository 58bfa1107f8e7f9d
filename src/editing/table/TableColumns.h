#pragma once
// Column numbering and element access shared by the table operations.
//
// The column dialogs list the `COL` elements from position 2 on (every column but the name and the
// first name, the photo path included): list entry i is `COL` position i + 2 and grid column i + 2
// up to 4, i + 3 from there on (the hidden sort-key column 5 is never listed).
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

namespace ombrix::table {

// Grid column of a list entry of the column dialogs.
constexpr int gridColOfEntry(int entry) { return entry <= 2 ? entry + 2 : entry + 3; }
// `COL` position of a grid column (-1 for the hidden column 5).
constexpr int colPosition(int gridCol) { return gridCol <= 4 ? gridCol : (gridCol == 5 ? -1 : gridCol - 1); }

// Titles (`NameCOL`) of the `COL` elements 2 to freeCount + 2, in document order.
QStringList columnEntryTitles(const QDomDocument &doc, int freeCount);

// The assisted-input list of the column of a grid column, and writing it.
QString assistedListOf(const QDomDocument &doc, int gridCol);
void setAssistedList(QDomDocument &doc, int gridCol, const QString &list);

} // namespace ombrix::table
