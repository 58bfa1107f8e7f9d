// What the program tells screen readers as the focus moves: the cell a user lands on as a table takes
// the focus, told right after the table's own focus (in the same turn of the event loop, never a
// while later), and a text announced once the focus is back in the window it belongs to.
#include "HeardEvents.h"
#include "ScreenReaderEvents.h"

#include "platform/access/KeyboardAccess.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ombrix;

namespace ombrix {
// A window of the program (the watcher tells the focus in the program's own windows only).
class TellingWindow : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    TellingWindow()
    {
        auto *layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        table = new QTableWidget(3, 2, this);
        table->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Ville")});
        const char *cells[3][2] = {{"Martin", "Lyon"}, {"Durand", "Nice"}, {"Petit", "Pau"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                table->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
        layout->addWidget(box);
        layout->addWidget(table);
    }
    QLineEdit *box;
    QTableWidget *table;
};
// A window of the program with a box and a list of files.
class ListWindow : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes")
public:
    ListWindow()
    {
        auto *layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        list = new QListWidget(this);
        list->setAccessibleName(QStringLiteral("Fichiers"));
        list->addItems({QStringLiteral("a_bernard.jpg"), QStringLiteral("bernard.jpg")});
        layout->addWidget(box);
        layout->addWidget(list);
    }
    QLineEdit *box;
    QListWidget *list;
};
} // namespace ombrix

namespace {

// The window shown and active, the focus on its box, the table's current cell (row, column).
void ready(TellingWindow &w, int row, int column)
{
    KeyboardAccess::install();
    w.table->setCurrentCell(row, column);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The index of the first event of `type` about `object`, told by the program or not, at or after
// `from` (-1 when none); a `name` given must be the event's.
int indexOf(const test::ScreenReaderEvents &heard, QAccessible::Event type, const QObject *object, bool told,
            const QString &name = QString(), int from = 0)
{
    for (int i = from; i < int(heard.events.size()); ++i) {
        const test::HeardEvent &e = heard.events[size_t(i)];
        if (e.type == type && e.object == object && e.told == told && (name.isNull() || e.name == name))
            return i;
    }
    return -1;
}

} // namespace

// Tab into a table: the toolkit tells the bare table, then the program tells the current cell and
// announces it with its column, once the events posted as the focus came have run (no wait).
TEST(TellFocus, ATableTakenByTabTellsItsCurrentCellRightAfterItsOwnFocus)
{
    for (const QPoint at : {QPoint(1, 2), QPoint(0, 0)}) { // (column, row)
        SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(at.y()).arg(at.x()).toStdString());
        TellingWindow w;
        ready(w, at.y(), at.x());
        test::HeardEvents told;
        w.table->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w.table->hasFocus());
        EXPECT_EQ(told.focused, QStringList()) << "told before the table's own focus";
        QApplication::processEvents();
        const QString value = w.table->item(at.y(), at.x())->text();
        const QString column = w.table->horizontalHeaderItem(at.x())->text();
        EXPECT_EQ(told.focused, QStringList{value});
        EXPECT_EQ(told.announced, QStringList{column + QStringLiteral(" : ") + value});
    }
}

// The order as a screen reader's bridge gets it: the toolkit's focus on the table first, the cell
// after it, then announced with its column; also for a table whose current cell is set as it takes
// the focus (before the toolkit tells the table).
TEST(TellFocus, TheCellIsToldAfterTheToolkitsFocusOnTheTable)
{
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "a current cell" : "the current cell set as the focus comes");
        TellingWindow w;
        ready(w, 1, 1);
        // The program's grids set their current cell as they take the focus (from the grid's own
        // row and column): before the toolkit tells the table.
        struct CurrentOnFocus : QObject {
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::FocusIn)
                    static_cast<QTableWidget *>(watched)->setCurrentCell(0, 0);
                return false;
            }
        } currentOnFocus;
        if (!current)
            w.table->installEventFilter(&currentOnFocus);
        test::ScreenReaderEvents heard;
        w.table->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const int table = indexOf(heard, QAccessible::Focus, w.table, false, w.table->accessibleName());
        const QString value = w.table->currentItem() ? w.table->currentItem()->text() : QString();
        ASSERT_FALSE(value.isEmpty());
        EXPECT_EQ(value, current ? QStringLiteral("Nice") : QStringLiteral("Martin"));
        int firstCell = -1, lastCell = -1;
        for (int i = 0; i < int(heard.events.size()); ++i)
            if (heard.events[size_t(i)].type == QAccessible::Focus && heard.events[size_t(i)].object == w.table
                && i != table) {
                firstCell = firstCell < 0 ? i : firstCell;
                lastCell = i;
            }
        ASSERT_GE(table, 0);
        ASSERT_GE(firstCell, 0) << "the current cell was not told";
        EXPECT_GT(firstCell, table) << "a cell told before the table";
        EXPECT_EQ(heard.events[size_t(lastCell)].name, value);
        // and announced with its column
        const QString words = w.table->horizontalHeaderItem(w.table->currentColumn())->text() + QStringLiteral(" : ") + value;
        int said = -1;
        for (int i = 0; i < int(heard.events.size()); ++i)
            if (heard.events[size_t(i)].type == QAccessible::ObjectShow && heard.events[size_t(i)].name == words)
                said = i;
        EXPECT_GT(said, table) << "not announced: " << qPrintable(words);
    }
}

// A table that loses the focus before the events of its focus have run tells nothing of its cell;
// one taken by a click tells nothing either (the cell clicked is told by the toolkit).
TEST(TellFocus, ATableLeftAtOnceOrClickedTellsNoCell)
{
    TellingWindow w;
    ready(w, 1, 0);
    test::HeardEvents told;
    w.table->setFocus(Qt::TabFocusReason);
    w.box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(told.focused, QStringList());
    w.table->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(told.focused, QStringList());
    EXPECT_EQ(told.announced, QStringList());
}

// A text announced for a window that has not the focus is said once the focus comes into it, once;
// for the window that has it, or for no window, it is said at once.
TEST(TellFocus, AnAnnouncementWaitsForTheFocusToComeBackToItsWindow)
{
    TellingWindow back, other;
    back.show();
    other.show();
    auto activate = [](TellingWindow &w) {
        w.activateWindow();
        return QTest::qWaitFor([&w] { return w.box->hasFocus(); }, 5000);
    };
    ASSERT_TRUE(activate(other));
    test::HeardEvents heard;

    KeyboardAccess::announceOnceFocusIn(&back, QStringLiteral("Recherche terminée"));
    QApplication::processEvents();
    EXPECT_EQ(heard.announced, QStringList()) << "said before the focus came back";
    back.box->setFocus(Qt::OtherFocusReason); // its window is not the active one: no focus yet
    QApplication::processEvents();
    EXPECT_EQ(heard.announced, QStringList());
    ASSERT_TRUE(activate(back));
    QApplication::processEvents();
    EXPECT_EQ(heard.announced, QStringList{QStringLiteral("Recherche terminée")});
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(back));
    QApplication::processEvents();
    EXPECT_EQ(heard.announced, QStringList{QStringLiteral("Recherche terminée")}) << "said twice";

    heard.clear();
    KeyboardAccess::announceOnceFocusIn(&back, QStringLiteral("Déjà là"));
    KeyboardAccess::announceOnceFocusIn(nullptr, QStringLiteral("Sans fenêtre"));
    QApplication::processEvents();
    EXPECT_EQ(heard.announced, (QStringList{QStringLiteral("Déjà là"), QStringLiteral("Sans fenêtre")}));
}

// A list that stands on an entry already as it takes the focus by Tab (the person's own photo, chosen
// as its window opened) has that entry told after its own focus; one whose focus-in makes its first
// entry current has that entry told, once.
TEST(TellFocus, AListTakenByTabTellsTheEntryItStandsOnOnce)
{
    for (const int chosen : {1, -1}) {
        SCOPED_TRACE(chosen);
        KeyboardAccess::install();
        ListWindow w;
        if (chosen >= 0)
            w.list->setCurrentRow(chosen);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::ScreenReaderEvents heard;
        w.list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        QStringList entries;
        for (const test::HeardEvent &e : heard.events)
            if (e.type == QAccessible::Focus && e.object == w.list && e.name != w.list->accessibleName())
                entries << e.name;
        EXPECT_EQ(entries, QStringList{chosen >= 0 ? QStringLiteral("bernard.jpg") : QStringLiteral("a_bernard.jpg")});
    }
}

#include "test_tell_focus.moc"
