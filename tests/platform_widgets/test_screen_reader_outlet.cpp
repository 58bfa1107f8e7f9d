// What reaches a screen reader through the program's one outlet of accessibility events, read as a
// screen reader's bridge gets them (the toolkit's events and the program's own, in order): a job's
// progress told a few times, not for every item; a dialog that opens kept quiet alone, without a
// timer, the tests hearing what a screen reader hears; words queued for a window that closed since
// dropped; the progress window answering at once while a job's step runs aside.
#include "ScreenReaderEvents.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/WorkAside.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/QuietOpening.h"
#include "platform/access/ScreenReaderOutlet.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace ombrix;

namespace ombrix {
// A dialog of the program: a label, a box, a table and a bar.
class OutletDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    OutletDialog()
    {
        auto *layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("Début"), this);
        box = new QLineEdit(this);
        box->setAccessibleName(QStringLiteral("Nom"));
        table = new QTableWidget(2, 2, this);
        bar = new QProgressBar(this);
        layout->addWidget(label);
        layout->addWidget(box);
        layout->addWidget(table);
        layout->addWidget(bar);
    }
    QLabel *label;
    QLineEdit *box;
    QTableWidget *table;
    QProgressBar *bar;
};
} // namespace ombrix

namespace {

int count(const test::ScreenReaderEvents &heard, QAccessible::Event type, const QObject *object)
{
    int n = 0;
    for (const test::HeardEvent &e : heard.events)
        if (e.type == type && e.object == object)
            ++n;
    return n;
}

bool activate(QWidget &w)
{
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

// A job sets its bar for every item (a text import of 600 lines: 600 values): a screen reader hears
// the value at each whole tenth at most, a few times a second at most, and the end; so for the
// progress window's text, which the job changes with the bar (its bar's share the window says in
// words itself). The same for every progress bar of the program's windows.
TEST(ScreenReaderOutlet, AProgressBarIsToldAtItsTenthsAndItsEndNotForEveryItem)
{
    KeyboardAccess::install();
    FrmWait wait;
    OutletDialog other;
    other.show();
    ASSERT_TRUE(activate(other));
    struct Case {
        const char *what;
        QProgressBar *bar;
        bool progressWindow;
    };
    for (const Case &c : {Case{"progress window", wait.pgbWait(), true}, Case{"another window's bar", other.bar, false}}) {
        SCOPED_TRACE(c.what);
        test::ScreenReaderEvents heard;
        if (c.progressWindow) {
            wait.setRange(0, 600);
            wait.setValue(0);
            wait.show();
        } else {
            c.bar->setRange(0, 600);
            c.bar->setValue(0);
        }
        QApplication::processEvents();
        heard.clear();
        for (int i = 1; i <= 600; ++i) {
            if (c.progressWindow) {
                wait.setValue(i);
                wait.setInfo(QStringLiteral("Ligne %1/600").arg(i));
                windowTurn();
            } else {
                c.bar->setValue(i);
                QApplication::processEvents();
            }
        }
        const int values = count(heard, QAccessible::ValueChanged, c.bar);
        if (c.progressWindow) {
            // Its share is said in words by the window (FrmWait), never by the bar too.
            EXPECT_EQ(values, 0);
            EXPECT_LE(count(heard, QAccessible::NameChanged, wait.lblInfo()), 5) << "texts told for 600 items";
            wait.unload();
            continue;
        }
        EXPECT_GE(values, 1) << "the end was not told";
        EXPECT_LE(values, 11) << "values told to a screen reader for 600 items";
        int last = -1;
        for (int i = 0; i < int(heard.events.size()); ++i)
            if (heard.events[size_t(i)].type == QAccessible::ValueChanged && heard.events[size_t(i)].object == c.bar)
                last = i;
        ASSERT_GE(last, 0);
        EXPECT_EQ(heard.events[size_t(last)].value,
                  QAccessible::queryAccessibleInterface(c.bar)->text(QAccessible::Value))
            << "the last value told is not the bar's end";
    }
}

// A dialog that opens is quiet alone: a table of another window that changes meanwhile is told (a
// screen reader's records of it would be wrong otherwise); the dialog's own controls are not, until its
// focus, which is told once, with no timer telling it again; then they are. What the program tells
// goes through the same way: told about the opening dialog, it is kept quiet too. The handler that
// every event goes through is one, never swapped while a dialog opens.
TEST(ScreenReaderOutlet, OnlyTheDialogThatOpensIsQuietUntilItsFocusWithNoTimer)
{
    KeyboardAccess::install();
    OutletDialog main;
    main.show();
    ASSERT_TRUE(activate(main));
    test::ScreenReaderEvents heard;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(before);

    OutletDialog opening;
    opening.setAttribute(Qt::WA_ShowWithoutActivating); // its opening lasts until its activation
    opening.show();
    ASSERT_FALSE(opening.isActiveWindow());
    const QAccessible::UpdateHandler during = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(during);
    EXPECT_EQ(during, before) << "the update handler changed as the dialog opens";

    heard.clear();
    main.table->insertRow(0);
    EXPECT_GE(count(heard, QAccessible::TableModelChanged, main.table), 1) << "another window's table change was dropped";
    opening.label->setText(QStringLiteral("Rempli"));
    QAccessibleEvent toldFocus(opening.box, QAccessible::Focus);
    KeyboardAccess::tell(&toldFocus);
    for (const test::HeardEvent &e : heard.events)
        EXPECT_FALSE(test::ScreenReaderEvents::inside(e.object, &opening) && e.object != &opening)
            << "told while the dialog opens: event " << int(e.type) << " " << qPrintable(e.name);

    opening.box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(activate(opening));
    QTest::qWait(1500); // no timer tells the focus again
    EXPECT_EQ(count(heard, QAccessible::Focus, opening.box), 1) << "the dialog's first focus told not once";
    heard.clear();
    opening.label->setText(QStringLiteral("Après"));
    QApplication::processEvents(); // a name is told once, at the end of the pass
    EXPECT_EQ(count(heard, QAccessible::NameChanged, opening.label), 1) << "the opened dialog is still quiet";
}

// Words queued for a window are dropped when it has closed by the time they would be said (the
// words of a board just closed after an import).
TEST(ScreenReaderOutlet, WordsQueuedForAWindowThatClosedAreDropped)
{
    KeyboardAccess::install();
    OutletDialog w;
    w.show();
    ASSERT_TRUE(activate(w));
    w.box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    test::ScreenReaderEvents heard;
    KeyboardAccess::announceOnceFocusIn(&w, QStringLiteral("Colonne n°2"));
    w.hide();
    QApplication::processEvents();
    EXPECT_EQ(heard.announced(), QStringList()) << "said for a window that closed";
}

// While a job's step runs aside (a message's transfer), the progress window answers what comes at
// once (a screen reader's request on the accessibility bus), not once every slice of the wait.
TEST(ScreenReaderOutlet, TheProgressWindowAnswersAtOnceWhileAStepRunsAside)
{
    FrmWait wait;
    wait.show();
    int answers = 0;
    std::atomic<int> handled{0};
    constexpr int kTrips = 10;
    runAside(
        [&handled] {
            for (int i = 0; i < kTrips; ++i) {
                QMetaObject::invokeMethod(qApp, [&handled] { ++handled; }, Qt::QueuedConnection);
                for (int w = 0; w < 2000 && handled.load() <= i; ++w)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return 0;
        },
        [&] {
            ++answers;
            windowTurn();
        });
    EXPECT_EQ(handled.load(), kTrips);
    EXPECT_LT(answers, kTrips / 2) << "the window answered once per slice of the wait, not at once";
    wait.unload();
}

#include "test_screen_reader_outlet.moc"
