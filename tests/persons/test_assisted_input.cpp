// Completion from a column's list, and the lists and value orders kept in step with the cells.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "persons/AssistedInput.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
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

    const QVector<QDomElement> people = personElements(doc); // A, B, C, D
    // Both values of a two-value cell leave the list and the order; the order keeps its sequence.
    EXPECT_TRUE(Ecrit_Colonne_BDD(doc, 3, "Lyon" + S164 + "Brest", nullptr, people[2]));
    EXPECT_FALSE(saisie().contains("Lyon"));
    EXPECT_FALSE(saisie().contains("Brest"));
    EXPECT_EQ(order(), list({"A", "Paris", "01/02/2003", "D"}));

    // Paris is also A's: it stays. The only other holder writes "paris": Paris leaves.
    Ecrit_Colonne_BDD(doc, 3, "Paris", nullptr, people[1]);
    EXPECT_TRUE(saisie().contains("Paris"));
    Ecrit_Colonne_BDD(doc, 3, "Paris", nullptr, people[0]);
    EXPECT_FALSE(saisie().contains("Paris", Qt::CaseInsensitive));

    // 01/02/2003 and 01/02/03 are one date: D still holds it, whoever gave it up.
    Ecrit_Colonne_BDD(doc, 3, "01/02/2003");
    EXPECT_TRUE(saisie().contains("01/02/2003"));
    EXPECT_EQ(order(), list({"A", "01/02/2003", "D"}));

    // The hidden column has no list.
    EXPECT_FALSE(Ecrit_Colonne_BDD(doc, 5, "x", nullptr, people[0]));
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

namespace {
// The list sort written plainly, every key read again at every comparison: the order the kept,
// incrementally sorted lists must give.
double refLeadingNumber(const QString &text)
{
    QString digits;
    bool seenDigit = false, seenPoint = false, seenSign = false;
    for (const QChar c : text) {
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if ((c == '+' || c == '-') && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            digits.append(c);
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            digits.append(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            digits.append(c);
        } else {
            break;
        }
    }
    return seenDigit ? digits.toDouble() : 0.0;
}

int refNumberPosition(const QString &q, double *value)
{
    for (int i = 0; i < q.size(); ++i) {
        if (!q.at(i).isDigit())
            continue;
        QString rest = q.mid(i);
        if (rest.indexOf('.') >= 0)
            rest.truncate(rest.indexOf('.'));
        if (rest.indexOf(' ') >= 0)
            rest.truncate(rest.indexOf(' '));
        const double v = refLeadingNumber(rest);
        if (v > 0) {
            *value = v;
            return i;
        }
    }
    return -1;
}

QString refSorted(const QString &text)
{
    if (text.isEmpty())
        return text;
    QStringList items;
    for (const QString &entry : text.split(S159)) {
        if (entry.isEmpty()) {
            items.append(QString());
            continue;
        }
        for (const QString &part : entry.split(S164, Qt::SkipEmptyParts)) {
            const QString key = Est_Date(part) ? Date_vers_Cle(part) : QString();
            items.append(key.isEmpty() ? part : key);
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        QString fa = a, fb = b;
        for (QChar &c : fa)
            c = c.toLower();
        for (QChar &c : fb)
            c = c.toLower();
        Supprime_Accents(fa);
        Supprime_Accents(fb);
        const int c = fa.compare(fb);
        return c != 0 ? c < 0 : a.compare(b) < 0;
    });
    for (int k = 0; k < items.size();) {
        double v = 0;
        const int i = refNumberPosition(items[k], &v);
        if (i < 0) {
            ++k;
            continue;
        }
        const QString prefix = items[k].left(i);
        int end = k + 1;
        while (end < items.size()
               && (prefix.isEmpty() ? refLeadingNumber(items[end]) > 0 : items[end].startsWith(prefix)))
            ++end;
        QVector<QPair<double, QString>> run{{v, items[k]}};
        for (int j = k + 1; j < end; ++j)
            run.append({refLeadingNumber(items[j].mid(i)), items[j]});
        std::stable_sort(run.begin(), run.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (int j = k; j < end; ++j)
            items[j] = run[j - k].second;
        k = end;
    }
    for (QString &s : items) {
        const QString asDate = Cle_vers_Date(s);
        if (asDate != s && Est_Date(asDate) && !Date_vers_Cle(asDate).isEmpty())
            s = asDate;
    }
    return items.join(S159);
}

// Values of every shape the sort treats apart: plain words in any case and accent, numbered
// values with and without a prefix, decimals and signs, dates in their forms, empty values.
QString randomValue(QRandomGenerator &r)
{
    static const char *words[] = {"Paris", "paris", "Élodie", "elodie", "Zoé", "Classe ", "Salle B", "", "B",
                                  "Service ", "p", "01 23 ", "-", "+", ".", "Étage 2.", "A&B"};
    switch (r.bounded(6)) {
    case 0: return QString::fromUtf8(words[r.bounded(int(std::size(words)))]);
    case 1: return QString::fromUtf8(words[r.bounded(int(std::size(words)))]) + QString::number(r.bounded(40));
    case 2: return QString::number(r.bounded(200)) + (r.bounded(2) ? "" : ".5");
    case 3: {
        const QString d = QString("%1/%2/%3").arg(r.bounded(1, 29), 2, 10, QChar('0')).arg(r.bounded(1, 13), 2, 10, QChar('0'));
        return r.bounded(2) ? d.arg(r.bounded(10, 99)) : d.arg(r.bounded(1950, 2030));
    }
    case 4: return QString("p%1@exemple.fr").arg(r.bounded(500));
    default: return QString("Classe %1").arg(r.bounded(30)) + (r.bounded(3) ? "" : S164 + "Salle " + QString::number(r.bounded(9)));
    }
}
} // namespace

TEST(ValueLists, SortGivesThePlainSortsOrderOnTablesOfValues)
{
    QRandomGenerator r(44);
    for (int round = 0; round < 300; ++round) {
        QStringList values;
        for (int i = r.bounded(60); i >= 0; --i)
            values.append(randomValue(r));
        const QString text = values.join(S159);
        ASSERT_EQ(sortedList(text), refSorted(text)) << qPrintable(text);
    }
}

// Values added and withdrawn one by one, the list sorted after each as the person records do: the
// kept list gives, step after step, what today's whole sort gives (a list whose values were only
// taken out counts as sorted, as it always has).
TEST(ValueLists, ListsKeptSortedStepByStepMatchTheWholeSort)
{
    QRandomGenerator r(4444);
    for (int round = 0; round < 8; ++round) {
        QStringList start;
        for (int i = 0; i < 40; ++i)
            start.append(randomValue(r));
        QDomDocument doc = docWith(fixtureXml(defaultTitles(), {}, {"", "", start.join(S159), "", ""}));
        QDomElement col = colElements(doc)[2];
        QString expected = start.join(S159);
        bool expectedSorted = false;
        for (int step = 0; step < 150; ++step) {
            const QString v = randomValue(r);
            if (r.bounded(3)) {
                Ajout_SaisieAssistee(doc, 2, v);
                // Today's addition: each value of the cell appended unless the list has it already.
                for (QString part : v.split(S164)) {
                    part = listForm(part);
                    if (expected.isEmpty()) {
                        expected = part;
                        expectedSorted = false;
                        continue;
                    }
                    bool present = false;
                    for (const QString &e : expected.split(S159))
                        present = present || e.toLower() == part.toLower();
                    if (!present) {
                        expected += S159 + part;
                        expectedSorted = false;
                    }
                }
            } else {
                withdrawFromList(col, v);
                QStringList kept;
                for (const QString &e : expected.split(S159))
                    if (!e.isEmpty() && e.toLower() != v.toLower())
                        kept.append(e);
                expected = kept.join(S159);
            }
            Tri_SaisieAssistee(doc);
            if (!expectedSorted && !expected.isEmpty()) {
                expected = refSorted(expected);
                expectedSorted = true;
            }
            ASSERT_EQ(childText(col, "SaisieCOL"), expected) << "round " << round << " step " << step;
        }
    }
}

// A value taken out and another added where the runs of numbered values change around them: a
// value that cut a run goes, a run's first value goes, a new value cuts a run or starts one with the
// value after it. The list is what the whole sort gives (the withdrawal itself keeping the order).
TEST(ValueLists, RunsThatChangeAroundAnEditAreSortedAgainWhole)
{
    struct Case {
        QStringList start;
        QString withdrawn, added;
    };
    const std::vector<Case> cases = {
        {{"Classe 1", "classe 15", "Classe 2", "Classe 10"}, "classe 15", "Classe 5"}, // the gap closes
        {{"A1", "Ab 5", "A3", "Z"}, "A1", "A4"},                                       // the run's first goes
        {{"Classe 1", "Classe 2", "Classe 7", "Z"}, "Z", "classe 15"},                 // a new value cuts the run
        {{"A", "C 2", "D"}, "D", "C 10"},                                              // starts a run with the next
        {{"p1@exemple.fr", "p2@exemple.fr", "p10@exemple.fr", "06 99 1"}, "p2@exemple.fr", "06 99 00002"},
        {{"Service 3", "Service 12", "Salle", "Service 1"}, "Salle", "Service 2"},   // joins a run
    };
    for (const Case &c : cases) {
        QDomDocument doc = docWith(fixtureXml(defaultTitles(), {}, {"", "", c.start.join(S159), "", ""}));
        QDomElement col = colElements(doc)[2];
        Tri_SaisieAssistee(doc);
        QString expected = refSorted(c.start.join(S159));
        ASSERT_EQ(childText(col, "SaisieCOL"), expected);
        for (int round = 0; round < 2; ++round) { // the second time on the list the first one left
            withdrawFromList(col, c.withdrawn);
            Tri_SaisieAssistee(doc);
            QStringList kept;
            for (const QString &e : expected.split(S159))
                if (!e.isEmpty() && e.toLower() != c.withdrawn.toLower())
                    kept.append(e);
            expected = kept.join(S159);
            EXPECT_EQ(childText(col, "SaisieCOL"), expected) << qPrintable(c.withdrawn);
            Ajout_SaisieAssistee(doc, 2, c.added);
            Tri_SaisieAssistee(doc);
            if (!kept.contains(c.added, Qt::CaseInsensitive))
                expected = refSorted(expected + S159 + c.added);
            EXPECT_EQ(childText(col, "SaisieCOL"), expected) << qPrintable(c.added);
            Ajout_SaisieAssistee(doc, 2, c.withdrawn);
            Tri_SaisieAssistee(doc);
            if (!expected.split(S159).contains(c.withdrawn, Qt::CaseInsensitive))
                expected = refSorted(expected + S159 + c.withdrawn);
            EXPECT_EQ(childText(col, "SaisieCOL"), expected) << qPrintable(c.withdrawn);
            withdrawFromList(col, c.added);
            Tri_SaisieAssistee(doc);
            kept.clear();
            for (const QString &e : expected.split(S159))
                if (!e.isEmpty() && e.toLower() != c.added.toLower())
                    kept.append(e);
            expected = kept.join(S159);
            EXPECT_EQ(childText(col, "SaisieCOL"), expected) << qPrintable(c.added);
        }
    }
}
