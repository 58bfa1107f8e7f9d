#pragma once
// The sort of a board as a plain value: up to four levels, each with its column, its direction and
// its custom value order, handed from any dialog (sort dialog, print, PDF, web, choice windows) to
// the sort engine. The engine reads no dialog's controls.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>

namespace ombrix {

inline constexpr int kSortLevelCount = 4;

// Column lists of the sort levels (`cboTri`): entry 0 is empty (no column), entry 1 "Nom", entry 2
// "Prénom", then the other columns in column order. Entry i stands for grid column i - 1 up to i = 5
// and for grid column i from 6 on (grid column 5 is the hidden sort key); entry 0 gives -1.
int gridColumnOfSortIndex(int listIndex);
// The list entry of a grid column (0 for -1 and for the hidden column 5).
int sortIndexOfColumn(int gridColumn);

struct SortLevel {
    int listIndex = 0;      // entry of the level's column list (0: no column)
    bool ascending = true;  // "Croissant"
    // The level's value-order grid as shown (rows 1 to n, column 1): rank r is valueOrder[r - 1].
    // A descending level shows the stored order from its last value (see rowsOfValueOrder).
    QStringList valueOrder;

    int gridColumn() const { return gridColumnOfSortIndex(listIndex); }
    bool hasColumn() const { return listIndex > 0; }
    // A level on the name or the first name (they have no value order).
    bool isNameLevel() const { return listIndex == 1 || listIndex == 2; }
};

struct OutputSortSpec {
    std::array<SortLevel, kSortLevelCount> levels;
};

// The sort levels of an output dialog's settings snapshot (the print and PDF dialogs name them
// alike: cboTri list positions, optTri 0 ascending, flgTri the value-order rows).
template <class Settings>
OutputSortSpec sortSpecOf(const Settings &s)
{
    OutputSortSpec spec;
    for (int k = 0; k < kSortLevelCount; ++k) {
        SortLevel &level = spec.levels[size_t(k)];
        level.listIndex = s.cboTri[size_t(k)];
        level.ascending = s.optTri[size_t(k)] == 0;
        level.valueOrder = s.flgTri[size_t(k)];
    }
    return spec;
}

// The rows of a value-order grid for a stored order (HIERARValue, first value has rank 1) shown in a
// level's direction: the stored order itself when ascending, reversed when descending.
QStringList rowsOfValueOrder(const QStringList &storedOrder, bool ascending);
// The stored order back from the rows of a grid shown in that direction.
QStringList storedOrderOfRows(const QStringList &rows, bool ascending);

// Rank lookup of one level (`Cle_Ordre_Hierarchique`): the rank of the first row whose value, trimmed
// and in lower case, equals the given value treated the same way; the value itself when no row holds
// it. Built once per level so that each lookup is a hash access.
class ValueRanks {
public:
    ValueRanks() = default;
    explicit ValueRanks(const QStringList &rows);
    QString rankOf(const QString &value) const;

private:
    QHash<QString, int> m_rank;
};

QString Cle_Ordre_Hierarchique(const SortLevel &level, const QString &value);

// The choice window's list (`HfgdSelect`, rows 1 to n): each entry's text (a group value, or a person
// as "name<nbsp>first name" / "first name<nbsp>name") and its tick.
struct ChoiceRow {
    QString text;
    bool ticked = true;
    int row = -1; // in a list of persons, the person's grid row: two persons of one name are two rows
};
using ChoiceList = QVector<ChoiceRow>;

// The ticked rows of a choice window, normalised once (trimmed, in lower case) so that the
// selection test of each person is one look-up. The PDF, print and web outputs and their choice
// windows build it once per list and ask it for every value.
class TickedValues {
public:
    TickedValues() = default;
    explicit TickedValues(const ChoiceList &choice);
    // The same from the texts of the ticked rows.
    explicit TickedValues(const QStringList &tickedTexts);

    // Selection test of a value: a value is selected when it equals, trimmed and without regard to
    // case, the text of a ticked row (a date is also found in its dd/mm/yyyy form, which is how the
    // choice window shows dates). A value merely contained in a ticked entry is not selected.
    bool Est_Selectionne(const QString &value) const;
    bool isEmpty() const { return m_ticked.isEmpty(); }

private:
    QSet<QString> m_ticked;
};

// Manual selection order key: the row number (from 1) of the first row whose text equals the given
// text, both trimmed and in lower case; "" when no row matches.
QString Cle_Ordre_Selection(const ChoiceList &choice, const QString &text);

// Filter conditions of an output for one value of a person (grid row, grid column of sort level 1,
// the level-1 value): true when the person's value is to be kept. The print toolkit's condition
// evaluator is plugged in here by the outputs; an empty function keeps everything.
using ConditionTest = std::function<bool(int gridRow, int level1Column, const QString &value)>;

} // namespace ombrix
