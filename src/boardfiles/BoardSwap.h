#pragma once
// Making a newly built board the open board: the new document is written to its file first
// (temporary file and rename, so an existing file of that name is replaced only by a whole new
// board), and only once it is written does it become the open board's document and path. A board
// that cannot be written leaves the open board, its path and every file as they were.
#include <QDomDocument>
#include <QString>

namespace ombrix {
class Board;
}

namespace ombrix::import {

// Writes `doc` to `path`, then makes it `b`'s document and path. Returns false (with the reason in
// `error`) when the file could not be written; `b` is then unchanged.
bool installNewBoard(Board &b, const QDomDocument &doc, const QString &path, QString *error = nullptr);

// The message shown when a new board could not be written.
QString cannotWriteMessage(const QString &path, const QString &reason);

// A board path that no file holds yet: `<folder>/<base>(n).obz` with the first n from 1 whose file
// does not exist. `folder` ends with "/".
QString firstFreeName(const QString &folder, const QString &base);

} // namespace ombrix::import
