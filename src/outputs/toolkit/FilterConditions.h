#pragma once
// Filter conditions of the print, PDF and web outputs: numbered condition lines
// ("<k>:" chr(160) field chr(160) operator chr(160) value) joined by an equation of condition numbers,
// ET, OU and one level of parentheses. The lines and the equation are compiled once per output; the
// compiled form is then evaluated for every person entry against an accessor that gives the
// person's cell text for a field.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::print {

// The nine operators, in the order of the dialogs' operator list.
enum class ConditionOperator {
    EgalA = 0,       // "égal à"
    CommencePar,     // "commence par"
    TerminePar,      // "termine par"
    Contient,        // "contient"
    NeContientPas,   // "ne contient pas"
    PlusPetitQue,    // "plus petit que"
    PlusGrandQue,    // "plus grand que"
    Vide,            // "vide"
    NonVide,         // "non vide"
};

// The operator list as the dialogs show it.
const QStringList &conditionOperatorList();

// The field list of the conditions tab for the board's column titles (in column order): "Nom",
// "Prénom", then the titles of columns 2 onward.
QStringList conditionFieldList(const QStringList &columnTitles);
// The person-grid column of item j of the field list: j up to 4, j + 1 from 5 (the grid's hidden
// sort-key column 5 has no item).
int gridColumnOfFieldItem(int item);

// A field a condition reads: its name as listed and the person-grid column it stands for.
struct ConditionField {
    QString name;
    int gridColumn = 0;
};

// Gives the text of a person's cell for a field.
using ConditionCellAccessor = std::function<QString(const ConditionField &field)>;

// An accessor over one person-grid row (cell texts by grid column).
ConditionCellAccessor rowAccessor(const QStringList &row);

// Tests one cell text (accents already removed or not: both sides are compared accent-free and
// without case) against a reference value.
bool testCondition(ConditionOperator op, const QString &cell, const QString &value);

class CompiledConditions {
public:
    // No condition: every entry passes.
    CompiledConditions() = default;

    // Compiles the condition lines (condition k is lines[k - 1]) and the equation against the
    // tab's field list. An empty equation or no line gives the pass-through form. A bad equation
    // (a condition number naming no line, unbalanced or nested parentheses) gives an invalid form
    // whose error() says why, in the dialogs' language.
    static CompiledConditions compile(const QStringList &lines, const QString &equation,
                                      const QStringList &fieldList);

    bool isValid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // True when nothing is tested (empty equation or no condition line).
    bool passesEverything() const { return m_passAll; }

    // The truth of the equation for one entry. sortColumn is the grid column of the output's level-1
    // sort (a value that is no grid column when level 1 sorts on none) and sortValue the entry's
    // level-1 value: a condition on that column tests the entry's own value of a multi-valued cell.
    // An invalid form passes nothing.
    bool evaluate(const ConditionCellAccessor &cell, int sortColumn, const QString &sortValue) const;

    // The compiled lines, for display and tests.
    struct Line {
        ConditionField field;
        ConditionOperator op = ConditionOperator::EgalA;
        QString value; // accent-free reference value
    };
    const QList<Line> &lines() const { return m_lines; }

private:
    enum class Join { None, Et, Ou };
    struct Slot {
        Join join = Join::None;
        qsizetype position = -1; // position of the operator's first character in the equation
    };
    struct Group {
        qsizetype open;
        qsizetype close;
    };

    QString m_error;
    bool m_passAll = true;
    QList<Line> m_lines;
    QList<int> m_operands; // condition indexes (0-based), in equation order
    QList<Slot> m_slots;   // m_slots[k] joins operand k and k + 1
    QList<Group> m_groups;
};

// Applies the conditions to one entry: when keep is true it becomes the truth of the equation; when
// it is false it stays false and nothing is read.
void Evaluer_Conditions(const CompiledConditions &conditions, const ConditionCellAccessor &cell,
                        int sortColumn, const QString &sortValue, bool &keep);

// The filter of an output's ordered list over a person grid: for a grid row, the grid column of
// sort level 1 and the entry's level-1 value, whether the entry passes. Empty (everything passes)
// when the compiled form tests nothing.
using GridConditionTest = std::function<bool(int row, int level1Column, const QString &value)>;
GridConditionTest conditionsSurGrille(const CompiledConditions &conditions, const FlexGridModel &grid);

// The filter of an output from its settings snapshot (the print, PDF and web dialogs name the
// members alike: lstConditionsChamps, columnNames, lstListeConditions, txtEquaCond).
template <class Settings>
GridConditionTest outputConditions(const Settings &s, const FlexGridModel &grid)
{
    const QStringList fields = s.lstConditionsChamps.isEmpty() ? conditionFieldList(s.columnNames) : s.lstConditionsChamps;
    return conditionsSurGrille(CompiledConditions::compile(s.lstListeConditions, s.txtEquaCond, fields), grid);
}

// The condition lines stored in a board document (joined by chr(159)): two separators in a row give
// an empty line, a separator at the very end adds no empty last line.
QStringList splitStoredConditionLines(const QString &stored);

} // namespace ombrix::print
