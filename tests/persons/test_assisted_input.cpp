// Completion from a column's list, and the lists and value orders kept in step with the cells.
#include <gtest/gtest.h>

#include "persons/AssistedInput.h"
#include "persons/BoardPersons.h"
#include "persons/ValueLists.h"
#include "tests_support.h"

using namespace ombrix;
using namespace ombrix::persons;

namespace {
const QString S159 = QString(QChar(0x0178));
const QString S164 = QString(QChar(0x00A4));
QString list(const QStringList &items) { return items.join(S159); }

// A text box that records what the completion did to it.
class FakeEditor : public CompletionEditor {
public:
    explicit FakeEditor(PersonEditState &s) : state(s) {}
    QString text() const override { return t; }
    void setText(const QString &x) override
    {
        t = x;
        if (!state.Ignore_Change)
            ++changesHandled; // what the Change handler would react to
    }
    void setSelection(int start, int length) override
    {
        selStart = start;
        selLength = length;
    }
    PersonEditState &state;
    QString t;
    int selStart = -1, selLength = -1, changesHandled = 0;
};

QDomDocument docWith(const QString &xml)
{
    QDomDocument d;
    d.setContent(xml);
    return d;
}
} // namespace

TEST(AssistedInput, CompletesFromTheFirstMatchingValue)
{
    const QString villes = list({"Paris", "Pau", "Perpignan"});
    struct Case {
        QString typed, text;
        int selStart, selLength;
        bool found;
    };
    const std::vector<Case> cases = {
        {"pa", "paris", 2, 3, true},
        {"PA", "PAris", 2, 3, true},
        {"pau", "pau", 3, 0, true},
        {"x", "", 0, 0, false},
        {"parisien", "", 0, 0, false},
    };
    for (const Case &c : cases) {
        const Completion r = completeFrom(c.typed, villes);
        EXPECT_EQ(r.found, c.found) << c.typed.toStdString();
        if (c.found) {
            EXPECT_EQ(r.text, c.text);
            EXPECT_EQ(r.selStart, c.selStart);
            EXPECT_EQ(r.selLength, c.selLength);
        }
    }
}

TEST(AssistedInput, DrivesTheEditorAndHonoursDeleteAndTheOption)
{
    TempSettings ini;
    const QDomDocument doc = docWith(fixtureXml(defaultTitles(), {}, {"", "", "", list({"Paris", "Pau"}), ""}));
    PersonEditState state;
    FakeEditor ed(state);
    ed.t = "pa";
    Saisie_Assistee(doc, 0, 3, ed, state);
    EXPECT_EQ(ed.t, "paris");
    EXPECT_EQ(ed.selStart, 2);
    EXPECT_EQ(ed.selLength, 3);
    EXPECT_EQ(ed.changesHandled, 0) << "the completion's own write is ignored by the Change handler";
    EXPECT_FALSE(state.Ignore_Change);

    state.Touche_Suppr = true;
    ed.t = "p";
    Saisie_Assistee(doc, 0, 3, ed, state);
    EXPECT_EQ(ed.t, "p");
    EXPECT_FALSE(state.Touche_Suppr);
    EXPECT_EQ(ed.changesHandled, 0);

    // The person card's editor names the column by its row: row 2 is the column at position 3.
    ed.t = "pa";
    Saisie_Assistee(doc, 1, 2, ed, state);
    EXPECT_EQ(ed.t, "paris");

    ini.write("Options", "Saisie assistee", "0");
    ed.t = "pa";
    Saisie_Assistee(doc, 0, 3, ed, state);
    EXPECT_EQ(ed.t, "pa");
}

TEST(AssistedInput, WithdrawsValuesNoOtherPersonHolds)
{
    const QString xml = fixtureXml(
        defaultTitles(),
        {{"A*a", {"Col0=A", "Col1=a", "Col3=Paris"}},
         {"B*b", {"Col0=B", "Col1=b", "Col3=paris"}},
         {"C*c", {"Col0=C", "Col1=c", "Col3=Lyon" + S164 + "Brest"}},
         {"D*d", {"Col0=D", "Col1=d", "Col3=01/02/03"}}},
        {"", "", "", list({"Brest", "Lyon", "Paris", "Rennes", "01/02/2003"}), ""},
        {"", "", "", list({"A", "Paris", "Lyon", "Brest", "01/02/2003", "D"}), ""});
    QDomDocument doc = docWith(xml);
    auto saisie = [&doc] { return childText(colElements(doc)[3], "SaisieCOL"); };
    auto order = [&doc] { return hierarElements(doc)[3].attribute("HIERARValue"); };

    // Both values of a two-value cell leave the list and the order; the order keeps its sequence.
    EXPECT_TRUE(Ecrit_Colonne_BDD(doc, 3, "Lyon" + S164 + "Brest", "c*C"));
    EXPECT_FALSE(saisie().contains("Lyon"));
    EXPECT_FALSE(saisie().contains("Brest"));
    EXPECT_EQ(order(), list({"A", "Paris", "01/02/2003", "D"}));

    // Paris is also A's: it stays. The only other holder writes "paris": Paris leaves.
    Ecrit_Colonne_BDD(doc, 3, "Paris", "B*b");
    EXPECT_TRUE(saisie().contains("Paris"));
    Ecrit_Colonne_BDD(doc, 3, "Paris", "A*a");
    EXPECT_FALSE(saisie().contains("Paris", Qt::CaseInsensitive));

    // 01/02/2003 and 01/02/03 are one date: D still holds it.
    Ecrit_Colonne_BDD(doc, 3, "01/02/2003", "X*x");
    EXPECT_TRUE(saisie().contains("01/02/2003"));
    EXPECT_EQ(order(), list({"A", "01/02/2003", "D"}));

    // The hidden column has no list.
    EXPECT_FALSE(Ecrit_Colonne_BDD(doc, 5, "x", "A*a"));
}

TEST(ValueLists, AddingValuesToListAndCustomOrder)
{
    QDomDocument doc = docWith(fixtureXml(defaultTitles(), {}, {"", "", "", list({"Lyon", "paris"}), ""},
                                          {"", "", "", list({"paris", "Lyon"}), ""}));
    auto saisie = [&doc](int k) { return childText(colElements(doc)[k], "SaisieCOL"); };
    auto order = [&doc](int k) { return hierarElements(doc)[k].attribute("HIERARValue"); };

    Ajout_SaisieAssistee(doc, 3, "Paris");
    EXPECT_EQ(saisie(3), list({"Lyon", "paris"}));
    Ajout_SaisieAssistee(doc, 3, "Brest" + S164 + "Lyon" + S164 + "Brest");
    EXPECT_EQ(saisie(3), list({"Lyon", "paris", "Brest"}));
    EXPECT_EQ(order(3), list({"paris", "Lyon", "Brest"}));

    // Dates are listed as dd/mm/yyyy; a column without a custom order keeps none.
    Ajout_SaisieAssistee(doc, 2, "05.03.24");
    Ajout_SaisieAssistee(doc, 2, "05/03/2024");
    EXPECT_EQ(saisie(2), "05/03/2024");
    EXPECT_EQ(order(2), "");

    // An empty cell adds nothing to an empty list, one empty entry to another list.
    Ajout_SaisieAssistee(doc, 4, "");
    EXPECT_EQ(saisie(4), "");
    Ajout_SaisieAssistee(doc, 2, "");
    EXPECT_EQ(saisie(2), "05/03/2024" + S159);
}

TEST(ValueLists, SortedListsFollowNumbersAndDates)
{
    struct Case {
        QStringList in, out;
    };
    const std::vector<Case> cases = {
        {{"Classe 10", "Classe 2", "Classe 1", "Classe A"}, {"Classe A", "Classe 1", "Classe 2", "Classe 10"}},
        {{"12/11/2007", "05/03/2008", "01/01/1999"}, {"01/01/1999", "12/11/2007", "05/03/2008"}},
        {{"b", "", "A"}, {"", "A", "b"}},
        {{"Salle 1", "Salle 10", "Salle 2"}, {"Salle 1", "Salle 2", "Salle 10"}},
        {{"10", "2", "A", "1"}, {"1", "2", "10", "A"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sortedList(list(c.in)), list(c.out)) << c.in.join(",").toStdString();

    QDomDocument doc = docWith(fixtureXml(defaultTitles(), {}, {"z" + S159 + "a", "y" + S159 + "b",
                                                                list({"Classe 10", "Classe 2"}), "", ""}));
    Tri_SaisieAssistee(doc);
    EXPECT_EQ(childText(colElements(doc)[0], "SaisieCOL"), "z" + S159 + "a") << "name lists are left alone";
    EXPECT_EQ(childText(colElements(doc)[2], "SaisieCOL"), list({"Classe 2", "Classe 10"}));
}

TEST(ValueLists, DateForms)
{
    EXPECT_TRUE(Est_Date("ab/cd/ef"));
    EXPECT_FALSE(Est_Date("1/2/2003"));
    EXPECT_EQ(Date_vers_Cle("31/12/99"), "19991231");
    EXPECT_EQ(Date_vers_Cle("05 03 24"), "20240305");
    EXPECT_EQ(Date_vers_Cle("31/02/2020"), "");
    EXPECT_EQ(Cle_vers_Date("20080305"), "05/03/2008");
    EXPECT_EQ(Cle_vers_Date("Salle B"), "Salle B");
    EXPECT_EQ(listForm("31/02/2020"), "31/02/2020") << "a date naming no day is kept as written";
}
