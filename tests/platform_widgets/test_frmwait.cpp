#include "ScreenReaderEvents.h"
#include "WindowTurns.h"

#include "platform/jobs/widgets/FrmWait.h"
#include "platform/boxes/MsgBox.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace ombrix;

namespace {
// The "Annuler" buttons a screen reader finds in the window.
int annulerToAScreenReader(QWidget &w)
{
    int found = 0;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&w);
    for (int i = 0; window && i < window->childCount(); ++i) {
        QAccessibleInterface *c = window->child(i);
        if (c && c->role() == QAccessible::Button && c->text(QAccessible::Name) == QStringLiteral("Annuler"))
            ++found;
    }
    return found;
}
} // namespace

TEST(FrmWait, AnnulerIsShownOnlyForAJobThatCanBeCancelledAndThenInsideTheWindow)
{
    FrmWait w;
    EXPECT_EQ(w.windowTitle(), "Veuillez patienter ...");
    w.show();
    QApplication::processEvents();
    // A job that cannot be cancelled: no button, on screen or to a screen reader.
    EXPECT_EQ(w.findChild<QPushButton *>(), nullptr);
    EXPECT_EQ(annulerToAScreenReader(w), 0);

    w.setCancellable(true);
    w.show();
    QApplication::processEvents();
    ASSERT_NE(w.cmdCancel(), nullptr);
    EXPECT_TRUE(w.cmdCancel()->isVisible());
    EXPECT_TRUE(w.rect().contains(w.cmdCancel()->geometry())) << "the button lies outside the window";
    EXPECT_EQ(annulerToAScreenReader(w), 1);
    Annulation_Demandee() = false;
    w.cmdCancel()->click();
    w.cmdCancel()->click();
    EXPECT_TRUE(Annulation_Demandee());

    // Unloading makes the next job one that cannot be cancelled until it says otherwise.
    w.unload();
    EXPECT_FALSE(w.isVisible());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.cmdCancel(), nullptr);
    EXPECT_EQ(annulerToAScreenReader(w), 0);
    w.unload();
    Annulation_Demandee() = false;
}

// The window never goes while its job runs: its own close, whatever way it comes (the close box of
// its title bar and Alt+F4, which the window system sends as a close request to the window; a close
// of the window itself; Escape; the actions a screen reader finds on the window), is "Annuler" where
// the job can be cancelled, and does nothing where it cannot.
TEST(FrmWait, ItsOwnCloseIsAnnulerWhereTheJobCanBeCancelledAndRefusedWhereItCannot)
{
    const struct {
        const char *way;
        bool cancels; // where the job can be cancelled: a close; Escape and the rest do nothing
        std::function<void(FrmWait &)> close;
    } ways[] = {
        {"the window system's close request (close box, Alt+F4)", true,
         [](FrmWait &w) {
             QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w.windowHandle());
         }},
        {"a close of the window", true, [](FrmWait &w) { w.close(); }},
        {"Escape", false, [](FrmWait &w) { QTest::keyClick(w.windowHandle(), Qt::Key_Escape); }},
        {"a screen reader's actions on the window", false,
         [](FrmWait &w) {
             QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&w);
             if (QAccessibleActionInterface *actions = i ? i->actionInterface() : nullptr)
                 for (const QString &action : actions->actionNames())
                     actions->doAction(action);
         }},
    };
    for (const bool cancellable : {false, true}) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(cancellable ? "a job that can be cancelled: " : "a job that cannot: ") + way.way);
            FrmWait w;
            w.setInfo(QStringLiteral("Envoi par email du visagerie ...2/20"));
            w.setCancellable(cancellable);
            w.show();
            QApplication::processEvents();
            Annulation_Demandee() = false;
            way.close(w);
            QApplication::processEvents();
            EXPECT_TRUE(w.isVisible()) << "the window went while its job runs";
            EXPECT_EQ(Annulation_Demandee(), cancellable && way.cancels);
            EXPECT_EQ(w.lblInfo()->text(), QStringLiteral("Envoi par email du visagerie ...2/20"));
            w.unload();
            EXPECT_FALSE(w.isVisible()) << "the job's own end hides it";
        }
    }
    Annulation_Demandee() = false;
}

TEST(FrmWait, BarKeepsItsValueWithinItsRange)
{
    FrmWait w;
    w.setRange(0, 5);
    w.setValue(9);
    EXPECT_EQ(w.pgbWait()->value(), 5);
    w.setRange(3, 3); // a maximum not above the minimum is widened, never refused
    EXPECT_GT(w.pgbWait()->maximum(), w.pgbWait()->minimum());
    w.setInfo("Chargement des données ...");
    EXPECT_EQ(w.lblInfo()->text(), "Chargement des données ...");
}

// The progress window says its bar's share in words itself: the bar's own value changes never reach
// a screen reader, which would say each share a second time ("20 pour cent", "20 pour cent"), its
// last one included.
TEST(FrmWait, TheBarsShareIsSaidByTheWindowAloneNeverByTheBarToo)
{
    FrmWait w;
    QStringList barValues, announced;
    {
        test::ScreenReaderEvents heard;
        w.setRange(1, 11);
        w.setValue(1);
        w.setInfo(QStringLiteral("Envoi par email du visagerie ...1/10"));
        w.show();
        QApplication::processEvents();
        for (int v = 2; v <= 11; ++v) {
            w.setValue(v);
            QApplication::processEvents();
        }
        for (const test::HeardEvent &e : heard.events)
            if (e.type == QAccessible::ValueChanged && e.object == w.pgbWait())
                barValues << e.value;
        announced = heard.announced();
    }
    EXPECT_EQ(barValues, QStringList());
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_TRUE(announced.first().startsWith(QStringLiteral("Veuillez patienter ..."))) << announced.first().toStdString();
    w.unload();
    // Another bar's value is still passed on.
    QProgressBar other;
    other.setRange(0, 10);
    other.show();
    QApplication::processEvents();
    QStringList otherValues;
    {
        test::ScreenReaderEvents heard;
        other.setValue(10);
        QApplication::processEvents();
        for (const test::HeardEvent &e : heard.events)
            if (e.type == QAccessible::ValueChanged && e.object == &other)
                otherValues << e.value;
    }
    EXPECT_EQ(otherValues, QStringList{QAccessible::queryAccessibleInterface(&other)->text(QAccessible::Value)});
}

// As it appears the window is said once: a job that cannot be cancelled shows it without the
// activation (a screen reader says nothing of it itself) and it says its name and text; one that can
// be cancelled takes the activation, its "Annuler" the focus (a screen reader reads the window's name
// then), and it says its text alone, never "Veuillez patienter ..." a second time.
TEST(FrmWait, AppearingItIsSaidOnce)
{
    struct Case {
        bool cancellable;
        const char *said;
        bool activates;
    };
    const Case cases[] = {{false, "Veuillez patienter ... Envoi par email du visagerie ...1/10", false},
                          {true, "Elaboration des pages HTML ...1/12", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cancellable);
        FrmWait w;
        QStringList announced;
        KeyboardAccess::setListener([&](QAccessibleEvent *event) {
            QAccessibleInterface *i = event->accessibleInterface();
            if (event->type() == QAccessible::ObjectShow && i && i->role() == QAccessible::Notification)
                announced << i->text(QAccessible::Name);
        });
        w.setInfo(QString::fromUtf8(c.said).section(QStringLiteral("Veuillez patienter ... "), -1));
        w.setCancellable(c.cancellable);
        w.show();
        QApplication::processEvents();
        KeyboardAccess::setListener({});
        EXPECT_EQ(announced, QStringList{QString::fromUtf8(c.said)});
        EXPECT_EQ(w.testAttribute(Qt::WA_ShowWithoutActivating), !c.activates);
        w.unload();
    }
}

TEST(ProgressWindow, SilentWindowRequestsCancelAtTheScriptedValue)
{
    SilentProgressWindow s;
    setProgressWindow(&s);
    Annulation_Demandee() = false;
    s.cancelAtValue = 3;
    frmWait().setRange(0, 10);
    for (int i = 1; i <= 10 && !Annulation_Demandee(); ++i)
        frmWait().setValue(i);
    EXPECT_EQ(s.value, 3);
    setProgressWindow(nullptr);
    Annulation_Demandee() = false;
}

TEST(ProgressPacer, UpdatesEvery50MsAndOnePercentWhicheverIsRarerAndHearsCancelBetween)
{
    struct Case {
        int total;
        qint64 usPerItem;   // how long one item takes
        int updates;        // bar and text updates expected (first and last item included)
    } cases[] = {
        {1000, 1000, 21},       // 1 ms an item: every 50 items (50 ms; 1% is 10 items)
        {10000, 100, 21},       // 0.1 ms an item: every 500 items (50 ms; 1% is 100 items)
        {100000, 10, 21},       // 10 us an item: every 5,000 items (50 ms; 1% is 1,000 items)
        {1000, 10000, 101},     // 10 ms an item: every 10 items (1%; 50 ms is 5 items)
        {100, 200000, 100},     // 200 ms an item: every item
        {1, 1000, 1},
        {2, 0, 2},              // the first and the last item, however fast
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total);
        SilentProgressWindow w;
        w.paced = true;
        qint64 nowUs = 0;
        ProgressPacer pace(c.total, w, [&nowUs] { return nowUs / 1000; });
        int updates = 0;
        qint64 lastHeard = 0, longestDeaf = 0;
        int turns = 0;
        const testsupport::ScopedTurn counting([&turns] { ++turns; });
        for (int i = 0; i < c.total; ++i) {
            const int turnsBefore = turns;
            if (pace.step(i)) {
                ++updates;
                windowTurn(); // what the caller does with an update
            }
            if (turns > turnsBefore) {
                longestDeaf = std::max(longestDeaf, nowUs - lastHeard);
                lastHeard = nowUs;
            }
            nowUs += c.usPerItem; // the item itself
        }
        EXPECT_EQ(updates, c.updates);
        // "Annuler" is heard at least every 50 ms, give or take the item under way.
        EXPECT_LE(longestDeaf, 50000 + c.usPerItem);
    }

    // A window that costs nothing to update (the silent one of the tests) takes every step.
    SilentProgressWindow silent;
    ProgressPacer every(1000, silent, [] { return qint64(0); });
    int steps = 0;
    for (int i = 0; i < 1000; ++i)
        steps += every.step(i) ? 1 : 0;
    EXPECT_EQ(steps, 1000);
}

// A message box shown while the progress window is up comes in front of it: the progress window
// steps aside during the box and comes back after it.
TEST(FrmWait, AMessageBoxIsNeverHiddenBehindIt)
{
    installLiveHandlers();
    FrmWait w;
    w.setInfo(QStringLiteral("Création du fichier PDF ..."));
    w.show();
    ASSERT_TRUE(w.isVisible());
    bool waitVisibleDuringBox = true;
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        waitVisibleDuringBox = w.isVisible();
        box->buttons().first()->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Il n'est pas possible d'associer ce fichier .pdf."), vbInformation, QStringLiteral("Test")),
              vbOK);
    EXPECT_EQ(shownText, QStringLiteral("Il n'est pas possible d'associer ce fichier .pdf."));
    EXPECT_FALSE(waitVisibleDuringBox);
    EXPECT_TRUE(w.isVisible());
    w.unload();
}
