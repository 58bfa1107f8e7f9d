#pragma once
// Steps the window tests share: firing a menu entry of the main window and reading the texts of the
// message boxes answered so far.
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "platform/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace ombrix::test {

// Triggers the menu entry `name` (it must exist and be enabled), then lets the events run.
inline void triggerMenuEntry(MainWindow &window, const char *name)
{
    QAction *a = window.menus().action(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    QApplication::processEvents();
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
