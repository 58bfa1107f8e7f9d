// A class typed into the person grid the natural way, with real key events on the window: name,
// Right, first name, Right, town... After every arrow that ends an edit the current cell is the
// edited person's row (where the sort put it) in the edited column, moved by the arrow; and what
// the grid shows is what the board file holds, however fast the keys come.
#include "WindowFixture.h"

#include "platform/jobs/widgets/FrmWait.h"

#include <QClipboard>
#include <QMenu>
#include <functional>
#include <memory>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A sequence is a list of steps separated by "|": a key name below, a check of the current cell
// "=Name*First name:col" (the current row's names, the current column, the editor closed), or text
// typed one key at a time.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString text; // what the key types, as the keyboard reports it
};
const QMap<QString, Stroke> &keyNames()
{
    static const QMap<QString, Stroke> k = {
        {u("Right"), {Qt::Key_Right, {}, {}}},
        {u("Left"), {Qt::Key_Left, {}, {}}},
        {u("Up"), {Qt::Key_Up, {}, {}}},
        {u("Down"), {Qt::Key_Down, {}, {}}},
        {u("Enter"), {Qt::Key_Return, {}, u("\r")}},
        {u("Esc"), {Qt::Key_Escape, {}, u("\x1b")}},
        {u("Tab"), {Qt::Key_Tab, {}, u("\t")}},
        {u("Backtab"), {Qt::Key_Backtab, Qt::ShiftModifier, {}}},
        {u("Home"), {Qt::Key_Home, {}, {}}},
        {u("End"), {Qt::Key_End, {}, {}}},
        {u("PageUp"), {Qt::Key_PageUp, {}, {}}},
        {u("PageDown"), {Qt::Key_PageDown, {}, {}}},
        {u("Ctrl+Home"), {Qt::Key_Home, Qt::ControlModifier, {}}},
        {u("Ctrl+End"), {Qt::Key_End, Qt::ControlModifier, {}}},
        {u("Ctrl+V"), {Qt::Key_V, Qt::ControlModifier, u("\x16")}},
        {u("F10"), {Qt::Key_F10, {}, {}}},
    };
    return k;
}

// The key a keyboard reports for a typed character, and the character's text.
Qt::Key keyOf(QChar c)
{
    if (c.isLetter() && c.unicode() < 128)
        return Qt::Key(c.toUpper().unicode());
    if (c.isDigit())
        return Qt::Key(Qt::Key_0 + c.digitValue());
    return Qt::Key(c.toUpper().unicode());
}

// The persons of the grid ("name*first name/column 2/column 3"), the empty row being filled left out.
QStringList gridPersons(FlexGridModel &g)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, 0).isEmpty() || !g.TextMatrix(r, 1).isEmpty())
            out << g.TextMatrix(r, 0) + u("*") + g.TextMatrix(r, 1) + u("/") + g.TextMatrix(r, 2) + u("/")
                       + g.TextMatrix(r, 3);
    out.sort();
    return out;
}

// The same from the board file as saved.
QStringList filePersons(const QString &path)
{
    QStringList out;
    for (const QDomElement &p : persons::personElements(readBoard(path)))
        out << p.attribute(QStringLiteral("NOM_COMPLET")) + u("/") + persons::personCell(p, 2) + u("/")
                   + persons::personCell(p, 3);
    out.sort();
    return out;
}

class GridTyping : public WindowTest {
public:
    // The window shown and active, as the user sees it: keys go to the control with the focus.
    void showWindow()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QWidget *focused()
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f : window.get();
    }
    QString where()
    {
        const int r = grid().Row();
        return grid().TextMatrix(r, 0) + u("*") + grid().TextMatrix(r, 1) + u(":") + QString::number(grid().Col());
    }

    // Plays a sequence key by key as the window system delivers the keys (to the window, which
    // tries each as a shortcut, then hands it to the control that has the focus), each key handled
    // before the next.
    void play(const QString &sequence)
    {
        QWindow *w = window->windowHandle();
        for (const QString &step : sequence.split(QLatin1Char('|'))) {
            SCOPED_TRACE(step.toStdString());
            if (step.startsWith(QLatin1Char('='))) {
                EXPECT_EQ(where(), step.mid(1));
                EXPECT_FALSE(editor()->isVisible());
                // The current cell is one the user sees (never the hidden key column), and the
                // view reports it as its current cell.
                EXPECT_FALSE(view()->isColumnHidden(grid().Col()));
                EXPECT_EQ(view()->currentIndex().column(), grid().Col());
            } else if (keyNames().contains(step)) {
                const Stroke k = keyNames().value(step);
                QTest::sendKeyEvent(QTest::Press, w, k.key, k.text, k.mods);
                QTest::sendKeyEvent(QTest::Release, w, k.key, k.text, k.mods);
                QApplication::processEvents();
            } else {
                for (const QChar c : step) {
                    QTest::sendKeyEvent(QTest::Press, w, keyOf(c), QString(c), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, w, keyOf(c), QString(c), Qt::NoModifier);
                    QApplication::processEvents();
                }
            }
        }
    }

    // The key events of a sequence as the window system delivers them: to the window, which hands
    // each to the control that has the focus when its turn comes.
    QList<QKeyEvent *> windowKeys(const QString &sequence)
    {
        QList<QKeyEvent *> events;
        const auto add = [&](Qt::Key k, const QString &text) {
            events << new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, text)
                   << new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, text);
        };
        for (const QString &step : sequence.split(QLatin1Char('|'))) {
            if (keyNames().contains(step)) {
                const Stroke k = keyNames().value(step);
                events << new QKeyEvent(QEvent::KeyPress, k.key, k.mods, k.text)
                       << new QKeyEvent(QEvent::KeyRelease, k.key, k.mods, k.text);
            } else {
                for (const QChar c : step)
                    add(keyOf(c), QString(c));
            }
        }
        return events;
    }
    // Lets every posted event run.
    void settle()
    {
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents();
    }
    // Posts the key events of windowKeys() to the window one key (press and release) every `ms`
    // milliseconds while the event loop runs, as a fast typist's keys come, then lets them all run.
    void typeEvery(int ms, const QList<QKeyEvent *> &events)
    {
        QWindow *w = window->windowHandle();
        int sent = 0;
        QTimer typist;
        typist.setInterval(ms);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            if (sent < events.size()) {
                QCoreApplication::postEvent(w, events[sent++]);
                QCoreApplication::postEvent(w, events[sent++]);
            }
        });
        typist.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent == events.size(); }, 60000));
        typist.stop();
        settle();
    }

    // Closes the program and starts it again on the same board.
    void restart()
    {
        const QString path = board().Fichier_Courant();
        window->close();
        window.reset();
        QApplication::processEvents();
        appState() = AppState();
        board().release();
        board().setFichier_Courant(QString());
        EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("StartUpFile"), path);
        start();
    }
};

} // namespace

// Each sequence starts on a board (a new one when `people` is empty) with the mouse on a name cell
// (or "Ajouter une personne"), then types; the grid and the saved file must hold `expected`.
TEST_F(GridTyping, ArrowsEndingAnEditLeaveTheEditedPersonCurrentAndMoved)
{
    struct Case {
        const char *name;
        QList<QStringList> people;
        const char *startOn; // a person's name cell clicked first; "" the first row; "+" adds a person
        const char *keys;
        QStringList expected;
    };
    const QList<QStringList> three = {{u("Bernard"), u("Anne")}, {u("Martin"), u("Paul")}, {u("Petit"), u("Luc")}};
    const Case cases[] = {
        {"name, first name, town", {}, "", "durand|Right|=Durand*:1|Anne|Right|=Durand*Anne:2|Lille|Enter",
         {u("Durand*Anne/Lille/")}},
        {"name, first name and two more columns", {}, "",
         "durand|Right|Anne|Right|Lille|Right|=Durand*Anne:3|6A|Enter", {u("Durand*Anne/Lille/6A")}},
        {"a name that sorts first", three, "+", "aubry|Right|=Aubry*:1|Zoe|Right|=Aubry*Zoe:2|Lyon|Enter",
         {u("Aubry*Zoe/Lyon/"), u("Bernard*Anne//"), u("Martin*Paul//"), u("Petit*Luc//")}},
        {"a name that sorts last", three, "+", "zola|Right|=Zola*:1|Emile|Right|=Zola*Emile:2|Paris|Enter",
         {u("Bernard*Anne//"), u("Martin*Paul//"), u("Petit*Luc//"), u("Zola*Emile/Paris/")}},
        {"a first name that moves the person", {{u("Durand"), u("Luc")}, {u("Durand"), u("Anne")}}, "+",
         "durand|Right|=Durand*:1|Bea|Right|=Durand*Bea:2|Nice|Enter",
         {u("Durand*Anne//"), u("Durand*Bea/Nice/"), u("Durand*Luc//")}},
        {"Left back into the first name", {}, "", "durand|Right|Anne|Right|Lille|Home|Left|=Durand*Anne:1|Annie|Enter",
         {u("Durand*Annie/Lille/")}},
        {"Down after a name edit", three, "Martin", "aubert|Down|=Bernard*Anne:0|Right|Annie|Enter",
         {u("Aubert*Paul//"), u("Bernard*Annie//"), u("Petit*Luc//")}},
        {"Up after a name edit", three, "Bernard", "zadig|Up|=Petit*Luc:0|Right|Louise|Enter",
         {u("Martin*Paul//"), u("Petit*Louise//"), u("Zadig*Anne//")}},
        {"Tab and Shift+Tab", {}, "", "durand|Tab|=Durand*:1|Anne|Tab|Lil|Left|Backtab|=Durand*Anne:1|Annie|Enter",
         {u("Durand*Annie/Lil/")}},
        {"Esc on the town leaves its cell current", {}, "", "durand|Right|Anne|Right|Lil|Esc|=Durand*Anne:2|Lyon|Enter",
         {u("Durand*Anne/Lyon/")}},
        // The grid's own keys, the editor closed.
        {"Right and End stop before the hidden key column", {}, "",
         "durand|Right|Anne|Right|Lille|Right|6A|Right|=Durand*Anne:4|Right|=Durand*Anne:4|Left|=Durand*Anne:3|End"
         "|=Durand*Anne:4|Home|=Durand*Anne:0|End|Up|=Durand*Anne:4",
         {u("Durand*Anne/Lille/6A")}},
        {"Ctrl+End, Ctrl+Home, Page Down and Page Up reach the last and the first person", three, "Martin",
         "Ctrl+End|=Petit*Luc:4|Ctrl+Home|=Bernard*Anne:0|PageDown|=Petit*Luc:0|PageUp|=Bernard*Anne:0|Down"
         "|=Martin*Paul:0|Right|Ctrl+End|=Petit*Luc:4|Right|=Petit*Luc:4|Home|Ctrl+Home|=Bernard*Anne:0",
         {u("Bernard*Anne//"), u("Martin*Paul//"), u("Petit*Luc//")}},
        {"Ctrl+Home leaves the row being added, which goes", three, "+",
         "Ctrl+Home|=Bernard*Anne:0|Down|=Martin*Paul:0|Ctrl+End|Ctrl+Home|Down|=Martin*Paul:0",
         {u("Bernard*Anne//"), u("Martin*Paul//"), u("Petit*Luc//")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        if (c.people.isEmpty())
            start();
        else
            startWith(c.people);
        boxes.clear();
        showWindow();
        const QString path = board().Fichier_Courant();
        if (QString::fromUtf8(c.startOn) == u("+"))
            trigger("Mnu_Add");
        else
            clickCell(*c.startOn ? rowOf(u(c.startOn)) : 1, 0);
        play(u(c.keys));
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(gridPersons(grid()), c.expected);
        EXPECT_EQ(filePersons(path), c.expected);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
}

// The sort can put another person whose names begin like the edited one's above it (here in a
// descending sort "Dupont Paul" above "Du"): the arrow still starts from the edited person.
TEST_F(GridTyping, ArrowsFollowTheEditedPersonNotTheFirstLookAlike)
{
    startWith({{u("Dupont"), u("Paul")}, {u("Martin"), u("")}});
    showWindow();
    clickCell(0, 0); // the name column, sorted descending
    ASSERT_FALSE(window->persons().sortState().Tri_Croissant);
    clickCell(rowOf(u("Martin")), 0);
    play(u("du|Right|=Du*:1|Marc|Enter"));
    EXPECT_EQ(gridPersons(grid()), QStringList({u("Du*Marc//"), u("Dupont*Paul//")}));
    EXPECT_EQ(filePersons(boardPath), QStringList({u("Du*Marc//"), u("Dupont*Paul//")}));
}

// "Ajouter une personne", then a name, Tab, a first name and Enter, with the keys typed one by
// one, all queued before the first is handled, or every 15 ms on a board whose commit takes longer:
// the same person in the grid, in the file, and in the grid after the program starts again.
TEST_F(GridTyping, KeysTypedFasterThanACommitAreNeitherLostNorMisplaced)
{
    const QString keys = u("Dupond|Tab|Jean|Enter");
    QList<QStringList> big;
    for (int i = 0; i < 1500; ++i)
        big << QStringList{u("Nom%1").arg(i, 4, 10, QLatin1Char('0')), u("Prénom"), u("6A")};
    enum Way { OneByOne, AllQueued, Every15ms };
    struct Case {
        const char *name;
        Way way;
        bool bigBoard;
    };
    const Case cases[] = {{"one by one", OneByOne, false},
                          {"all queued", AllQueued, false},
                          {"all queued, large board", AllQueued, true},
                          {"every 15 ms, large board", Every15ms, true}};
    QStringList slow;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        if (c.bigBoard)
            startWith(big);
        else
            start();
        boxes.clear();
        showWindow();
        const QString path = board().Fichier_Courant();
        trigger("Mnu_Add");
        ASSERT_EQ(focused(), view());
        const int added = grid().Row();
        ASSERT_TRUE(grid().TextMatrix(added, 0).isEmpty());
        if (c.way == OneByOne) {
            play(keys);
        } else {
            const QList<QKeyEvent *> events = windowKeys(keys);
            QWindow *w = window->windowHandle();
            if (c.way == AllQueued) {
                for (QKeyEvent *e : events)
                    QCoreApplication::postEvent(w, e);
                settle();
            } else {
                typeEvery(15, events);
            }
        }
        EXPECT_FALSE(editor()->isVisible());
        QStringList shown = gridPersons(grid());
        const QStringList stored = filePersons(path);
        EXPECT_EQ(shown, stored);
        // The new person, as the keys typed slowly make it.
        QStringList added_;
        for (const QString &p : stored)
            if (!p.startsWith(u("Nom")))
                added_ << p;
        if (slow.isEmpty())
            slow = added_;
        EXPECT_EQ(added_, slow);
        EXPECT_EQ(stored.size(), (c.bigBoard ? big.size() : 0) + 1);
        restart();
        EXPECT_EQ(gridPersons(grid()), stored);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
    EXPECT_EQ(slow, QStringList{u("Dupond*Jean//")});
}

// A board of 700 pupils: from the third one's town down, "Aaa" Down "Bbb" Down ... "Fff" Enter typed
// at 25 ms a key. With "Redimensionner automatiquement les colonnes à chaque saisie" ticked every
// commit fits the columns of the whole grid (measured and saved on workers while the window
// answers): the keys that come meanwhile act after it, as they do with the box unticked. The grid
// and the board file hold every value on its own row.
TEST_F(GridTyping, KeysTypedWhileTheColumnsAreFittedAfterEachCommitAreKept)
{
    const int pupils = 700, town = 3, first = 3;
    QList<QStringList> board700;
    for (int i = 1; i <= pupils; ++i)
        board700 << QStringList{u("Nom%1").arg(i, 3, 10, QLatin1Char('0')), u("Prénom"), u("6A"), u("Lyon")};
    const QStringList typed = {u("Aaa"), u("Bbb"), u("Ccc"), u("Ddd"), u("Eee"), u("Fff")};
    for (const bool autosize : {true, false}) {
        SCOPED_TRACE(autosize ? "columns fitted at each commit" : "columns left as they are");
        window.reset();
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        EcrireINI(iniPath(), u("Largeur colonnes"), u("Autosize"), autosize ? u("1") : u("0"));
        startWith(board700);
        // The program's own progress window, whose events run in the program's waits.
        FrmWait live(window.get());
        setProgressWindow(&live);
        const std::shared_ptr<void> restore(nullptr, [](void *) { setProgressWindow(nullptr); });
        showWindow();
        ASSERT_GE(qint64(grid().Cols()) * grid().Rows(), MainWindow::kAutoSizeAsideCells);
        clickCell(first, town);
        ASSERT_EQ(grid().TextMatrix(first, 0), u("Nom003"));
        const QList<QKeyEvent *> events = windowKeys(typed.join(u("|Down|")) + u("|Enter"));
        typeEvery(25, events);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor()->isVisible(); }, 5000));
        settle();
        // Every pupil's town, in the grid and in the file, on the pupil's own row.
        QMap<QString, QString> stored;
        for (const QDomElement &p : persons::personElements(readBoard(boardPath)))
            stored.insert(p.attribute(QStringLiteral("NOM_COMPLET")), persons::personCell(p, town));
        ASSERT_EQ(grid().Rows() - 1, pupils);
        for (int r = 1; r <= pupils; ++r) {
            const QString name = grid().TextMatrix(r, 0);
            const QString expected = r >= first && r < first + typed.size() ? typed[r - first] : u("Lyon");
            EXPECT_EQ(name, u("Nom%1").arg(r, 3, 10, QLatin1Char('0')));
            EXPECT_EQ(grid().TextMatrix(r, town), expected) << "grid, row " << r;
            EXPECT_EQ(stored.value(name + u("*Prénom")), expected) << "file, " << name.toStdString();
        }
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
}

// Ctrl+V opens the editor, lets pending events run, then fills and commits it. Keys already queued
// behind it wait for the paste to end: the pasted text goes into the cell it was pasted on and the
// next keys act after it, as when they come one by one.
TEST_F(GridTyping, KeysQueuedBehindAPasteWaitForIt)
{
    const QString keys = u("Ctrl+V|Right|Lyon|Enter");
    const QStringList expected = {u("Durand*Anne//"), u("Martin*Paul/6A/Lyon")};
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "one by one");
        window.reset();
        cleanHome();
        startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
        showWindow();
        QApplication::clipboard()->setText(u("6A"));
        clickCell(rowOf(u("Martin")), 2);
        ASSERT_EQ(focused(), view());
        if (queued) {
            for (QKeyEvent *e : windowKeys(keys))
                QCoreApplication::postEvent(window->windowHandle(), e);
            settle();
        } else {
            play(keys);
        }
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(gridPersons(grid()), expected);
        EXPECT_EQ(filePersons(boardPath), expected);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
}

namespace {

// The controls that gain the focus while `run` runs, by object name (a window without one by its
// class), in order.
QStringList focusTrail(const std::function<void()> &run)
{
    QStringList trail;
    const QMetaObject::Connection c = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *now) {
        trail << (now ? (now->objectName().isEmpty() ? QString::fromLatin1(now->metaObject()->className()) : now->objectName())
                      : u("(none)"));
    });
    run();
    QObject::disconnect(c);
    return trail;
}

// The controls of a trail that are neither the grid nor its cell editor.
QStringList outsideTheGrid(const QStringList &trail)
{
    QStringList out;
    for (const QString &w : trail)
        if (w != u("txtEdit") && w != u("HfgdOmbrix"))
            out << w;
    return out;
}

} // namespace

// Every way of ending an edit, and the commands that drop one: the focus goes from the editor back
// to the grid and nowhere else (never through the start buttons or the toolbar), and the grid keeps
// it once a window opened meanwhile has closed.
TEST_F(GridTyping, EndingAnEditGivesTheFocusStraightBackToTheGrid)
{
    startWith({{u("Bernard"), u("Anne")}, {u("Martin"), u("Paul")}, {u("Petit"), u("Luc")}, {u("Zola"), u("")}});
    showWindow();
    clickCell(rowOf(u("Martin")), 0);
    ASSERT_EQ(focused(), view());
    QApplication::clipboard()->setText(u("Lyon"));
    const QStringList trail = focusTrail([&] {
        // Enter, Right, Tab, Shift+Tab, Esc, Left, Down, Up; a paste; a refused duplicate.
        play(u("Martinez|Enter|=Martinez*Paul:0|Right|Paula|Tab|=Martinez*Paula:2|Ctrl+V|=Martinez*Paula:2|Nice|Backtab"
               "|=Martinez*Paula:1|Pau|Esc|=Martinez*Paula:0|Petit|Right|=Petit*Paula:1|Luc|Enter|=Petit*Paula:1"
               "|Pauline|Down|=Zola*:1|Up|=Petit*Pauline:1|Home|Up|Up|Up|=Bernard*Anne:0"));
    });
    EXPECT_FALSE(trail.isEmpty());
    EXPECT_EQ(outsideTheGrid(trail), QStringList()) << trail.join(u(" > ")).toStdString();
    EXPECT_EQ(focused(), view());
    EXPECT_EQ(gridPersons(grid()),
              QStringList({u("Bernard*Anne//"), u("Petit*Luc//"), u("Petit*Pauline/Nice/"), u("Zola*//")}));
    EXPECT_EQ(filePersons(boardPath), gridPersons(grid()));
    EXPECT_EQ(boxTexts().size(), 1) << boxTexts().join(u("|")).toStdString(); // the duplicate's message

    // A command that needs the grid free drops the edit; once its window has closed, the grid has
    // the focus on its current cell.
    clickCell(rowOf(u("Bernard")), 1);
    play(u("Ann"));
    ASSERT_TRUE(editor()->isVisible());
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Escape);
    });
    closer.start();
    const QStringList sortTrail = focusTrail([&] { trigger("Mnu_Sort"); });
    closer.stop();
    settle();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_FALSE(sortTrail.contains(u("txtEdit"))) << sortTrail.join(u(" > ")).toStdString();
    // The window gives the focus back to the grid once it is active again.
    EXPECT_EQ(window->focusWidget(), view());
    showWindow();
    EXPECT_EQ(focused(), view());
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Bernard")), 1), u("Anne")); // the edit dropped
    EXPECT_EQ(view()->currentIndex().row() + grid().FixedRows(), grid().Row());
    EXPECT_EQ(view()->currentIndex().column(), grid().Col());
    EXPECT_EQ(filePersons(boardPath), gridPersons(grid()));

    // The name of a person without first name emptied, then Tab: nothing is written, and the
    // grid keeps the focus.
    clickCell(rowOf(u("Zola")), 0);
    const QStringList emptiedTrail = focusTrail([&] {
        QTest::keyClick(window->windowHandle(), Qt::Key_Backspace);
        play(u("Tab"));
    });
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(focused(), view()) << emptiedTrail.join(u(" > ")).toStdString();
    EXPECT_EQ(outsideTheGrid(emptiedTrail), QStringList()) << emptiedTrail.join(u(" > ")).toStdString();
    EXPECT_TRUE(boardKeys(boardPath).contains(u("Zola*")));
}

// The menus from the keyboard around a commit: Alt and a letter, or F10, typed while Enter's commit
// runs or queued right behind it, open their menu once the commit is over, and the menu stays open
// (the commit's focus does not close it); Esc closes it and the grid has the focus on the edited
// person, whose cells are as typed.
TEST_F(GridTyping, AMenuOpenedByItsKeyDuringOrAfterACommitStaysOpen)
{
    enum When { During, Queued };
    struct Case {
        const char *name;
        When when;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *menu;
    };
    const Case cases[] = {{"Alt+F during the commit", During, Qt::Key_F, Qt::AltModifier, "Mnu_File"},
                          {"F10 during the commit", During, Qt::Key_F10, {}, "Mnu_File"},
                          {"Alt+F queued behind Enter", Queued, Qt::Key_F, Qt::AltModifier, "Mnu_File"},
                          {"F10 queued behind Enter", Queued, Qt::Key_F10, {}, "Mnu_File"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startWith({{u("Bernard"), u("Anne")}, {u("Martin"), u("Paul")}, {u("Petit"), u("Luc")}});
        showWindow();
        QMenu *menu = window->menus().menu(u(c.menu));
        ASSERT_NE(menu, nullptr);
        clickCell(rowOf(u("Martin")), 1);
        play(u("Pierre"));
        ASSERT_TRUE(editor()->isVisible());
        const QString letter = c.mods & Qt::AltModifier ? QKeySequence(c.key).toString().toLower() : QString();
        // The menu opens once the commit is over: the editor closed, the board file written.
        bool opened = false, openedAfterCommit = false;
        const QMetaObject::Connection shown = QObject::connect(menu, &QMenu::aboutToShow, [&] {
            opened = true;
            openedAfterCommit = !editor()->isVisible() && boardKeys(boardPath).contains(u("Martin*Pierre"));
        });
        QStringList trail;
        if (c.when == During) {
            // The key comes from the window system while Enter is being handled, as soon as the
            // grid's cell changes.
            bool sent = false;
            const QMetaObject::Connection conn = QObject::connect(&grid(), &QAbstractItemModel::dataChanged, [&] {
                if (sent)
                    return;
                sent = true;
                QTest::sendKeyEvent(QTest::Press, window->windowHandle(), c.key, letter, c.mods);
                QTest::sendKeyEvent(QTest::Release, window->windowHandle(), c.key, letter, c.mods);
            });
            trail = focusTrail([&] { play(u("Enter")); settle(); });
            QObject::disconnect(conn);
            EXPECT_TRUE(sent);
        } else {
            QList<QKeyEvent *> events = windowKeys(u("Enter"));
            events << new QKeyEvent(QEvent::KeyPress, c.key, c.mods, letter)
                   << new QKeyEvent(QEvent::KeyRelease, c.key, c.mods, letter);
            trail = focusTrail([&] {
                for (QKeyEvent *e : events)
                    QCoreApplication::postEvent(window->windowHandle(), e);
                settle();
            });
        }
        QObject::disconnect(shown);
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_TRUE(opened);
        EXPECT_TRUE(openedAfterCommit);
        // The focus goes from the grid to the menu bar that opens the menu, and nowhere else.
        EXPECT_EQ(trail.filter(u("QMenuBar"), Qt::CaseSensitive).size() + trail.filter(u("Hfgd")).size()
                      + trail.filter(u("txtEdit")).size(),
                  trail.size())
            << trail.join(u(" > ")).toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << trail.join(u(" > ")).toStdString();
        EXPECT_EQ(gridPersons(grid()), QStringList({u("Bernard*Anne//"), u("Martin*Pierre//"), u("Petit*Luc//")}));
        EXPECT_EQ(filePersons(boardPath), gridPersons(grid()));
        if (QWidget *open = QApplication::activePopupWidget())
            QTest::keyClick(open, Qt::Key_Escape);
        settle();
        if (QApplication::activePopupWidget()) // F10 leaves the menu bar active: a second Esc leaves it
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(where(), u("Martin*Pierre:0")); // the edited person found again
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
}
