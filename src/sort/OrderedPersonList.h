#pragma once
// The ordered person list of an output (`lstTriBeforeCreate`): one text entry per person and per
// level-1 value, in output order. Every output (print, PDF, web), the person card and the page view
// walk it. Entry layout:
//     level-1 value ¢ level-2 value ¢ level-3 value ¢ level-4 value £ name ¡ first name £ value index £ row
// with ¢ = chr(162), £ = chr(163), ¡ = chr(161) (Windows-1252), the value index being the position,
// from 0, of the level-1 value among the values of the person's level-1 cell, and the row the
// person's grid row: two persons of the same name and first name are two entries, and each reader
// finds each one's own row. An entry is never found by its name.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace ombrix {

class FlexGridModel;

inline constexpr char16_t kNameSeparator = 0x00A1; // chr(161)
inline constexpr char16_t kLevelSeparator = 0x00A2;   // chr(162)
inline constexpr char16_t kSepParties = 0x00A3;   // chr(163)

// One entry of the list, written and read here alone: every reader (the outputs, the person card,
// the page view) takes an entry apart through `read`.
struct OrderedEntry {
    QStringList levels; // always four level values (missing ones empty)
    QString key;        // the person part "name¡first name"
    int valueIndex = 0; // the level-1 value's position in the person's level-1 cell
    int row = 0;        // the person's grid row; 0 when the entry carries none

    QString name() const { return key.section(QChar(kNameSeparator), 0, 0); }
    QString firstName() const { return key.section(QChar(kNameSeparator), 1, 1); }

    static OrderedEntry read(const QString &text);
    // `levels` holds the level values (missing ones are written empty; one value gives the one-column
    // layout "value ¢ £ name ¡ first name £ index £ row"). `row` 0 writes no row.
    static QString write(const QStringList &levels, const QString &name, const QString &firstName, int valueIndex,
                         int row = 0);
    // A value, name or first name holding chr(162) or chr(163) would break the layout: those two
    // characters are written as their full-width forms (U+FFE0, U+FFE1). Person lookups compare the
    // grid's names the same way.
    static QString withoutSeparators(const QString &text);
};

// A grid row with no text in any cell (the hidden sort-key column aside; spaces count as nothing)
// is no person: the empty row being filled. The ordered lists, the choice windows and the person
// counts leave it out.
bool isRowWithoutPerson(const FlexGridModel &grid, int row);

// Appends the entries made by `entryOf` for the indexes of `order`, in that order, leaving out an
// entry equal (letter case ignored) to one listed before it. Since the entry carries its person's
// row, only the repeat of one person's value goes: two persons of one name both stay.
void appendWithoutRepeats(const QVector<int> &order, const std::function<QString(int)> &entryOf,
                          QStringList *entries);

// The grid row of an entry's person, the one lookup of every reader of the list: the row the entry
// carries, -1 for an entry without one or a row the grid no longer has (a miss, never row 1). A list
// is read on the grid it was made from as that grid stands (OrderedPersonList::refresh makes it
// again once rows moved or a name changed), so the row is its person's; a person is never looked
// for by her name, which may be another's.
class EntryRows {
public:
    explicit EntryRows(const FlexGridModel &grid);
    int rowOf(int row) const; // -1 when none
    int rowOf(const OrderedEntry &entry) const { return rowOf(entry.row); }
    int rowOfEntry(const QString &entry) const { return rowOf(OrderedEntry::read(entry)); }

private:
    const FlexGridModel &m_grid;
};

class OrderedPersonList {
public:
    QStringList entries;  // `lstTriBeforeCreate`
    // Browsing range of the person card and the page view over the list.
    int Tri_Pos_Premier = 0;
    int Tri_Pos_Dernier = 0;
    int Tri_Pos_Courant = 0;
    // Grid column whose value the person card shows as its sort heading.
    int Fiche_Colonne_Tri = 0;

    int count() const { return int(entries.size()); }

    // Grid row of the person of the entry at `position` (EntryRows); -1 when no row holds it, when
    // the position is outside the list, or when the list is stale on `grid` (its rows may be other
    // persons' by now): a miss, never another person's row.
    int Index_Tri_vers_Ligne(const FlexGridModel &grid, int position) const;
    // Position of the first entry that carries `row`; 0 when none does or the list is stale.
    int Ligne_vers_Index_Tri(const FlexGridModel &grid, int row) const;

    // After a build: the range covers the whole list and the current position is that of `row`.
    void resetBrowsing(const FlexGridModel &grid, int row);

    // The list's build, kept so that the list can be made again on the same grid: the builders
    // (TriBeforeCreate_1colonne, TriBeforeCreate_Complexe) record it with the grid's revisions of
    // the rows and of the columns the entries were read from.
    void recordBuild(const FlexGridModel &grid, QVector<int> columns,
                     std::function<QStringList(const FlexGridModel &)> build);
    // True when the grid is not the one the list was made from (another grid, or a later one made
    // where a grid was destroyed), or its rows were added, removed or reordered, or a text of a
    // column the entries were read from (names, first names, sort values) changed since the build.
    bool stale(const FlexGridModel &grid) const;
    // Makes the list again when it is stale (its browsing range the whole list, its current position
    // that of `row`); true when it did. A list without a recorded build is left as it is.
    bool refresh(const FlexGridModel &grid, int row);

private:
    quint64 revisionOf(const FlexGridModel &grid) const;
    QPointer<const FlexGridModel> m_builtOn; // null once that grid is destroyed
    QVector<int> m_builtColumns; // empty: every column counts
    quint64 m_builtRevision = 0;
    std::function<QStringList(const FlexGridModel &)> m_build;
};

// The one list of the run, shared by the main window and the outputs.
OrderedPersonList &orderedPersonList();

} // namespace ombrix
