// Stored and output forms of names.
#include <gtest/gtest.h>

#include "persons/NameFormat.h"
#include "tests_support.h"

using namespace ombrix::persons;

namespace {
const QString NBSP = QString(QChar(0x00A0));
QString particles() { return QStringList{"le", "la", "de", "du", "d'", "von", "den", "della"}.join(NBSP); }

struct Case {
    const char *routine; // "saisie", "capitales", "sortie"
    QString tri, majuscule, list;
    QString in, out;
};
} // namespace

TEST(NameFormat, WorkedExamples)
{
    const QString L = particles();
    const std::vector<Case> cases = {
        {"saisie", "1", "1", L, "anne-lise du pommeret", "Anne-Lise du Pommeret"},
        {"saisie", "1", "1", L, "DU POMMERET", "du Pommeret"},
        {"saisie", "1", "1", L, "lise d'arvanne", "Lise d'Arvanne"},
        {"saisie", "1", "1", L, "d'arvanne", "d'Arvanne"},
        {"saisie", "1", "1", L, "o'vennec", "O'Vennec"},
        {"saisie", "1", "1", L, "van den brovel", "Van den Brovel"},
        {"saisie", "0", "1", L, "du pommeret", "du" + NBSP + "Pommeret"},
        {"saisie", "1", "0", L, "DU POMMERET", "du pommeret"},
        {"saisie", "1", "1", "", "lise d'arvanne", "Lise D'Arvanne"},
        {"saisie", "1", "1", L, " marie brovel", "marie Brovel"},
        {"capitales", "1", "1", L, "du Pommeret", "du POMMERET"},
        {"capitales", "1", "1", L, "Lise d'Arvanne", "LISE d'ARVANNE"},
        {"capitales", "1", "1", L, "O'Vennec", "O'VENNEC"},
        {"capitales", "1", "1", "", "du Pommeret", "DU POMMERET"},
        {"sortie", "1", "1", L, "anne DE bretel", "Anne de Bretel"},
        // Particles are whole entries of the list: "ella" is not one, although "della" holds it.
        {"sortie", "1", "1", L, "marie ella", "Marie Ella"},
        // Empty texts stay empty; a lone particle keeps its capital in the stored form only.
        {"saisie", "1", "1", L, "", ""},
        {"capitales", "1", "1", L, "", ""},
        {"saisie", "1", "1", L, "de", "De"},
        {"capitales", "1", "1", L, "de", "de"},
        // Missing keys read as empty: spaces, capitals, no particle.
        {"saisie", "", "", "", "jean du pont", "Jean Du Pont"},
        // The separator rules: with "Tri nom avec particule" at "1" a stored NBSP becomes a space,
        // otherwise every space becomes NBSP (and leading ones are not trimmed).
        {"saisie", "1", "1", L, "jean" + NBSP + "du" + NBSP + "pont", "Jean du Pont"},
        {"saisie", "0", "1", L, "  marie", NBSP + NBSP + "Marie"},
        {"saisie", "1", "1", L, "jean  pierre", "Jean  Pierre"},
        {"saisie", "1", "1", L, "ÉLODIE", "Élodie"},
        // Capitals with a list: single ordinary spaces, also when the separator is NBSP.
        {"capitales", "0", "1", L, "du  pommeret", "du POMMERET"},
        {"capitales", "1", "1", "", "du  pommeret", "DU  POMMERET"},
        // Where the rules meet: hyphens, apostrophes and particles in one word, a particle with its
        // apostrophe after a separator, marks at the ends of the text, letters whose case pair is
        // not a Latin letter.
        {"saisie", "1", "1", L, "jean-pierre o'neil-d'arvanne", "Jean-Pierre O'Neil-D'Arvanne"},
        {"saisie", "1", "1", L, "marie l'o'vennec de-la rue", "Marie L'O'Vennec De-La Rue"},
        {"saisie", "1", "1", L, "anne d'", "Anne d'"},
        {"saisie", "1", "1", L, "anne o'", "Anne O'"},
        {"saisie", "1", "1", L, "anne -", "Anne -"},
        {"saisie", "1", "1", L, "'anne", "'Anne"},
        {"saisie", "1", "1", L, "d'du pont", "d'Du Pont"},
        {"saisie", "1", "1", L, "du d'arvanne", "du d'Arvanne"},
        {"saisie", "1", "1", L, "jean von  den brovel", "Jean von  den Brovel"},
        {"saisie", "0", "1", L, "jean von den d'arvanne", "Jean" + NBSP + "von" + NBSP + "den" + NBSP + "d'Arvanne"},
        {"saisie", "1", "1", L, "ÇA Ǆ ΣΟΦΊΑ ǅ", "Ça Ǆ Σοφία Ǆ"},
        {"saisie", "1", "0", L, "JEAN" + NBSP + "DU PONT  ", "jean du pont  "},
    };
    for (const Case &c : cases) {
        const NameFormatOptions o = NameFormatOptions::fromValues(c.tri, c.majuscule, c.list);
        QString t = c.in;
        if (std::string(c.routine) == "saisie")
            Format_Nom_Saisie(t, o);
        else
            Format_Nom_Sortie(t, std::string(c.routine) == "capitales" ? 1 : 0, o);
        EXPECT_EQ(t, c.out) << c.routine << " \"" << c.in.toStdString() << "\"";
    }
}

TEST(NameFormat, ReadsTheSettingsFileAtEachCall)
{
    TempSettings ini;
    ini.write("Options", "Suffixe/préfixe majuscule", particles());
    QString t = "DU POMMERET";
    Format_Nom_Saisie(t);
    EXPECT_EQ(t, "du Pommeret");

    ini.write("Options", "Majuscule aux nom et prénom", "0");
    t = "DU POMMERET";
    Format_Nom_Saisie(t);
    EXPECT_EQ(t, "du pommeret");

    ini.write("Options", "Tri nom avec particule", "0");
    t = "Lise d'Arvanne";
    Format_Nom_Sortie(t, 0);
    EXPECT_EQ(t, "Lise" + NBSP + "d'Arvanne");
}

// The rules over a name of many words hold at any length (a text of megabytes pasted into the cell).
TEST(NameFormat, StoredFormOfALongName)
{
    const NameFormatOptions o = NameFormatOptions::fromValues("1", "1", particles());
    QString longName, expected;
    for (int i = 0; i < 20000; ++i) {
        longName += QStringLiteral("DE l'ÉCOLE-du-lac d'arvanne ");
        expected += QStringLiteral("de L'École-Du-Lac d'Arvanne ");
    }
    expected.chop(1);
    Format_Nom_Saisie(longName, o);
    EXPECT_EQ(longName.size(), expected.size());
    EXPECT_TRUE(longName == expected);
    // Already in its stored form, it stays so.
    Format_Nom_Saisie(longName, o);
    EXPECT_TRUE(longName == expected);
}
