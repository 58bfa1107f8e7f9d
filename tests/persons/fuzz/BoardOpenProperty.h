#pragma once
// The property of opening a visagerie file the way the program does, whatever its bytes: the file is
// read (or refused with a reason), completed, and its persons fill the person grid, one row per
// person under its title row. The opening writes the file only when it had to add to the document,
// and what it wrote reads back to the very same bytes. Opening is stable: the board saved, then
// opened again, is left as it was saved, and reads back to the same bytes.
#include <QFile>
#include <QString>
#include <algorithm>

#include "core/board/BoardDocument.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/XmlDocument.h"

namespace boardopen {

namespace detail {
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the board at `path` into a person grid; false when the grid does not hold its persons or a
// save failed.
inline bool openIntoGrid(ombrix::Board &board, const QString &path, ombrix::XmlDocument::ParseError *err, bool &read)
{
    read = board.loadFile(path, err);
    if (!read)
        return true;
    const int persons = ombrix::persons::personCount(board.DocXML());
    ombrix::FlexGridModel model;
    ombrix::GridSortState sort;
    ombrix::persons::PersonGrid grid(model, board, &sort);
    grid.Init_Grille();
    return model.Rows() == std::max(2, persons + 1) && grid.lastSaveError().isEmpty();
}
} // namespace detail

// Returns false when the property is broken for a visagerie file holding `bytes` at `path`.
inline bool boardOpenProperty(const QByteArray &bytes, const QString &path)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return true; // nothing to check
        f.write(bytes);
    }
    ombrix::Board board;
    ombrix::XmlDocument::ParseError err;
    bool read = false;
    if (!detail::openIntoGrid(board, path, &err, read))
        return false;
    if (!read)
        return !err.reason.isEmpty();
    const QByteArray afterOpen = detail::fileBytes(path);
    if (afterOpen != bytes) {
        ombrix::Board written;
        if (!written.loadFile(path) || ombrix::XmlDocument::serialize(written.DocXML()) != afterOpen)
            return false;
    }

    // Saved as any change saves it, then opened a second time.
    if (!board.saveFile())
        return false;
    const QByteArray saved = detail::fileBytes(path);
    ombrix::Board second;
    if (!detail::openIntoGrid(second, path, nullptr, read) || !read)
        return false;
    return detail::fileBytes(path) == saved && ombrix::XmlDocument::serialize(second.DocXML()) == saved;
}

} // namespace boardopen
