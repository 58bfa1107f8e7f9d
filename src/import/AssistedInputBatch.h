#pragma once
// The assisted-input lists of a board built from many persons at once. Adding a cell's values
// follows the person writer's rule (each value of the cell, split on chr(164) with empty parts
// kept, in its list form, joins the column's list unless the list holds it already, letter case
// ignored, or is too long to list, persons::isListable), but the lists are kept in memory with an index, so that adding stays fast however long
// a list grows; `store` writes them into the document and sorts them once.
//
// A new board's lists start empty; an import onto an open board seeds them from its document first.
// Value orders are left as they are, as the person writer leaves them.
#include <QDomDocument>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace ombrix::import {

class AssistedInputBatch {
public:
    // Adds the values of a cell of grid column `gridCol` (2 onward; the hidden column 5 is ignored).
    void add(int gridCol, const QString &cellText);
    // Starts from the lists a board holds already (an import onto an open board).
    void seed(const QDomDocument &doc);
    // Writes every list into its `COL`/`SaisieCOL` and sorts the lists (Tri_SaisieAssistee).
    void store(QDomDocument &doc) const;

private:
    struct List {
        QStringList entries;
        QSet<QString> lowered;
    };
    QHash<int, List> m_lists; // by COL position
};

} // namespace ombrix::import
