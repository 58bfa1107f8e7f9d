// The page view's state without its window: [SlideShow] counts and colours, the value filter's
// items, the list rebuilt on column, filter and direction, page moves, counts, a click, and what
// closing the view leaves behind.
#include "ViewsFixture.h"

#include "platform/boxes/CommonDialog.h"
#include "outputs/views/PageView.h"

using namespace ombrix;
using namespace ombrix::views;
using namespace views_test;

namespace {
// `n` persons in a grid of its own, with a settings file.
struct ManyPersons {
    // Fills only the grid, with titles in row 0 and persons from row 1. The ordered list is not
    // built here, so a test has to go through the view, for example with chooseColumn, before it
    // counts pages or clicks.
    explicit ManyPersons(int n)
    {
        grid.setCols(6);
        grid.setRows(n + 1);
        grid.setFixedRows(1);
        for (int i = 1; i <= n; ++i) {
            // Padding to three digits makes text order match row order: P002 sorts before P010, so
            // position 20 of the ascending list is P021.
            grid.setTextMatrix(i, 0, QString("P%1").arg(i, 3, 10, QChar('0')));
            grid.setTextMatrix(i, 1, "x");
        }
        grid.setRow(1);
    }
    TempSettings settings;
    FlexGridModel grid;
    OrderedPersonList list;
    GridSortState sort;
};

// The settings file as written.
QString iniText()
{
    QFile f(appState().Chemin_INI);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Takes the first sort level of each entry, in list order and with repeats kept, so a person
// listed under two values shows up twice.
QStringList groups(const OrderedPersonList &list)
{
    QStringList g;
    for (const QString &e : list.entries)
        g << OrderedEntry::read(e).levels[0];
    return g;
}
} // namespace

TEST(SlideShowSettings, CellCountsFallBackToTheirDefaults)
{
    TempSettings settings;
    EXPECT_EQ(SlideShow::cellCount(0), 5);
    EXPECT_EQ(SlideShow::cellCount(1), 4);
    struct Case {
        QString stored;
        int across, down;
    };
    // A leading number from 1 to 10 is accepted, even with blanks before it or words after it.
    // Zero, negatives, 11, plain text and a number too large for 32 bits fall back. Both keys get
    // the same text, so the differing defaults, 5 across and 4 down, show which one was used.
    const Case cases[] = {{"7", 7, 7}, {"  3 cases", 3, 3}, {"10", 10, 10}, {"0", 5, 4},
                          {"11", 5, 4}, {"-2", 5, 4}, {"abc", 5, 4}, {"99999999999", 5, 4}};
    for (const Case &c : cases) {
        settings.write("SlideShow", "Nombre cases X", c.stored);
        settings.write("SlideShow", "Nombre cases Y", c.stored);
        EXPECT_EQ(SlideShow::cellCount(0), c.across) << c.stored.toStdString();
        EXPECT_EQ(SlideShow::cellCount(1), c.down) << c.stored.toStdString();
    }
}

TEST(SlideShowSettings, ColoursAreWrittenAfterOneBlank)
{
    TempSettings settings;
    EXPECT_EQ(SlideShow::backColour(), QColor(Qt::white));
    EXPECT_EQ(SlideShow::fontColour(), QColor(Qt::black));
    SlideShow::setColour(SlideShow::Colour::Back, Qt::white);
    // The stored number keeps red in the low byte and blue in the third, so pure blue is 255 x
    // 65536 = 16711680.
    SlideShow::setColour(SlideShow::Colour::Font, QColor(0, 0, 255));
    // The reader trims the value; the file holds the blank.
    EXPECT_EQ(LireINI(appState().Chemin_INI, "SlideShow", "Backcolor"), "16777215");
    EXPECT_TRUE(iniText().contains("Backcolor= 16777215")) << iniText().toStdString();
    EXPECT_TRUE(iniText().contains("Fontcolor= 16711680")) << iniText().toStdString();
    EXPECT_EQ(SlideShow::fontColour(), QColor(0, 0, 255));
}

TEST(SlideShowSettings, ColourDialogStartsOnTheStoredColourAndACancelChangesNothing)
{
    TempSettings settings;
    settings.write("SlideShow", "Fontcolor", " 255");
    CommonDialogResponder dialogs;
    // Queued answers are used in order: the cancel goes to the Font call, the green to the Back
    // call.
    dialogs.queueCancel();
    CommonDialogResult chosen;
    chosen.cancelled = false;
    chosen.colour = QColor(0, 128, 0);
    dialogs.queue(chosen);

    EXPECT_FALSE(SlideShow::chooseSlideShowColour(SlideShow::Colour::Font));
    EXPECT_TRUE(iniText().contains("Fontcolor= 255")) << iniText().toStdString();
    EXPECT_TRUE(SlideShow::chooseSlideShowColour(SlideShow::Colour::Back));
    // Green 128 sits in the second byte: 128 x 256 = 32768.
    EXPECT_TRUE(iniText().contains("Backcolor= 32768")) << iniText().toStdString();

    ASSERT_EQ(dialogs.requests().size(), 2);
    const CommonDialogRequest &r = dialogs.requests()[0];
    EXPECT_EQ(r.kind, CommonDialogRequest::Colour);
    // The stored 255 fills only the low byte, which is red.
    EXPECT_EQ(r.colour, QColor(255, 0, 0));
    ASSERT_EQ(r.customColours.size(), 16);
    EXPECT_EQ(r.customColours.first(), QColor(15, 15, 15));
    EXPECT_EQ(r.customColours.last(), QColor(240, 240, 240));
    // No back colour was stored before this call, so the dialog opens on the default white.
    EXPECT_EQ(dialogs.requests()[1].colour, QColor(Qt::white));
}

TEST(PageViewFilter, ItemsOfTheNameColumnsAndOfAColumnList)
{
    // The doubled separator puts an empty value in the list, which the filter has to show as
    // <vide>.
    LoadedBoard b(fixtureXml(classTitles(), classPersons(),
                             {"", "", "Classe 10" + sep159() + "Classe 2" + sep159() + sep159() + "12/03/2024" + sep159()
                                          + "01/02/2023" + sep159() + "abc",
                              "", ""}));
    const QStringList names = filterItems(b.fx.board.DocXML(), 0);
    // The all-persons item plus the 26 letters, so a letter's index is its rank in the alphabet: B
    // is at 2.
    ASSERT_EQ(names.size(), 27);
    EXPECT_EQ(names.first(), "(Toutes les personnes)");
    EXPECT_EQ(names[2], "B");
    EXPECT_EQ(filterItems(b.fx.board.DocXML(), 1), names);
    // The order ignores case, with abc before Classe, and compares numbers by value, with Classe 2
    // before Classe 10.
    EXPECT_EQ(filterItems(b.fx.board.DocXML(), 2),
              (QStringList{"(Toutes les personnes)", "01/02/2023", "12/03/2024", "<vide>", "abc", "Classe 2",
                           "Classe 10"}));
    EXPECT_EQ(filterItems(b.fx.board.DocXML(), 3), QStringList{"(Toutes les personnes)"}); // an empty list
    EXPECT_EQ(filterItems(b.fx.board.DocXML(), 40), QStringList{"(Toutes les personnes)"});
}

TEST(PageViewFilter, SortColumnShownFirst)
{
    struct Case {
        int sortCol, position;
    };
    // Column 5 has no position of its own and gives 0, as does -1. Columns after it move up one
    // place: 6 gives 5 and 8 gives 7.
    for (const Case &c : {Case{-1, 0}, Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{5, 0}, Case{6, 5}, Case{8, 7}})
        EXPECT_EQ(positionOfSortColumn(c.sortCol), c.position) << c.sortCol;
}

TEST(PageViewList, ColumnFilterAndDirectionRebuildTheList)
{
    LoadedBoard b(fixtureXml(classTitles(), classPersons(), {"", "", classLists(), cityLists(), ""}));
    b.sort.Col_Tri = 0;
    b.sort.Tri_Croissant = true;
    PageView view(b.model, b.list, b.sort);
    EXPECT_EQ(view.load(), 0);
    EXPECT_EQ(view.across(), 5);
    EXPECT_FALSE(view.descending());

    const QStringList items = view.chooseColumn(b.fx.board.DocXML(), 2);
    EXPECT_EQ(items, (QStringList{"(Toutes les personnes)", "6A", "6B"}));
    // Four persons give five entries: Berthe appears under 6A and 6B, and Dumas, who has no class,
    // comes first under the empty value.
    EXPECT_EQ(groups(b.list), (QStringList{"", "6A", "6A", "6B", "6B"}));
    EXPECT_EQ(b.list.Fiche_Colonne_Tri, 2);

    // The filter ignores case and works on entries, not persons: Berthe's 6B entry stays while her
    // 6A entry goes.
    view.chooseFilter("6b");
    EXPECT_EQ(groups(b.list), (QStringList{"6B", "6B"}));
    view.typeFilter("  ");
    EXPECT_EQ(view.filter(), "(Toutes les personnes)");
    EXPECT_EQ(b.list.count(), 5);
    // The shown word for an empty value also works as a typed filter and finds Dumas alone.
    view.typeFilter("<vide>");
    EXPECT_EQ(b.list.count(), 1);
    EXPECT_EQ(view.layout(QSizeF(500, 400), FontMeasure()).cells[0].name.text, "DUMAS Léo");

    view.typeFilter("");
    view.setDescending(true);
    EXPECT_EQ(groups(b.list), (QStringList{"6B", "6B", "6A", "6A", ""}));
    EXPECT_FALSE(b.sort.Tri_Croissant); // the direction stays shared after the view

    // The row is set before unload because the current position is found again from it: Cazal is
    // second in the descending list, so position 1.
    b.model.setRow(b.rowOf("Cazal"));
    view.unload();
    // Back on the grid's own column, over every person, in the direction left by the view.
    EXPECT_EQ(groups(b.list), (QStringList{"Dumas", "Cazal", "Berthe", "Arvanne"}));
    EXPECT_EQ(b.list.Fiche_Colonne_Tri, 0);
    EXPECT_EQ(b.list.Tri_Pos_Premier, 0);
    EXPECT_EQ(b.list.Tri_Pos_Dernier, 3);
    EXPECT_EQ(b.list.Tri_Pos_Courant, 1);
}

TEST(PageViewPages, ToolbarMovesAndCountChanges)
{
    ManyPersons m(50);
    PageView view(m.grid, m.list, m.sort);
    view.load();
    // The name column's filter items are fixed letters, so an empty document is enough.
    view.chooseColumn(QDomDocument(), 0);
    // 5 x 4 cells hold 20 persons, so 50 persons need 3 pages.
    ASSERT_EQ(view.pages(), 3);
    struct Step {
        const char *key;
        int page;
    };
    // Moves stop at the first and last page, and an unknown key leaves the page as it is.
    const Step steps[] = {{"Previous", 1}, {"Next", 2}, {"Next", 3}, {"Next", 3},
                          {"Debut", 1},    {"Fin", 3},  {"Autre", 3}};
    for (const Step &s : steps) {
        view.toolbar(s.key);
        EXPECT_EQ(view.page(), s.page) << s.key;
    }
    // From page 3 of 3: 2 x 2 gives 13 pages and keeps page 3; 10 x 10 gives one page.
    view.setCellCount(0, 2);
    view.setCellCount(1, 2);
    EXPECT_EQ(view.pages(), 13);
    EXPECT_EQ(view.page(), 3);
    EXPECT_EQ(LireINI(appState().Chemin_INI, "SlideShow", "Nombre cases X"), "2");
    view.setCellCount(0, 10);
    view.setCellCount(1, 10);
    // 10 x 2 cells still gave 3 pages; 10 x 10 leaves one, so page 3 is brought back to 1.
    EXPECT_EQ(view.page(), 1);
    EXPECT_EQ(view.layout(QSizeF(1000, 1000), FontMeasure()).statusPage, "Page 1/1");
    view.setCellCount(0, 0); // a count of 0 counts as 1
    EXPECT_EQ(view.across(), 1);
}

TEST(PageViewPages, AClickOpensThePositionUnderThePointer)
{
    ManyPersons m(23);
    PageView view(m.grid, m.list, m.sort);
    view.load();
    view.chooseColumn(QDomDocument(), 0);
    const QSizeF size(1000, 800);
    view.layout(size, FontMeasure());
    // Cells are 200 x 200 here, so this point lies in the first cell of either page: position 0 on
    // page 1, 20 on page 2.
    EXPECT_EQ(view.click(QPointF(10, 10), size), 0);
    view.toolbar("Next");
    const PageLayout l = view.layout(size, FontMeasure());
    EXPECT_EQ(l.statusPage, "Page 2/2");
    EXPECT_EQ(view.click(QPointF(10, 10), size), 20);
    // A click also moves the list's current position and the grid's row, so both must name the
    // same person.
    EXPECT_EQ(m.list.Tri_Pos_Courant, 20);
    EXPECT_EQ(m.list.Tri_Pos_Dernier, 22);
    EXPECT_EQ(m.grid.TextMatrix(m.grid.Row(), 0), "P021");
    // The point is in column 4 of the first row, which would be position 24, while the last is 22.
    EXPECT_EQ(view.click(QPointF(999, 10), size), -1); // past the last person: nothing moves
    EXPECT_EQ(m.list.Tri_Pos_Courant, 20);
}
