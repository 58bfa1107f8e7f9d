// Keys typed ahead of a window, as a fast typist's or a busy machine's come: all queued by the window
// system before the program has run any of them, each going to the window that has the focus when
// its turn comes. Letters typed right after a menu command are for the window the command opens:
// they reach it, in order, and never the grid's current cell behind it (a pupil renamed and saved).
#include "TypedKeys.h"
#include "WindowFixture.h"

#include "mainwindow/grid/SearchPanel.h"
#include "platform/boxes/widgets/TypedAhead.h"
#include "platform/jobs/widgets/InputHold.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A pause of the user's: more than the longest gap between two keys of one typing.
constexpr ulong kPause = ulong(kTypingPauseMs) + 300;

class TypedAhead : public WindowTest {
public:
    void startOnAlpha()
    {
        startWith({{u("Alpha"), u("Anne")}, {u("Bravo"), u("Paul")}});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid().setRow(rowOf(u("Alpha")));
        grid().setCol(0);
        view()->setFocus();
        QApplication::processEvents();
        boxes.clear();
    }
    // A menu's entry chosen by its letters: Alt and the menu's letter, then the entry's.
    void queueMenuEntry(const char *menuName, const char *entryName)
    {
        QMenu *menu = window->menus().menu(u(menuName));
        QAction *entry = window->menus().action(u(entryName));
        ASSERT_TRUE(menu && entry);
        const QString m = mnemonicOf(menu->title()), e = mnemonicOf(entry->text());
        ASSERT_FALSE(m.isEmpty() || e.isEmpty());
        queueKey(keyOf(m.at(0)), Qt::AltModifier, m);
        queueKey(keyOf(e.at(0)), Qt::NoModifier, e);
    }
};

// The file dialog as the window layer shows it: a modal window with the proposed name in its field,
// selected; it stays until its field holds `awaited` (or a bound passes) and is then cancelled.
struct LiveOpenDialog {
    QString fieldAtTheEnd = u("(never shown)");
    int shown = 0;
    CommonDialogHandler before;
    explicit LiveOpenDialog(QWidget *over, const QString &awaited)
    {
        before = CommonDialog::setHandler([this, over, awaited](const CommonDialogRequest &) {
            ++shown;
            QDialog d(over);
            d.setWindowTitle(u("Ouvrir"));
            auto *field = new QLineEdit(u("Ombrix1.obz"), &d);
            (new QVBoxLayout(&d))->addWidget(field);
            field->selectAll();
            field->setFocus();
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &d, [&] {
                if (field->text() == awaited)
                    d.reject();
            });
            poll.start(5);
            QTimer::singleShot(3000, &d, &QDialog::reject); // a bound: the letters never came
            d.exec();
            fieldAtTheEnd = field->text();
            return CommonDialogResult{};
        });
    }
    ~LiveOpenDialog() { CommonDialog::setHandler(before); }
};

} // namespace

TEST_F(TypedAhead, LettersTypedRightAfterAMenuCommandGoToItsWindowNotToTheGrid)
{
    const struct {
        const char *name;
        const char *menu;
        const char *entry;
        QString typed;
    } cases[] = {
        {"Alt+F, O, a, b, c", "Mnu_File", "Mnu_Open", u("abc")},
        {"Alt+F, O, then a path with a space", "Mnu_File", "Mnu_Open", u("ma classe 2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startOnAlpha();
        if (HasFatalFailure())
            return;
        LiveOpenDialog open(window.get(), c.typed);
        queueMenuEntry(c.menu, c.entry);
        queueText(c.typed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.shown == 1 && !QApplication::activeModalWidget(); }, 5000));
        QApplication::processEvents();
        EXPECT_EQ(open.fieldAtTheEnd, c.typed) << "the letters typed did not all reach the dialog, in order";
        EXPECT_GE(rowOf(u("Alpha")), 1) << "the grid's first pupil was renamed";
        EXPECT_FALSE(editor()->isVisible()) << "an edit of the grid's cell began: " << editor()->text().toStdString();
        // Nothing of the letters was saved: the board read back holds its pupils as they were.
        window->close();
        EXPECT_EQ(boardKeys(boardPath), (QStringList{u("Alpha*Anne"), u("Bravo*Paul")}));
        EXPECT_EQ(personCell(boardPath, u("Alpha*Anne"), 0), u("Alpha"));
        EXPECT_FALSE(InputHold::anyHold()) << "a hold outlived the command";
    }
}

// A command that opens no window of its own: what was typed behind it goes back to the window it was
// typed into, in order, once the command is over; nothing is lost.
TEST_F(TypedAhead, LettersTypedAfterACommandWithoutAWindowReachTheWindowInOrder)
{
    startOnAlpha();
    if (HasFatalFailure())
        return;
    view()->setColumnWidth(0, 12);
    queueMenuEntry("Mnu_Affichage", "Mnu_Resize");
    queueText(u("Zed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->isVisible() && editor()->text() == u("Zed"); }, 5000))
        << "the cell's editor holds \"" << editor()->text().toStdString() << "\"";
    EXPECT_GT(view()->columnWidth(0), 12) << "the command did not run";
    EXPECT_FALSE(InputHold::anyHold()) << "a hold outlived the command";
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

// A box that comes up while the user types takes none of the keys of that typing: "Roux Anna" typed
// into the name search at 60 ms a key, the large-photo advice coming after "R" and the next keys
// reaching it, its check box stays as it was (the setting unwritten). A key typed after a pause is
// the box's.
TEST_F(TypedAhead, KeysTypedBeforeTheLargePhotoAdviceShowedNeverActInIt)
{
    using Typed = QList<std::pair<QChar, ulong>>; // each character and when it was typed (ms)
    const struct {
        const char *name;
        Typed keys;      // "R", which brings the advice
        Typed reachIt;   // the keys that come once the advice is up
        bool ticked;     // the advice's check box ends ticked
    } cases[] = {
        {"Roux Anna at 60 ms a key",
         {{u'R', 0}},
         {{u'o', 60}, {u'u', 120}, {u'x', 180}, {u' ', 240}, {u'A', 300}, {u'n', 360}, {u'n', 420}, {u'a', 480}},
         false},
        {"R, then a space after a pause", {{u'R', 0}}, {{u' ', kPause}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        const QString photo = largePhotoInCleanHome();
        ASSERT_FALSE(photo.isEmpty());
        startWith({{u("Durand"), u("Anne")}, {u("Roux"), u("Anna"), {}, {}, photo}, {u("Zola"), u("Emile")}});
        window->persons().Info_Redim_Pic = u("0");
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        SearchPanel *s = window->search();
        s->txtNom->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(s->txtNom->hasFocus());

        // Once the advice is up and active, the rest of the typing comes to it; it is put away once
        // every key has come.
        const ulong start = 100000 + ulong(&c - cases) * 10000;
        int advices = 0;
        bool reached = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != u("frmInfoRedim") || !modal->isActiveWindow())
                return;
            if (!modal->property("counted").toBool()) {
                modal->setProperty("counted", true);
                ++advices;
                for (const auto &[ch, at] : c.reachIt)
                    queueKey(keyOf(ch), Qt::NoModifier, QString(ch), nullptr, start + at);
                return;
            }
            if (QWindowSystemInterface::windowSystemEventsQueued() == 0) {
                reached = true;
                static_cast<QDialog *>(modal)->accept();
            }
        });
        poll.start(5);
        for (const auto &[ch, at] : c.keys)
            queueKey(keyOf(ch), Qt::NoModifier, QString(ch), nullptr, start + at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reached && !QApplication::activeModalWidget(); }, 5000));
        poll.stop();
        QApplication::processEvents();
        EXPECT_EQ(advices, 1);
        EXPECT_EQ(window->persons().Info_Redim_Pic, c.ticked ? u("1") : u("0"));
        EXPECT_EQ(LireINI(iniPath(), u("Options"), u("InfoRedimPic")) == u("1"), c.ticked);
        EXPECT_TRUE(s->txtNom->text().startsWith(u("R"))) << s->txtNom->text().toStdString();
    }
}
