#pragma once
// What an output reads and places of a board whose cells may hold megabytes (a workbook's cell
// imported whole).
//
// `BoundedGrid` is the person grid with every text cut after a number of characters, each row
// keeping its person record (its row data): the outputs' choice lists and ordered lists are made on
// the grid as it shows a cell (FlexGridModel::kShownChars), so that the sorts, the ticks and the
// entries never copy or compare megabytes; the PDF and print jobs place their texts as far as a cell
// of their layout can show them (`cellCapacity`). The photo path is cut after kPathChars (no longer
// path can be opened). A grid with no text over the bound is used as it is, without a copy.
//
// `BoundedOutput` is that grid with the ordered list cut the same way, so that each entry still
// finds its person's row, and the persons one of whose texts was cut, which the jobs name in their
// end box (`cutPersonsReport`).
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrix {

class FlexGridModel;

class BoundedGrid {
public:
    static constexpr qsizetype kPathChars = 4096;
    static constexpr int kPhotoColumn = 4;

    BoundedGrid(const FlexGridModel &grid, qsizetype chars);
    ~BoundedGrid();
    BoundedGrid(const BoundedGrid &) = delete;
    BoundedGrid &operator=(const BoundedGrid &) = delete;

    const FlexGridModel &grid() const;
    qsizetype chars() const { return m_chars; }
    // The persons ("first name name (ligne N)", shortened) one of whose texts was cut, in grid order.
    const QStringList &cutPersons() const { return m_cutPersons; }

private:
    const FlexGridModel &m_grid;
    qsizetype m_chars;
    std::unique_ptr<FlexGridModel> m_copy;
    QStringList m_cutPersons;
};

class BoundedOutput {
public:
    BoundedOutput(const FlexGridModel &grid, const QStringList &entries, qsizetype chars);

    const FlexGridModel &grid() const { return m_grid.grid(); }
    const QStringList &entries() const { return m_entries; }
    const QStringList &cutPersons() const { return m_grid.cutPersons(); }

private:
    BoundedGrid m_grid;
    QStringList m_entries;
};

// The entries of an ordered list with each of their parts (level values, names) cut after `chars`
// characters, each still carrying its person's row.
QStringList boundedEntries(const QStringList &entries, qsizetype chars);

// `text` cut after `chars` characters (never between the two halves of a surrogate pair).
QString boundedText(const QString &text, qsizetype chars);

// A name or a value as a box lists it: its blanks folded, at most 60 characters, then "…" (a cell of
// a workbook may hold megabytes).
QString boxListedText(const QString &text);

// The most characters a label of a cell `widthMm` wide and `heightMm` high can show, at the smallest
// size the label fitting goes down to (1 point) and the narrowest letter of the standard fonts: no
// text longer can be shown whole there, however it is wrapped. Never below what a grid shows.
qsizetype cellCapacity(double widthMm, double heightMm);

// The French text that names the persons whose texts were too long to be placed whole, `chars` of
// them being kept, every one of them named; empty for none.
QString cutPersonsReport(const QStringList &persons, qsizetype chars);

} // namespace ombrix
