// The conditions editor: how the equation is built by clicks, how lines are added and deleted.
#include "outputs/tabs/ConditionsEditor.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

#include <gtest/gtest.h>

using ombrix::outputtabs::ConditionsEditor;
using ombrix::Win1252::sepCondition;

namespace {

// Drives the conditions editor without its dialog: lines go in through load() or addCondition(),
// clicks build an equation that refers to them by number, and the tests read back the resulting
// text and state. Line indexes passed to the editor start at 0, while the numbers shown in lines
// and equations start at 1. The equation depends on that numbering, so removing a line empties it,
// whereas adding one leaves it alone. Expected lines are built by the editor's own lineText(), so
// the tests that spell out the separators are the ones that pin the format.
QString line(int n, const QString &field, const QString &op, const QString &value)
{
    return ConditionsEditor::lineText(n, field, op, value);
}

// Each line gets its own value, C1, C2 and so on, so that after a removal and renumbering a test
// can still tell which lines survived.
ConditionsEditor withLines(int count)
{
    ConditionsEditor e;
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << line(i, QStringLiteral("Classe"), QStringLiteral("égal à"), QStringLiteral("C%1").arg(i));
    e.load(lines, QString());
    return e;
}

} // namespace

// The flag chooses the connector: true joins with ET, false with OU. It has no effect on the first
// line after an opening parenthesis, which is written bare.
TEST(ConditionsEquation, WorkedSequence)
{
    ConditionsEditor e = withLines(4);
    e.clickLine(0, true);
    EXPECT_EQ(e.equation(), "1");
    e.openParenthesis(true);
    EXPECT_EQ(e.equation(), "1 ET ( ");
    EXPECT_TRUE(e.parenthesisOpen());
    e.clickLine(1, true);
    EXPECT_EQ(e.equation(), "1 ET ( 2");
    EXPECT_TRUE(e.parenthesisOpen());
    // The second line inside the parenthesis closes it by itself; no call exists here for closing.
    e.clickLine(2, false);
    EXPECT_EQ(e.equation(), "1 ET ( 2 OU 3 ) ");
    EXPECT_FALSE(e.parenthesisOpen());
    e.clickLine(3, true);
    // The two spaces are expected: the closing parenthesis leaves one behind it and the connector
    // brings its own in front.
    EXPECT_EQ(e.equation(), "1 ET ( 2 OU 3 )  ET 4");
    // The caption carries the mark only while the equation has text, so erasing takes it away
    // again.
    EXPECT_EQ(e.tabCaption(QStringLiteral("4 - Conditions")), "4 - Conditions (*)");
    e.erase();
    EXPECT_EQ(e.equation(), "");
    EXPECT_EQ(e.tabCaption(QStringLiteral("4 - Conditions")), "4 - Conditions");
}

TEST(ConditionsEquation, ParenthesisCases)
{
    {
        ConditionsEditor e = withLines(3);
        e.clickLine(2, true);
        EXPECT_EQ(e.equation(), "3");
    }
    {
        ConditionsEditor e = withLines(3);
        // With nothing before it, the parenthesis opens without a connector, even though ET is
        // asked for.
        e.openParenthesis(true);
        EXPECT_EQ(e.equation(), "( ");
        e.clickLine(0, true);
        EXPECT_EQ(e.equation(), "( 1");
        e.clickLine(1, true);
        EXPECT_EQ(e.equation(), "( 1 ET 2 ) ");
        EXPECT_FALSE(e.parenthesisOpen());
    }
    {
        ConditionsEditor e = withLines(3);
        e.clickLine(1, true);
        e.openParenthesis(false);
        EXPECT_EQ(e.equation(), "2 OU ( ");
        EXPECT_TRUE(e.parenthesisOpen());
        // Erasing must also forget the open parenthesis, or the next clicks would close one that
        // is no longer in the text.
        e.erase();
        EXPECT_FALSE(e.parenthesisOpen());
        EXPECT_EQ(e.tabCaption(QStringLiteral("4 - Conditions")), "4 - Conditions");
    }
    {
        // A stored equation with an unclosed parenthesis: the button is enabled after loading, so
        // the next line is joined without closing it.
        ConditionsEditor e = withLines(3);
        e.load(e.lines(), QStringLiteral("1 ET ( 2"));
        EXPECT_FALSE(e.parenthesisOpen());
        e.clickLine(2, true);
        EXPECT_EQ(e.equation(), "1 ET ( 2 ET 3");
    }
    {
        // A click outside the list changes nothing.
        ConditionsEditor e = withLines(1);
        // Index 1 is just past the single line, -1 just before it.
        e.clickLine(1, true);
        e.clickLine(-1, true);
        EXPECT_EQ(e.equation(), "");
    }
}

TEST(ConditionsLines, AddBuildsNumberedLines)
{
    // The connectors follow the list: disabled while it is empty, enabled from the first line on.
    ConditionsEditor e;
    EXPECT_FALSE(e.connectorsEnabled());
    auto r = e.addCondition(QStringLiteral("Classe"), QStringLiteral("égal à"), QStringLiteral("  Sixième  "));
    ASSERT_TRUE(r.added);
    const QChar s = sepCondition();
    // The separators are written out here, and the blanks around the typed value are gone.
    EXPECT_EQ(e.lines().value(0), QStringLiteral("1:") + s + "Classe" + s + QStringLiteral("égal à") + s + QStringLiteral("Sixième"));
    EXPECT_TRUE(e.connectorsEnabled());
    // "vide" and "non vide" need no value; an empty one leaves the line without its trailing separator
    // (the whole line is trimmed), a typed one is kept.
    r = e.addCondition(QStringLiteral("Ville"), QStringLiteral("vide"), QString());
    ASSERT_TRUE(r.added);
    EXPECT_EQ(e.lines().value(1), QStringLiteral("2:") + s + "Ville" + s + "vide");
    r = e.addCondition(QStringLiteral("Ville"), QStringLiteral("non vide"), QStringLiteral("x"));
    ASSERT_TRUE(r.added);
    EXPECT_TRUE(e.lines().value(2).endsWith(s + QStringLiteral("x")));
    // The equation is left alone.
    EXPECT_EQ(e.equation(), "");
}

TEST(ConditionsLines, BadValuesAreRefusedWithTheirMessage)
{
    struct Case {
        QString op;
        QString value;
        QString messageStart;
    };
    // Both separators are refused inside a value, since they would be read as the end of a field
    // or of a list entry.
    const QChar s159 = ombrix::Win1252::sepList();
    // The last row shows that the separator check also covers "non vide", although that operator
    // needs no value.
    const Case cases[] = {
        {QStringLiteral("égal à"), QString(), QStringLiteral("Vous devez définir une valeur de référence\r\npour votre")},
        {QStringLiteral("contient"), QStringLiteral("   "), QStringLiteral("Vous devez définir une valeur de référence")},
        {QStringLiteral("égal à"), QStringLiteral("A") + s159 + QStringLiteral("B"), QStringLiteral("La valeur de référence ne peut pas")},
        {QStringLiteral("égal à"), QStringLiteral("A") + sepCondition() + QStringLiteral("B"), QStringLiteral("La valeur de référence ne peut pas")},
        {QStringLiteral("non vide"), QStringLiteral("A") + s159, QStringLiteral("La valeur de référence ne peut pas")},
    };
    for (const Case &c : cases) {
        // One line is present beforehand, so a size still at 1 proves that the refused condition
        // was not added.
        ConditionsEditor e = withLines(1);
        const auto r = e.addCondition(QStringLiteral("Classe"), c.op, c.value);
        EXPECT_FALSE(r.added) << c.value.toStdString();
        EXPECT_TRUE(r.message.startsWith(c.messageStart)) << r.message.toStdString();
        EXPECT_EQ(r.title, "OMBRIX - Conditions");
        EXPECT_EQ(r.style, ombrix::vbInformation);
        EXPECT_EQ(e.lines().size(), 1);
    }
}

TEST(ConditionsLines, RemovingRenumbersAndEmptiesTheEquation)
{
    ConditionsEditor e = withLines(3);
    e.clickLine(0, true);
    e.openParenthesis(true);
    ASSERT_TRUE(e.parenthesisOpen());
    // Index 1 is the line with C2. C3 moves up and becomes number 2, and the selection stays at
    // index 1, now on C3.
    e.select(1);
    ASSERT_TRUE(e.removeSelected());
    ASSERT_EQ(e.lines().size(), 2);
    EXPECT_EQ(e.lines()[0], line(1, "Classe", QStringLiteral("égal à"), "C1"));
    EXPECT_EQ(e.lines()[1], line(2, "Classe", QStringLiteral("égal à"), "C3"));
    // Kept as it was, "1 ET ( " could point at other lines after the renumbering, so the text and
    // the open parenthesis both go.
    EXPECT_EQ(e.equation(), "");
    EXPECT_FALSE(e.parenthesisOpen());
    EXPECT_EQ(e.selectedLine(), 1);

    // Without a selection nothing happens.
    e.select(-1);
    e.clickLine(0, true);
    // The selection is cleared again after the click, so that the removal finds none; the equation
    // "1" must then survive.
    e.select(-1);
    EXPECT_FALSE(e.removeSelected());
    EXPECT_EQ(e.equation(), "1");

    // Removing the only line leaves an empty list, connectors disabled, no selection.
    ConditionsEditor one = withLines(1);
    // No select() is needed before this removal: after the load and the click, the line is already
    // the selected one.
    one.clickLine(0, true);
    ASSERT_TRUE(one.removeSelected());
    EXPECT_TRUE(one.lines().isEmpty());
    EXPECT_FALSE(one.connectorsEnabled());
    EXPECT_EQ(one.selectedLine(), -1);
    EXPECT_EQ(one.equation(), "");
}

TEST(ConditionsLines, RenumberingDropsOldJoinPrefixes)
{
    // Lines of older boards may start with "et " or "ou " before their number.
    const QChar s = sepCondition();
    ConditionsEditor e;
    // The prefixes come in both capitals and small letters. With the first line removed, "ET 2:"
    // must become "1:" and "ou 3:" become "2:", the fields after the number unchanged.
    e.load({QStringLiteral("1:") + s + "Nom" + s + "vide", QStringLiteral("ET 2:") + s + "Ville" + s + "vide",
            QStringLiteral("ou 3:") + s + "Classe" + s + "vide"},
           QStringLiteral("1 ET 2"));
    e.select(0);
    ASSERT_TRUE(e.removeSelected());
    EXPECT_EQ(e.lines(), QStringList({QStringLiteral("1:") + s + "Ville" + s + "vide",
                                      QStringLiteral("2:") + s + "Classe" + s + "vide"}));
}
