// Assisted-input rebuild, column widths, clipboard texts and pictures, clearing and merging columns.
#include "TableTestBoard.h"

#include "core/AppState.h"
#include "editing/table/AssistedInputRebuild.h"
#include "editing/table/ColumnClearMerge.h"
#include "editing/table/ColumnWidths.h"
#include "platform/jobs/Progress.h"

#include <QFont>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {
// `position` must exist, since the list is indexed directly. The attribute is set on the
// document's own node, as the element is only a handle to it.
void setHierar(QDomDocument &doc, int position, const QString &order)
{
    persons::hierarElements(doc)[position].setAttribute(QStringLiteral("HIERARValue"), order);
}
// Assisted lists and custom orders use the same separator, so this builds the expected text of
// both.
QString joinSaisie(const QStringList &l) { return l.join(kAssistedList); }
} // namespace

TEST(AssistedInputRebuild, RebuildsSortedListsAndKeepsACustomOrderInStep)
{
    // The values exercise the sort and the clean-up: a number above 9, a cell of two values, a
    // repeat in another letter case, an empty cell and a date with a two-digit year.
    GridBoard b({{"A", "a", "Classe 10", "Lyon"},
                 {"B", "b", "Classe 2", "Paris"},
                 {"C", "c", u("classe 2") + kValues + u("Classe 1"), ""},
                 {"D", "d", "05.03.24", "Lyon"}});
    QDomDocument &doc = b.board.DocXML();
    // No person holds "Vieux", so the rebuild must drop it from the list and from the custom order
    // alike.
    persons::setChildText(persons::colElements(doc)[2], QStringLiteral("SaisieCOL"), u("Vieux"));
    setHierar(doc, 2, joinSaisie({"Classe 10", "Vieux", "Classe 2"}));
    setHierar(doc, 3, QString());
    SilentProgressWindow wait;
    const table::RebuildResult r = table::XMLMaj_SaisieAssistee(*b.pg, 2, b.pg->lastCol(), wait);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QDomDocument saved = b.saved();
    // The two-value cell is split, "classe 2" merges with "Classe 2", 05.03.24 becomes 05/03/2024,
    // and 2 sorts before 10 because the number is compared as a number.
    EXPECT_EQ(assistedListAt(saved, 2), joinSaisie({"05/03/2024", "Classe 1", "Classe 2", "Classe 10"}));
    // The custom order keeps its surviving values in place and takes the new ones after them.
    EXPECT_EQ(hierarAt(saved, 2), joinSaisie({"Classe 10", "Classe 2", "Classe 1", "05/03/2024"}));
    // A column without a custom order keeps none; an empty cell adds an empty entry, sorted first.
    EXPECT_EQ(hierarAt(saved, 3), "");
    EXPECT_EQ(assistedListAt(saved, 3), joinSaisie({"", "Lyon", "Paris"}));
    EXPECT_EQ(assistedListAt(saved, 0), "");
    EXPECT_EQ(wait.shows, 3); // columns 2, 3 and 4, with a window for four persons
    EXPECT_EQ(wait.unloads, 1);
    EXPECT_EQ(wait.max, 4);
    EXPECT_FALSE(wait.cancellable);
}

TEST(AssistedInputRebuild, OnePersonShowsNoProgressWindow)
{
    GridBoard b({{"A", "a", "X"}});
    SilentProgressWindow wait;
    // Both column bounds are inclusive, so 2 to 2 rebuilds one column.
    ASSERT_TRUE(table::XMLMaj_SaisieAssistee(*b.pg, 2, 2, wait).ok);
    EXPECT_EQ(wait.shows, 0);
    EXPECT_EQ(assistedListAt(b.saved(), 2), "X");
}

// ---------------------------------------------------------------------------------------------

TEST(ColumnWidths, FitsWithinItsLimitsAndStoresWidthsOfHiddenColumns)
{
    GridBoard b({{"A", "a", "", u("une très longue valeur")}});
    QDomDocument &doc = b.board.DocXML();
    b.grid.setTextMatrix(0, 2, QString());
    // "q" in CheckedCOL marks the column as hidden.
    persons::setChildText(persons::colElements(doc)[3], QStringLiteral("CheckedCOL"), u("q"));
    b.grid.setColWidth(3, 777);
    table::AutoSizeInputs in;
    in.first = 0;
    in.last = 3;
    in.windowWidthTwips = 15000;
    // At 1000 pixels a letter even "A" needs (1000 + 10) * 15 = 15150 twips, which is over the
    // 12000 limit, so the filled columns end at that limit.
    in.measure = [](const QString &t) { return int(t.size()) * 1000; }; // very wide letters
    table::AutoSize_Colonnes(doc, b.grid, in);
    // 1000 is the width of an empty column, not a floor for the others: column 1 may come out
    // narrower further down.
    EXPECT_EQ(b.grid.ColWidth(2), 1000);  // title and cells empty
    EXPECT_EQ(b.grid.ColWidth(3), 777);   // hidden: its width on screen stays
    // The fitted width is stored although the column stays hidden, and the stored text begins with
    // a space.
    EXPECT_EQ(persons::childText(persons::colElements(doc)[3], QStringLiteral("WidthCOL")), " 12000");
    EXPECT_EQ(b.grid.ColWidth(0), 12000);
    // Two free columns: the photo column takes the rest of the window, never less than 1000.
    EXPECT_EQ(b.grid.ColWidth(4), 1000);

    in.measure = [](const QString &t) { return int(t.size()) * 2; };
    // Without `memoriser` only the grid changes. The 1500 put in the document below must therefore
    // survive the call.
    in.memoriser = false;
    in.first = in.last = 1;
    persons::setChildText(persons::colElements(doc)[1], QStringLiteral("WidthCOL"), u("1500"));
    table::AutoSize_Colonnes(doc, b.grid, in);
    // Pixels plus a margin of 10, at 15 twips a pixel: a title of six letters gives (6 * 2 + 10) *
    // 15 = 330.
    const int expected = (int(b.grid.TextMatrix(0, 1).size()) * 2 + 10) * 15;
    EXPECT_EQ(b.grid.ColWidth(1), expected);
    EXPECT_EQ(persons::childText(persons::colElements(doc)[1], QStringLiteral("WidthCOL")), "1500");
    // What is left of the window after 680 and columns 0 to 3, the hidden one's 777 included. With
    // 330 for column 1 this leaves 213, so the photo column gets its minimum of 1000.
    EXPECT_EQ(b.grid.ColWidth(4), 15000 - 680 - 12000 - expected - 1000 - 777 < 1000
                                      ? 1000
                                      : 15000 - 680 - 12000 - expected - 1000 - 777);
}

TEST(ClipboardCopy, TextOfTheBlockInEitherDirectionWithoutTheHiddenColumn)
{
    // The fifth text is the empty photo and the sixth goes to grid column 6, past the hidden
    // column 5.
    GridBoard b({{"Alpha", "a", "6A", "Lyon", "", "Judo"}, {"Bravo", "b", "5B", "Paris", "", "Tennis"}}, {}, 3);
    const int ra = b.rowOf("Alpha"), rb = b.rowOf("Bravo");
    b.grid.setRow(ra);
    b.grid.setCol(3);
    b.grid.setRowSel(ra);
    b.grid.setColSel(3);
    // A single cell is copied without its title, but still ends with a carriage return.
    EXPECT_EQ(table::Copie_Texte_Grille(b.grid), u("Lyon\r"));

    // The block is selected from its bottom right corner to its top left, then the other way
    // round; both must give the same text.
    b.grid.setRow(rb);
    b.grid.setCol(6);
    b.grid.setRowSel(ra);
    b.grid.setColSel(3);
    const QString upward = table::Copie_Texte_Grille(b.grid);
    b.grid.setRow(ra);
    b.grid.setCol(3);
    b.grid.setRowSel(rb);
    b.grid.setColSel(6);
    EXPECT_EQ(table::Copie_Texte_Grille(b.grid), upward);
    // A block of several cells starts with its titles. Column 5 is skipped, while the empty photo
    // column keeps its place as two tabs in a row.
    const QString title = b.grid.TextMatrix(0, 3) + u("\t") + b.grid.TextMatrix(0, 4) + u("\t") + b.grid.TextMatrix(0, 6);
    EXPECT_EQ(upward, title + u("\rLyon\t\tJudo\rParis\t\tTennis\r"));
}

TEST(ClipboardCopy, PictureShowsTheTitleRowAndTheBlockOnly)
{
    GridBoard b({{"Alpha", "a", "6A"}, {"Bravo", "b", "5B"}, {"Charlie", "c", "4C"}});
    // 1500 twips are 100 pixels at 15 twips each, hence the 3 * 100 + 1 below: three columns and
    // one closing line.
    for (int c = 0; c < b.grid.Cols(); ++c)
        b.grid.setColWidth(c, c == 5 ? 0 : 1500);
    b.grid.setRow(3);
    b.grid.setCol(2);
    b.grid.setRowSel(2);
    b.grid.setColSel(0);
    const QImage down = table::Copie_Image_Grille(b.grid, QFont());
    ASSERT_FALSE(down.isNull());
    EXPECT_EQ(down.width(), 3 * 100 + 1);
    b.grid.setRow(2);
    b.grid.setCol(0);
    b.grid.setRowSel(3);
    b.grid.setColSel(2);
    EXPECT_EQ(table::Copie_Image_Grille(b.grid, QFont()), down);
    // Three rows drawn (title and two persons) out of four.
    b.grid.setRow(1);
    b.grid.setRowSel(3);
    const QImage all = table::Copie_Image_Grille(b.grid, QFont());
    // Without the closing line, `all` has four rows and `down` three, so both sides equal twelve
    // row heights, whatever the font makes of a row.
    EXPECT_EQ((all.height() - 1) * 3, (down.height() - 1) * 4);
    EXPECT_EQ(b.grid.ColWidth(1), 1500); // the grid itself is untouched
}

// ---------------------------------------------------------------------------------------------

TEST(ColumnClear, EmptiesTheColumnEverywhereButKeepsTheValueOrder)
{
    GridBoard b({{"A", "a", "6A", "Lyon"}, {"B", "b", "5B", "Paris"}});
    QDomDocument &doc = b.board.DocXML();
    // Gives the assisted list a value to lose; otherwise the check that it ends up empty would
    // pass without any clearing.
    persons::Ajout_SaisieAssistee(doc, 3, u("Lyon"));
    setHierar(doc, 3, joinSaisie({"Paris", "Lyon"}));
    SilentProgressWindow wait;
    const table::ColumnOpResult r = table::Efface_Colonne(*b.pg, 3, wait);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(b.column(3), QStringList({"", ""}));
    EXPECT_EQ(b.column(2), QStringList({"6A", "5B"}));
    const QDomDocument saved = b.saved();
    EXPECT_EQ(cellOf(saved, "A*a", 3), "");
    EXPECT_EQ(cellOf(saved, "B*b", 2), "5B");
    EXPECT_EQ(assistedListAt(saved, 3), "");
    EXPECT_EQ(hierarAt(saved, 3), joinSaisie({"Paris", "Lyon"}));
    EXPECT_EQ(wait.info, u("Suppression des données en cours ..."));
    EXPECT_EQ(wait.unloads, 1);
}

TEST(ColumnClear, ThePhotoColumnClearsTheThumbnailsAndThePreviewOnlyForThatColumn)
{
    // Column 4 is the photo column; column 2 is the counter-case, where the picture and the
    // preview must stay.
    for (int col : {4, 2}) {
        GridBoard b({{"A", "a", "6A", "", "/p/a.jpg"}});
        QImage thumb(4, 4, QImage::Format_RGB32);
        // The picture is set by hand, as /p/a.jpg is only a text here.
        b.grid.setCellPicture(1, 4, thumb);
        EcrireINI(QStringLiteral("Options"), QString::fromUtf8("Photos réduites"), QStringLiteral("1"));
        bool previewCleared = false;
        SilentProgressWindow wait;
        // The callback writes to a local of this round, and the flag is read as soon as the call
        // returns.
        table::Efface_Colonne(*b.pg, col, wait, [&] { previewCleared = true; });
        EXPECT_EQ(previewCleared, col == 4);
        EXPECT_EQ(b.grid.CellPicture(1, 4).isNull(), col == 4);
        EXPECT_EQ(wait.shows, 0); // one person: no progress window
    }
}

TEST(ColumnMerge, JoinsTheTargetFirstThenTheOthersInListOrder)
{
    struct Case {
        const char *target, *source, *sep, *expected;
    };
    // An empty target adds no separator in front ("B"), but an empty source still leaves one
    // behind ("A-"). An empty separator stands for a space ("A "), and the values are trimmed
    // before they are joined (" A " and " B " give "A B").
    const Case cases[] = {
        {"A", "B", "-", "A-B"}, {"", "B", "-", "B"}, {"A", "", "-", "A-"}, {"A", "", "", "A "}, {" A ", " B ", "", "A B"},
    };
    for (const Case &c : cases) {
        GridBoard b({{"P", "p", u(c.source), u(c.target)}});
        SilentProgressWindow wait;
        // entries 0 (grid column 2) and 1 (grid column 3, the target)
        const QString target = table::columnEntryTitles(b.board.DocXML(), 2).value(1);
        // The target is entry 1, after the source in the list, yet its text must come first in the
        // result.
        const table::ColumnOpResult r = table::Fusion_Colonnes(*b.pg, {0, 1}, target, u(c.sep), wait);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(b.grid.TextMatrix(1, 3), u(c.expected)) << c.target << "+" << c.source;
        EXPECT_EQ(b.grid.TextMatrix(1, 2), "");
        const QDomDocument saved = b.saved();
        EXPECT_EQ(cellOf(saved, "P*p", 3), u(c.expected));
        EXPECT_EQ(cellOf(saved, "P*p", 2), "");
    }
}

TEST(ColumnMerge, PhotoColumnSourceAndListOfTheTarget)
{
    GridBoard b({{"P", "p", "6A", "", "/p/p.jpg"}, {"Q", "q", "5B", "", ""}, {"R", "r", "", "", ""}});
    QDomDocument &doc = b.board.DocXML();
    persons::Ajout_SaisieAssistee(doc, 2, u("6A"));
    SilentProgressWindow wait;
    const QStringList titles = table::columnEntryTitles(doc, 2);
    // Entry 2 is the photo column, grid column 4: entries count the photo among the free columns.
    table::Fusion_Colonnes(*b.pg, {0, 2}, titles[0], u("|"), wait);
    const QDomDocument saved = b.saved();
    EXPECT_EQ(cellOf(saved, "P*p", 2), "6A|/p/p.jpg");
    EXPECT_EQ(cellOf(saved, "P*p", 4), "");
    EXPECT_EQ(cellOf(saved, "Q*q", 2), "5B|");
    // The target's list is rebuilt from the merged cells: the earlier "6A" is gone, and R, empty
    // in both columns, adds an empty entry without a separator.
    EXPECT_EQ(assistedListAt(saved, 2), joinSaisie({"", "5B|", "6A|/p/p.jpg"}));
    EXPECT_EQ(assistedListAt(saved, 4), "");
    EXPECT_EQ(wait.info, u("Fusion des données en cours ..."));
}

TEST(ColumnMerge, ATargetOutsideTheSelectionOrUnknownChangesNothing)
{
    GridBoard b({{"P", "p", "6A", "Lyon"}});
    const QByteArray before = fileBytes(b.path);
    SilentProgressWindow wait;
    const QStringList titles = table::columnEntryTitles(b.board.DocXML(), 2);
    EXPECT_FALSE(table::Fusion_Colonnes(*b.pg, {0, 1}, u("Inconnue"), u("-"), wait).done);
    // The title exists, but its entry 1 is not among the selected ones.
    EXPECT_FALSE(table::Fusion_Colonnes(*b.pg, {0}, titles[1], u("-"), wait).done);
    // The file and the grid are both checked, since a refusal must come before either is touched.
    EXPECT_EQ(fileBytes(b.path), before);
    EXPECT_EQ(b.column(3), QStringList({"Lyon"}));
}
