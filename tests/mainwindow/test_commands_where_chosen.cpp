// A command runs where it was chosen: keys typed ahead choose several commands in one turn of the
// window's loop (their events all posted before the loop runs, as a fast typist's or a busy
// machine's come), and each command runs only if, when its turn comes, no modal window stands over
// the main window and the board is still the one it was chosen on. Otherwise nothing runs: no second
// window opens inside the first, no other board opens under a dialog that shows the first one's
// person, and nothing runs later either.
#include "TypedKeys.h"
#include "WindowFixture.h"

#include "core/routines/PathRoutines.h"
#include "mainwindow/commands/BoardFileCommands.h"
#include "platform/jobs/widgets/InputHold.h"
#include "services/forms/FrmAbout.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Counts the modal windows shown, at most how many at once, and what the board was while each
// stood; closes each one once it has been up for `upMs` (time for a command queued behind the one
// that opened it to come, inside it, as it would on the old program).
class ModalWatch : public QObject {
public:
    explicit ModalWatch(int upMs = 150) : m_upMs(upMs)
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    int mostAtOnce = 0;
    QStringList kinds;        // the class of each modal window shown, in order
    QStringList boardsMeanwhile; // the board open at each look while a modal window stood

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->windowModality() != Qt::NonModal && !m_seen.contains(w)) {
                m_seen << w;
                ++shown;
                kinds << QString::fromLatin1(w->metaObject()->className());
            }
        }
        return false;
    }

private:
    void poll()
    {
        int up = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowModality() != Qt::NonModal)
                ++up;
        mostAtOnce = qMax(mostAtOnce, up);
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            m_since = -1;
            return;
        }
        boardsMeanwhile << Nom_Fichier(board().Fichier_Courant());
        m_since = m_since < 0 ? 0 : m_since + m_poll.interval();
        if (m_since < m_upMs)
            return;
        m_since = -1;
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
    }

    int m_upMs;
    int m_since = -1;
    QTimer m_poll;
    QList<QPointer<QWidget>> m_seen;
};

class CommandsWhereChosen : public WindowTest {
public:
    // The main window on Classe.obz, Seconde.obz being the second of the recent boards.
    void startOnTwoBoards()
    {
        startWith({{u("Martin"), u("Paul")}, {u("Petit"), u("Zoé")}});
        second = dataFolder() + u("Seconde.obz");
        writeBoard(second, {{u("Grand"), u("Luc")}});
        dialogs.queueFile(second);
        trigger("Mnu_Open");
        window->menus().recentEntry(1)->trigger();
        runQueuedCommand();
        QApplication::processEvents();
        ASSERT_EQ(board().Fichier_Courant(), boardPath);
        ASSERT_EQ(window->menus().recentEntry(1)->text(), u("2 Seconde.obz"));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid().setRow(rowOf(u("Martin")));
        view()->setFocus();
        QApplication::processEvents();
        boxes.clear();
    }

    // The key events of a sequence: "Alt+<menu>" opens a menu of the bar by its letter,
    // "<menu>/<entry>" is the letter of an entry of that menu, or a key by name.
    QList<QKeyEvent *> keys(const QStringList &steps)
    {
        QList<QKeyEvent *> events;
        const auto add = [&](Qt::Key k, Qt::KeyboardModifiers mods, const QString &text) {
            events << new QKeyEvent(QEvent::KeyPress, k, mods, text) << new QKeyEvent(QEvent::KeyRelease, k, mods, text);
        };
        const auto keyOf = [](const QString &letter) { return Qt::Key(letter.toUpper().at(0).unicode()); };
        for (const QString &step : steps) {
            if (step == u("End")) {
                add(Qt::Key_End, {}, {});
            } else if (step == u("Up")) {
                add(Qt::Key_Up, {}, {});
            } else if (step == u("Enter")) {
                add(Qt::Key_Return, {}, u("\r"));
            } else if (step.startsWith(u("Alt+"))) {
                QMenu *menu = window->menus().menu(step.mid(4));
                const QString letter = menu ? mnemonicOf(menu->title()) : QString();
                EXPECT_FALSE(letter.isEmpty()) << step.toStdString();
                if (!letter.isEmpty())
                    add(keyOf(letter), Qt::AltModifier, letter);
            } else {
                QAction *a = window->menus().action(step.section(QLatin1Char('/'), 1));
                const QString letter = a ? mnemonicOf(a->text()) : QString();
                EXPECT_FALSE(letter.isEmpty()) << step.toStdString();
                if (!letter.isEmpty())
                    add(keyOf(letter), {}, letter);
            }
        }
        return events;
    }

    // Posts every key of `steps` to the window before its loop runs, then lets everything run
    // (the modal windows closed by `watch`) until the window has been idle a while.
    void typeAhead(const QStringList &steps, ModalWatch &watch)
    {
        for (QKeyEvent *e : keys(steps))
            QCoreApplication::postEvent(window->windowHandle(), e);
        QTest::qWait(200);
        // Inside a command's dialog the test's own wait runs in that dialog's loop; here every
        // dialog has been closed again, and what was queued has had its turn.
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(100);
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << watch.kinds.join(u(", ")).toStdString();
    }

    QString second;
};

} // namespace

// Two commands chosen by keys in one turn: the second never runs inside the first one's window, nor
// after it on another board.
TEST_F(CommandsWhereChosen, KeysTypedAheadRunNoCommandInsideAnotherOnesWindow)
{
    struct Case {
        const char *name;
        QStringList steps;
        QStringList modalsShown;   // the classes of the modal windows that open, in order
        QString boardAfter;        // the board open at the end
        int opensAsked;            // the "Ouvrir" dialogs asked for
    };
    const QString first = u("Classe.obz"), other = u("Seconde.obz");
    const Case cases[] = {
        // The card shows Martin of Classe.obz: no other board opens under it, and none after it.
        {"the person card, then a recent board",
         {u("Alt+Mnu_Affichage"), u("Mnu_Affichage/Mnu_Fiche"), u("Alt+Mnu_File"), u("Up"), u("Up"), u("Enter")},
         {u("ombrix::FrmFiche")},
         first,
         0},
        // The recent board opens; the card chosen on Classe.obz does not open on Seconde.obz.
        {"a recent board, then the person card",
         {u("Alt+Mnu_File"), u("Up"), u("Up"), u("Enter"), u("Alt+Mnu_Affichage"), u("Mnu_Affichage/Mnu_Fiche")},
         {},
         other,
         0},
        {"Alt+F, O twice",
         {u("Alt+Mnu_File"), u("Mnu_File/Mnu_Open"), u("Alt+Mnu_File"), u("Mnu_File/Mnu_Open")},
         {u("QDialog")},
         first,
         1},
        {"the about box twice",
         {u("Alt+Mnu_Aide"), u("Mnu_Aide/Mnu_About"), u("Alt+Mnu_Aide"), u("Mnu_Aide/Mnu_About")},
         {u("ombrix::FrmAbout")},
         first,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startOnTwoBoards();
        if (HasFatalFailure())
            return;
        // The live "Ouvrir" dialog: a modal window of its own over the main window, cancelled.
        int opensAsked = 0;
        const CommonDialogHandler before = CommonDialog::setHandler([&](const CommonDialogRequest &) {
            ++opensAsked;
            QDialog d(window.get());
            d.setWindowTitle(u("Ouvrir"));
            d.exec();
            return CommonDialogResult{};
        });
        {
            ModalWatch watch;
            typeAhead(c.steps, watch);
            EXPECT_EQ(watch.kinds, c.modalsShown);
            EXPECT_LE(watch.mostAtOnce, 1) << watch.kinds.join(u(", ")).toStdString();
            // Whatever stood over the window stood over the board it was opened on.
            QStringList boards = watch.boardsMeanwhile;
            boards.removeDuplicates();
            EXPECT_EQ(boards, c.modalsShown.isEmpty() ? QStringList() : QStringList{first})
                << "the boards open under " << watch.kinds.join(u(", ")).toStdString();
        }
        CommonDialog::setHandler(before);
        EXPECT_EQ(opensAsked, c.opensAsked);
        EXPECT_EQ(Nom_Fichier(board().Fichier_Courant()), c.boardAfter);
        // The grid shows the board that is open.
        EXPECT_EQ(rowOf(u("Grand")) > 0, c.boardAfter == other);
        EXPECT_EQ(rowOf(u("Martin")) > 0, c.boardAfter == first);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
        // No guard is left behind: the menus still open their window, once, and the window closes.
        {
            ModalWatch watch;
            // The window manager gives the main window back its activation as a dialog closes; the
            // offscreen platform does not.
            QApplication::setActiveWindow(window.get());
            typeAhead({u("Alt+Mnu_Aide"), u("Mnu_Aide/Mnu_About")}, watch);
            EXPECT_EQ(watch.kinds, QStringList{u("ombrix::FrmAbout")}) << "after " << c.name;
        }
        EXPECT_TRUE(window->close());
    }
}

// A command chosen then held back (a call already queued) does not run once a modal window stands
// over the window, nor once another board has replaced the one it was chosen on; with neither, it
// runs.
TEST_F(CommandsWhereChosen, AQueuedCommandRunsOnlyWhereItWasChosen)
{
    enum Between { Nothing, ABoxOver, AnotherBoard, TheSameBoardReadAgain };
    const struct {
        const char *name;
        Between between;
        bool runs;
    } cases[] = {
        {"nothing between", Nothing, true},
        {"a dialog over the window when its turn comes", ABoxOver, false},
        {"another board opened meanwhile", AnotherBoard, false},
        {"the board read again from its file meanwhile", TheSameBoardReadAgain, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startOnTwoBoards();
        if (HasFatalFailure())
            return;
        ModalWatch watch(250); // the test's own dialog closes itself first
        QAction *about = window->menus().action(u("Mnu_About"));
        ASSERT_NE(about, nullptr);
        about->trigger(); // queued: it runs at the loop's next turn
        bool dialogRanItsLoop = false;
        if (c.between == ABoxOver) {
            // A dialog of the window, opened before the command's turn, whose own loop runs it.
            QDialog d(window.get());
            QTimer::singleShot(100, &d, [&] {
                dialogRanItsLoop = true;
                d.reject();
            });
            d.exec();
            EXPECT_TRUE(dialogRanItsLoop);
        } else if (c.between == AnotherBoard) {
            ASSERT_TRUE(window->fileCommands()->Open_FileOBX(second));
        } else if (c.between == TheSameBoardReadAgain) {
            ASSERT_TRUE(window->fileCommands()->Open_FileOBX(boardPath));
        }
        QTest::qWait(600);
        EXPECT_EQ(watch.kinds.contains(u("ombrix::FrmAbout")), c.runs) << watch.kinds.join(u(", ")).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
