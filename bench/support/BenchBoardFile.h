#pragma once
// The board behind a benchmark: a new board's inputs in a folder of its own, its persons and a
// column's assisted input, the document written whole at each save, and the board fields the
// print, PDF and web dialogs' contexts share. Header only.
#include "core/board/BoardDocument.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/xml/Win1252.h"

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace ombrix::bench {

// The inputs of a new board kept in `folder`: the grid titles and free columns, the settings file
// `iniName` in the folder, the folder as data and program folder, today's date.
inline NewBoardInputs boardInputs(const QString &folder, const QStringList &titles, int freeColumns,
                                  const QString &iniName = QStringLiteral("absent.ini"))
{
    NewBoardInputs in;
    in.gridTitles = titles;
    in.freeColumnCount = freeColumns;
    in.iniPath = folder + QLatin1Char('/') + iniName;
    in.dataFolder = folder + QLatin1Char('/');
    in.programFolder = folder;
    in.today = QDate::currentDate();
    return in;
}

// A person of the board, keyed "name*first name" by its first two cells, with a cell a grid column
// (the thumbnail column 5 left out).
inline void appendPerson(QDomDocument &doc, const QStringList &cells)
{
    QDomElement u = doc.createElement(persons::personTag());
    u.setAttribute(persons::keyAttribute(), cells.value(0) + QLatin1Char('*') + cells.value(1));
    for (int g = 0; g < cells.size(); ++g) {
        if (g == 5)
            continue;
        QDomElement c = doc.createElement(persons::colTag(g));
        c.appendChild(doc.createTextNode(cells[g]));
        u.appendChild(c);
    }
    doc.documentElement().appendChild(u);
}

// The values a column offers as its assisted input.
inline void setAssistedInput(QDomDocument &doc, int column, const QStringList &values)
{
    QDomElement col = doc.elementsByTagName(QStringLiteral("COL")).item(column).toElement();
    col.firstChildElement(QStringLiteral("SaisieCOL")).appendChild(doc.createTextNode(values.join(Win1252::sepList())));
}

// A new board of eight columns (four free ones) with the built-in values, in a folder of its own
// whose settings file says that boards are not made alike.
struct BuiltInBoard {
    QTemporaryDir dir;
    QString boardPath = dir.filePath(QStringLiteral("Ombrix1.obz"));
    NewBoardInputs in;
    QDomDocument doc;
    BuiltInBoard()
    {
        EcrireINI(dir.filePath(QStringLiteral("Config_Ombrix.ini")), QStringLiteral("Options"),
                  QStringLiteral("Configuration identique"), QStringLiteral("0"));
        in = boardInputs(dir.path(),
                         {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"), QStringLiteral("Ville"),
                          QStringLiteral("Photo"), QString(), QStringLiteral("Email"), QStringLiteral("Téléphone")},
                         4, QStringLiteral("Config_Ombrix.ini"));
        doc = buildBoardDocument(in);
    }
};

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

// The same for a board that is never saved, kept in `folder` as "bench.obz" with the settings file
// `iniName`.
template <class Context>
void fillUnsavedBoardContext(Context &ctx, QDomDocument &doc, const QString &folder, const QString &iniName,
                             const FlexGridModel *persons)
{
    ctx.doc = &doc;
    ctx.save = [](QString *) { return true; };
    ctx.boardPath = folder + QStringLiteral("/bench.obz");
    ctx.iniPath = folder + QLatin1Char('/') + iniName;
    ctx.dataFolder = folder + QLatin1Char('/');
    ctx.persons = persons;
}

// A board that is never saved, made by `make` in a folder of its own, with its person grid and the
// context of an output dialog (`printdialog::PrintBoardContext`, `web::WebBoardContext` ...) over
// them, the settings file `iniName` in the folder.
template <class Context>
struct UnsavedBoard {
    QTemporaryDir work;
    QDomDocument doc;
    FlexGridModel grid;
    Context ctx;
    UnsavedBoard(const std::function<QDomDocument(const QString &folder)> &make, const QString &iniName)
    {
        doc = make(work.path());
        persons::gridFromBoard(doc, grid);
        fillUnsavedBoardContext(ctx, doc, work.path(), iniName, &grid);
    }
    UnsavedBoard(const UnsavedBoard &) = delete;
    UnsavedBoard &operator=(const UnsavedBoard &) = delete;
};

} // namespace ombrix::bench
