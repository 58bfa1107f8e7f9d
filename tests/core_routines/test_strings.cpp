/*
 * Exercises the text helpers: replacement, cleaning of names, accent folding, conversion between
 * line breaks and a stored separator, and a width test. Several routines change their argument in
 * place, so the tests work on a fresh copy for each case and compare that copy afterwards. The
 * line break routines are tested separately and then chained, to show that a stored value survives
 * the round trip. The width test is compared with a direct measure of the whole text.
 */
#include "core/routines/StringRoutines.h"
#include "platform/xml/Win1252.h"

#include <gtest/gtest.h>

using namespace ombrix;

namespace {
const QString NBSP = QString(QChar(0xA0));
const QString CRLF = QStringLiteral("\r\n");

struct ReplaceCase {
    const char *text, *search, *replacement, *expected;
};
} // namespace

TEST(StringRoutines, RemplaceToutResumesAfterTheReplacement)
{
    // The search goes on after the inserted text and does not look into it: aaa with a replaced by
    // aa gives six letters and stops. An empty search text changes nothing.
    const ReplaceCase cases[] = {
        {"", "-", "x", ""},
        {"a--b", "-", "", "ab"},
        {"x--y", "-", "", "xy"},
        {"a\\b\\c", "\\", "\\\\", "a\\\\b\\\\c"}, // backslashes doubled exactly once
        {"1,5", ",", ".", "1.5"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"Abc", "a", "x", "Abc"}, // exact comparison
    };
    for (const ReplaceCase &c : cases) {
        QString t = QString::fromUtf8(c.text);
        Remplace_Tout(t, QString::fromUtf8(c.search), QString::fromUtf8(c.replacement));
        EXPECT_EQ(t, QString::fromUtf8(c.expected)) << c.text;
        // The returning form must agree with the in-place form on the same cases.
        EXPECT_EQ(Remplace_Chaine(QString::fromUtf8(c.text), QString::fromUtf8(c.search), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
    // A replacement that begins with the search text does not loop.
    QString t = QStringLiteral("x'y");
    Remplace_Tout(t, QStringLiteral("'"), QStringLiteral("'") + NBSP);
    EXPECT_EQ(t, QStringLiteral("x'") + NBSP + QStringLiteral("y"));
    // Remplace_Chaine leaves its argument alone.
    const QString before = QStringLiteral("a-b");
    EXPECT_EQ(Remplace_Chaine(before, QStringLiteral("-"), QStringLiteral("+")), QStringLiteral("a+b"));
    EXPECT_EQ(before, QStringLiteral("a-b"));
}

TEST(StringRoutines, InPlaceCleaners)
{
    QString t = QStringLiteral("a**b:c");
    Supprime_Car_Interdits(t);
    EXPECT_EQ(t, QStringLiteral("abc"));
    // All nine forbidden characters in a row: removing one must not make the routine skip the
    // next.
    t = QStringLiteral("\\/:*?\"<>|ok");
    Supprime_Car_Interdits(t);
    EXPECT_EQ(t, QStringLiteral("ok"));
    t = QString();
    Supprime_Car_Interdits(t);
    EXPECT_EQ(t, QString());

    t = QStringLiteral("Jean-Pierre de la Tour");
    Tiret_Espace_to_Souligne(t);
    EXPECT_EQ(t, QStringLiteral("Jean_Pierre_de_la_Tour"));
}

TEST(StringRoutines, SupprimeAccents)
{
    // Only a fixed set of letters folds. Ñ, Ÿ and Š stay as they are, while Æ becomes a single A
    // and its small form æ is left alone, so this is not a general removal of accents.
    const std::pair<const char *, const char *> cases[] = {
        {"Éléphant Ñandú", "Elephant Ñandu"},
        {"Æther", "Ather"},
        {"æ ð ñ ß ø ý þ ÿ × ÷", "æ ð ñ ß ø ý þ ÿ × ÷"},
        {"ÀÁÂÃÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ç", "AAAAAA EEEE IIII OOOOO UUUU C"},
        {"àáâãäå èéêë ìíîï òóôõö ùúûü ç", "aaaaaa eeee iiii ooooo uuuu c"},
        {"Œuvre Ÿ Š", "Œuvre Ÿ Š"},
    };
    for (const auto &[in, out] : cases) {
        QString t = QString::fromUtf8(in);
        Supprime_Accents(t);
        EXPECT_EQ(t, QString::fromUtf8(out)) << in;
    }
}

// The same names with their accents as combining marks (as some copy tools write file names) and
// composed: both give the composed text, and both fold alike.
TEST(StringRoutines, DecomposedAccentsAreComposed)
{
    // Composing and folding are separate expectations: Dvořák keeps its ř when folded because only
    // á belongs to the folded letters, giving Dvořak.
    const struct {
        const char *decomposed, *composed, *folded;
    } cases[] = {
        {"Zoe\u0301", "Zoé", "Zoe"},
        {"Lefe\u0300vre_Noe\u0308l", "Lefèvre_Noël", "Lefevre_Noel"},
        {"E\u0301lodie RE\u0301NE", "Élodie RÉNE", "Elodie RENE"},
        {"Franc\u0327ois C\u0327a", "François Ça", "Francois Ca"},
        {"Ren\u0303ata Jose\u0301 Zoe\u0308", "Reñata José Zoë", "Reñata Jose Zoe"}, // ñ composed, never folded
        {"Dvor\u030Ca\u0301k", "Dvořák", "Dvořak"},
        {"Ha\u0308\u0308gen", "Hä\u0308gen", "Ha\u0308gen"}, // a second mark has no composed letter
        {"Angstro\u0308m \u212B", "Angström Å", "Angstrom A"}, // the Ångström sign is the letter Å
        {"plain ascii", "plain ascii", "plain ascii"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const QString d = QString::fromUtf8(c.decomposed), k = QString::fromUtf8(c.composed);
        SCOPED_TRACE(c.composed);
        EXPECT_EQ(composedText(d), k);
        // Text that is already composed must pass through unchanged, so composing twice does no
        // harm.
        EXPECT_EQ(composedText(k), k);
        // Supprime_Accents changes its argument, so both spellings are copied first.
        QString fd = d, fk = k;
        Supprime_Accents(fd);
        Supprime_Accents(fk);
        EXPECT_EQ(fd, QString::fromUtf8(c.folded));
        // Both spellings must fold to the same text, or one name could compare as two depending on
        // how its accents were written.
        EXPECT_EQ(fk, fd);
    }
}

TEST(StringRoutines, MinusculeInitialeAccentuee)
{
    // Only the first character can change, so ÉCOLE gives éCOLE. Some initials keep their accent,
    // like É to é, others lose it, like Á to a and Ó to o. Ù, Ñ and Ð stay in capitals, and so
    // does a plain E.
    const std::pair<const char *, const char *> cases[] = {
        {"École", "école"}, {"Ángulo", "angulo"}, {"Ùn", "Ùn"},     {"école", "école"}, {"Ecole", "Ecole"},
        {"Ñu", "Ñu"},       {"Ôté", "ôté"},       {"Ólafur", "olafur"}, {"Çà", "çà"},     {"", ""},
        {"ÉCOLE", "éCOLE"}, {"Æ", "a"},           {"Åse", "ase"},   {"Ïle", "ïle"},     {"Ðe", "Ðe"},
    };
    for (const auto &[in, out] : cases) {
        QString t = QString::fromUtf8(in);
        Minuscule_Initiale_Accentuee(t);
        EXPECT_EQ(t, QString::fromUtf8(out)) << in;
    }
}

TEST(StringRoutines, CrlfToSeparateur)
{
    const QString dot = NBSP;
    // Breaks before the first text vanish and one closing break is dropped, but those in between
    // each give a separator. So a followed by two breaks gives a and one separator, while two
    // breaks between a and b give two.
    const std::pair<QString, QString> cases[] = {
        {"a" + CRLF + "b", "a" + dot + "b"},
        {"a" + CRLF, "a"},
        {"a" + CRLF + CRLF, "a" + dot},
        {"a" + CRLF + CRLF + "b", "a" + dot + dot + "b"},
        {CRLF + "a" + CRLF + "b", "a" + dot + "b"},
        {CRLF + CRLF, ""},
        {CRLF + "a", "a"},
        {"no break", "no break"},
        {"", ""},
        {"a\rb\nc", "a\rb\nc"}, // a lone CR or LF is ordinary text
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CRLF_to_Separateur(in, dot), out) << qPrintable(in);
    // An empty separator strips the line breaks.
    EXPECT_EQ(CRLF_to_Separateur("1" + CRLF + "2" + CRLF, QString()), QStringLiteral("12"));
}

TEST(StringRoutines, SeparateurToCrlf)
{
    const QChar dot(0xA0);
    // Each part is trimmed, so the blanks around b disappear. Separators before the first text
    // vanish, but a closing one is kept as a line break, unlike in the opposite direction.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a") + dot + QStringLiteral(" b "), "a" + CRLF + "b"},
        {QString(dot) + QStringLiteral("a"), "a"},
        {QStringLiteral("a") + dot, "a" + CRLF},
        {QStringLiteral(" a "), "a"},
        {QString(dot) + dot, ""},
        {QString(dot), ""},
        {"", ""},
        {QStringLiteral("a") + dot + dot + QStringLiteral("b"), "a" + CRLF + CRLF + "b"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Separateur_to_CRLF(in, dot), out) << qPrintable(in);
    // The two routines are inverse on a stored value.
    const QString stored = QStringLiteral("Ligne 1") + dot + dot + QStringLiteral("Ligne 3");
    EXPECT_EQ(CRLF_to_Separateur(Separateur_to_CRLF(stored, dot), QString(dot)), stored);
}

TEST(StringRoutines, TableauVide)
{
    // A list counts as empty by its length, so one null text already fills it. A variant holding a
    // number, or nothing at all, is not an empty list either.
    EXPECT_TRUE(Tableau_Vide(QStringList()));
    EXPECT_FALSE(Tableau_Vide(QStringList{QString()}));
    EXPECT_TRUE(Tableau_Vide(QVariant(QStringList())));
    EXPECT_FALSE(Tableau_Vide(QVariant(QStringList{"a"})));
    EXPECT_FALSE(Tableau_Vide(QVariant(5)));
    EXPECT_FALSE(Tableau_Vide(QVariant()));
}

// The measure reads starts of the text, doubling their length; a text that begins (or goes on) with
// a break at the start asked must still end, and give the same answer as a measure of the whole.
TEST(StringRoutines, MeasuresMoreThanEndsAndAgreesWithTheWholeMeasure)
{
    const auto isBlank = [](QChar c) { return c == u' '; };
    // One unit per character makes the expected answers countable by hand: the text from a to h
    // with its blanks measures 16.
    const auto width = [](QStringView t) { return double(t.size()); };
    struct Case { QString text; double limit; bool orEqual; qsizetype first; };
    // The pair with limit 16 differs only in orEqual: 16 >= 16 holds, 16 > 16 does not. In abc def
    // the first length of 3 ends exactly before the blank.
    const Case cases[] = {
        {QStringLiteral(" abc"), 10, false, 0},
        {QStringLiteral("  "), 1, false, 0},
        {QStringLiteral(" a b c d e f g h"), 5, false, 0},
        {QStringLiteral(" a b c d e f g h"), 16, true, 0},
        {QStringLiteral(" a b c d e f g h"), 16, false, 0},
        {QStringLiteral("abc def"), 7, true, 3},
        {QStringLiteral(""), 0, true, 0},
        {QStringLiteral(""), 0, false, 0},
    };
    for (const Case &c : cases) {
        // Measures the full text directly, as the reference that the stepwise measure must match.
        const bool whole = c.orEqual ? width(c.text) >= c.limit : width(c.text) > c.limit;
        EXPECT_EQ(measuresMoreThan(c.text, c.limit, c.orEqual, c.first, isBlank, width), whole)
            << qPrintable(c.text) << " limit " << c.limit;
    }
}
