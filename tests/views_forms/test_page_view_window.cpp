// The page view opened from the main window: paging 23 persons at 5 x 4, counts and colours in the
// settings file, a click opening the card, an empty filter, the start-up option and the help key.
#include "HeardEvents.h"
#include "ViewsWindowFixture.h"

#include "platform/desktop/Shell.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace ombrix;
using namespace ombrix::test;

namespace {
QList<QStringList> numbered(int n)
{
    QList<QStringList> p;
    for (int i = 1; i <= n; ++i)
        p.append({QString("Nom%1").arg(i, 2, 10, QChar('0')), "Jean", i % 2 ? "Rouge" : "Vert", "Ville"});
    return p;
}

QPoint centreOfCell(FrmDiapo &view, int column, int row)
{
    const QSize s = view.picDiapo()->size();
    const int x = view.view().across(), y = view.view().down();
    return QPoint(s.width() * (2 * column + 1) / (2 * x), s.height() * (2 * row + 1) / (2 * y));
}
} // namespace

TEST_F(ViewsWindowTest, PageViewPagesTwentyThreePersonsAndAClickOpensTheCard)
{
    startWith(numbered(23));
    QAction *menu = window->menus().action(u("Mnu_Diapo"));
    int cardPosition = -1;
    QString cardName;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(900, 600);
        QApplication::processEvents();
        EXPECT_TRUE(menu->isChecked());
        EXPECT_EQ(view.windowTitle(), window->windowTitle());
        // Heard by what it is, not as the main window: the caption they share comes after.
        QAccessibleInterface *named = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(named, nullptr);
        EXPECT_TRUE(named->text(QAccessible::Name).startsWith(u("Diaporama du visagerie")))
            << named->text(QAccessible::Name).toStdString();
        EXPECT_NE(named->text(QAccessible::Name), QAccessible::queryAccessibleInterface(window.get())->text(QAccessible::Name));
        EXPECT_EQ(view.cboTri(0)->currentText(), u("Nom"));
        EXPECT_EQ(view.panel(1), u("Page 1/2"));
        EXPECT_EQ(view.panel(2), u("Nombre de personnes sélectionnées : 23"));
        view.button("Next")->trigger();
        EXPECT_EQ(view.panel(1), u("Page 2/2"));
        view.button("Next")->trigger();
        EXPECT_EQ(view.panel(1), u("Page 2/2"));
        // A click past the last person does nothing; on the first cell of page 2 opens the card.
        QTest::mouseClick(view.picDiapo(), Qt::LeftButton, {}, centreOfCell(view, 4, 0));
        EXPECT_EQ(QApplication::activeModalWidget(), &view);
        withModal<FrmFiche>([&] { QTest::mouseClick(view.picDiapo(), Qt::LeftButton, {}, centreOfCell(view, 0, 0)); },
                            [&](FrmFiche &card) {
                                cardPosition = list().Tri_Pos_Courant;
                                cardName = card.lblFiche(0)->text();
                                EXPECT_TRUE(card.cmdNext()->isEnabled());
                                EXPECT_TRUE(card.cmdPrevious()->isEnabled());
                            });
    });
    EXPECT_EQ(cardPosition, 20);
    EXPECT_EQ(cardName, u("NOM21"));
    EXPECT_FALSE(menu->isChecked());
    EXPECT_EQ(loadedPageView(), nullptr);
    // Closing gave the card's list back to the grid's own order.
    EXPECT_EQ(list().count(), 23);
    EXPECT_EQ(list().Fiche_Colonne_Tri, 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// "Ajouter une personne" leaves an empty row current in the grid: the page view counts and shows
// the two persons only, its first cell is the first person, and so is the card opened from the
// page view or from the empty row.
TEST_F(ViewsWindowTest, TheEmptyRowBeingFilledIsNoPersonOfThePageView)
{
    startWith({{u("Dupont"), u("Marie"), u("Rouge")}, {u("Martin"), u("Paul"), u("Vert")}});
    clickCell(1, 0);
    trigger("Mnu_Add");
    ASSERT_EQ(grid().Rows(), 4);
    ASSERT_TRUE(grid().TextMatrix(grid().Row(), 0).isEmpty());
    QString cardName;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(900, 600);
        QApplication::processEvents();
        EXPECT_EQ(view.panel(2), u("Nombre de personnes sélectionnées : 2"));
        EXPECT_EQ(list().count(), 2);
        for (const QString &e : list().entries)
            EXPECT_NE(OrderedEntry::read(e).key, QString(QChar(kNameSeparator))) << e.toStdString();
        withModal<FrmFiche>([&] { QTest::mouseClick(view.picDiapo(), Qt::LeftButton, {}, centreOfCell(view, 0, 0)); },
                            [&](FrmFiche &card) { cardName = card.lblFiche(0)->text(); });
    });
    EXPECT_EQ(cardName, u("DUPONT"));
    EXPECT_EQ(list().count(), 2);
    // The card asked for on the empty row shows the first person, not a blank card.
    clickCell(2, 0);
    trigger("Mnu_Add");
    ASSERT_TRUE(grid().TextMatrix(grid().Row(), 0).isEmpty());
    cardName.clear();
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) { cardName = card.lblFiche(0)->text(); });
    EXPECT_EQ(cardName, u("DUPONT"));
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

TEST_F(ViewsWindowTest, PageViewWritesCountsAndColoursToTheSettingsFile)
{
    startWith(numbered(5));
    CommonDialogResult black;
    black.cancelled = false;
    black.colour = Qt::black;
    dialogs.queue(black);
    dialogs.queueCancel();
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.cboCases(0)->setCurrentIndex(1);
        view.cboCases_Click(0);
        view.cboCases(1)->setCurrentIndex(0);
        view.cboCases_Click(1);
        EXPECT_EQ(view.panel(1), u("Page 1/3"));
        view.button("Palette")->trigger();
        EXPECT_EQ(view.picDiapo()->picture().pixelColor(3, 3), QColor(Qt::black));
        view.button("Font")->trigger(); // cancelled
    });
    EXPECT_EQ(LireINI(iniPath(), "SlideShow", "Nombre cases X"), u("2"));
    EXPECT_EQ(LireINI(iniPath(), "SlideShow", "Nombre cases Y"), u("1"));
    EXPECT_EQ(LireINI(iniPath(), "SlideShow", "Backcolor"), u("0"));
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Backcolor= 0")); // written after one blank
    EXPECT_EQ(LireINI(iniPath(), "SlideShow", "Fontcolor"), u(""));
    // A hand-edited count outside 1 to 10 gives the default.
    EcrireINI(iniPath(), "SlideShow", "Nombre cases X", "42");
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        EXPECT_EQ(view.cboCases(0)->currentText(), u("5"));
        EXPECT_EQ(view.cboCases(1)->currentText(), u("1"));
    });
}

TEST_F(ViewsWindowTest, AFilterMatchingNobodyGivesAnEmptyPage)
{
    startWith(numbered(6));
    setList(2, {u("Rouge"), u("Vert")});
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.cboTri(0)->setCurrentIndex(2);
        view.cboTri0_Click();
        EXPECT_EQ(view.cboTri(1)->count(), 3); // (Toutes les personnes), Rouge, Vert
        QTest::keyClicks(view.cboTri(1)->lineEdit(), "zz");
        QApplication::processEvents();
        EXPECT_EQ(view.panel(1), u("Page 1/1"));
        EXPECT_EQ(view.panel(2), u("Nombre de personnes sélectionnées : 0"));
        QTest::mouseClick(view.picDiapo(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(QApplication::activeModalWidget(), &view);
        // Clearing the text goes back to every person.
        view.cboTri(1)->lineEdit()->clear();
        view.cboTri1_Change(QString());
        EXPECT_EQ(view.cboTri(1)->currentText(), u("(Toutes les personnes)"));
        EXPECT_EQ(view.panel(2), u("Nombre de personnes sélectionnées : 6"));
        // "Trier" pressed: descending, and it stays so after the view.
        view.button("Trier")->trigger();
        EXPECT_EQ(OrderedEntry::read(list().entries.first()).levels[0], u("Vert"));
    });
    EXPECT_FALSE(window->persons().sortState().Tri_Croissant);
}

TEST_F(ViewsWindowTest, StartUpOptionShowsTheViewWhichTheMenuThenUnloads)
{
    SpecialFolders::createPath(dataFolder());
    EcrireINI(iniPath(), "Options", "Show SlideShow at startup", "1");
    startWith(numbered(3));
    FrmDiapo *view = loadedPageView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());
    EXPECT_TRUE(window->menus().action(u("Mnu_Diapo"))->isChecked());
    trigger("Mnu_Diapo");
    QApplication::processEvents();
    EXPECT_EQ(loadedPageView(), nullptr);
    EXPECT_FALSE(window->menus().action(u("Mnu_Diapo"))->isChecked());
}

TEST_F(ViewsWindowTest, ClosingTheMainWindowClosesTheViewShownAtStartUp)
{
    SpecialFolders::createPath(dataFolder());
    EcrireINI(iniPath(), "Options", "Show SlideShow at startup", "1");
    startWith(numbered(3));
    QPointer<FrmDiapo> view = loadedPageView();
    ASSERT_FALSE(view.isNull());
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(loadedPageView(), nullptr);
    window.reset(); // the view goes with the window, its list given back already
    EXPECT_TRUE(view.isNull());
}

TEST_F(ViewsWindowTest, HelpKeyHidesTheViewWhichStaysLoaded)
{
    startWith(numbered(3));
    ShellResponder shell;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        QTest::keyClick(&view, Qt::Key_F1);
        QApplication::processEvents();
        EXPECT_FALSE(view.isVisible());
        EXPECT_TRUE(view.isLoaded());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    });
    ASSERT_NE(loadedPageView(), nullptr);
    EXPECT_TRUE(window->menus().action(u("Mnu_Diapo"))->isChecked());
    ASSERT_EQ(shell.opened().size(), 1);
    EXPECT_TRUE(shell.opened()[0].toLocalFile().endsWith("/Aide/3600.htm"));
    trigger("Mnu_Diapo");
    QApplication::processEvents();
    EXPECT_EQ(loadedPageView(), nullptr);
}

// A screen-reader user turns the pages with the keys on the focused page: each turn is told by the
// page itself, which names its page and describes the persons it shows, in their order (setting
// them is what sends the reader its events).
TEST_F(ViewsWindowTest, EachPageTurnIsToldByTheFocusedPageWithItsPersons)
{
    startWith(numbered(23));
    QString name1, description1, name2, description2;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(900, 600);
        QApplication::processEvents();
        view.picDiapo()->setFocus(Qt::TabFocusReason);
        QAccessibleInterface *page = QAccessible::queryAccessibleInterface(view.picDiapo());
        ASSERT_NE(page, nullptr);
        name1 = page->text(QAccessible::Name);
        description1 = page->text(QAccessible::Description);
        EXPECT_TRUE(page->state().focused);
        QTest::keyClick(view.picDiapo(), Qt::Key_PageDown);
        EXPECT_EQ(view.panel(1), u("Page 2/2"));
        name2 = page->text(QAccessible::Name);
        description2 = page->text(QAccessible::Description);
        // A closed box's value is heard with its name, and follows the value.
        QComboBox *sort = view.cboTri(0);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(sort)->text(QAccessible::Description), u("Trier selon : Nom"));
        sort->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sort, Qt::Key_Down);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(sort)->text(QAccessible::Description),
                  u("Trier selon : ") + sort->currentText());
        EXPECT_NE(sort->currentText(), u("Nom"));
    });
    EXPECT_EQ(name1, u("Page 1/2"));
    QStringList first;
    for (int i = 1; i <= 20; ++i)
        first << QString("Nom%1 Jean").arg(i, 2, 10, QChar('0'));
    EXPECT_EQ(description1, first.join(u(", ")));
    EXPECT_EQ(name2, u("Page 2/2"));
    EXPECT_EQ(description2, u("Nom21 Jean, Nom22 Jean, Nom23 Jean"));
}

// A page turn is told whatever control has the focus: a page button pressed by the keyboard, a box
// of the toolbar (PageDown, PageUp), the page itself (its arrows): the page's name and its persons.
TEST_F(ViewsWindowTest, APageTurnIsToldWhateverControlHasTheFocus)
{
    startWith(numbered(23));
    HeardEvents heard;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(900, 600);
        QApplication::processEvents();
        auto *next = view.tlbDiapo()->findChild<QWidget *>(u("tlb_Next"));
        auto *first = view.tlbDiapo()->findChild<QWidget *>(u("tlb_Debut"));
        ASSERT_NE(next, nullptr);
        ASSERT_NE(first, nullptr);
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Space);
        EXPECT_EQ(view.panel(1), u("Page 2/2"));
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(view.panel(1), u("Page 1/2"));
        view.cboTri(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view.cboTri(0), Qt::Key_PageDown);
        EXPECT_EQ(view.panel(1), u("Page 2/2"));
        EXPECT_EQ(view.cboTri(0)->currentText(), u("Nom")); // the box keeps its value
        view.picDiapo()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view.picDiapo(), Qt::Key_Left);
        EXPECT_EQ(view.panel(1), u("Page 1/2"));
    });
    QStringList first;
    for (int i = 1; i <= 20; ++i)
        first << QString("Nom%1 Jean").arg(i, 2, 10, QChar('0'));
    const QString page1 = u("Page 1/2 : ") + first.join(u(", "));
    const QString page2 = u("Page 2/2 : Nom21 Jean, Nom22 Jean, Nom23 Jean");
    EXPECT_EQ(heard.announced, (QStringList{page2, page1, page2, page1}));
}

// Two pupils of one name and first name in two classes, as a class list appended to the board by
// an import holds them: the page view counts and shows both, each cell opens the card of its own
// pupil, the card's walk meets both, and an edit on the second pupil's card lands in its own record.
TEST_F(ViewsWindowTest, TwoPupilsOfOneNameAreBothInThePageViewAndOnTheirOwnCards)
{
    startWith({{u("Martin"), u("Léa"), u("6e B"), u("Rennes")},
               {u("Bernard"), u("Zoé"), u("5e A"), u("Nantes")},
               {u("Martin"), u("Léa"), u("5e A"), u("Brest")}});
    QStringList cards;
    QStringList walked;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(900, 600);
        QApplication::processEvents();
        EXPECT_EQ(view.panel(2), u("Nombre de personnes sélectionnées : 3"));
        for (int cell = 0; cell < 3; ++cell)
            withModal<FrmFiche>(
                [&] { QTest::mouseClick(view.picDiapo(), Qt::LeftButton, {}, centreOfCell(view, cell, 0)); },
                [&](FrmFiche &card) {
                    cards << card.lblFiche(0)->text() + " " + card.card().Grid().TextMatrix(1, 1) + " "
                                 + card.card().Grid().TextMatrix(2, 1);
                    if (cell != 0)
                        return;
                    while (card.cmdNext()->isEnabled()) {
                        card.cmdNext()->click();
                        walked << card.card().Grid().TextMatrix(2, 1);
                    }
                });
    });
    EXPECT_EQ(cards, (QStringList{u("BERNARD 5e A Nantes"), u("MARTIN 6e B Rennes"), u("MARTIN 5e A Brest")}));
    EXPECT_EQ(walked, (QStringList{u("Rennes"), u("Brest")}));

    // The card of the second Martin: its town edited, in its own record of the board file.
    clickCell(rowOf("Bernard"), 0);
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        card.cmdNext()->click();
        card.cmdNext()->click();
        ASSERT_EQ(card.card().Grid().TextMatrix(2, 1), u("Brest"));
        TitledGridView *g = card.Grid();
        clickGridCell(g, 2, 1);
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(card.txtEdit()->isVisible());
        QTest::keyClick(card.txtEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(card.txtEdit(), "Quimper");
        QTest::keyClick(card.txtEdit(), Qt::Key_Return);
        QApplication::processEvents();
    });
    QStringList towns;
    for (const QDomElement &p : persons::personElements(readBoard(boardPath)))
        towns << persons::personCell(p, 2) + " " + persons::personCell(p, 3);
    EXPECT_EQ(towns, (QStringList{u("6e B Rennes"), u("5e A Nantes"), u("5e A Quimper")}));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().value(0).text.toStdString();
}
