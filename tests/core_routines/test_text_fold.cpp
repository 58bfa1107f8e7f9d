// The program's one fold for names compared with their accents set aside.
#include "core/routines/TextFold.h"

#include <gtest/gtest.h>

using namespace ombrix;

TEST(TextFold, DropsAccentsFoldsTheLettersWithoutOneAndTheInvisibleCharacters)
{
    // One letter may become two, as ß gives ss and Æ gives AE, and invisible characters give none,
    // so the result can be longer or shorter than the input. Marks are dropped from Latin letters
    // only.
    const struct {
        const char16_t *in, *out;
    } cases[] = {
        {u"Noé Élise Ñandú Ÿ", u"Noe Elise Nandu Y"},
        {u"Noe\u0301l", u"Noel"},                    // an accent typed as a combining mark
        {u"Łukasz łoś", u"Lukasz los"},
        {u"Øystein Ødegård", u"Oystein Odegard"},
        {u"Đorđe Ðana", u"Dorde Dana"},
        {u"Ħamrun ħ Ŧ ŧ", u"Hamrun h T t"},
        {u"Yılmaz", u"Yilmaz"},
        {u"İlker", u"Ilker"},
        {u"Straße ẞ", u"Strasse SS"},
        {u"Æsa Bæk Œuvre cœur", u"AEsa Baek OEuvre coeur"},
        {u"Tho\u200Bmas No\u00ADé\uFEFF", u"Thomas Noe"}, // zero-width space, soft hyphen, byte-order mark
        {u"Zo\u200D\u200Cé \u200E", u"Zoe "},            // joiners and a direction mark
        {u"de\u00A0la\u202FTour\u2007x", u"de la Tour x"}, // no-break spaces are blanks
        {u"ﬁlle ĳ", u"fille ij"},                          // compatibility forms
        {u"がく ש\u05BC", u"がく ש\u05BC"},               // other scripts keep their own marks
        {u"日本 \U0001F600", u"日本 \U0001F600"},
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(foldAccents(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
}

TEST(TextFold, LooseTextSetsCaseAsideAndALimitGivesTheStartOfTheWholeFold)
{
    // Both sides go through looseText, so the test requires equal results without fixing which
    // case the folded text uses.
    EXPECT_EQ(looseText(u"THOMAS*NOE"), looseText(u"Thomas*No\u00E9"));
    EXPECT_EQ(looseText(u"KOWALSKI*ŁUKASZ"), looseText(u"Kowalski*Lukasz"));
    EXPECT_EQ(looseText(u"YILMAZ*ALI"), looseText(u"Yılmaz*Ali"));
    // Guards the other side: names that differ in a real letter must stay different.
    EXPECT_NE(looseText(u"Martin*Lea"), looseText(u"Martin*Leo"));

    const QString texts[] = {QStringLiteral("Straße Ærø"), QString::fromUtf16(u"Tho\u200Bmas Noe\u0301l"),
                             QString::fromUtf16(u"\U0001F600ab")};
    for (const QString &t : texts) {
        const QString whole = foldAccents(t);
        // Limits count characters of the result, not of the input. With n = 5, Straße gives Stras,
        // which cuts between the two letters made from ß. The last n lies past the end and must
        // return the whole fold.
        for (qsizetype n = 0; n <= whole.size() + 1; ++n)
            EXPECT_EQ(foldAccents(t, n), whole.left(n)) << t.toStdString() << " " << n;
    }
}

TEST(TextFold, EveryCharacterBelowCombiningMarksFoldsAsTheWholeTextDoes)
{
    // 0x300 is the first combining mark, so the loop covers every character before that block.
    for (char16_t c = 0; c < 0x300; ++c) {
        const QString whole = foldAccents(QString(QChar(c)));
        const char16_t one = foldedLatinChar(c);
        // 0 tells the caller that no single character can stand for the fold, because it gives
        // two, like ß, or none, like the soft hyphen.
        if (whole.size() == 1)
            EXPECT_EQ(one, whole.at(0).unicode()) << int(c);
        else
            EXPECT_EQ(one, 0) << int(c);
    }
    EXPECT_EQ(foldedLatinChar(u'é'), u'e');
    EXPECT_EQ(foldedLatinChar(u'ß'), 0);     // two characters
    EXPECT_EQ(foldedLatinChar(0xAD), 0);      // dropped
    EXPECT_EQ(foldedLatinChar(0xA0), u' ');
    EXPECT_EQ(foldedLatinChar(0x301), 0);     // beyond the table
}

TEST(TextFold, PlainBlanksKeepsTheAccents)
{
    // The zero-width space is dropped, the combining mark joins its letter to form é, and the
    // no-break space becomes a plain blank.
    EXPECT_EQ(plainBlanks(QString::fromUtf16(u"No\u200Be\u0301\u00A0x")), QString::fromUtf16(u"Noé x"));
}
