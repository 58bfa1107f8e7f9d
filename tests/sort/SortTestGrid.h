#pragma once
// Small person grids for the sort tests: title row 0, persons from row 1, the program's column
// layout (0 name, 1 first name, 2 and 3 free, 4 photo, 5 hidden key, 6 free).
#include "platform/grid/FlexGrid.h"

#include <QStringList>

#include <initializer_list>
#include <memory>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace sorttest {

// One person: name, first name, and the texts of grid columns 2, 3 and 6 (column 4 stays empty).
struct Person {
    QString nom{}, prenom{}, c2{}, c3{}, c6{};
};

inline std::unique_ptr<ombrix::FlexGridModel> makeGrid(std::initializer_list<Person> persons)
{
    auto grid = std::make_unique<ombrix::FlexGridModel>();
    grid->setCols(7);
    grid->setRows(1);
    grid->setFixedRows(1);
    const QStringList titles = {"Nom", "Prénom", "Classe", "Ville", "Photo", "", "Date"};
    for (int c = 0; c < titles.size(); ++c)
        grid->setTextMatrix(0, c, titles[c]);
    for (const Person &p : persons)
        grid->AddItem({p.nom, p.prenom, p.c2, p.c3, QString(), QString(), p.c6});
    return grid;
}

inline QStringList column(const ombrix::FlexGridModel &grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

// "name first-name" of every person row, in grid order.
inline QStringList persons(const ombrix::FlexGridModel &grid)
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, 0) + QLatin1Char(' ') + grid.TextMatrix(r, 1);
    return out;
}

inline QStringList columnNames() { return {"Nom", "Prénom", "Classe", "Ville", "Photo", "Date"}; }

} // namespace sorttest
