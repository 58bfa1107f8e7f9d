/*
 * Checks how condition lines and an equation such as "1 ET 2" compile into a filter, and which
 * persons that filter lets through. The path is the same in most tests: line() builds the text of
 * a condition, compile() turns the lines, the equation and the field list into a
 * CompiledConditions, and evaluate() asks an accessor for the cells it needs. Person supplies
 * those cells and counts the requests. A compiled filter has to be checked with isValid() first,
 * since a refused equation gives an error text instead of an answer. Evaluer_Conditions() wraps
 * the evaluation around a keep flag that earlier steps may already have set to false.
 */
#include "outputs/toolkit/FilterConditions.h"
#include "outputs/toolkit/PrintText.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace ombrix::print;

namespace {
// Separates the parts inside one condition line; kSepList, used in the last test, separates whole
// lines from each other.
const QChar S = kSepLine;

// The board's columns: name, first name, town, age, photo path, note.
QStringList fields()
{
    // The first two headings are given in capitals and without accent on purpose: the list comes
    // back with "Nom" and "Prénom" in their place, while the last one, "Note", comes back as
    // given.
    return conditionFieldList({QStringLiteral("NOM"), QStringLiteral("PRENOM"), QStringLiteral("Ville"),
                               QStringLiteral("Age"), QStringLiteral("Photo"), QStringLiteral("Note")});
}

QString line(int k, const QString &field, const QString &op, const QString &value)
{
    // A full line has three separators, one after the "k:" prefix and one on each side of the
    // operator. An empty value still leaves its separator, so "vide" keeps the same shape as the
    // other operators.
    return QString::number(k) + QStringLiteral(":") + S + field + S + op + S + value;
}

// A person as grid cells by column.
struct Person {
    QHash<int, QString> cells;
    // Mutable because accessor() is const but its lambda has to count each cell asked for.
    mutable int reads = 0;
    ConditionCellAccessor accessor() const
    {
        // The lambda holds a pointer to this Person, so the Person must outlive the accessor and
        // sees later changes to its cells.
        return [this](const ConditionField &f) {
            ++reads;
            // A column that was not filled gives an empty string, so a test only sets the cells it
            // cares about.
            return cells.value(f.gridColumn);
        };
    }
};

// Runs one condition on one cell. The column must be the one of the field named in the line, 2 for
// "Ville" by default; otherwise the condition reads an empty cell.
bool passes(const QString &conditionLine, const QString &cell, int column = 2)
{
    const CompiledConditions c = CompiledConditions::compile({conditionLine}, QStringLiteral("1"), fields());
    // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used in
    // a function that returns bool.
    EXPECT_TRUE(c.isValid()) << c.error().toStdString();
    Person p;
    p.cells[column] = cell;
    // A sort column of -1 matches no grid column, so the condition is tested on the cell itself
    // and the last argument plays no part.
    return c.evaluate(p.accessor(), -1, QString());
}
} // namespace

TEST(FilterConditions, FieldListAndGridColumns)
{
    const QStringList f = fields();
    // Fatal, since at() below needs all six items to be there.
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f.at(0), QStringLiteral("Nom"));
    EXPECT_EQ(f.at(1), QStringLiteral("Prénom"));
    EXPECT_EQ(f.at(5), QStringLiteral("Note"));
    EXPECT_EQ(gridColumnOfFieldItem(4), 4);
    EXPECT_EQ(gridColumnOfFieldItem(5), 6); // the hidden sort column 5 has no item

    // Both numbers are named in the equation. The second line has an unknown field and an unknown
    // operator, and must still compile.
    const CompiledConditions c = CompiledConditions::compile(
        {line(1, QStringLiteral("Note"), QStringLiteral("vide"), QString()),
         line(2, QStringLiteral("Inconnu"), QStringLiteral("n'importe"), QStringLiteral("x"))},
        QStringLiteral("1 ET 2"), f);
    ASSERT_TRUE(c.isValid());
    EXPECT_EQ(c.lines().at(0).field.gridColumn, 6);
    EXPECT_EQ(c.lines().at(0).op, ConditionOperator::Vide);
    // A field or an operator not in the lists counts as the first item.
    EXPECT_EQ(c.lines().at(1).field.gridColumn, 0);
    EXPECT_EQ(c.lines().at(1).op, ConditionOperator::EgalA);
}

TEST(FilterConditions, EveryOperator)
{
    // The text operators ignore case and accents: "her" is found in "Héron". The two comparisons
    // work on numbers with a decimal comma, which is why "10" is above "9,5" although it sorts
    // before it as text. An empty cell counts as below 10 and not above 5, while "douze", which is
    // no number, is not below 10. Blanks alone count as empty for "vide" and "non vide".
    struct Case {
        const char *op;
        const char *value;
        const char *cell;
        bool expected;
    } cases[] = {
        {"égal à", "ÉLODIE", "elodie", true},
        {"égal à", "ÉLODIE", "ELODIE", true},
        {"égal à", "Élodie", "Elodie Marie", false},
        {"égal à", "Zoé", "zoe", true},
        {"commence par", "Dup", "dupont", true},
        {"commence par", "Dup", "Martin", false},
        {"termine par", "ONT", "Dupont", true},
        {"termine par", "ont", "Dupond", false},
        {"contient", "ér", "HÉRON", true},
        {"contient", "xyz", "Héron", false},
        {"ne contient pas", "xyz", "Héron", true},
        {"ne contient pas", "her", "Héron", false},
        {"plus petit que", "10", "", true},
        {"plus petit que", "10", "9", true},
        {"plus petit que", "10", "10", false},
        {"plus petit que", "10", "12", false},
        {"plus petit que", "10", "douze", false},
        {"plus petit que", "10", "9,5", true},
        {"plus petit que", "9,5", "9,4", true},
        {"plus petit que", "9,5", "9,6", false},
        {"plus grand que", "5", "", false},
        {"plus grand que", "5", "5,5", true},
        {"plus grand que", "5", "4,9", false},
        {"plus grand que", "5", "6", true},
        {"plus grand que", "9,5", "10", true},
        {"vide", "", "", true},
        {"vide", "", "   ", true},
        {"vide", "", "x", false},
        {"non vide", "", "   ", false},
        {"non vide", "", "x", true},
    };
    for (const Case &c : cases) {
        // The table holds plain char literals with accents, so they must be decoded as UTF-8
        // before they are compared.
        const QString l = line(1, QStringLiteral("Ville"), QString::fromUtf8(c.op), QString::fromUtf8(c.value));
        EXPECT_EQ(passes(l, QString::fromUtf8(c.cell)), c.expected)
            << c.op << " '" << c.value << "' on '" << c.cell << "'";
    }
}

TEST(FilterConditions, TwoPartLineIsOperatorAndValueOnTheNameField)
{
    // Only two separators here: with no field part, the condition falls back on the name, grid
    // column 0, which is why the cell is put there.
    const QString l = QStringLiteral("1:") + S + QStringLiteral("égal à") + S + QStringLiteral("Dupont");
    EXPECT_TRUE(passes(l, QStringLiteral("DUPONT"), 0));
    EXPECT_FALSE(passes(l, QStringLiteral("Martin"), 0));
}

TEST(FilterConditions, EquationPrecedenceAndParentheses)
{
    // Condition k tests column k - 1 (name, first name, town, age) against "oui".
    QStringList lines;
    // The order matters: entry k - 1 is both the field of condition k and the grid column filled
    // from letter k - 1 of the truths.
    const char *names[] = {"Nom", "Prénom", "Ville", "Age"};
    for (int k = 1; k <= 4; ++k)
        lines << line(k, QString::fromUtf8(names[k - 1]), QStringLiteral("égal à"), QStringLiteral("oui"));

    struct Case {
        const char *equation;
        // One letter a condition. For "1 ET 2 OU 3 ET 4", "TFTF" gives (T and F) or (T and F),
        // which is false, whereas "FFTT" is true through its second half.
        const char *truths; // truth of conditions 1..4
        bool expected;
    } cases[] = {
        {"1 OU 2 ET 3", "TFFF", true},        // 1 OU (2 ET 3)
        {"1 OU 2 ET 3", "FTFF", false},
        {"( 1 OU 2 ) ET 3", "TFFF", false},
        {"( 1 OU 2 ) ET 3", "FTTF", true},
        {"( 1 ET 2 )", "TTFF", true},
        {"( 1 ET 2 )", "TFFF", false},
        {"( 1 OU 2 ) OU 3", "FFTF", true},
        {"( 1 OU 2 ) OU 3", "FFFF", false},
        {"( 1 OU 2 ) ET ( 3 OU 4 )", "TFFT", true},
        {"( 1 OU 2 ) ET ( 3 OU 4 )", "TFFF", false},
        {"1 ET ( 2 ET 3 )", "TTFF", false},
        {"1 ET ( 2 ET 3 )", "TTTF", true},
        {"1 ET ( 2 OU 3 )", "TFTF", true},
        {"1 ET 2 OU 3 ET 4", "FFTT", true},
        {"1 ET 2 OU 3 ET 4", "TFTF", false},
        {"1 et 2", "TFFF", false},              // operators in any case
        {"1 ou 2", "FTFF", true},
        {"1", "TFFF", true},                     // lines not named play no part
        {"3", "TTFF", false},
        {"1 2", "TFFF", true},                   // no operator: the first decides
        {"(1 OU 2)", "FTFF", false},             // numbers against a parenthesis are hidden: condition 1
    };
    for (const Case &c : cases) {
        // The four lines stay the same and only the equation changes, so a wrong answer points to
        // the reading of the equation.
        const CompiledConditions cc = CompiledConditions::compile(lines, QString::fromUtf8(c.equation), fields());
        ASSERT_TRUE(cc.isValid()) << c.equation << ": " << cc.error().toStdString();
        Person p;
        for (int k = 0; k < 4; ++k)
            p.cells[k] = c.truths[k] == 'T' ? QStringLiteral("Oui") : QStringLiteral("non");
        EXPECT_EQ(cc.evaluate(p.accessor(), -1, QString()), c.expected) << c.equation << " with " << c.truths;
    }
}

TEST(FilterConditions, MultiValuedSortCellTestsTheEntrysOwnValue)
{
    const CompiledConditions c = CompiledConditions::compile(
        {line(1, QStringLiteral("Ville"), QStringLiteral("égal à"), QStringLiteral("Lyon"))}, QStringLiteral("1"), fields());
    Person p;
    // The cell holds two values in one text, so "égal à Lyon" fails on the whole cell. When the
    // sort column given to evaluate() is the column of the condition, the entry's own value is
    // tested in its place.
    p.cells[2] = QStringLiteral("Paris") + kSepCell + QStringLiteral("Lyon");
    EXPECT_FALSE(c.evaluate(p.accessor(), 2, QStringLiteral("Paris")));
    EXPECT_TRUE(c.evaluate(p.accessor(), 2, QStringLiteral("Lyon")));
    EXPECT_TRUE(c.evaluate(p.accessor(), 2, QStringLiteral("LYON"))); // compared in lower case
    // Level 1 sorts on another column: the whole cell is tested and fails.
    EXPECT_FALSE(c.evaluate(p.accessor(), 0, QStringLiteral("Lyon")));

    // The same through a grid row.
    const QStringList row = {QStringLiteral("Dupont"), QStringLiteral("Jean"), p.cells[2]};
    // The row stops at column 2, which is enough because the condition reads no column beyond it.
    EXPECT_TRUE(c.evaluate(rowAccessor(row), 2, QStringLiteral("Lyon")));
    EXPECT_FALSE(c.evaluate(rowAccessor(row), 2, QStringLiteral("Paris")));
}

TEST(FilterConditions, KeepFalseReadsNothingAndEmptyEquationPassesAll)
{
    const CompiledConditions c = CompiledConditions::compile(
        {line(1, QStringLiteral("Nom"), QStringLiteral("égal à"), QStringLiteral("x"))}, QStringLiteral("1"), fields());
    // With no cells filled the condition would fail anyway, so keep alone proves nothing here; the
    // count of reads shows that no cell was asked for.
    Person p;
    bool keep = false;
    Evaluer_Conditions(c, p.accessor(), -1, QString(), keep);
    EXPECT_FALSE(keep);
    EXPECT_EQ(p.reads, 0);

    // An equation of blanks names no condition, so the line given with it is left out of play.
    const CompiledConditions none = CompiledConditions::compile(
        {line(1, QStringLiteral("Nom"), QStringLiteral("égal à"), QStringLiteral("x"))}, QStringLiteral("  "), fields());
    EXPECT_TRUE(none.passesEverything());
    keep = true;
    Evaluer_Conditions(none, p.accessor(), -1, QString(), keep);
    EXPECT_TRUE(keep);
    // The flag is both input and output: a filter that passes everything leaves a false flag false
    // and does not bring the person back.
    keep = false;
    Evaluer_Conditions(none, p.accessor(), -1, QString(), keep);
    EXPECT_FALSE(keep);

    // With no lines at all, an equation naming 1 and 2 is not refused for its missing conditions.
    EXPECT_TRUE(CompiledConditions::compile({}, QStringLiteral("1 ET 2"), fields()).passesEverything());
}

TEST(FilterConditions, BadEquationsAreRefusedWithAMessage)
{
    // Three lines make 1 to 3 the valid numbers, so 4, 0 and -2 in the table are all out of range.
    const QStringList lines = {line(1, QStringLiteral("Nom"), QStringLiteral("non vide"), QString()),
                               line(2, QStringLiteral("Prénom"), QStringLiteral("non vide"), QString()),
                               line(3, QStringLiteral("Ville"), QStringLiteral("non vide"), QString())};
    struct Case {
        const char *equation;
        // A piece of the message, enough to tell an unknown number from unbalanced or nested
        // parentheses. In ") 1 ET 2 (" the counts agree and only the order is wrong.
        const char *fragment;
    } cases[] = {
        {"1 ET 4", "n°4"},
        {"0", "n°0"},
        {"1 OU -2", "n°-2"},
        {"( 1 ET 2", "parenthèses"},
        {"1 ET 2 )", "parenthèses"},
        {") 1 ET 2 (", "parenthèses"},
        {"( ( 1 ET 2 ) OU 3 )", "imbriquées"},
    };
    // All three cells are filled, so each "non vide" would hold; a false keep below therefore
    // comes from the refused equation and not from the conditions.
    Person p;
    p.cells[0] = QStringLiteral("a");
    p.cells[1] = QStringLiteral("b");
    p.cells[2] = QStringLiteral("c");
    for (const Case &c : cases) {
        const CompiledConditions cc = CompiledConditions::compile(lines, QString::fromUtf8(c.equation), fields());
        EXPECT_FALSE(cc.isValid()) << c.equation;
        EXPECT_TRUE(cc.error().contains(QString::fromUtf8(c.fragment))) << c.equation << ": " << cc.error().toStdString();
        bool keep = true;
        Evaluer_Conditions(cc, p.accessor(), -1, QString(), keep);
        EXPECT_FALSE(keep) << c.equation; // an unusable filter lets nothing through
    }
}

TEST(FilterConditions, StoredLinesSplit)
{
    const QChar sep = kSepList;
    // An empty line between two separators is kept, so the lines after it hold their position,
    // whereas a separator at the very end adds no empty line.
    EXPECT_EQ(splitStoredConditionLines(QStringLiteral("a") + sep + sep + QStringLiteral("b")),
              QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(splitStoredConditionLines(QStringLiteral("a") + sep + QStringLiteral("b") + sep),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(splitStoredConditionLines(QString()).isEmpty());
}
