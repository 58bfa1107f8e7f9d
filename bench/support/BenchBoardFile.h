#pragma once
// The board file behind an output dialog in a benchmark: the document written whole at each save,
// and the board fields the print and PDF dialogs' contexts share. Header only.
#include "core/board/BoardDocument.h"
#include "platform/FlexGrid.h"

#include <QDomDocument>
#include <QFile>
#include <functional>

namespace ombrix::bench {

// Writes `doc` to `path`, as the main window saves the open board.
inline std::function<bool(QString *)> saveBoardTo(QDomDocument &doc, const QString &path)
{
    return [&doc, path](QString *) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(doc.toByteArray(-1));
        return true;
    };
}

// Fills the board part of a dialog's context (`printdialog::PrintBoardContext`,
// `pdfdialog::PdfBoardContext`) for the board `doc` saved at `boardPath` and made from `in`.
template <class Context>
void fillBoardContext(Context &ctx, QDomDocument &doc, const QString &boardPath, const NewBoardInputs &in,
                      const FlexGridModel *persons)
{
    ctx.doc = &doc;
    ctx.save = saveBoardTo(doc, boardPath);
    ctx.boardPath = boardPath;
    ctx.iniPath = in.iniPath;
    ctx.dataFolder = in.dataFolder;
    ctx.persons = persons;
}

} // namespace ombrix::bench
