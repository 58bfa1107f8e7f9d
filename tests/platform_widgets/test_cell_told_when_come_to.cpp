// A table's current cell is heard when the user comes to it, not when a window opens or closes over
// it: a menu closed before the window its entry opens, a box closed and the next one shown at once,
// a progress window shown over the table. Heard as a screen reader hears it, at the program's one
// outlet, with the events in the order and the turns of the event loop they come in.
#include "HeardEvents.h"

#include "platform/boxes/MsgBox.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ombrix;

namespace ombrix {
// The grid's window, and a box or dialog of the program opened over it.
class GridWindow : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    GridWindow()
    {
        auto *layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        table = new QTableWidget(2, 2, this);
        table->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Prénom")});
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Roussel")));
        table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Anne")));
        table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Martin")));
        table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("Paul")));
        layout->addWidget(box);
        layout->addWidget(table);
    }
    QLineEdit *box;
    QTableWidget *table;
};

class BoxOver : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes")
public:
    explicit BoxOver(QWidget *owner, Qt::WindowFlags flags = {}) : QDialog(owner, flags)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Le fichier a été créé."), this));
        // The window system activates a window a while after it is shown: the table keeps the focus
        // meanwhile, as under X11.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
};
} // namespace ombrix

namespace {

const QString kCell = QStringLiteral("Nom : Roussel");

// The grid's window shown and active, the focus on its box, the current cell Roussel.
bool ready(GridWindow &w)
{
    KeyboardAccess::install();
    w.table->setCurrentCell(0, 0);
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    w.box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return w.box->hasFocus();
}

} // namespace

// The ways a table gets the focus back while the user does not come to it, each with a window over
// it by the time its focus's events run: the cell is never said. Tab into the table, with nothing
// over it, says it (the user came to it).
TEST(CellToldWhenComeTo, NotAsAWindowOpensOverTheTable)
{
    struct Case {
        const char *what;
        Qt::FocusReason reason;
        Qt::WindowModality modality; // of the window shown over the table (NonModal: a progress window)
        Qt::WindowFlags flags;
        bool shown; // a window shown over the table before the focus's events run
    };
    const Case cases[] = {
        {"a box closed, the next box shown at once", Qt::ActiveWindowFocusReason, Qt::ApplicationModal, {}, true},
        {"a menu closed, the dialog its entry opens", Qt::PopupFocusReason, Qt::ApplicationModal, {}, true},
        {"a menu closed, nothing opened yet", Qt::PopupFocusReason, Qt::NonModal, {}, false},
        {"a dialog opened from the grid's window", Qt::OtherFocusReason, Qt::WindowModal, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GridWindow w;
        ASSERT_TRUE(ready(w));
        BoxOver over(&w, c.flags);
        over.setWindowModality(c.modality);
        test::HeardEvents heard;
        w.table->setFocus(c.reason);
        ASSERT_TRUE(w.table->hasFocus());
        if (c.shown)
            over.show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(heard.announced.contains(kCell)) << qPrintable(heard.announced.join(u'|'));
        EXPECT_FALSE(heard.focused.contains(QStringLiteral("Roussel"))) << qPrintable(heard.focused.join(u'|'));
        over.hide();
    }

    // The progress window of a job, shown over the table without taking the activation.
    {
        GridWindow w;
        ASSERT_TRUE(ready(w));
        FrmWait progress(&w);
        progress.setAttribute(Qt::WA_ShowWithoutActivating);
        progress.setInfo(QStringLiteral("Envoi par email du visagerie ...1/31"));
        test::HeardEvents heard;
        w.table->setFocus(Qt::ActiveWindowFocusReason);
        progress.show();
        QApplication::processEvents();
        EXPECT_FALSE(heard.announced.contains(kCell)) << qPrintable(heard.announced.join(u'|'));
        progress.unload();
    }

    // A window left open beside the table's (not over it, not active): the table of the active
    // window is told.
    {
        GridWindow w, beside;
        beside.show();
        ASSERT_TRUE(ready(w));
        test::HeardEvents heard;
        w.table->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(heard.announced, QStringList{kCell});
    }

    // The user comes to the table: by Tab, or as the window over it closes (its focus given back).
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason}) {
        GridWindow w;
        ASSERT_TRUE(ready(w));
        test::HeardEvents heard;
        w.table->setFocus(reason);
        QApplication::processEvents();
        EXPECT_EQ(heard.announced, QStringList{kCell}) << int(reason);
    }
}

// While a command chosen in the table's window runs (a menu entry that builds a window), the table
// taking the focus back is not told, even with no window over it yet (the command lets the pending
// events run before its window shows); once the command is over, the cell is told once, the table
// having the focus still (a command that showed a window and closed it gives the table its focus
// back, which tells it). A command of another window keeps nothing back.
TEST(CellToldWhenComeTo, NotWhileACommandOfItsWindowRunsButOnceItIsOver)
{
    GridWindow w;
    ASSERT_TRUE(ready(w));
    test::HeardEvents heard;
    {
        const KeyboardAccess::CommandUnderWay running(&w);
        w.table->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(heard.announced, QStringList());
    }
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(heard.announced, QStringList{kCell});

    // A command of another window.
    GridWindow other;
    ASSERT_TRUE(ready(other));
    test::HeardEvents heardOther;
    const KeyboardAccess::CommandUnderWay elsewhere(&w);
    other.table->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(heardOther.announced, QStringList{kCell});
}

namespace ombrix {
// A window the user leaves open beside the grid's (Préférences), with a box to type into.
class BesideWindow : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes")
public:
    explicit BesideWindow(QWidget *owner) : QDialog(owner, Qt::Tool)
    {
        auto *layout = new QVBoxLayout(this);
        port = new QLineEdit(QStringLiteral("12a"), this);
        layout->addWidget(port);
    }
    QLineEdit *port;
};
} // namespace ombrix

// A box over a window left open beside the grid's: as the box closes, the window system activates the
// grid's window (before that window comes back, or after it for a moment), and the program gives the
// activation back to the window the box came from. The grid's cell, its focus come back for that
// moment, is not heard before that window, nor between its words, nor later. Nor
// while that window, open already, is asked to the front again (a menu entry) and not come yet; a
// window that does not come leaves the user on the table, whose cell is told then, once.
TEST(CellToldWhenComeTo, NotWhileTheWindowABoxCameFromComesBackOverIt)
{
    installLiveHandlers();
    GridWindow w;
    ASSERT_TRUE(ready(w));
    w.table->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    BesideWindow prefs(&w);
    prefs.show();
    prefs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prefs));
    prefs.port->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    {
        test::HeardEvents heard;
        QTimer::singleShot(0, [&w] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            w.activateWindow(); // the window system's choice as the box goes
            if (auto *dialog = qobject_cast<QDialog *>(box))
                dialog->done(QDialog::Accepted);
        });
        MsgBox(QStringLiteral("Le port du serveur SMTP doit être un nombre entier de 1 à 65535."), vbExclamation);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &prefs; }, 2000));
        // The window system's choice may also come after it, for a moment.
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.table->hasFocus(); }, 1000));
        QApplication::processEvents();
        prefs.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &prefs; }, 1000));
        QTest::qWait(KeyboardAccess::kComingMs + 300);
        EXPECT_EQ(QApplication::focusWidget(), prefs.port);
        EXPECT_FALSE(heard.announced.contains(kCell)) << qPrintable(heard.announced.join(u'|'));
    }
    // Asked to the front and never come: the table of the active window is told, once, after a while.
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::HeardEvents heard;
        KeyboardAccess::windowComing(&prefs);
        w.table->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(heard.announced, QStringList());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.announced.isEmpty(); }, KeyboardAccess::kComingMs + 1000));
        QTest::qWait(100);
        EXPECT_EQ(heard.announced, QStringList{kCell});
    }
    setMsgBoxHandler(nullptr);
}

#include "test_cell_told_when_come_to.moc"
