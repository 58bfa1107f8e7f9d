#pragma once
// A board file of a few persons in a private folder, loaded into a person grid with no window.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "sort/GridSort.h"
#include "persons/BoardPersons.h"
#include "editing/table/TableColumns.h"
#include "persons/PersonGrid.h"
#include "persons/ValueLists.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace ombrix::tabletest {

inline QString u(const char *s) { return QString::fromUtf8(s); }
inline const QChar kAssistedList(0x0178); // between the values of an assisted-input list
inline const QChar kValues(0x00A4); // between the values of a cell

// A person: the texts of the COL positions 0 (name), 1 (first name), 2, 3, 4 (photo), 5, ...
using Person = QStringList;

// The class of three pupils the window tests start from: two in 6A (one with a photo path, one
// without a city), one in 5B.
inline QList<Person> troisEleves()
{
    return {{"Martin", "Paul", "6A", "Lyon", "/p/paul.jpg"}, {"Durand", "Anne", "5B", "Paris"},
            {"Petit", "Zoé", "6A", ""}};
}

// Writes a new board of `freeCount` free columns (titles given from position 2 on, photo
// included) holding `people`, to `path`.
inline void writeBoard(const QString &path, const QList<Person> &people, const QStringList &titles = {},
                       int freeCount = 2)
{
    Board b;
    b.setFichier_Courant(path);
    QStringList gridTitles{u("Nom"), u("Prénom")};
    for (int k = 2; k <= freeCount + 2; ++k) {
        gridTitles << titles.value(k - 2);
        if (k == 4)
            gridTitles << QString(); // the hidden sort column
    }
    b.Creation_XML(gridTitles, freeCount);
    QDomElement root = b.DocXML().documentElement();
    for (const Person &p : people) {
        QDomElement e = b.DocXML().createElement(QStringLiteral("UTILISATEUR"));
        e.setAttribute(QStringLiteral("NOM_COMPLET"), p.value(0) + QLatin1Char('*') + p.value(1));
        for (int g = 0; g <= freeCount + 3; ++g) {
            if (g == 5)
                continue;
            QDomElement col = b.DocXML().createElement(QStringLiteral("Col%1").arg(g));
            const QString v = p.value(g < 5 ? g : g - 1);
            if (!v.isEmpty())
                col.appendChild(b.DocXML().createTextNode(v));
            e.appendChild(col);
        }
        root.appendChild(e);
    }
    ASSERT_TRUE(b.saveFile());
}

inline QDomDocument readBoard(const QString &path)
{
    QDomDocument d;
    XmlDocument::load(d, path);
    return d;
}

inline QString cellOf(const QDomDocument &doc, const QString &key, int gridCol)
{
    for (const QDomElement &p : persons::personElements(doc))
        if (p.attribute(QStringLiteral("NOM_COMPLET")).compare(key, Qt::CaseInsensitive) == 0)
            return persons::personCell(p, gridCol);
    return QStringLiteral("<absent>");
}

inline QString assistedListAt(const QDomDocument &doc, int colPosition)
{
    return persons::childText(persons::colElements(doc).value(colPosition), QStringLiteral("SaisieCOL"));
}
inline QString hierarAt(const QDomDocument &doc, int colPosition)
{
    return persons::hierarElements(doc).value(colPosition).attribute(QStringLiteral("HIERARValue"));
}

inline QStringList keysOf(const QDomDocument &doc)
{
    QStringList keys;
    for (const QDomElement &p : persons::personElements(doc))
        keys << p.attribute(QStringLiteral("NOM_COMPLET"));
    return keys;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The board loaded into a person grid (no window).
struct GridBoard {
    explicit GridBoard(const QList<Person> &people, const QStringList &titles = {}, int freeCount = 2)
    {
        path = dir.path() + QStringLiteral("/Classe.obz");
        appState().Chemin_INI = dir.path() + QStringLiteral("/Config_Ombrix.ini");
        writeBoard(path, people, titles, freeCount);
        board.loadFile(path);
        pg = std::make_unique<persons::PersonGrid>(grid, board, &state);
        pg->Init_Grille();
    }
    ~GridBoard() { appState().Chemin_INI.clear(); }
    QDomDocument saved() const { return readBoard(path); }
    int rowOf(const QString &name) const
    {
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0).compare(name, Qt::CaseInsensitive) == 0)
                return r;
        return -1;
    }
    QStringList column(int c) const
    {
        QStringList v;
        for (int r = 1; r < grid.Rows(); ++r)
            v << grid.TextMatrix(r, c);
        return v;
    }

    QTemporaryDir dir;
    QString path;
    Board board;
    FlexGridModel grid;
    GridSortState state;
    std::unique_ptr<persons::PersonGrid> pg;
};

} // namespace ombrix::tabletest
