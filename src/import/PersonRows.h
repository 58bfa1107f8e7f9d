#pragma once
// A person of an import, written from the cells of a person grid row.
#include <QDomDocument>
#include <QStringList>

namespace ombrix::import {
class AssistedInputBatch;

// The cleaned key of a row: name, "*", first name ("*" alone for a row with neither).
QString rowKey(const QStringList &cells);

// Appends one person built from the grid cells of a row (grid columns 0..last, column 5 unused):
// key from the name and first name, one `Col<g>` per column but 5 holding the trimmed text; the
// values join the columns' lists in `lists`. Returns false (and writes nothing) for a row whose key
// is empty ("*").
bool addPersonRow(QDomDocument &doc, const QStringList &cells, AssistedInputBatch &lists);

} // namespace ombrix::import
