// The comparison of a person's name with a photo file's name: the worked example and the edge
// cases of the search by name, as one table.
#include "photos/search/PhotoSearch.h"
#include "platform/xml/Utf8.h"

#include <gtest/gtest.h>

using namespace ombrix::photos;

namespace {
using ombrix::u;

// One row of the table: a person, a file name and the search settings on the input side, then the
// verdict and score expected from them. The rows are brace-initialised by position, so a field
// added or moved here means changing every row.
struct Case {
    const char *what;
    const char *nom;
    const char *prenom;
    const char *file;
    const char *separator;
    // Out of 5, the range scoreOf passes. A score of 0.5 is refused at 4 (4/5 = 0.8) and taken at
    // 2 (2/5 = 0.4).
    int precision;
    bool respectCase, respectAccents;
    bool accepted;
    // 0 is a real score, not a refusal on the name: moreau_paul.jpg holds Moreau but not Luc,
    // scores 0 and is still accepted at precision 0.
    float score; // -1: not looked at (refused on the name)
};

// Normalises the name, the first name and the file name with the same two flags before splitting
// them, because words prepared differently would not compare equal.
Score scoreOf(const Case &c)
{
    const QStringList name = Mots(normaliseName(u(c.nom), c.respectCase, c.respectAccents), QStringLiteral(" "));
    // The trimmed text only decides whether there is a first name; a blank one gives an empty word
    // list instead of going through Mots.
    const QString first = u(c.prenom).trimmed().isEmpty() ? QString() : u(c.prenom);
    const QStringList firstWords =
        first.isEmpty() ? QStringList() : Mots(normaliseName(first, c.respectCase, c.respectAccents), QStringLiteral(" "));
    // The extension goes before the split, or it would stick to the last word. Only the last one
    // goes: moreau_luc.v2.jpg gives "moreau" and "luc.v2", so Luc is not found and the score is 0.
    const QStringList fileWords =
        Mots(normaliseName(fileBaseName(u(c.file)), c.respectCase, c.respectAccents), u(c.separator));
    return scoreFile(name, firstWords, fileWords, c.precision, 5);
}
} // namespace

TEST(PhotoScore, WorkedExampleAndEdgeCases)
{
    const Case cases[] = {
        // Luc Moreau, separator "_", precision 4 of 5.
        {"whole name and first name", "Moreau", "Luc", "Moreau_Luc.jpg", "_", 4, false, false, true, 1.0f},
        {"name alone", "Moreau", "Luc", "moreau.jpg", "_", 4, false, false, true, 1.0f},
        {"an extra word halves the score", "Moreau", "Luc", "moreau_luc_2.jpg", "_", 4, false, false, false, 0.5f},
        {"two first names, name alone", "Moreau", "Luc Henri", "moreau.jpg", "_", 4, false, false, false, 0.5f},
        {"two first names at precision 2", "Moreau", "Luc Henri", "moreau.jpg", "_", 2, false, false, true, 0.5f},
        {"two first names in the file", "Moreau", "Luc Henri", "moreau_luc_henri.jpg", "_", 4, false, false, true, 1.0f},
        {"precision 0 takes any file holding the name", "Moreau", "Luc", "moreau_paul.jpg", "_", 0, false, false, true, 0.0f},
        {"the name word met twice counts twice", "Moreau", "Luc", "moreau_moreau.jpg", "_", 0, false, false, false, -1},
        // A word of both her name and her first name: the file's second one is her first name's.
        {"name and first name alike", "Lucas", "Lucas", "LUCAS_Lucas.jpg", "_", 4, false, false, true, 2.0f},
        {"name and first name alike, the name alone", "Lucas", "Lucas", "lucas.jpg", "_", 4, false, false, true, 1.0f},
        {"name and first name alike, one more than both", "Lucas", "Lucas", "lucas_lucas_lucas.jpg", "_", 0, false, false,
         false, -1},
        // The name is split on spaces, the file on the separator.
        {"particle name", "Le Roux", "Anne", "le_roux_anne.jpg", "_", 4, false, false, true, 1.0f},
        {"particle glued", "Le Roux", "Anne", "leroux_anne.jpg", "_", 4, false, false, false, -1},
        {"space inside the file name", "Le Roux", "Anne", "le roux_anne.jpg", "_", 4, false, false, false, -1},
        {"particles tied by non-breaking spaces", "de\u00a0la\u00a0Tour", "Ève", "de_la_tour_eve.jpg", "_", 4, false, false,
         true, 1.0f},
        // Case and accents.
        {"case and accents ignored", "Petit", "Hélène", "HÉLÈNE_PETIT.JPG", "_", 4, false, false, true, 1.0f},
        {"case respected", "Petit", "Hélène", "petit_hélène.jpg", "_", 4, true, false, false, -1},
        {"accents respected: first name differs", "Petit", "Hélène", "petit_helene.jpg", "_", 4, false, true, false, 0.0f},
        // Other separators and extensions.
        {"space separator", "Moreau", "Luc", "Moreau Luc.bmp", " ", 4, false, false, true, 1.0f},
        {"several characters as separator", "Moreau", "Luc", "moreau--luc.gif", "--", 4, false, false, true, 1.0f},
        {"a four-letter extension is the extension", "Moreau", "Luc", "moreau_luc.jpeg", "_", 4, false, false, true, 1.0f},
        {"a dot inside the name", "Moreau", "Luc", "moreau_luc.v2.jpg", "_", 4, false, false, false, 0.0f},
        {"a file named only .jpg", "Moreau", "Luc", ".jpg", "_", 0, false, false, false, -1},
        {"a first name of spaces counts as none", "Moreau", "   ", "moreau.jpg", "_", 5, false, false, true, 1.0f},
    };
    for (const Case &c : cases) {
        const Score s = scoreOf(c);
        EXPECT_EQ(s.accepted, c.accepted) << c.what;
        // A negative expected score leaves the value unchecked and asks only that the name was not
        // matched.
        if (c.score >= 0)
            EXPECT_FLOAT_EQ(s.value, c.score) << c.what;
        else
            EXPECT_FALSE(s.nameMatched) << c.what;
    }
}

// The three refusals run at precision 0, where even a score of 0 passes, so they can only come
// from the missing words and not from the threshold.
TEST(PhotoScore, NoWordsOnEitherSideIsARefusalNotADivision)
{
    EXPECT_FALSE(scoreFile({}, {}, {}, 0, 5).accepted);
    EXPECT_FALSE(scoreFile({u("moreau")}, {}, {}, 0, 5).accepted);
    // A first name that matches is not enough when the person has no name word.
    EXPECT_FALSE(scoreFile({}, {u("luc")}, {u("luc")}, 0, 5).accepted);
    // A slider without range takes every file that holds the name.
    EXPECT_TRUE(scoreFile({u("moreau")}, {u("luc")}, {u("moreau"), u("x")}, 3, 0).accepted);
}

// The extension is what follows the last dot, whatever its length; without a dot the name stays
// whole.
TEST(PhotoScore, FileBaseDropsOnlyTheRealExtension)
{
    EXPECT_EQ(fileBaseName(u("moreau.jpg")), u("moreau"));
    EXPECT_EQ(fileBaseName(u("moreau.jpeg")), u("moreau"));
    EXPECT_EQ(fileBaseName(u("a.b.gif")), u("a.b"));
    // An empty base leaves no file word to match, which is why the table's ".jpg" row is refused
    // on the name even at precision 0.
    EXPECT_EQ(fileBaseName(u(".jpg")), QString());
    EXPECT_EQ(fileBaseName(u("sans_extension")), u("sans_extension"));
}
