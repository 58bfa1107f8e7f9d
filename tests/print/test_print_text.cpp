/*
 * Pins down the print toolkit's text and number helpers by literal inputs and results, with no
 * canvas or board. Two ways of reading numbers stand side by side: leadingNumber takes whatever
 * number opens the text, while isNumericText and numericValue want the whole text to be a number
 * and accept a decimal comma.
 */
#include "outputs/toolkit/PrintText.h"

#include <gtest/gtest.h>

using namespace ombrix::print;

TEST(PrintText, LeadingNumberReadsDotDecimalsHexAndStopsAtComma)
{
    struct Case {
        const char *text;
        double expected;
    } cases[] = {
        {"20 mm", 20}, {"  35", 35}, {"8.25", 8.25}, {"8,25", 8}, {"abc", 0}, {"", 0},
        {"-12.5x", -12.5}, {"&H000000FF&", 255}, {"&H0000C000&", 49152}, {"&H00FF0000&", 16711680},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(PrintText, NumericTestAcceptsDecimalCommaAndRefusesWords)
{
    EXPECT_TRUE(isNumericText(QStringLiteral("9,5")));
    EXPECT_TRUE(isNumericText(QStringLiteral(" 12 ")));
    EXPECT_TRUE(isNumericText(QStringLiteral("-3.25")));
    EXPECT_FALSE(isNumericText(QStringLiteral("")));
    EXPECT_FALSE(isNumericText(QStringLiteral("dix")));
    // One comma may stand for the decimal point; a second one, or a comma without digits, makes
    // the text non-numeric.
    EXPECT_FALSE(isNumericText(QStringLiteral("1,2,3")));
    EXPECT_FALSE(isNumericText(QStringLiteral(",")));
    EXPECT_DOUBLE_EQ(numericValue(QStringLiteral("9,5")), 9.5);
    EXPECT_DOUBLE_EQ(numericValue(QStringLiteral("9.5")), 9.5);
}

TEST(PrintText, TrimKeepsNonBreakingSpaceAndAccentsAreRemoved)
{
    const QString nbsp = QString(kSepLine);
    EXPECT_EQ(trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(trimBlanks(nbsp + QStringLiteral("a ")), nbsp + QStringLiteral("a"));
    EXPECT_EQ(removeAccents(QStringLiteral("ÉléÇàÙïôÿ")), QStringLiteral("EleCaUioÿ"));
}

TEST(PrintText, CrlfToSeparator)
{
    const QChar sep = kSepLine;
    // The closing break is dropped, so two lines give one separator and not two.
    EXPECT_EQ(crlfToSeparator(QStringLiteral("a\r\nb\r\n"), sep), QStringLiteral("a") + sep + QStringLiteral("b"));
    EXPECT_EQ(crlfToSeparator(QStringLiteral("abc"), sep), QStringLiteral("abc"));
    // A text whose only break stands at its start comes back unchanged.
    EXPECT_EQ(crlfToSeparator(QStringLiteral("\r\nabc"), sep), QStringLiteral("\r\nabc"));
    EXPECT_EQ(separatorToCrlf(QStringLiteral(" a ") + sep + QStringLiteral("b"), sep), QStringLiteral("a\r\nb"));
}

TEST(PrintText, RoundHalfEven)
{
    // Ties go to the even neighbour: 62.5 gives 62, 63.5 gives 64.
    EXPECT_EQ(roundHalfEven(62.5), 62);
    EXPECT_EQ(roundHalfEven(63.5), 64);
    EXPECT_EQ(roundHalfEven(-12.4), -12);
}
