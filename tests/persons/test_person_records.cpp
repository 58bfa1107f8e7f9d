// Writing person edits into the board document; the board file is read back from disk.
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "persons/ValueLists.h"
#include "platform/boxes/MsgBox.h"
#include "tests_support.h"

using namespace ombrix;
using namespace ombrix::persons;

namespace {
const QString S159 = QString(QChar(0x0178));
const QString S164 = QString(QChar(0x00A4));

struct Loaded {
    explicit Loaded(const QString &xml) : fx(xml), grid(model, fx.board) { grid.Init_Grille(); }
    int rowOf(const QString &nom, const QString &col2 = QString()) const
    {
        for (int r = 1; r < model.Rows(); ++r)
            if (model.TextMatrix(r, 0) == nom && (col2.isNull() || model.TextMatrix(r, 2) == col2))
                return r;
        return -1;
    }
    // The person element on disk with this key (first match), or a null element.
    QDomElement onDisk(const QString &key) const
    {
        for (const QDomElement &e : personElements(disk))
            if (e.attribute("NOM_COMPLET").compare(key, Qt::CaseInsensitive) == 0)
                return e;
        return {};
    }
    void reread() { disk = fx.reread(); }
    BoardFixture fx;
    FlexGridModel model;
    PersonGrid grid;
    QDomDocument disk;
};

QString boardXml()
{
    return fixtureXml(defaultTitles(),
                      {{"Pommeret*Marie", {"Col0=Pommeret", "Col1=Marie", "Col2=6A", "Col3=Paris", "Col4="}},
                       {"Brovel*Jean", {"Col0=Brovel", "Col1=Jean", "Col2=6B", "Col3=Paris", "Col4="}},
                       {"Arvanne*Lise", {"Col0=Arvanne", "Col1=Lise", "Col2=6A", "Col3=Lyon" + S164 + "Brest", "Col4="}}},
                      {"", "", "6A" + S159 + "6B", "Brest" + S159 + "Lyon" + S159 + "Paris", ""},
                      {"", "", "", "Paris" + S159 + "Lyon" + S159 + "Brest", ""});
}
} // namespace

TEST(PersonKey, BuiltFromCleanedNameAndFirstName)
{
    struct Case {
        QString nom, prenom, key;
    };
    const std::vector<Case> cases = {
        {"  Dupont  ", "Élodie", "Dupont*élodie"},
        {"Dupont", " Élodie", "Dupont*Élodie"}, // the initial is looked at before the trim
        {"Du\tpont\r\n", "A\u00a0B", "Dupont*A B"},
        {"Ángel", "Ève", "angel*ève"},
        {"", "", "*"},
    };
    for (const Case &c : cases) {
        FlexGridModel g;
        fillGrid(g, {{"Nom", "Prénom"}, {c.nom, c.prenom}});
        EXPECT_EQ(PersonGrid::Cle_Nom_Complet(g, 1), c.key);
    }
}

TEST(PersonRecords, FreeCellEditReachesTheFileAndTheLists)
{
    Loaded t(boardXml());
    const int row = t.rowOf("Arvanne");
    ASSERT_GT(row, 0);
    MsgBoxResponder boxes;
    // Lyon and Brest leave Lise's cell; Paris (still Marie's and Jean's) and Nantes take their place.
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(row, 3, "Lyon" + S164 + "Brest", " Nantes" + S164 + "Paris "));
    EXPECT_EQ(t.model.TextMatrix(row, 3), "Nantes" + S164 + "Paris");
    t.reread();
    EXPECT_EQ(personCell(t.onDisk("Arvanne*Lise"), 3), "Nantes" + S164 + "Paris");
    const QVector<QDomElement> cols = colElements(t.disk);
    EXPECT_EQ(childText(cols[3], "SaisieCOL"), "Nantes" + S159 + "Paris");
    // The custom order keeps its order: old values leave it, the new one goes at its end.
    EXPECT_EQ(hierarElements(t.disk)[3].attribute("HIERARValue"), "Paris" + S159 + "Nantes");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(PersonRecords, RenameRewritesKeyAndCellsButCaseOnlyChangeWritesNothing)
{
    Loaded t(boardXml());
    const int row = t.rowOf("Brovel");
    const QByteArray before = t.fx.bytes();
    t.model.setTextMatrix(row, 0, "BROVEL");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(row, 0, "Brovel", "BROVEL"));
    EXPECT_EQ(t.fx.bytes(), before);

    t.model.setTextMatrix(row, 2, "6C"); // a cell changed in the grid only is carried by the rename
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(row, 1, "Jean", "Jean-Luc"));
    t.reread();
    EXPECT_TRUE(t.onDisk("Brovel*Jean").isNull());
    const QDomElement p = t.onDisk("Brovel*Jean-Luc");
    ASSERT_FALSE(p.isNull());
    // The key is built from the row as the grid holds it (the name was written in capitals).
    EXPECT_EQ(p.attribute("NOM_COMPLET").toStdString(), "BROVEL*Jean-Luc");
    EXPECT_EQ(personCell(p, 1), "Jean-Luc");
    EXPECT_EQ(personCell(p, 2), "6C");
    EXPECT_EQ(personElements(t.disk).size(), 3);
}

TEST(PersonRecords, NewRowIsAddedAndEmptiedRowIsRemoved)
{
    Loaded t(boardXml());
    t.model.AddItem({"Nouveau", "", "", "", "", ""});
    const int row = t.model.Rows() - 1;
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(row, 2, "", "5C"));
    t.reread();
    ASSERT_FALSE(t.onDisk("Nouveau*").isNull());
    EXPECT_EQ(personCell(t.onDisk("Nouveau*"), 2), "5C");

    // A row without name and first name has no person: a free-cell commit creates nothing.
    t.model.AddItem({"", "", "", "", "", ""});
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(t.model.Rows() - 1, 3, "", "Rennes"));
    t.reread();
    EXPECT_EQ(personElements(t.disk).size(), 4);

    // Emptying the name of a person without first name takes it out of the board.
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(row, 0, "Nouveau", ""));
    t.reread();
    EXPECT_TRUE(t.onDisk("Nouveau*").isNull());
    EXPECT_EQ(personElements(t.disk).size(), 3);
}

TEST(PersonRecords, AddedRowIsStoredTrimmedWithItsValuesListed)
{
    Loaded t(boardXml());
    t.model.AddItem({" Zola ", "Émile", " 6D ", "", "", ""});
    EXPECT_TRUE(t.grid.Ajout_xmlUTILISATEUR(t.model.Rows() - 1));
    t.reread();
    const QDomElement p = t.onDisk("Zola*émile");
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(personCell(p, 0), "Zola");
    EXPECT_EQ(personCell(p, 2), "6D");
    EXPECT_FALSE(p.firstChildElement("Col3").isNull());
    EXPECT_TRUE(p.firstChildElement("Col5").isNull());
    EXPECT_TRUE(childText(colElements(t.disk)[2], "SaisieCOL").contains("6D"));
    EXPECT_EQ(t.grid.lblNbrRow, "Nombre de personnes enregistrées : 4");

    t.model.AddItem({"", "", "x", "", "", ""});
    EXPECT_TRUE(t.grid.Ajout_xmlUTILISATEUR(t.model.Rows() - 1));
    EXPECT_EQ(personElements(t.fx.reread()).size(), 4);
}

// The person count beside the grid after each commit, whether only the edited row changed since
// the last count or the grid changed in other ways too (rows added, removed, cells set elsewhere).
TEST(PersonRecords, PersonCountFollowsEveryCommit)
{
    Loaded t(boardXml());
    MsgBoxResponder boxes;
    const auto expected = [&t] {
        int n = 0;
        for (int r = 1; r < t.model.Rows(); ++r) {
            bool any = false;
            for (int c = 0; c < t.model.Cols(); ++c)
                any = any || (c != GridLayout::kColSortKey && !t.model.TextMatrix(r, c).trimmed().isEmpty());
            n += any ? 1 : 0;
        }
        return QStringLiteral("Nombre de personnes enregistrées : %1").arg(n);
    };
    EXPECT_EQ(t.grid.lblNbrRow, expected());
    t.model.AddItem({"", "", "", "", "", ""});
    const int empty = t.model.Rows() - 1;
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(empty, 3, "", "Rennes")); // an empty row gains a cell: counted
    EXPECT_EQ(t.grid.lblNbrRow, expected());
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(empty, 3, "Rennes", " ")); // and loses it: not counted
    EXPECT_EQ(t.grid.lblNbrRow, expected());
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(empty, 0, "", "Nouveau"));
    EXPECT_EQ(t.grid.lblNbrRow, expected());
    // Changes the count did not see: it is taken again whole at the next commit.
    t.model.AddItem({"Autre", "", "", "", "", ""});
    t.model.setTextMatrix(t.rowOf("Brovel"), 0, "");
    t.model.setTextMatrix(t.rowOf("", "6B"), 1, "");
    t.model.setTextMatrix(t.rowOf("", "6B"), 2, "");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(t.rowOf("Pommeret"), 2, "6A", "6C"));
    EXPECT_EQ(t.grid.lblNbrRow, expected());
    t.model.RemoveItem(t.rowOf("Autre"));
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(empty - 1, 0, "Nouveau", ""));
    EXPECT_EQ(t.grid.lblNbrRow, expected());
}

TEST(PersonRecords, TwoPersonsWithOneKeyKeepTheirOwnRecords)
{
    Loaded t(fixtureXml(defaultTitles(), {{"Martin*Paul", {"Col0=Martin", "Col1=Paul", "Col2=1", "Col3=a", "Col4="}},
                                          {"Martin*Paul", {"Col0=Martin", "Col1=Paul", "Col2=2", "Col3=b", "Col4=", "Col9=garde"}}}));
    const int second = t.rowOf("Martin", "2");
    ASSERT_GT(second, 0);
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(second, 3, "b", "changé"));
    t.reread();
    const QVector<QDomElement> persons = personElements(t.disk);
    ASSERT_EQ(persons.size(), 2);
    EXPECT_EQ(personCell(persons[0], 2) + personCell(persons[0], 3), "1a");
    EXPECT_EQ(personCell(persons[1], 2) + personCell(persons[1], 3), "2changé");
    EXPECT_EQ(personCell(persons[1], 9), "garde") << "a cell beyond the board's columns is kept";

    // Renaming the first one moves only its own record to the new key.
    const int first = t.rowOf("Martin", "1");
    t.model.setTextMatrix(first, 1, "Pierre");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(first, 1, "Paul", "Pierre"));
    t.reread();
    EXPECT_EQ(personCell(t.onDisk("Martin*Pierre"), 2), "1");
    EXPECT_EQ(personCell(t.onDisk("Martin*Paul"), 2), "2");
}

TEST(PersonRecords, PersonWithoutKeyGetsItsKeyInsteadOfACopy)
{
    Loaded t(fixtureXml(defaultTitles(), {{"", {"Col0=Sans", "Col1=Cle", "Col2=x", "Col3=", "Col4="}},
                                          {QString(), {"Col0=Pas", "Col1=Attribut", "Col2=y", "Col3=", "Col4="}}}));
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(t.rowOf("Sans"), 2, "x", "z"));
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(t.rowOf("Pas"), 3, "", "w"));
    t.reread();
    const QVector<QDomElement> persons = personElements(t.disk);
    ASSERT_EQ(persons.size(), 2);
    EXPECT_EQ(persons[0].attribute("NOM_COMPLET"), "Sans*Cle");
    EXPECT_EQ(personCell(persons[0], 2), "z");
    EXPECT_EQ(persons[1].attribute("NOM_COMPLET"), "Pas*Attribut");
    EXPECT_EQ(personCell(persons[1], 3), "w");
}

TEST(PersonRecords, UpdateOfARecordMissingACellCreatesIt)
{
    Loaded t(boardXml());
    // A record that lost a cell after the load (another tool, an older import).
    QDomElement p = personElements(t.fx.board.DocXML())[0];
    p.removeChild(p.firstChildElement("Col4"));
    MsgBoxResponder boxes;
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(t.rowOf("Pommeret"), 2, "6A", "6E"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    t.reread();
    EXPECT_EQ(personCell(t.onDisk("Pommeret*Marie"), 2), "6E");
    EXPECT_FALSE(t.onDisk("Pommeret*Marie").firstChildElement("Col4").isNull());
}

TEST(PersonRecords, FailedSaveIsReportedAndTheOldFileStays)
{
    Loaded t(boardXml());
    const QByteArray before = t.fx.bytes();
    t.fx.board.setFichier_Courant(t.fx.settings.folder() + "/no such folder/test.obz");
    MsgBoxResponder boxes;
    EXPECT_FALSE(t.grid.Modif_Cellule_BDD(t.rowOf("Pommeret"), 2, "6A", "6E"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Erreur d'exécution n°"));
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith("à la ligne 9 dans le module AjoutModif_xmlUTILISATEUR."));
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    EXPECT_EQ(t.fx.bytes(), before);
}

TEST(PersonRecords, KeyWithAnAccentedInitialFindsItsPersonAgain)
{
    // Added through the search panel: the key's initial loses its accent ("angel*Luc").
    Loaded t(fixtureXml(defaultTitles(), {}));
    fillGrid(t.model, {{"Nom", "Prénom"}, {"Ángel", "Luc", "", "", "", ""}});
    ASSERT_TRUE(t.grid.Ajout_xmlUTILISATEUR(1));
    t.reread();
    ASSERT_FALSE(t.onDisk("angel*Luc").isNull());
    // A later edit builds its key from the cells as they are ("Ángel*Luc"): same person.
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(1, 2, "", "6A"));
    t.reread();
    ASSERT_EQ(personElements(t.disk).size(), 1);
    EXPECT_EQ(personCell(personElements(t.disk)[0], 2), "6A");
}

// Every commit saves the persons that did not change from the bytes of the previous save: the file
// is still, byte for byte, the whole document, through edits, renames, additions, removals, cells
// the load had to create and changes made to the document elsewhere in between.
TEST(PersonRecords, SavedFileIsTheWholeDocumentAfterEveryKindOfChange)
{
    std::vector<FixturePerson> people = {
        {"Pommeret*Marie", {"Col0=Pommeret", "Col1=Marie", "Col2=6A", "Col3=Paris", "Col4="}},
        {"Brovel*Jean", {"Col0=Brovel", "Col1=Jean", "Col2=6B", "Col3=Paris"}}, // Col4 missing
        {"Arvanne*Lise", {"Col0=Arvanne", "Col1=Lise", "Col2=6A", "Col3=Lyon", "Col4="}}};
    for (int i = 0; i < 20; ++i)
        people.push_back({QString("Nom%1*Luc").arg(i), {QString("Col0=Nom%1").arg(i), "Col1=Luc", "Col2=6C",
                                                        "Col3=Brest & <Pau>", "Col4="}});
    Loaded t(fixtureXml(defaultTitles(), people, {"", "", "6A" + S159 + "6B" + S159 + "6C", "Brest & <Pau>" + S159 + "Lyon" + S159 + "Paris", ""}));
    MsgBoxResponder boxes;
    const auto check = [&](const char *what) {
        EXPECT_EQ(t.fx.bytes(), XmlDocument::serialize(std::as_const(t.fx.board).DocXML())) << what;
    };
    check("load (a missing cell created)");
    const int brovel = t.rowOf("Brovel");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(brovel, 3, "Paris", "Rennes"));
    check("free cell");
    EXPECT_GT(t.fx.board.personsReused(), 0);
    t.model.setTextMatrix(brovel, 0, "Brovelle");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(brovel, 0, "Brovel", "Brovelle"));
    check("rename");
    // Changed elsewhere, without a word to the board, then a commit on another person.
    persons::setElementText(personElements(t.fx.board.DocXML())[4].firstChildElement("Col2"), "Ailleurs");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(t.rowOf("Arvanne"), 2, "6A", "6D"));
    check("change made elsewhere");
    t.model.AddItem({"Neuve", "Anne", "6E", "Metz", "", ""});
    const int neuve = t.model.Rows() - 1;
    EXPECT_TRUE(t.grid.Ajout_xmlUTILISATEUR(neuve));
    check("added");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(neuve, 3, "Metz", "Nancy"));
    check("added then edited");
    t.model.setTextMatrix(neuve, 0, "");
    t.model.setTextMatrix(neuve, 1, "");
    t.grid.AjoutModif_xmlUTILISATEUR("*", "Neuve*Anne", neuve);
    check("removed");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(t.rowOf("Nom7"), 2, "6C", "6F"));
    check("edit after a removal");
    t.reread();
    EXPECT_EQ(personElements(t.disk).size(), 23);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The commits find persons and the holders of a value through an index of the persons: it follows
// the commits' own changes, and is built again when the document was changed another way.
TEST(PersonRecords, IndexFollowsCommitsAndChangesMadeElsewhere)
{
    Loaded t(boardXml());
    MsgBoxResponder boxes;
    const int marie = t.rowOf("Pommeret");
    // Renamed, then edited under the new key: the same record both times.
    t.model.setTextMatrix(marie, 1, "Maria");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(marie, 1, "Marie", "Maria"));
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(marie, 2, "6A", "5A"));
    t.reread();
    EXPECT_EQ(personElements(t.disk).size(), 3);
    EXPECT_EQ(personCell(t.onDisk("Pommeret*Maria"), 2), "5A");
    // 6A is still Lise's: it stays listed.
    EXPECT_TRUE(childText(colElements(t.disk)[2], "SaisieCOL").contains("6A"));

    // Elsewhere, Lise's Brest goes to Jean too; Lise then gives Brest up: Jean still holds it.
    persons::setElementText(personElements(t.fx.board.DocXML())[1].firstChildElement("Col3"), "Brest");
    const int lise = t.rowOf("Arvanne");
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(lise, 3, "Lyon" + S164 + "Brest", "Nantes"));
    t.reread();
    EXPECT_EQ(childText(colElements(t.disk)[3], "SaisieCOL"), "Brest" + S159 + "Nantes" + S159 + "Paris");
    // Marie's Paris leaves her; nobody else holds it since Jean's became Brest.
    EXPECT_TRUE(t.grid.Modif_Cellule_BDD(marie, 3, "Paris", "Pau"));
    t.reread();
    EXPECT_EQ(childText(colElements(t.disk)[3], "SaisieCOL"), "Brest" + S159 + "Nantes" + S159 + "Pau");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
