// The column remap: golden boards before and after inserting, deleting, moving and renaming
// columns, the column list's reading rules, and a failed save that leaves the board as it was.
#include "TableTestBoard.h"

#include "editing/table/ColumnRemap.h"
#include "platform/jobs/Progress.h"

#include <QDir>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {

// The two literals are joined at compile time, so TABLEEDITING_DATA has to be a string literal
// macro. The golden files are read from this folder and, in update mode, written back to it.
QString dataPath(const QString &name) { return QStringLiteral(TABLEEDITING_DATA "/") + name; }

// Parses the fixture again on each call. Copies of a QDomDocument share one tree, so a cached
// document would carry the changes of one remap into the next test.
QDomDocument before()
{
    QDomDocument d;
    // EXPECT and not ASSERT, since an ASSERT can only leave a function that returns void.
    EXPECT_TRUE(XmlDocument::load(d, dataPath(QStringLiteral("remap_before.obz"))));
    return d;
}

// Remaps the fixture board to `names` and compares the saved bytes with the golden file. Run with
// OMBRIX_UPDATE_GOLDEN=1 to write the golden files again (then review their differences).
QDomDocument remapAndCompare(const QStringList &names, const QString &golden)
{
    QDomDocument doc = before();
    // The plan reads the old column names from the document, so it must be made before applyRemap
    // changes them.
    const table::RemapPlan plan = table::planRemap(doc, names);
    table::applyRemap(doc, plan);
    const QByteArray bytes = XmlDocument::serialize(doc);
    // In update mode the golden file is written just before it is compared, so the comparison then
    // proves nothing. The block also ends the life of `f`, which closes the file and flushes it
    // before fileBytes reads it below.
    if (qEnvironmentVariableIsSet("OMBRIX_UPDATE_GOLDEN")) {
        QFile f(dataPath(golden));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Bytes are compared, not trees: a change of indentation or attribute order fails too. A
    // golden file that cannot be opened reads as empty and fails as well.
    EXPECT_EQ(bytes, fileBytes(dataPath(golden))) << golden.toStdString();
    return doc;
}

// The index in the result is the COL position: 0 and 1 for the names, 4 for the photo. The hidden
// sort column has no entry, so position 5 here is grid column 6.
QStringList colNames(const QDomDocument &doc)
{
    QStringList n;
    for (const QDomElement &c : persons::colElements(doc))
        n << c.attribute(QStringLiteral("NameCOL"));
    return n;
}

// Joins each column's name to its intro text, as in "Classe/P2:", so that a text left behind by
// its column shows in the comparison. `prefix` picks the output: PRINT, PDF or HTML.
QStringList outputNames(const QDomDocument &doc, const QString &prefix)
{
    QStringList n;
    const QDomElement filtre = xmlElement(doc, prefix + QStringLiteral("Filtre"));
    for (QDomElement e = filtre.firstChildElement(prefix + QStringLiteral("COL")); !e.isNull();
         e = e.nextSiblingElement(prefix + QStringLiteral("COL")))
        n << e.attribute(prefix + QStringLiteral("NameCOL")) + QLatin1Char('/')
                 + domText(e.firstChildElement(prefix + QStringLiteral("TextIntro")));
    return n;
}

// Reads the four sort levels. A level names its column by COL position plus one: Classe at
// position 2 is stored as 3, Ville at position 3 as 4. A level of 0 sorts on nothing.
QStringList sortValues(const QDomDocument &doc, const QString &prefix)
{
    QStringList v;
    for (int i = 0; i < 4; ++i)
        v << readXmlAttribute(doc, prefix + QStringLiteral("Tri"), prefix + QStringLiteral("TriValue"), i);
    return v;
}

// Charts are numbered by COL position, not by grid column: Sport's is 5 while its cells are in
// grid column 6.
QString chart(const QDomDocument &doc, int p)
{
    return readXml(doc, QStringLiteral("ORGANIGRAMME_%1").arg(p));
}

} // namespace

TEST(ColumnRemap, ReadsTheListAsTypedLineByLine)
{
    // Empty lines are dropped, but spaces count: "Sport " keeps its last one and a line of three
    // spaces is a name.
    EXPECT_EQ(table::readColumnList(u("Classe\r\n\r\nVille\nSport \n   \r")),
              QStringList({"Classe", "Ville", "Sport ", "   "}));
    EXPECT_TRUE(table::readColumnList(u("\n\r\n")).isEmpty());
    // Tabs and other control characters never reach a name: gone at the ends, spaces inside.
    EXPECT_EQ(table::readColumnList(u("Groupe\t\r\n\t\r\n\tSport\tA\x0b\r\nVille\x1f")),
              QStringList({"Groupe", "Sport A", "Ville"}));
    // The board has one Classe and the list asks for two, so the name is refused, reported as
    // "Classe" although the repeat is typed "classe".
    EXPECT_EQ(table::duplicateName({u("Classe"), u("Ville"), u("classe")}, {u("Classe"), u("Ville")}), "Classe");
    EXPECT_EQ(table::duplicateName({u("Classe"), u("Classe ")}), "");
    // A board that already holds two columns of one name keeps both.
    EXPECT_EQ(table::duplicateName({u("Ville"), u("Classe"), u("classe")}, {u("Classe"), u("CLASSE"), u("Ville")}), "");
}

TEST(ColumnRemap, PlanMapsNamesWithoutRegardToCase)
{
    const table::RemapPlan plan = table::planRemap(before(), {u("Neuve"), u("sport"), u("Classe")});
    EXPECT_EQ(plan.oldNames, QStringList({"Classe", "Ville", "Sport"}));
    // D runs over the new free columns and gives the old index of each, or -1 for a new one: Neuve
    // has none, sport was 2, Classe was 0. M is the reverse, from old to new: Classe goes to 2,
    // Ville is deleted, Sport goes to 1. The photo column is not counted in either.
    EXPECT_EQ(plan.D, QVector<int>({-1, 2, 0}));
    EXPECT_EQ(plan.M, QVector<int>({2, -1, 1}));
    EXPECT_FALSE(plan.unchanged());
    EXPECT_TRUE(table::planRemap(before(), {u("CLASSE"), u("ville"), u("Sport")}).unchanged());
}

TEST(ColumnRemap, TwoColumnsOfOneNameKeepTheirOwnData)
{
    QDomDocument doc = before();
    // Position 5 is Sport, the first free column past the photo. The element is a handle on the
    // node, so setting it through the returned list changes `doc` itself.
    persons::colElements(doc)[5].setAttribute(QStringLiteral("NameCOL"), u("classe"));
    const table::RemapPlan plan = table::planRemap(doc, {u("Classe"), u("Ville"), u("Classe")});
    EXPECT_TRUE(plan.unchanged());
    const table::RemapPlan swap = table::planRemap(doc, {u("Classe"), u("Classe"), u("Ville")});
    // Equal names are paired in order: the first Classe takes old column 0, the second old column
    // 2, and Ville takes 1. Judo thus moves from Col6 to Col3 and Lyon from Col3 to Col6.
    EXPECT_EQ(swap.D, QVector<int>({0, 2, 1}));
    table::applyRemap(doc, swap);
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 2), "6A");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 3), "Judo");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 6), "Lyon");
}

TEST(ColumnRemap, InsertFirst)
{
    const QDomDocument doc = remapAndCompare({u("Niveau"), u("Classe"), u("Ville"), u("Sport")}, u("remap_insert.obz"));
    // The photo stays at position 4 and the free columns step over it: Ville goes from position 3
    // to 5.
    EXPECT_EQ(colNames(doc), QStringList({"Nom", "Prénom", "Niveau", "Classe", "Répertoire photographie", "Ville", "Sport"}));
    // Every value moves one free column further; the last lands in a new Col7.
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 2), "");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 3), "6A");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 6), "Lyon");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 7), "Judo");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 4), "/p/anne.jpg");
    // The fixture's assisted list and value order hold the same values in opposite orders, so
    // mixing up the two would show.
    EXPECT_EQ(assistedListAt(doc, 3), u("6A") + kAssistedList + u("5B"));
    EXPECT_EQ(hierarAt(doc, 3), u("5B") + kAssistedList + u("6A"));
    EXPECT_EQ(hierarAt(doc, 2), "");
    // The intro texts carry the old position: "P2:" now stands at position 3 with Classe, and the
    // new column has none.
    EXPECT_EQ(outputNames(doc, u("PDF")).mid(2, 4), QStringList({"Niveau/", "Classe/P2:", "Répertoire photographie/P4:", "Ville/P3:"}));
    // PRINT: Classe (3) -> 4, Ville (4) -> 6; 7 names no column and -1 no sort: both kept.
    EXPECT_EQ(sortValues(doc, u("PRINT")), QStringList({"4", "6", "7", "-1"}));
    EXPECT_EQ(sortValues(doc, u("PDF")), QStringList({"7", "1", "0", "5"}));
    EXPECT_EQ(chart(doc, 3), "classes");
    EXPECT_EQ(chart(doc, 5), "villes");
    EXPECT_EQ(chart(doc, 6), "sports");
    EXPECT_FALSE(xmlExists(doc, QStringLiteral("ORGANIGRAMME_2")));
}

TEST(ColumnRemap, DeleteAColumn)
{
    const QDomDocument doc = remapAndCompare({u("Classe"), u("Sport")}, u("remap_delete.obz"));
    EXPECT_EQ(colNames(doc), QStringList({"Nom", "Prénom", "Classe", "Sport", "Répertoire photographie"}));
    EXPECT_EQ(cellOf(doc, "Martin*Paul", 3), "Tennis");
    // With two free columns left the cells end at Col4, so the Col6 element itself must go, not
    // just its text.
    EXPECT_TRUE(persons::personElements(doc).first().firstChildElement(QStringLiteral("Col6")).isNull());
    EXPECT_EQ(assistedListAt(doc, 3), u("Judo") + kAssistedList + u("Tennis"));
    // A level on the deleted column no longer sorts; the others follow their columns.
    EXPECT_EQ(sortValues(doc, u("PRINT")), QStringList({"3", "0", "7", "-1"}));
    EXPECT_EQ(sortValues(doc, u("HTML")), QStringList({"0", "3", "0", "2"}));
    // The deleted column's chart goes with it: none is left to stand for the moved one.
    EXPECT_EQ(chart(doc, 2), "classes");
    EXPECT_EQ(chart(doc, 3), "sports");
    EXPECT_EQ(xmlCount(doc, QStringLiteral("ORGANIGRAMME_5")), 0);
    // Name, first name, two free columns and the photo.
    EXPECT_EQ(outputNames(doc, u("HTML")).size(), 5);
}

TEST(ColumnRemap, SwapTwoColumns)
{
    const QDomDocument doc = remapAndCompare({u("Ville"), u("Classe"), u("Sport")}, u("remap_move.obz"));
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 2), "Lyon");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 3), "6A");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 6), "Judo");
    EXPECT_EQ(persons::childText(persons::colElements(doc)[2], QStringLiteral("WidthCOL")), "1200");
    EXPECT_EQ(persons::childText(persons::colElements(doc)[3], QStringLiteral("WidthCOL")), "1100");
    EXPECT_EQ(outputNames(doc, u("PRINT")).mid(2, 2), QStringList({"Ville/P3:", "Classe/P2:"}));
    EXPECT_EQ(readXml(doc, QStringLiteral("PRINTCheckedCOL"), 2), u("q"));
    EXPECT_EQ(sortValues(doc, u("PRINT")), QStringList({"4", "3", "7", "-1"}));
    // Ville's level goes from 4 to 3 and Classe's from 3 to 4, while 2, the first name, does not
    // move.
    EXPECT_EQ(sortValues(doc, u("HTML")), QStringList({"3", "4", "0", "2"}));
    EXPECT_EQ(chart(doc, 2), "villes");
    EXPECT_EQ(chart(doc, 3), "classes");
    EXPECT_EQ(chart(doc, 5), "sports");
}

TEST(ColumnRemap, RenameDeletesTheOldColumnAndAddsAnEmptyOne)
{
    // Commune matches no old name, so the plan treats it as a new column and Ville as a deleted
    // one, even though they share a position.
    const QDomDocument doc = remapAndCompare({u("Classe"), u("Commune"), u("Sport")}, u("remap_rename.obz"));
    EXPECT_EQ(colNames(doc)[3], "Commune");
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 3), "");
    EXPECT_EQ(assistedListAt(doc, 3), "");
    // The width is 1500 and not the 1200 that Ville had: nothing is inherited from the column
    // replaced.
    EXPECT_EQ(persons::childText(persons::colElements(doc)[3], QStringLiteral("WidthCOL")), "1500");
    EXPECT_EQ(outputNames(doc, u("PDF"))[3], "Commune/");
    EXPECT_EQ(sortValues(doc, u("PRINT")), QStringList({"3", "0", "7", "-1"}));
    EXPECT_EQ(chart(doc, 2), "classes");
    EXPECT_FALSE(xmlExists(doc, QStringLiteral("ORGANIGRAMME_3")));
    // Settings that name columns otherwise keep their stored values.
    EXPECT_EQ(readXml(doc, QStringLiteral("EMAIL_colonne")), "3");
}

TEST(ColumnRemap, OnTheOpenBoardSavesOnceAndRebuildsTheGrid)
{
    GridBoard b({{"A", "a", "6A", "Lyon"}, {"B", "b", "5B", "Paris"}, {"C", "c", "4C", "Nice"}}, {u("Classe"), u("Ville")});
    SilentProgressWindow wait;
    const table::RemapResult r = table::Deplace_Colonnes(*b.pg, {u("Ville"), u("Niveau"), u("Classe")}, wait);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(b.pg->Nbr_Colonnes_Libres(), 3);
    // Two names, three free columns, the photo and the hidden sort column.
    EXPECT_EQ(b.grid.Cols(), 7);
    // The row is looked up by name, so the checks do not depend on the order the rebuilt grid puts
    // the persons in.
    const int ra = b.rowOf("A");
    EXPECT_EQ(b.grid.TextMatrix(ra, 2), "Lyon");
    EXPECT_EQ(b.grid.TextMatrix(ra, 6), "6A");
    EXPECT_EQ(cellOf(b.saved(), "A*a", 6), "6A");
    EXPECT_EQ(wait.info, u("Traitement des données sur les colonnes ..."));
    EXPECT_EQ(wait.max, 3);

    // The same names with another letter case: nothing is written.
    const QByteArray saved = fileBytes(b.path);
    EXPECT_FALSE(table::Deplace_Colonnes(*b.pg, {u("VILLE"), u("niveau"), u("Classe")}, wait).changed);
    EXPECT_EQ(fileBytes(b.path), saved);
}

TEST(ColumnRemap, AFailedSaveLeavesTheBoardAndItsFileAsTheyWere)
{
    GridBoard b({{"A", "a", "6A", "Lyon"}}, {u("Classe"), u("Ville")});
    // Both the file and the tree in memory are kept for comparison: an intact file alone would not
    // show a remap left half applied in the open board.
    const QByteArray file = fileBytes(b.path);
    const QByteArray doc = b.board.DocXML().toByteArray();
    // The board's file now stands in a folder that does not exist: the save cannot be made.
    b.board.setFichier_Courant(b.dir.path() + QStringLiteral("/absent/Classe.obz"));
    SilentProgressWindow wait;
    const table::RemapResult r = table::Deplace_Colonnes(*b.pg, {u("Ville"), u("Classe")}, wait);
    EXPECT_FALSE(QFileInfo::exists(b.dir.path() + QStringLiteral("/absent")));
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.message.isEmpty());
    // `b.path` still names the original file; only the board's own path was redirected.
    EXPECT_EQ(fileBytes(b.path), file);
    EXPECT_EQ(b.board.DocXML().toByteArray(), doc);
    EXPECT_EQ(b.grid.TextMatrix(1, 2), "6A");
}
