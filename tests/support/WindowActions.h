#pragma once
// Steps the window tests share: firing a menu entry of the main window, acting on a modal window once
// it is open, and reading the texts of the message boxes answered so far.
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "platform/boxes/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ombrix::test {

// Runs the command an entry or a button of the main window has just queued (a command runs from a
// queued call, once what chose it has been answered), before any timer the test started: a window
// it opens is up when the test's timers look for it.
inline void runQueuedCommand() { QCoreApplication::sendPostedEvents(); }

// The name of the watches for a modal window below, each a timer of the application's.
inline const char *const kModalWatchName = "whenModalUp";

// Ends the watches of `whenModalUp` and `whenModalOpens` still waiting for their window (the test
// fixture's end calls it): a window that never came (a dialog that refused to go on) leaves no watch
// to run a later test's window into a body whose test is over.
inline void stopModalWatches()
{
    const auto watches = QCoreApplication::instance()->findChildren<QTimer *>(QString::fromLatin1(kModalWatchName),
                                                                              Qt::FindDirectChildrenOnly);
    for (QTimer *t : watches)
        delete t;
}

// A watch for a modal window: a timer of the application's, looking every 5 ms, that
// `stopModalWatches` ends.
inline QTimer *newModalWatch()
{
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setObjectName(QString::fromLatin1(kModalWatchName));
    poll->setInterval(5);
    return poll;
}

// Runs `act` once a modal window is up (looked for every 5 ms, for 3 s at most): for a window a
// command opens from its queued call, after the entry's trigger has returned.
inline void whenModalUp(std::function<void()> act)
{
    QTimer *poll = newModalWatch();
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act = std::move(act)] {
        if (!QApplication::activeModalWidget() && ++*tries < 600)
            return;
        poll->stop();
        poll->deleteLater();
        act();
    });
    poll->start();
}

// Triggers the menu entry `name` (it must exist and be enabled), then lets the events run, its
// command first.
inline void triggerMenuEntry(MainWindow &window, const char *name)
{
    QAction *a = window.menus().action(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    runQueuedCommand();
    QApplication::processEvents();
}

// Runs `body` on the modal window of type `Dialog` once it is the active modal window, and only then:
// what the command does before it opens its window (a save, a fitting) takes turns of the window's
// loop, in which a call queued for the window would come too soon. Gives up after 20 s, or when the
// test ends (`stopModalWatches`).
template <typename Dialog, typename Body>
void whenModalOpens(Body body)
{
    QTimer *poll = newModalWatch();
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, body] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d && ++*tries < 4000)
            return;
        poll->stop();
        poll->deleteLater();
        if (d)
            body(*d);
    });
    poll->start();
}

// The texts of the message boxes the responder has answered, in order.
inline QStringList answeredBoxTexts(const MsgBoxResponder &boxes)
{
    QStringList t;
    for (const auto &b : boxes.boxes())
        t << b.text;
    return t;
}

// Types `text` on `w` one key at a time as a keyboard does, accented letters included (QTest's own
// typing takes ASCII only).
inline void typeKeys(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace ombrix::test
