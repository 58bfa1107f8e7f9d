#pragma once
// The property of opening a visagerie file the way the program does, whatever its bytes: the file is
// read (or refused with a reason), completed, its persons fill the person grid and the board is
// saved; the grid then holds one row per person under its title row, and the saved file reads back
// and saves again to the very same bytes.
#include <QFile>
#include <QString>
#include <algorithm>

#include "core/board/BoardDocument.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/FlexGrid.h"
#include "platform/XmlDocument.h"

namespace boardopen {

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
    if (!board.Charge_XML(path, &err))
        return !err.reason.isEmpty();
    const int persons = ombrix::persons::personCount(board.DocXML());

    ombrix::FlexGridModel model;
    ombrix::GridSortState sort;
    ombrix::persons::PersonGrid grid(model, board, &sort);
    grid.Init_Grille();
    if (model.Rows() != std::max(2, persons + 1) || !grid.lastSaveError().isEmpty())
        return false;

    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly))
        return false;
    const QByteArray savedBytes = saved.readAll();
    ombrix::Board again;
    if (!again.Charge_XML(path))
        return false;
    return ombrix::XmlDocument::serialize(again.DocXML()) == savedBytes;
}

} // namespace boardopen
