// Reading a text file of persons: decoding, lines, fields, the field count and the dialog's numbers.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fuzz/LineSplitterProperty.h"
#include "import/TextFields.h"
#include "import/TextFile.h"
#include "platform/xml/Utf8.h"

using namespace ombrix::import;

namespace {
using ombrix::u;
}

TEST(TextDecoding, Utf8WithOrWithoutMarkElseWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xC3\x89lodie*L\xC3\xA9" "a"), u("Élodie*Léa")},
        {QByteArray("\xEF\xBB\xBF\xC3\x89lodie"), u("Élodie")},                 // mark dropped
        {QByteArray("\xC9lodie*\x80uro\x9F"), u("Élodie*€uroŸ")},               // not UTF-8: code page
        {QByteArray("caf\xC3\xA9 et \xE9t\xE9"), u("cafÃ© et été")},             // one bad byte: all code page
        {QByteArray("plain"), u("plain")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeText(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(TextLines, WithACrCrLfAndLoneCrEndALineWithoutAnyLfDoes)
{
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        // A text that holds a CR: CR LF and a lone CR end a line, a lone LF stays in its line.
        {u("a\r\nb\r\nc"), {u("a"), u("b"), u("c")}},
        {u("a\r\nb\r\n"), {u("a"), u("b")}},
        {u("a\rb\rc\r"), {u("a"), u("b"), u("c")}},
        {u("a\nb\r\nc"), {u("a\nb"), u("c")}},
        {u("\r\n\r\na"), {u(""), u(""), u("a")}},
        {u("a\r\r\nb"), {u("a"), u(""), u("b")}},
        {u("a\nb\nc\r"), {u("a\nb\nc")}},                      // one CR anywhere: LF is text
        {u(""), {}},
        // A text without any CR (LF line ends): each LF ends a line.
        {u("a\nb\nc"), {u("a"), u("b"), u("c")}},                 // no final line break
        {u("a\nb\nc\n"), {u("a"), u("b"), u("c")}},              // final line break: no further line
        {u("\n\na\n\nb\n"), {u(""), u(""), u("a"), u(""), u("b")}}, // blank lines stay lines
        {u("a\n"), {u("a")}},
        {u("\n"), {u("")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textLines(c.text), c.lines) << c.text.toStdString();
}

TEST(StorableText, ControlCharactersGoAndBlankValuesAreEmpty)
{
    const struct {
        const char16_t *in, *out;
    } cases[] = {
        {u"Martin", u"Martin"},
        {u"a\u0001b\u001Fc", u"abc"},
        {u" a\nb ", u" a\nb "},            // kept as typed around a value
        {u"\n", u""},                      // a line break alone reads back from the board as nothing
        {u" \t\r\n ", u""},
        {u"\u0002 \u0003", u""},
        {u"\u00A0", u"\u00A0"},           // a non-breaking space is a character of the value
    };
    for (const auto &c : cases)
        EXPECT_EQ(storableText(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
}

TEST(TextFile, MissingUnreadableAndBinaryFilesAreRefused)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("photo.txt"));
    QFile f(bin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    f.close();
    EXPECT_EQ(readTextFile(bin).errorNumber, 54);
    EXPECT_EQ(readTextFile(dir.filePath(QStringLiteral("absent.txt"))).errorNumber, 53);
    EXPECT_EQ(readTextFile(dir.path()).errorNumber, 53);
    const QString good = dir.filePath(QStringLiteral("classe.txt"));
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("Dupont*Jean\r\n\r\nMartin*L\xE9" "a");
    g.close();
    const TextFileRead ok = readTextFile(good);
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.lines, QStringList({u("Dupont*Jean"), u(""), u("Martin*Léa")}));
}

TEST(LineFields, CutAsTheSeparatorSays)
{
    struct Case {
        QString line, sep;
        int max;
        QStringList fields;
    } cases[] = {
        {u("Dupont*Jean*6A**p.jpg"), u("*"), 5, {u("Dupont"), u("Jean"), u("6A"), u(""), u("p.jpg")}},
        {u("Dupont"), u("*"), 5, {u("Dupont")}},
        {u(" a * b "), u("*"), 5, {u(" a "), u(" b ")}},                 // not trimmed
        {u("*"), u("*"), 5, {u(""), u("")}},
        {u("\"a*b\"*c"), u("*"), 5, {u("\"a"), u("b\""), u("c")}},       // no quoting
        {u("aXbxc"), u("x"), 5, {u("aXb"), u("c")}},                     // case-sensitive
        {u("a;;b;;c"), u(";;"), 5, {u("a"), u(";b"), u(";c")}},          // longer separator: one character on
        {u("abc"), u(""), 5, {u(""), u(""), u(""), u("")}},               // empty separator: c + 1 empty fields
        {u("a*b*c"), u("*"), 3, {u("a"), u("b"), u("c")}},               // exactly the limit
    };
    for (const Case &c : cases) {
        const LineCut cut = cutLine(c.line, c.sep, c.max);
        EXPECT_TRUE(cut.ok) << c.line.toStdString();
        EXPECT_EQ(cut.fields, c.fields) << c.line.toStdString();
    }
}

TEST(LineFields, TooManyFieldsAndFarCutsAreErrors)
{
    LineCut cut = cutLine(u("a*b*c*d"), u("*"), 3);
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.errorNumber, 9);
    cut = cutLine(u("abcde"), QString(), 5); // 6 empty fields
    EXPECT_EQ(cut.errorNumber, 9);
    EXPECT_TRUE(cutLine(u("abcd"), QString(), 5).ok);

    const QString longLine = QString(32766, QLatin1Char('x')) + u("*y");
    EXPECT_TRUE(cutLine(longLine, u("*"), 5).ok); // cut at character 32767
    cut = cutLine(QString(32767, QLatin1Char('x')) + u("*y"), u("*"), 5);
    EXPECT_EQ(cut.errorNumber, 6);
    EXPECT_TRUE(cutLine(QString(40000, QLatin1Char('x')), u("*"), 5).ok); // no cut: one field
}

TEST(FieldCount, FieldsOfTheFirstNonEmptyLineEmptyOnesIncluded)
{
    struct Case {
        QStringList lines;
        QString sep;
        int count;
    } cases[] = {
        {{u("Dupont*Jean**photo.jpg")}, u("*"), 4},
        {{u("Dupont*Jean*6A*G1*photo.jpg*")}, u("*"), 6}, // no e-mail: its field counts
        {{u(""), u(""), u("a*b*c*d*e*f*g*h")}, u("*"), 8},
        {{u("a ; b ; c")}, u(" ; "), 3},
        {{u("a;b;c")}, u(" ; "), 1},          // typed untrimmed: the three characters are looked for
        {{u("***")}, u("*"), 4},
        {{u("abc")}, QString(), 1},
        {{u(""), u("")}, u("*"), 0},
        {{}, u("*"), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(countColumnsInLines(c.lines, c.sep), c.count) << c.lines.join(u("|")).toStdString();
}

TEST(DialogNumbers, ColumnCountAndFieldNumbers)
{
    struct Count {
        const char *text;
        int value;
        bool overflow;
    } counts[] = {{"12", 12, false}, {" 7abc", 7, false}, {"abc", 0, false}, {"", 0, false}, {"6.5", 6, false},
                  {"7.5", 8, false}, {"5,9", 5, false},  {"40000", 32767, true}, {"-3", -3, false}};
    for (const Count &c : counts) {
        bool overflow = false;
        EXPECT_EQ(numberAtTextStart(u(c.text), &overflow), c.value) << c.text;
        EXPECT_EQ(overflow, c.overflow) << c.text;
    }
    struct Field {
        const char *text;
        int k;
    } fields[] = {{"Champ n°12", 12}, {"Champ n°2", 2}, {"(aucune colonne)", 0}, {"(AUCUNE COLONNE)", 0},
                  {"n'importe quoi", 0}};
    for (const Field &f : fields)
        EXPECT_EQ(fieldOfText(u(f.text)), f.k) << f.text;
    for (int k = 0; k <= 20; ++k)
        EXPECT_EQ(fieldOfText(fieldText(k)), k);
}

TEST(LineSplitterProperty, HoldsOnChosenAndRandomInputs)
{
    const QByteArray chosen[] = {
        QByteArray("\x00" "a*b*c\r\nd\re\nf", 14), QByteArray("\x01;;;\r\n;a;", 9),
        QByteArray("\x03" "abcdefghijklmnop"), QByteArray("\x04" "xabyabz\rab"), QByteArray("\xff\x80\x9f\xc3", 4),
        QByteArray("\x02\x01\x02\x0b\x0c\x1f\t\t", 8), QByteArray("\x00" "a*b\nc*d\n\ne"),
        QByteArray("\x00\n\n\n"), QByteArray("\x00" "a\nb\r"),
    };
    for (const QByteArray &in : chosen)
        EXPECT_TRUE(importtest::lineSplitterProperty(in)) << in.toHex().constData();
    QRandomGenerator rng(20);
    const char alphabet[] = "ab*;\t\r\n \x01\xc3\xa9\x80";
    for (int i = 0; i < 3000; ++i) {
        QByteArray in;
        const int n = int(rng.bounded(40));
        in.append(char(rng.bounded(256)));
        for (int k = 0; k < n; ++k)
            in.append(alphabet[rng.bounded(int(sizeof alphabet - 1))]);
        ASSERT_TRUE(importtest::lineSplitterProperty(in)) << in.toHex().constData();
    }
}
