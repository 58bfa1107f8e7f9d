// Loading the person grid from a board: layout, persons, names, widths, colours, empty rows.
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "tests_support.h"

using namespace ombrix;
using namespace ombrix::persons;

namespace {
// Loads boards with known persons, titles and widths through PersonGrid::Init_Grille and compares
// the grid model, the labels and the file read back from disk with what is expected. LoadedGrid
// ties board, model and grid together; a test changes settings or attaches lists between building
// it and calling Init_Grille, and may call single steps such as Couleur_Lignes again afterwards.
// The three persons made here stand out of name order, one of them in odd capitals, so that
// sorting and the stored form of names both show. The last test needs no grid: it compares
// personChildren with personChild on bare documents.
std::vector<FixturePerson> threePersons()
{
    return {{"Pommeret*Marie", {"Col0=Pommeret", "Col1=Marie", "Col2=6A", "Col3=Paris", "Col4="}},
            {"du pont*Jean", {"Col0=DU PONT", "Col1=jean", "Col2=6B", "Col3=Lyon", "Col4="}},
            {"Arvanne*Lise", {"Col0=Arvanne", "Col1=Lise", "Col2=6A", "Col3=", "Col4="}}};
}

// The grid is built on the model and on the fixture's board, so both must be declared before it;
// they are then also destroyed after it. The constructor does not load anything, which leaves room
// to prepare the settings before Init_Grille.
struct LoadedGrid {
    explicit LoadedGrid(const QString &xml) : fx(xml), grid(model, fx.board)
    {
        // The application state is shared by all tests of the program, so every LoadedGrid sets
        // the values its expectations rest on.
        appState().Largeur_Fenetre = 12000;
        appState().Couleur_Ligne1 = "13434828";
        // Colours are decimal text with red in the lowest byte: 13434879 is 204 * 65536 + 255 *
        // 256 + 255, thus red 255, green 255, blue 204, the second row colour expected further
        // down.
        appState().Couleur_Ligne2 = "13434879";
        appState().Couleur_Ligne3 = "16764159";
        appState().Couleur_Entete_Grille = "7782953";
        appState().Couleur_Fond_Grille = "12687752";
        // The default column width is 15 % of this, hence the 1500 expected in the width test.
        grid.gridWidthTwips = 10000;
    }
    BoardFixture fx;
    FlexGridModel model;
    PersonGrid grid;
};
} // namespace

TEST(PersonGridLoad, FillsSortedRowsWithStoredNamesAndAddsMissingCells)
{
    std::vector<FixturePerson> persons = threePersons();
    persons[1].cells.removeAt(3); // du pont has no Col3
    LoadedGrid t(fixtureXml(defaultTitles(), persons));
    // The particles are separated by no-break spaces. With "du" among them "DU PONT" is shown as
    // "du Pont"; the setting has to be written before the load that formats the names.
    t.fx.settings.write("Options", "Suffixe/préfixe majuscule", "du\u00a0de");
    SilentProgressWindow wait;
    setProgressWindow(&wait);
    MsgBoxResponder boxes;
    OrderedPersonList ordered;
    // The list is filled during Init_Grille, so it has to be attached before.
    t.grid.setOrderedList(&ordered);
    t.grid.Init_Grille();
    // The window is a local object registered for the whole program; without this reset the
    // pointer would outlive it.
    setProgressWindow(nullptr);

    const FlexGridModel &g = t.model;
    // Five titled columns and the hidden column 5.
    ASSERT_EQ(g.Cols(), 6);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 0), "^ Nom");
    EXPECT_EQ(g.TextMatrix(0, 4), "Répertoire photographie");
    EXPECT_EQ(g.TextMatrix(0, 5), "");
    // Sorted by name; names in their stored form, the document keeps its text.
    EXPECT_EQ(g.TextMatrix(1, 0), "Arvanne");
    EXPECT_EQ(g.TextMatrix(2, 0), "du Pont");
    EXPECT_EQ(g.TextMatrix(2, 1), "Jean");
    EXPECT_EQ(g.TextMatrix(2, 3), "");
    EXPECT_EQ(g.TextMatrix(3, 3), "Paris");
    EXPECT_EQ(g.CellAlignment(3, 3), FlexGridModel::AlignCenter);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.ColWidth(5), 0);
    EXPECT_EQ(t.grid.lblNbrRow, "Nombre de personnes enregistrées : 3");
    EXPECT_EQ(t.grid.lblNumPersonne, "1");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // More than two persons: the progress window is shown and closed.
    EXPECT_EQ(wait.shows, 1);
    EXPECT_EQ(wait.unloads, 1);
    EXPECT_EQ(wait.max, 3);
    EXPECT_EQ(wait.info, "Chargement des données ...");
    // The card and page view browse every person, in name order, from the person of row 1.
    ASSERT_EQ(ordered.count(), 3);
    // The list's key has U+00A1 where the board's key "Arvanne*Lise" has an asterisk.
    EXPECT_EQ(OrderedEntry::read(ordered.entries[0]).key, "Arvanne\u00a1Lise");
    // Positions count from 0 and grid rows from 1, so row 1 is position 0 and the last of three
    // persons is position 2.
    EXPECT_EQ(ordered.Tri_Pos_Premier, 0);
    EXPECT_EQ(ordered.Tri_Pos_Dernier, 2);
    EXPECT_EQ(ordered.Tri_Pos_Courant, 0);

    // The file on disk now holds the missing cell, empty; the stored names are unchanged.
    const QDomDocument disk = t.fx.reread();
    const QVector<QDomElement> saved = personElements(disk);
    ASSERT_EQ(saved.size(), 3);
    EXPECT_FALSE(saved[1].firstChildElement("Col3").isNull());
    EXPECT_EQ(personCell(saved[1], 0), "DU PONT");
    EXPECT_TRUE(saved[1].firstChildElement("Col5").isNull());
}

TEST(PersonGridLoad, EmptyBoardKeepsOneEmptyRowAndNoProgressForTwoPersons)
{
    {
        LoadedGrid t(fixtureXml(defaultTitles(), {}));
        t.grid.Init_Grille();
        // The header and one blank row; the label must not count that blank row as a person.
        EXPECT_EQ(t.model.Rows(), 2);
        EXPECT_EQ(t.model.TextMatrix(1, 0), "");
        EXPECT_EQ(t.grid.lblNbrRow, "Nombre de personnes enregistrées : 0");
    }
    std::vector<FixturePerson> two = threePersons();
    two.pop_back();
    LoadedGrid t(fixtureXml(defaultTitles(), two));
    SilentProgressWindow wait;
    setProgressWindow(&wait);
    t.grid.Init_Grille();
    setProgressWindow(nullptr);
    EXPECT_EQ(wait.shows, 0);
    EXPECT_EQ(t.model.Rows(), 3);
}

TEST(PersonGridLoad, FurtherFreeColumnsSkipTheHiddenColumn)
{
    QStringList titles = defaultTitles();
    titles << "Ville" << "Téléphone";
    LoadedGrid t(fixtureXml(titles, {{"A*B", {"Col0=A", "Col1=B", "Col2=", "Col3=", "Col4=", "Col6=Brest", "Col7=0102"}}}));
    t.grid.Init_Grille();
    // Seven titles less the name, the first name and the photo folder leave four free columns: 2,
    // 3, 6 and 7. The number in a cell's tag is its grid column, so the first title after the
    // photo folder belongs to Col6.
    EXPECT_EQ(t.grid.Nbr_Colonnes_Libres(), 4);
    ASSERT_EQ(t.model.Cols(), 8);
    EXPECT_EQ(t.model.TextMatrix(0, 6), "Ville");
    EXPECT_EQ(t.model.TextMatrix(0, 7), "Téléphone");
    EXPECT_EQ(t.model.TextMatrix(1, 6), "Brest");
    EXPECT_EQ(t.model.TextMatrix(1, 7), "0102");
    // Column 5 holds the sort's key only, drawn in the row's colour; it is never stored.
    EXPECT_EQ(t.model.CellForeColor(1, 5), t.model.CellBackColor(1, 5));
    EXPECT_TRUE(personElements(t.fx.reread())[0].firstChildElement("Col5").isNull());
}

TEST(PersonGridLoad, BadPersonsLoadAndNothingIsLost)
{
    // An empty key, a missing key, two persons with one key and a cell beyond the columns.
    LoadedGrid t(fixtureXml(defaultTitles(),
                            {{"", {"Col0=Sans", "Col1=Cle", "Col2=x", "Col3=", "Col4="}},
                             {QString(), {"Col0=Pas", "Col1=Attribut", "Col2=y", "Col3=", "Col4="}},
                             {"Martin*Paul", {"Col0=Martin", "Col1=Paul", "Col2=1", "Col3=", "Col4="}},
                             {"martin*paul", {"Col0=Martin", "Col1=Paul", "Col2=2", "Col3=", "Col4=", "Col9=garde"}}}));
    MsgBoxResponder boxes;
    t.grid.Init_Grille();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_EQ(t.model.Rows(), 5);
    QStringList names;
    for (int r = 1; r < 5; ++r)
        names << t.model.TextMatrix(r, 0) + "/" + t.model.TextMatrix(r, 2);
    // Both Martins have the same name and first name, so only column 2 tells them apart; they stay
    // in the order of the document.
    EXPECT_EQ(names, QStringList({"Martin/1", "Martin/2", "Pas/y", "Sans/x"}));
    const QDomDocument disk = t.fx.reread();
    ASSERT_EQ(personElements(disk).size(), 4);
    // Index 3 is the last person written to the board, though it is shown in row 2: sorting the
    // grid does not reorder the document. Its Col9 has no column in the grid and must still
    // survive the save.
    EXPECT_EQ(personCell(personElements(disk)[3], 9), "garde");
}

TEST(PersonGridLoad, RowColourCycleAndHiddenSortKey)
{
    std::vector<FixturePerson> persons;
    for (int i = 0; i < 7; ++i)
        persons.push_back({QString("N%1*P").arg(i), {QString("Col0=N%1").arg(i), "Col1=P"}});
    LoadedGrid t(fixtureXml(defaultTitles(), persons));
    t.grid.Init_Grille();
    const QColor row1(204, 255, 204), row2(255, 255, 204), row3(255, 204, 255);
    // The three colours repeat by row: row r takes number (r - 1) % 3, so rows 1, 4 and 7 look
    // alike.
    const QColor expected[] = {row1, row2, row3, row1, row2, row3, row1};
    for (int r = 1; r <= 7; ++r) {
        EXPECT_EQ(t.model.CellBackColor(r, 0), expected[r - 1]) << "row " << r;
        EXPECT_EQ(t.model.CellBackColor(r, 4), expected[r - 1]) << "row " << r;
        EXPECT_EQ(t.model.CellForeColor(r, 5), expected[r - 1]) << "row " << r;
    }
    EXPECT_EQ(t.model.BackColorFixed(), QColor(41, 194, 118));
    EXPECT_EQ(t.model.CellForeColor(0, 5), QColor(41, 194, 118));

    // "Color rows" 0: every row turns white; once white, nothing changes.
    t.fx.settings.write("Colors", "Color rows", "0");
    t.grid.Couleur_Lignes();
    EXPECT_EQ(t.model.CellBackColor(4, 2), QColor(Qt::white));
    // The red cell is a probe. Had the second call painted the rows again, the cell would have
    // turned white.
    t.model.setCellBackColor(3, 2, Qt::red);
    t.grid.Couleur_Lignes();
    EXPECT_EQ(t.model.CellBackColor(3, 2), QColor(Qt::red));
}

TEST(PersonGridLoad, SingleRowColouringWaitsForItsMarker)
{
    LoadedGrid t(fixtureXml(defaultTitles(), {{"A*a", {"Col0=A", "Col1=a"}}, {"B*b", {"Col0=B", "Col1=b"}}}));
    t.grid.Init_Grille();
    GridSortState &st = t.grid.sortState();
    // Red shows whether Couleur_Ligne touched the row: it stays while the call does nothing and
    // gives way to the second row colour once the row is painted.
    t.model.setCellBackColor(2, 1, Qt::red);
    st.Col_Tri = 1;
    st.Col_Tri_Precedent = 1;
    t.grid.Couleur_Ligne(2);
    EXPECT_EQ(t.model.CellBackColor(2, 1), QColor(Qt::red)) << "marker equal to the sorted column: nothing";
    // Any painting now has to be asked for by making the marker differ from Col_Tri. The call
    // paints row 2 and sets the marker back to the sorted column.
    st.Col_Tri_Precedent = -1;
    t.grid.Couleur_Ligne(2);
    EXPECT_EQ(t.model.CellBackColor(2, 1), QColor(255, 255, 204));
    EXPECT_EQ(st.Col_Tri_Precedent, 1);
    EXPECT_EQ(t.grid.ScrollBars(), 2);
}

TEST(PersonGridLoad, ColumnWidthsAndHiddenColumns)
{
    QStringList titles = defaultTitles();
    // The marks and widths below are listed per stored column. The hidden column 5 has no entry
    // there, so the sixth entry of each list belongs to grid column 6.
    titles << "Ville";
    // Widths: 2000, "0", "", 1800, 1700, 1600; column 3 hidden; column 6 without a mark.
    LoadedGrid t(fixtureXml(titles, {{"A*B", {"Col0=A", "Col1=B", "Col2=c", "Col3=d", "Col4=", "Col6=e"}}}, {}, {},
                            {"þ", "þ", "þ", "q", "þ", ""}, {"2000", "0", "", "1800", "1700", "1600"}));
    t.grid.Init_Grille();
    EXPECT_EQ(t.model.ColWidth(0), 2000);
    EXPECT_EQ(t.model.ColWidth(1), 1500); // 15 % of a grid 10000 wide
    EXPECT_EQ(t.model.ColWidth(2), 1500);
    // The stored 1800 is not used, because the mark of this column is "q" and not "þ".
    EXPECT_EQ(t.model.ColWidth(3), 0);
    EXPECT_EQ(t.model.ColWidth(4), 1700);
    EXPECT_EQ(t.model.ColWidth(5), 0);
    EXPECT_EQ(t.model.ColWidth(6), 1600);
    EXPECT_EQ(t.model.CellForeColor(1, 3), QColor(204, 255, 204)); // hidden text in the row colour
    EXPECT_EQ(t.model.CellForeColor(0, 3), QColor(41, 194, 118));
    EXPECT_EQ(t.model.CellForeColor(1, 2), QColor(Qt::black));
    // Index 5 is grid column 6, whose mark was empty: loading treats it as shown and writes the
    // mark into the document.
    EXPECT_EQ(childText(colElements(t.fx.board.DocXML())[5], "CheckedCOL"), "þ");

    t.fx.settings.write("Largeur colonnes", "Mémoriser", "0");
    // With remembering off the stored 2000 and 1600 give way to the 15 % default, but a hidden
    // column must stay at zero width.
    t.grid.Applique_Largeur_Colonnes();
    EXPECT_EQ(t.model.ColWidth(0), 1500);
    EXPECT_EQ(t.model.ColWidth(6), 1500);
    EXPECT_EQ(t.model.ColWidth(3), 0);
}

TEST(PersonGridLoad, PhotoColumnFillsTheWindowWithTwoFreeColumns)
{
    LoadedGrid t(fixtureXml(defaultTitles(), {{"A*B", {"Col0=A", "Col1=B"}}}, {}, {}, {},
                            {"1000", "1100", "1200", "1300", "1500"}));
    t.grid.Init_Grille();
    // 12000 is the window width set by LoadedGrid. Less 680 and the 4600 of the four columns
    // before it, 6720 is left, in place of the stored 1500. With a third free column, as in the
    // test above, the stored width is kept.
    EXPECT_EQ(t.model.ColWidth(4), 12000 - 680 - 1000 - 1100 - 1200 - 1300);
}

TEST(PersonGridLoad, RemovesEmptyRowsOneWalkAtATime)
{
    LoadedGrid t(fixtureXml(defaultTitles(), {}));
    t.grid.Init_Grille();
    // This replaces the loaded content: row 1 is A, rows 2 to 4 are empty and row 5 is E.
    fillGrid(t.model, {{"Nom", "Prénom"}, {"A", "a"}, {"", ""}, {"", ""}, {"", ""}, {"E", "e"}});
    t.model.setRow(5);
    t.grid.Supprime_Lignes_Vides();
    // One walk takes only two of the three neighbouring empty rows, leaving the header, A, one
    // empty row and E. The next call takes the last one.
    ASSERT_EQ(t.model.Rows(), 4);
    EXPECT_EQ(t.model.TextMatrix(3, 0), "E");
    EXPECT_EQ(t.grid.lblNbrRow, "Nombre de personnes enregistrées : 2"); // the empty row left is no person
    EXPECT_EQ(t.model.Row(), 3); // the current row stays on its person
    t.grid.Supprime_Lignes_Vides();
    EXPECT_EQ(t.model.Rows(), 3);

    // The row being filled (`keep`) stays; the current row and a followed row stay on their persons.
    fillGrid(t.model, {{"Nom", "Prénom"}, {"A", "a"}, {"", ""}, {"C", "c"}, {"", ""}, {"E", "e"}});
    t.model.setRow(5);
    int follow = 3;
    // Row 2 goes and everything below moves up by one: C from 3 to 2, the kept row from 4 to 3, E
    // from 5 to 4. The result is true because a row was removed.
    EXPECT_TRUE(t.grid.Supprime_Lignes_Vides(4, &follow));
    ASSERT_EQ(t.model.Rows(), 5);
    EXPECT_EQ(t.model.TextMatrix(3, 0), "");
    EXPECT_EQ(follow, 2);
    EXPECT_EQ(t.model.TextMatrix(t.model.Row(), 0), "E");
    EXPECT_EQ(t.grid.lblNbrRow, "Nombre de personnes enregistrées : 3");
    // Row 3 is now the empty row that was kept before. Without `keep` it is removed, and a
    // followed row that disappears is reported as -1.
    follow = 3;
    EXPECT_TRUE(t.grid.Supprime_Lignes_Vides(-1, &follow));
    EXPECT_EQ(follow, -1);
    EXPECT_EQ(t.model.Rows(), 4);
    EXPECT_FALSE(t.grid.Supprime_Lignes_Vides());

    // The only row below the header stays even when empty, as on an empty board.
    fillGrid(t.model, {{"Nom", "Prénom"}, {"", ""}});
    t.grid.Supprime_Lignes_Vides();
    EXPECT_EQ(t.model.Rows(), 2);
}

TEST(PersonGridLoad, SearchSelectsThePersonAndDuplicateCheckSkipsTheEditedRow)
{
    LoadedGrid t(fixtureXml(defaultTitles(), threePersons()));
    t.grid.Init_Grille();
    // The rows are Arvanne, du Pont, Pommeret. In this mode the text is compared with name, blank
    // and first name, so "pommeret m" fits the start of "Pommeret Marie" in row 3.
    const SearchOutcome out = t.grid.Recherche_Nom(1, SearchByNameThenFirstName, {"pommeret m", true, true}, 4000);
    EXPECT_EQ(out.foundRow, 3);
    EXPECT_EQ(t.grid.editState().Ligne_Editee, 3);
    EXPECT_EQ(t.grid.lblNumPersonne, "3");
    EXPECT_EQ(t.grid.preview().caption, "POMMERET Marie");

    MsgBoxResponder boxes;
    int answer = 0;
    t.grid.Verif_Doublon_Personne("Pommeret", "Marie", answer); // row 3 is the one being edited
    EXPECT_EQ(answer, vbYes);
    // The search left Ligne_Editee at 3, which is why the check above skipped Marie's own row.
    // Moving it to row 1 lets the same names be found in row 3, with one message box.
    t.grid.editState().Ligne_Editee = 1;
    t.grid.Verif_Doublon_Personne("Pommeret", "Marie", answer);
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

// The children of a person read in one pass give what a lookup per column gives, on persons whose
// children are out of order, doubled, misnamed or missing: the first child of each column's tag,
// the missing ones made in column order after the others, the skipped column left alone.
TEST(PersonGridLoad, AllChildrenOfAPersonAreTheOnesEachColumnsLookupFinds)
{
    struct Case {
        const char *why;
        QStringList tags; // the person's children, in order
    };
    const std::vector<Case> cases = {
        {"every column, in order", {"Col0", "Col1", "Col2", "Col3", "Col4", "Col6"}},
        {"out of order", {"Col4", "Col1", "Col6", "Col0", "Col3", "Col2"}},
        {"a column twice", {"Col0", "Col2", "Col1", "Col2", "Col3", "Col4", "Col6"}},
        {"tags that only look like columns", {"Col02", "Col", "Colx", "col1", "Col00", "Col61", "Col7"}},
        {"the skipped column's own tag", {"Col5", "Col1"}},
        {"none", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        QDomDocument one, two;
        // Two equal persons in separate documents, since both ways of reading add missing children
        // and would otherwise see each other's additions.
        QDomElement a = one.createElement(QStringLiteral("UTILISATEUR")), b = two.createElement(QStringLiteral("UTILISATEUR"));
        one.appendChild(a);
        two.appendChild(b);
        for (qsizetype i = 0; i < c.tags.size(); ++i) {
            for (auto [doc, person] : {std::pair{&one, &a}, std::pair{&two, &b}}) {
                QDomElement e = doc->createElement(c.tags[i]);
                e.appendChild(doc->createTextNode(QString::number(i)));
                person->appendChild(e);
            }
        }
        constexpr int last = 6, skip = 5;
        bool madeOne = false;
        QStringList expected;
        for (int g = 0; g <= last; ++g) {
            if (g == skip)
                continue;
            bool made = false;
            const QDomElement child = personChild(a, g, &made);
            // Each entry joins the child's text, which is its position in `tags`, with whether it
            // was made. For "a column twice" Col2 gives "1@0", the first of the two; a missing
            // column gives "@1".
            expected << elementText(child) + u'@' + QString::number(int(made));
            madeOne = madeOne || made;
        }
        QVector<QDomElement> children;
        // Counted before the call, so that the check below can tell whether children were added.
        const int before = b.childNodes().count();
        EXPECT_EQ(personChildren(b, last, skip, children), madeOne);
        QStringList got;
        for (int g = 0; g <= last; ++g) {
            if (g == skip) {
                // The list is indexed by column number, so the skipped column keeps an empty slot
                // and the later columns do not shift.
                EXPECT_TRUE(children.value(g).isNull());
                continue;
            }
            // personChildren only tells whether it made any child at all, so the made ones are
            // recognised here: the count grew, the child is empty and its tag was not among the
            // given ones. The given children all hold a text.
            const bool made = b.childNodes().count() > before && children[g].parentNode() == b
                              && children[g].firstChild().isNull() && !c.tags.contains(children[g].tagName());
            got << elementText(children[g]) + u'@' + QString::number(int(made));
        }
        EXPECT_EQ(got, expected);
        // Comparing the whole documents also covers what the entries cannot show: where the made
        // children were placed, and that doubled or misnamed ones were left as they were.
        EXPECT_EQ(two.toString(-1), one.toString(-1));
    }
}
