// Sort keys and the string comparison that orders them.
#include "sort/Collation.h"
#include "sort/SortKeys.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ombrix;

namespace {

// The tests run with the French regional format (decimal comma) unless they say otherwise.
class FrenchNumbers : public ::testing::Test {
protected:
    // The separator is shared state rather than an argument of the key functions, so it is set
    // before each test and reset afterwards, even when a test has switched it.
    void SetUp() override { setRegionalDecimalSeparator(QLatin1Char(',')); }
    void TearDown() override { setRegionalDecimalSeparator(QChar()); }
};

// Both texts are null-terminated UTF-16, which QString::fromUtf16 reads up to the terminator.
struct KeyCase {
    const char16_t *value;
    const char16_t *key;
};

} // namespace

using CleTriValeur = FrenchNumbers;

// The kind of value decides the key's form. Whole numbers become hexadecimal padded on the left,
// so comparing text follows their size: 255 gives ____FF. Separators are removed before the number
// is judged, which is why 05.03.2008 is keyed as digits while 05/03/2008 becomes a year-first
// date. The # key of an empty cell sorts before numbers and letters, and the empty key of an
// impossible date sorts before even that.
TEST_F(CleTriValeur, KeyFormsOfTheValueKinds)
{
    const KeyCase cases[] = {
        {u"01 23 45 67 89", u"0123456789"}, // formatted number: separators removed
        {u"1.250", u"1250"},
        {u"-5", u"5"},                       // the dash is a separator too
        {u"255", u"____FF"},                 // whole number
        {u"0", u"_____0"},
        {u"16777215", u"FFFFFF"},
        {u"2,5", u"_____2"},                 // regional decimal: rounded half to even
        {u"3,5", u"_____4"},
        {u"2147483648", u"2147483648"},      // 2^31: no longer a whole-number key
        {u"05/03/2008", u"20080305"},        // date
        {u"12/11/07", u"20071112"},
        {u"05.03.2008", u"05032008"},        // dots removed first: a formatted number
        {u"31/02/2008", u""},                // a date that does not exist
        {u"", u"####################"},      // empty
        {u"Rez-de-chaussée B", u"RezdechausséeB"},
        {u"6e", u"6e"},                      // no exponent digits: text
        {u"A\u0178B", u"AB"},                // character 159 counts as a space
        {u"CM2", u"CM2"},
    };
    for (const KeyCase &c : cases) {
        EXPECT_EQ(Cle_Tri_Valeur(QString::fromUtf16(c.value)), QString::fromUtf16(c.key))
            << QString::fromUtf16(c.value).toStdString();
    }
}

// With a point as regional decimal, the point is still removed as a separator first, so 2.5 is
// keyed as 25 and not rounded. The comma is not one of the removed separators, so 2,5 comes back
// unchanged.
TEST_F(CleTriValeur, DecimalPointLocaleKeysDecimalsAsFormattedNumbers)
{
    setRegionalDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(Cle_Tri_Valeur(QStringLiteral("2.5")), QStringLiteral("25"));
    EXPECT_EQ(Cle_Tri_Valeur(QStringLiteral("2,5")), QStringLiteral("2,5")); // not numeric here
}

// Keys are not cut to a maximum length: only the space goes from the text, and a number too large
// for a hexadecimal key is returned digit for digit.
TEST_F(CleTriValeur, VeryLongCellGivesItsTextAsKey)
{
    const QString longText = QString(10000, QLatin1Char('x')) + QStringLiteral(" y");
    EXPECT_EQ(Cle_Tri_Valeur(longText), QString(10000, QLatin1Char('x')) + QStringLiteral("y"));
    const QString longNumber(10000, QLatin1Char('9'));
    EXPECT_EQ(Cle_Tri_Valeur(longNumber), longNumber);
}

using CleHexa = FrenchNumbers;

// Six is a minimum width, not a limit. Text is read with the regional separator; text that is not
// a number, or a value as large as 1e10, gives an empty key instead of an error.
TEST_F(CleHexa, SixCharactersPaddedWithUnderscores)
{
    EXPECT_EQ(Cle_Hexa(0.0), QStringLiteral("_____0"));
    EXPECT_EQ(Cle_Hexa(255.0), QStringLiteral("____FF"));
    EXPECT_EQ(Cle_Hexa(16777215.0), QStringLiteral("FFFFFF"));
    EXPECT_EQ(Cle_Hexa(2.5), QStringLiteral("_____2"));
    EXPECT_EQ(Cle_Hexa(3.5), QStringLiteral("_____4"));
    EXPECT_EQ(Cle_Hexa(QStringLiteral("3,5")), QStringLiteral("_____4"));
    EXPECT_EQ(Cle_Hexa(QStringLiteral("abc")), QString());
    EXPECT_EQ(Cle_Hexa(1e10), QString());
}

// 16777216 is 1000000 in hexadecimal, seven digits. Compared as plain text it would come before
// FFFFFF because 1 sorts before F, so the longer keys need a form that still places them after the
// six-character ones.
TEST_F(CleHexa, LargeNumbersKeepTheirNumericOrder)
{
    // Phone-like numbers go beyond six hexadecimal digits; their keys must still sort by value.
    const double values[] = {5, 255, 16777215, 16777216, 123456789, 612345678, 2147483647};
    for (size_t i = 1; i < std::size(values); ++i) {
        EXPECT_LT(compareCollation(Cle_Hexa(values[i - 1]), Cle_Hexa(values[i])), 0)
            << values[i - 1] << " vs " << values[i];
    }
}

// Est_Date looks at the shape only: two characters, a separator, two characters, a separator, then
// the year. Slash, dot and space may be mixed, but a dash is refused, and 5/3/2008 fails because
// its separators are misplaced. Whether the day exists is left to Date_vers_Cle, which returns an
// empty key for 29/02/2007.
TEST(Dates, TestKeyAndBack)
{
    EXPECT_TRUE(Est_Date(QStringLiteral("05/03/2008")));
    EXPECT_TRUE(Est_Date(QStringLiteral("05.03.08")));
    EXPECT_TRUE(Est_Date(QStringLiteral("05 03/2008")));
    EXPECT_TRUE(Est_Date(QStringLiteral("ab/cd/efgh"))); // digits are not checked
    EXPECT_FALSE(Est_Date(QStringLiteral("05-03-2008")));
    EXPECT_FALSE(Est_Date(QStringLiteral("5/3/2008")));
    EXPECT_FALSE(Est_Date(QString()));

    EXPECT_EQ(Date_vers_Cle(QStringLiteral("05/03/08")), QStringLiteral("20080305"));
    // Two-digit years are split between centuries: 08 is read as 2008 but 45 as 1945.
    EXPECT_EQ(Date_vers_Cle(QStringLiteral("05/03/45")), QStringLiteral("19450305"));
    EXPECT_EQ(Date_vers_Cle(QStringLiteral("29/02/2008")), QStringLiteral("20080229"));
    EXPECT_EQ(Date_vers_Cle(QStringLiteral("29/02/2007")), QString());
    EXPECT_EQ(Date_vers_Cle(QStringLiteral("ab/cd/efgh")), QString());
    EXPECT_EQ(Date_vers_Cle(QStringLiteral("hello")), QString());

    EXPECT_EQ(Cle_vers_Date(QStringLiteral("20080305")), QStringLiteral("05/03/2008"));
    // The key is cut by position, year first, so a short one leaves the day and month empty;
    // non-numeric text is returned as it is.
    EXPECT_EQ(Cle_vers_Date(QStringLiteral("123")), QStringLiteral("//123"));
    EXPECT_EQ(Cle_vers_Date(QStringLiteral("abc")), QStringLiteral("abc"));
}

using NumberReadings = FrenchNumbers;

// The two readings use different decimal signs. isNumeric takes the regional one and must accept
// the whole text, so an unfinished exponent or a lone comma fails. numericPrefixValue takes the
// point, skips blanks even between digits and stops at the first character it cannot use, giving 0
// when nothing was read.
TEST_F(NumberReadings, NumericTestAndLeadingNumber)
{
    EXPECT_TRUE(isNumeric(QStringLiteral("2,5")));
    EXPECT_TRUE(isNumeric(QStringLiteral(" 12 ")));
    EXPECT_TRUE(isNumeric(QStringLiteral("-3")));
    EXPECT_TRUE(isNumeric(QStringLiteral("+,5")));
    EXPECT_TRUE(isNumeric(QStringLiteral("1E5")));
    EXPECT_FALSE(isNumeric(QStringLiteral("2.5")));
    EXPECT_FALSE(isNumeric(QStringLiteral("1E")));
    EXPECT_FALSE(isNumeric(QStringLiteral("1,2,3")));
    EXPECT_FALSE(isNumeric(QString()));
    EXPECT_FALSE(isNumeric(QStringLiteral(",")));

    EXPECT_EQ(numericPrefixValue(QStringLiteral("12abc")), 12);
    EXPECT_EQ(numericPrefixValue(QStringLiteral(" 1 2\t3")), 123);
    EXPECT_EQ(numericPrefixValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(numericPrefixValue(QStringLiteral("&H1F")), 31);
    EXPECT_EQ(numericPrefixValue(QStringLiteral("&O17")), 15);
    EXPECT_EQ(numericPrefixValue(QStringLiteral("1.5e2x")), 150);
    EXPECT_EQ(numericPrefixValue(QStringLiteral("-4.5")), -4.5);
    EXPECT_EQ(numericPrefixValue(QStringLiteral("3,5")), 3); // "," is not the point of this reading
}

// The argument is modified in place, even when the answer is false, so a caller that needs the
// original text must keep a copy. The answer is true only if separators were removed and what
// remains is a number.
TEST_F(NumberReadings, FormattedNumberCleansInPlace)
{
    QString t = QStringLiteral("01 23");
    EXPECT_TRUE(Est_Nombre_Formate(t));
    EXPECT_EQ(t, QStringLiteral("0123"));
    t = QStringLiteral("123");
    EXPECT_FALSE(Est_Nombre_Formate(t)); // nothing removed
    t = QStringLiteral("a-b c");
    EXPECT_FALSE(Est_Nombre_Formate(t));
    EXPECT_EQ(t, QStringLiteral("abc")); // cleaned whatever the result
}

namespace {
QStringList texts(const QVector<ListItem> &items)
{
    QStringList out;
    for (const ListItem &i : items)
        out << i.text;
    return out;
}
// The data value records the original position, 100 for the first item, so a test can tell where a
// sorted item came from.
QVector<ListItem> items(const QStringList &list)
{
    QVector<ListItem> out;
    for (int i = 0; i < list.size(); ++i)
        out.append({list[i], 100 + i});
    return out;
}
} // namespace

// Numbers are compared by value within a run of items sharing the same leading text, so Classe 2
// comes before Classe 10. Runs are not merged: in the second list 10 and 2 are swapped, but the 1
// after abc stays last.
TEST(TriListeNaturel, NumberedItemsInNaturalOrder)
{
    QVector<ListItem> l = items({"Classe 1", "Classe 10", "Classe 2", "Classe A"});
    Tri_Liste_Naturel(l);
    EXPECT_EQ(texts(l), QStringList({"Classe A", "Classe 1", "Classe 2", "Classe 10"}));
    // item data travel with their items
    EXPECT_EQ(l[0].data, 103);
    EXPECT_EQ(l[3].data, 101);

    l = items({"10", "2", "abc", "1"});
    Tri_Liste_Naturel(l);
    EXPECT_EQ(texts(l), QStringList({"2", "10", "abc", "1"})); // "abc" ends the run of numbers

    l = items({"Bat 3", "Bat 20", "Ecole 12", "Ecole 9", "Zoo"});
    Tri_Liste_Naturel(l);
    EXPECT_EQ(texts(l), QStringList({"Bat 3", "Bat 20", "Ecole 9", "Ecole 12", "Zoo"}));

    QVector<ListItem> empty;
    Tri_Liste_Naturel(empty);
    EXPECT_TRUE(empty.isEmpty());
}

// The classes rise from empty through space, #, underscore and digits to letters. Underscore
// before digit is what makes padded keys work: ____FF (255) precedes ___100 (256) at the fourth
// character. Accents and case only break ties, so Élodie precedes Emma because l comes before m,
// and œ is placed as oe, ahead of of.
TEST(Collation, ClassesAccentsAndCase)
{
    // Expected ascending order; each adjacent pair must compare strictly.
    const QStringList ordered = {
        QString(),
        QStringLiteral(" x"),
        QStringLiteral("####################"),
        QStringLiteral("#z"),
        QStringLiteral("____FF"),
        QStringLiteral("___100"),
        QStringLiteral("0123"),
        QStringLiteral("9"),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("e"),
        QStringLiteral("E"),
        QStringLiteral("é"),
        QStringLiteral("è"),
        QStringLiteral("ê"),
        QStringLiteral("Élodie"),
        QStringLiteral("Emma"),
        QStringLiteral("nord"),
        QStringLiteral("Nord"),
        QStringLiteral("oe"),
        QStringLiteral("œ"),
        QStringLiteral("of"),
        QStringLiteral("z"),
    };
    for (int i = 1; i < ordered.size(); ++i) {
        EXPECT_LT(compareCollation(ordered[i - 1], ordered[i]), 0)
            << ordered[i - 1].toStdString() << " < " << ordered[i].toStdString();
        // The reverse comparison is checked too, since a sort needs both directions to agree.
        EXPECT_GT(compareCollation(ordered[i], ordered[i - 1]), 0);
    }
    EXPECT_EQ(compareCollation(QStringLiteral("Nord"), QStringLiteral("Nord")), 0);
}

// The third argument chooses whether case counts. Without it, Nord and nord are equal, while a
// text that is the beginning of another still comes first.
TEST(Collation, CaseInsensitiveComparisonTreatsCaseAsEqual)
{
    EXPECT_EQ(compareCollation(QStringLiteral("Nord"), QStringLiteral("nord"), false), 0);
    EXPECT_LT(compareCollation(QStringLiteral("nord"), QStringLiteral("Nordine"), false), 0);
    EXPECT_NE(compareCollation(QStringLiteral("Nord"), QStringLiteral("nord"), true), 0);
}
