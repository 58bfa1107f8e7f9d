/*
 * Decides whether a person entry passes a set of numbered conditions joined by an equation.
 * CompiledConditions::compile parses the condition lines and the equation once into operands, the
 * joins between them and parenthesis ranges; evaluate then tests the operands against one entry
 * and folds the truths together. conditionsSurGrille wraps this into a function that reads a grid
 * row and passes through Evaluer_Conditions. A compiled form with an error rejects each entry,
 * while one with nothing to test accepts each entry.
 */
#include "outputs/toolkit/FilterConditions.h"

#include "platform/grid/FlexGrid.h"
#include <memory>

#include "outputs/toolkit/PrintText.h"

#include <limits>

namespace ombrix::print {

// The order must match ConditionOperator, because compile casts an index in this list straight to
// the enum.
const QStringList &conditionOperatorList()
{
    static const QStringList list = {
        QStringLiteral("égal à"),         QStringLiteral("commence par"),   QStringLiteral("termine par"),
        QStringLiteral("contient"),       QStringLiteral("ne contient pas"), QStringLiteral("plus petit que"),
        QStringLiteral("plus grand que"), QStringLiteral("vide"),           QStringLiteral("non vide"),
    };
    return list;
}

QStringList conditionFieldList(const QStringList &columnTitles)
{
    // The first two titles are replaced by fixed names, so item k still matches title k of
    // columnTitles.
    QStringList list = {QStringLiteral("Nom"), QStringLiteral("Prénom")};
    for (qsizetype k = 2; k < columnTitles.size(); ++k)
        list.append(columnTitles.at(k));
    return list;
}

int gridColumnOfFieldItem(int item)
{
    // Item 4 reads column 4 and item 5 reads column 6, stepping over the hidden column.
    return item <= 4 ? item : item + 1;
}

ConditionCellAccessor rowAccessor(const QStringList &row)
{
    // The row is captured by value, so the accessor can outlive its argument; a column outside the
    // row reads as an empty text.
    return [row](const ConditionField &field) { return row.value(field.gridColumn); };
}

bool testCondition(ConditionOperator op, const QString &cellText, const QString &valueText)
{
    const QString cell = removeAccents(cellText).toLower();
    const QString value = removeAccents(valueText).toLower();
    switch (op) {
    case ConditionOperator::EgalA:
        return cell == value;
    case ConditionOperator::CommencePar:
        // An empty value matches any cell here, as it does for "termine par" and "contient"; "ne
        // contient pas" then matches none.
        return cell.left(value.size()) == value;
    case ConditionOperator::TerminePar:
        return cell.right(value.size()) == value;
    case ConditionOperator::Contient:
        return cell.contains(value);
    case ConditionOperator::NeContientPas:
        return !cell.contains(value);
    case ConditionOperator::PlusPetitQue:
    case ConditionOperator::PlusGrandQue: {
        // An empty cell counts as 0, so it is "plus petit que" 5. If either side is not numeric,
        // both comparisons are false.
        const QString c = cell.isEmpty() ? QStringLiteral("0") : cell;
        if (!isNumericText(c) || !isNumericText(value))
            return false;
        const double a = numericValue(c);
        const double b = numericValue(value);
        return op == ConditionOperator::PlusPetitQue ? a < b : a > b;
    }
    case ConditionOperator::Vide:
        // Only the cell counts here, and one holding nothing but blanks is empty; the reference
        // value is ignored.
        return trimBlanks(cellText).isEmpty();
    case ConditionOperator::NonVide:
        return !trimBlanks(cellText).isEmpty();
    }
    return false;
}

CompiledConditions CompiledConditions::compile(const QStringList &lines, const QString &equation,
                                               const QStringList &fieldList)
{
    CompiledConditions c;
    if (trimBlanks(equation).isEmpty() || lines.isEmpty())
        return c;
    // Cleared before any error can return, so an invalid form never reports that it passes
    // everything.
    c.m_passAll = false;

    // Condition lines: the text after the first chr(160), split into field, operator and value.
    for (const QString &raw : lines) {
        // Without a separator, indexOf gives -1 and mid(0) keeps the whole line.
        const qsizetype sep = raw.indexOf(kSepLine);
        const QString body = trimBlanks(raw.mid(sep + 1));
        QStringList parts = body.split(kSepLine, Qt::KeepEmptyParts);
        while (parts.size() < 3)
            parts.append(QString());
        // A line of two parts, such as "contient" and "Paul", has no field: the parts move right
        // by one, and the empty field then falls back to the first of the list. The "vide"
        // operators take no value, so their lines are left alone.
        if (parts.at(2).isEmpty() && !parts.at(1).toLower().contains(QLatin1String("vide"))) {
            parts[2] = parts.at(1);
            parts[1] = parts.at(0);
            parts[0] = QString();
        }
        Line line;
        const qsizetype item = fieldList.indexOf(parts.at(0));
        // A field that is not in the list falls back to item 0, and an operator that is not known
        // falls back to "égal à" below.
        line.field.name = item < 0 ? fieldList.value(0) : parts.at(0);
        line.field.gridColumn = gridColumnOfFieldItem(item < 0 ? 0 : int(item));
        const qsizetype opIndex = conditionOperatorList().indexOf(parts.at(1));
        line.op = ConditionOperator(opIndex < 0 ? 0 : int(opIndex));
        line.value = removeAccents(parts.at(2));
        c.m_lines.append(line);
    }

    // Parentheses: one level, each "(" closed by the next ")".
    int depth = 0;
    qsizetype open = -1;
    for (qsizetype i = 0; i < equation.size(); ++i) {
        const QChar ch = equation.at(i);
        if (ch == QLatin1Char('(')) {
            if (++depth > 1) {
                c.m_error = QStringLiteral("L'équation des conditions ne peut pas contenir de parenthèses imbriquées.");
                return c;
            }
            open = i;
        } else if (ch == QLatin1Char(')')) {
            // A ")" without its "(" leaves depth at -1, which the check after the loop reports as
            // unbalanced.
            if (--depth < 0)
                break;
            c.m_groups.append({open, i});
        }
    }
    if (depth != 0) {
        c.m_error = QStringLiteral("Les parenthèses de l'équation des conditions ne sont pas équilibrées.");
        return c;
    }

    // Tokens, cut at each blank: condition numbers, ET and OU; anything else is skipped.
    qsizetype pos = 0;
    while (pos <= equation.size()) {
        qsizetype end = equation.indexOf(QLatin1Char(' '), pos);
        if (end < 0)
            end = equation.size();
        const QString piece = equation.mid(pos, end - pos);
        if (!piece.isEmpty()) {
            if (isNumericText(piece)) {
                // Range-checked here, so evaluate can index m_lines without a further test.
                const int number = int(roundHalfEven(numericValue(piece)));
                if (number < 1 || number > lines.size()) {
                    c.m_error = QStringLiteral("La condition n°%1 de l'équation n'existe pas.")
                                    .arg(trimBlanks(piece));
                    return c;
                }
                c.m_operands.append(number - 1);
                // Each operand opens a slot for the join that may follow it; a later ET or OU
                // fills the last slot.
                c.m_slots.append(Slot());
            } else {
                const QString low = piece.toLower();
                // A join before the first operand is ignored, since there is no slot to hold it.
                // If two joins follow the same operand, the second replaces the first.
                if ((low == QLatin1String("et") || low == QLatin1String("ou")) && !c.m_operands.isEmpty()) {
                    Slot &s = c.m_slots.last();
                    s.join = low == QLatin1String("et") ? Join::Et : Join::Ou;
                    s.position = pos;
                }
            }
        }
        pos = end + 1;
    }
    // An equation that names no condition tests the first one; lines is known not to be empty at
    // this point.
    if (c.m_operands.isEmpty()) {
        c.m_operands.append(0);
        c.m_slots.append(Slot());
    }
    // Keeps the rule evaluate relies on: one slot fewer than operands.
    c.m_slots.removeLast(); // no operand follows the last one
    return c;
}

bool CompiledConditions::evaluate(const ConditionCellAccessor &cell, int sortColumn, const QString &sortValue) const
{
    if (!isValid())
        return false;
    if (m_passAll)
        return true;

    QList<bool> values;
    values.reserve(m_operands.size());
    for (int index : m_operands) {
        const Line &line = m_lines.at(index);
        QString text = cell ? cell(line.field) : QString();
        // In a cell holding "Paris" and "Lyon", an entry sorted under "Lyon" is tested as "Lyon"
        // alone, so "égal à Lyon" is true. If no part equals the sort value, the whole cell text
        // is tested.
        if (line.field.gridColumn == sortColumn) {
            QStringList parts = splitNonEmpty(text, QString(kSepCell));
            if (parts.isEmpty())
                parts.append(QString());
            const QString wanted = sortValue.toLower();
            for (const QString &p : parts) {
                if (p.toLower() == wanted) {
                    text = sortValue;
                    break;
                }
            }
        }
        values.append(testCondition(line.op, text, line.value));
    }

    // Working copy: folding removes joins, and the compiled form must stay intact for the next
    // entry.
    QList<Slot> joins = m_slots;
    // Replaces values k and k + 1 by their result and drops join k, so values stays one longer
    // than joins.
    auto combine = [&](qsizetype k) {
        const bool a = values.at(k);
        const bool b = values.at(k + 1);
        values[k] = joins.at(k).join == Join::Et ? (a && b) : (a || b);
        values.removeAt(k + 1);
        joins.removeAt(k);
    };
    // Takes the leftmost matching join each time. Its stored position in the equation does not
    // change as the lists shrink, so the parenthesis bounds remain usable throughout.
    auto combineAll = [&](Join join, qsizetype from, qsizetype to) {
        for (;;) {
            qsizetype found = -1;
            for (qsizetype k = 0; k < joins.size(); ++k) {
                const Slot &s = joins.at(k);
                if (s.join == join && s.position > from && s.position < to) {
                    found = k;
                    break;
                }
            }
            if (found < 0)
                return;
            combine(found);
        }
    };
    // The order gives the precedence: parentheses first, and ET before OU both inside and outside
    // them. In "( 1 OU 2 ) ET 3" the group spans 0 to 9, so the OU at 4 is folded before the ET at
    // 11.
    for (const Group &g : m_groups)
        combineAll(Join::Et, g.open, g.close);
    for (const Group &g : m_groups)
        combineAll(Join::Ou, g.open, g.close);
    combineAll(Join::Et, -1, std::numeric_limits<qsizetype>::max());
    combineAll(Join::Ou, -1, std::numeric_limits<qsizetype>::max());
    return values.value(0, false);
}

void Evaluer_Conditions(const CompiledConditions &conditions, const ConditionCellAccessor &cell,
                        int sortColumn, const QString &sortValue, bool &keep)
{
    // An entry already rejected is not evaluated, so the accessor is not called.
    if (!keep)
        return;
    keep = conditions.evaluate(cell, sortColumn, sortValue);
}

QStringList splitStoredConditionLines(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    // Empty lines in the middle are kept because the equation refers to conditions by position;
    // dropping one would renumber those after it.
    QStringList lines = stored.split(kSepList, Qt::KeepEmptyParts);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

GridConditionTest conditionsSurGrille(const CompiledConditions &conditions, const FlexGridModel &grid)
{
    if (conditions.passesEverything())
        return {};
    // Shared ownership lets copies of the returned function use one compiled form. The grid is
    // captured by reference instead, so it must outlive the function, and its cells are read at
    // each call.
    const auto compiled = std::make_shared<CompiledConditions>(conditions);
    return [compiled, &grid](int row, int level1Column, const QString &value) {
        // Collects the row in grid column order, since rowAccessor looks cells up by gridColumn.
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(row, c);
        bool keep = true;
        Evaluer_Conditions(*compiled, rowAccessor(cells), level1Column, value, keep);
        return keep;
    };
}

} // namespace ombrix::print
