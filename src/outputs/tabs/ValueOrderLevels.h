#pragma once
// The four sort levels of an output dialog (PDF, web) with their value-order grids: each level
// sorts on a column of its list (position 0 none, 1 the name, 2 the first name, p the column at
// COL position p - 1) in a direction, and a level on a data column shows the column's custom value
// order in a grid whose rank column reads 1..n from the top: an ascending level shows the order
// top-down, a descending one bottom-up. The custom order of a column is the board-wide
// `HIERARValue` of its `HIERARCol` element, always held first value first.
//
// Plain logic over the board document: the dialogs show `rows()` in their grids and call the
// edits; every edit that changes the stored order says so, and the caller saves the board file.
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <array>

namespace ombrix::outputtabs {

struct ValueOrderLevel {
    int position = 0;         // entry of the level's column list
    bool ascending = true;    // "Croissant"
    QStringList rows;         // column 1 of the grid's rows 1..n, top-down

    // A grid exists for a data column only (not for none, the name or the first name).
    bool hasGrid() const { return position >= 3; }
    // The order as stored (first value first), read from the grid in the level's direction.
    QStringList storedOrder() const;
};

class ValueOrderLevels {
public:
    static constexpr int kLevels = 4;

    explicit ValueOrderLevels(QDomDocument *doc = nullptr) : m_doc(doc) {}
    void setDocument(QDomDocument *doc) { m_doc = doc; }

    const ValueOrderLevel &level(int l) const { return m_levels[size_t(l)]; }
    // The in-cell chooser's entries: the grid's values in alphabetical order.
    QStringList chooserValues(int l) const;

    // Sets a level's column and direction without touching its grid (the dialog's loading).
    void setPosition(int l, int position) { m_levels[size_t(l)].position = qMax(0, position); }
    void setAscending(int l, bool ascending) { m_levels[size_t(l)].ascending = ascending; }
    void setRows(int l, const QStringList &rows) { m_levels[size_t(l)].rows = rows; }

    // Fills the level's grid for its column: the column's stored order or, when none is stored, its
    // assisted-input list (values split on chr(159), empty ones kept), shown in the level's
    // direction. An order taken from the assisted-input list becomes the stored order (in the
    // document, not yet in the file); returns true then. A level without a grid, or a column that
    // has no values (or whose elements are missing), gets an empty grid: a grid never shows the
    // values of the level's previous column.
    bool fill(int l);

    // Writes the level's order into the column's `HIERARValue`. Nothing is stored for a level
    // without a grid or with an empty one. Returns true when the document was changed.
    bool store(int l);

    // The direction changed: the grid is shown reversed and the (unchanged) order stored.
    bool setDirection(int l, bool ascending);

    // The value `value` chosen for grid row `row` (from 1): it moves there from the first row that
    // holds it, the rows in between closing up; the other levels on the same column take the same
    // order (each in its own direction); the order is stored. Returns true when the document was
    // changed (the order is stored even when nothing moved).
    bool moveValue(int l, int row, const QString &value);

    // "Mettre les champs dans l'ordre alphabétique": the stored order becomes alphabetical, every
    // level on the column shows it in its own direction, and it is stored.
    bool sortAlphabetically(int l);

    // Copies level l's order to the other levels on the same column.
    void copyToSameColumn(int l);

private:
    QDomElement hierarCol(int position) const;

    QDomDocument *m_doc = nullptr;
    std::array<ValueOrderLevel, kLevels> m_levels;
};

// The print dialog's `PRINT_Init_flgTri` (the PDF and web dialogs run the same on their own tabs):
// level l takes the list position of its column and its direction, and its grid is filled for it
// as `fill` does: never with the values of the level's previous column. Returns true when the
// column's order was taken from its assisted-input list and stored in the document (not yet in
// the file).
bool PRINT_Init_flgTri(ValueOrderLevels &levels, int l, int position, bool ascending);

} // namespace ombrix::outputtabs
