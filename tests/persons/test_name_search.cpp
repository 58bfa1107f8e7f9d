// Searching the person grid and refusing duplicate persons.
#include <gtest/gtest.h>

#include "persons/NameSearch.h"
#include "platform/boxes/MsgBox.h"
#include "tests_support.h"

using namespace ombrix;
using namespace ombrix::persons;

namespace {
FlexGridModel *searchGrid(FlexGridModel &g)
{
    fillGrid(g, {{"Nom", "Prénom"},
                 {"Pommeret", "Marie"},
                 {"Brovel", "Anne-Lise"},
                 {"du\u00a0Pommeret", "Jean"},
                 {"Arvanne", "Élodie"},
                 {"Kowalski", "Łukasz"},
                 {"Yılmaz", "Ali"}});
    g.setRow(1);
    g.setCol(0);
    return &g;
}
} // namespace

TEST(NameSearch, FindsFirstMatchInDirectionAndMode)
{
    struct Case {
        QString text;
        int start, mode;
        bool down, atStart;
        int found; // -1: none
    };
    const std::vector<Case> cases = {
        {"Pommeret M", 1, SearchByNameThenFirstName, true, true, 1},
        {"mer", 1, SearchByName, true, false, 1},
        {"mer", 1, SearchByName, true, true, -1},
        {"pommeret", 2, SearchByName, true, true, -1},   // no wrap-around
        {"pommeret", 4, SearchByName, false, true, 1},   // upwards
        {"elodie", 1, SearchByFirstName, true, true, 4},  // accents ignored
        {"ÉLO", 1, SearchByFirstName, true, true, 4},
        {"anne-lise brovel", 1, SearchByFirstNameThenName, true, true, 2},
        {"Pommeretx", 1, SearchByName, true, true, -1}, // longer than the compared text
        {"du Pommeret", 1, SearchByName, true, true, 3}, // a stored NBSP is a blank
        {"lukasz", 1, SearchByFirstName, true, true, 5}, // letters without a separable accent
        {"kowalski łu", 1, SearchByNameThenFirstName, true, true, 5},
        {"YILMAZ", 1, SearchByName, true, true, 6},
        {"Yil\u200Bmaz", 1, SearchByName, true, false, 6}, // a zero-width space typed or pasted
        {"Pommeret", 7, SearchByName, true, true, -1},   // start beyond the last row
        {"Arvanne", 1, SearchByName, false, true, -1},   // upwards from row 1 examines row 1 only
        {"Pommeret", 1, 7, true, true, -1},            // unknown mode matches nothing
    };
    for (const Case &c : cases) {
        FlexGridModel g;
        searchGrid(g);
        int ligne = 99;
        const SearchOutcome out = Recherche_Nom(g, c.start, c.mode, {c.text, c.down, c.atStart}, 5, 3000, ligne);
        EXPECT_EQ(out.foundRow, c.found) << c.text.toStdString();
        EXPECT_EQ(out.addEnabled, c.found < 0) << c.text.toStdString();
        if (c.found > 0) {
            EXPECT_EQ(g.Row(), c.found);
            EXPECT_EQ(g.Col(), 0);
            EXPECT_EQ(g.RowSel(), c.found);
            EXPECT_EQ(g.ColSel(), 5);
            EXPECT_EQ(ligne, c.found);
            EXPECT_EQ(out.personNumber, QString::number(c.found));
        } else {
            EXPECT_EQ(ligne, 99) << "a failed search leaves Ligne_Editee alone";
            EXPECT_EQ(g.RowSel(), g.Row());
        }
    }
}

TEST(NameSearch, EmptyTextCollapsesSelectionAndDisablesAdd)
{
    FlexGridModel g;
    searchGrid(g);
    g.setRow(3);
    g.setRowSel(4);
    int ligne = 0;
    const SearchOutcome out = Recherche_Nom(g, 1, SearchByName, {"   ", true, true}, 5, 3000, ligne);
    EXPECT_EQ(out.foundRow, -1);
    EXPECT_FALSE(out.addEnabled);
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_EQ(g.TopRow(), 1);
}

TEST(NameSearch, FoundRowIsScrolledToTheMiddle)
{
    FlexGridModel g;
    fillGrid(g, {{"Nom", "Prénom"}});
    for (int i = 1; i <= 60; ++i)
        g.AddItem({QString("Nom%1").arg(i, 2, 10, QChar('0')), "P"});
    int ligne = 0;
    // 4800 twips at 240 a row: 20 rows, 17 counted visible, so the found row goes 8 rows down.
    Recherche_Nom(g, 1, SearchByName, {"Nom40", true, true}, 5, 4800, ligne);
    EXPECT_EQ(g.Row(), 40);
    EXPECT_EQ(g.TopRow(), 32);
    Recherche_Nom(g, 1, SearchByName, {"Nom03", true, true}, 5, 4800, ligne);
    EXPECT_EQ(g.TopRow(), 1);
}

TEST(DuplicateCheck, ComparesNamesWithoutCaseAccentsBlanksAndHyphens)
{
    FlexGridModel g;
    fillGrid(g, {{"Nom", "Prénom"},
                 {"Pommeret", "Marie-Anne"},
                 {"Brovel", "Jean"},
                 {"", "Luc"},
                 {"du\u00a0Pont", "Paul"},
                 {"Kowalski", "Łukasz"},
                 {"Weiß", "Anna"}});
    struct Case {
        QString nom, prenom;
        int editedRow;
        int answer;
    };
    const std::vector<Case> cases = {
        {"POMMERÉT", "marie anne", 2, vbNo},
        {" Pommeret ", "Marie_Anne", 2, vbNo},
        {"Pommeret", "Marie-Anne", 1, vbYes}, // the edited row itself is skipped
        {"Pommeret", "Marie", 2, vbYes},
        {"  ", "luc", 1, vbNo},                // an empty name matches a blank name
        {"du Pont", "Paul", 1, vbNo},          // a stored NBSP is a blank
        {"KOWALSKI", "Lukasz", 1, vbNo},       // Ł is L
        {"Weiss", "ANNA", 1, vbNo},            // ß is ss
        {"Weis", "Anna", 1, vbYes},
        {"Kowal\u200Bski", "Łukasz", 1, vbNo}, // a zero-width space is nothing
    };
    for (const Case &c : cases) {
        MsgBoxResponder boxes;
        int answer = 0;
        Verif_Doublon_Personne(g, c.nom, c.prenom, answer, c.editedRow);
        EXPECT_EQ(answer, c.answer) << c.nom.toStdString() << "/" << c.prenom.toStdString();
        EXPECT_EQ(boxes.boxes().size(), c.answer == vbNo ? 1 : 0);
    }
}

TEST(DuplicateCheck, ExactMessageAndUntouchedAnswerWhenNoRowExamined)
{
    FlexGridModel g;
    fillGrid(g, {{"Nom", "Prénom"}, {"Pommeret", "Marie"}, {"pommeret ", " Marie"}});
    MsgBoxResponder boxes;
    int answer = 0;
    Verif_Doublon_Personne(g, "Pommeret", "Marie", answer, 2);
    ASSERT_EQ(boxes.boxes().size(), 1);
    const auto &box = boxes.boxes().first();
    EXPECT_EQ(box.style, 64);
    EXPECT_EQ(box.title, "OMBRIX - Modification de la base de données");
    EXPECT_EQ(box.text,
              "Afin de les distinguer dans la grille, deux personnes ne peuvent avoir les mêmes nom et prénom.\r\n"
              "\r\n"
              "La personne nommée : Marie POMMERET \r\n"
              "est déjà inscrite dans la liste.\r\n"
              "\r\n"
              "Vous devez modifier le nom et/ou le prénom de cette personne, ou supprimer/modifier au préalable\r\n"
              "la référence à l'autre personne.");
    EXPECT_EQ(answer, vbNo);

    FlexGridModel single;
    fillGrid(single, {{"Nom", "Prénom"}, {"Pommeret", "Marie"}});
    int kept = 42;
    Verif_Doublon_Personne(single, "Pommeret", "Marie", kept, 1);
    EXPECT_EQ(kept, 42);
}

// Names of many thousand letters (a text pasted into the cell) that differ only at their end, or
// only in what the check does not tell apart there (case, accents, composed or separate accents,
// hyphens and spaces, outer spaces), and letters whose lower case lies beyond the Latin letters.
TEST(DuplicateCheck, LongNamesAreComparedToTheirLastLetter)
{
    const QString body = QString(QStringLiteral("Durand-Élève ")).repeated(8000);
    FlexGridModel g;
    fillGrid(g, {{"Nom", "Prénom"},
                 {body + "Martin", "Anne"},
                 {"Kelvin", "Luc"},
                 {"\u023Anne", "Paul"},
                 {"Brovel", body + "Marie"},
                 {"Brovel", "Jean"}});
    struct Case {
        QString nom, prenom, why;
        int answer;
    };
    const std::vector<Case> cases = {
        {body + "Martin", "Anne", "the same long name", vbNo},
        {body + "Martine", "Anne", "one letter more at the end", vbYes},
        {body + "Marti", "Anne", "one letter less at the end", vbYes},
        {body + "Martyn", "Anne", "another last letter", vbYes},
        {body + "MARTIN", "anne", "letter case at the end", vbNo},
        {body.toUpper() + "martin", "Anne", "letter case throughout", vbNo},
        {body + "Mártin", "Anne", "an accent at the end", vbNo},
        {body + "Ma\u0301rtin", "Anne", "a separate accent at the end", vbNo},
        {QString(body).replace("É", "E\u0301") + "Martin", "Anne", "separate accents throughout", vbNo},
        {QString(body).replace("-", " ") + "Martin", "Anne", "spaces for hyphens", vbNo},
        {QString(body).replace("-", "_") + "Martin", "Anne", "underscores for hyphens", vbNo},
        {"  " + body + "Martin  ", "Anne", "outer spaces", vbNo},
        {body + "Martin\u00a0", "Anne", "a no-break space at the end", vbYes},
        {body + "Martin", "Annette", "another first name", vbYes},
        {"\u212Aelvin", "luc", "the Kelvin sign in lower case is k", vbNo},
        {"\u2C65nne", "paul", "a letter whose lower case is not Latin", vbNo},
        {"Brovel", body + "MARIE", "a long first name", vbNo},
        {"Brovel", body + "Mario", "a long first name with another end", vbYes},
    };
    for (const Case &c : cases) {
        MsgBoxResponder boxes;
        int answer = 0;
        Verif_Doublon_Personne(g, c.nom, c.prenom, answer, 0);
        EXPECT_EQ(answer, c.answer) << c.why.toStdString();
        EXPECT_EQ(boxes.boxes().size(), c.answer == vbNo ? 1 : 0) << c.why.toStdString();
    }
}

// A search at the start of names of many thousand letters, and at the start of names whose accents
// come as separate marks, where the searched length cuts the name before a mark that composes with
// the letter before it.
TEST(NameSearch, LongNamesAndSeparateAccentsAtTheSearchedLength)
{
    const QString body = QString(QStringLiteral("Durand-Élève ")).repeated(8000);
    FlexGridModel g;
    fillGrid(g, {{"Nom", "Prénom"},
                 {"Pommere\u0323t", "Anne"},
                 {"Pommere\u0301t", "Luc"},
                 {body + "Martin", "Paul"},
                 {"Zola", body + "Marie"}});
    struct Case {
        QString text;
        int mode;
        bool atStart;
        int found;
    };
    const std::vector<Case> cases = {
        {"pommere", SearchByName, true, 1},         // "ẹ" and "é" are both "e"
        {"pommeré", SearchByName, true, 1},
        {"pommeret", SearchByName, true, 1},
        {"durand-eleve durand", SearchByName, true, 3},
        {"durand eleve", SearchByName, true, -1},
        {(body + "Martin").left(30000), SearchByName, true, 3},
        {(body + "Martin Paul").right(40), SearchByNameThenFirstName, false, 3},
        {"durand-élève durand-élève", SearchByFirstName, true, 4},
        {"zola durand", SearchByNameThenFirstName, true, 4},
        {"durand-eleve durand-eleve", SearchByFirstNameThenName, true, 4},
    };
    for (const Case &c : cases) {
        int ligne = 0;
        g.setRow(1);
        const SearchOutcome out = Recherche_Nom(g, 1, c.mode, {c.text, true, c.atStart}, 5, 3000, ligne);
        EXPECT_EQ(out.foundRow, c.found) << c.text.left(60).toStdString();
    }
}
