#pragma once
// What a user tries on the main window while a job runs, through the window system's paths (clicks
// and keys given to the window, its close request), and the checks of what came of it: a click on a
// person's cell, a double-click on an address and a few letters typed, the grid's context menu, the
// "Fichier" menu and its recent board, "Outils" > "Diffusion par email", Alt+F, and Alt+F4 (the
// close request). Header only; used by the window tests of each job.
#include "core/board/BoardDocument.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace ombrix::test {

// Runs `step` once, the first time `ready` holds while the event loop runs (the timer stops before
// the step, which may run the event loop itself).
inline void once(QTimer &timer, std::function<bool()> ready, std::function<void()> step)
{
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&timer, ready, step] {
        if (!ready())
            return;
        timer.stop();
        step();
    });
    timer.start();
}

// A click of `button` at `pos` of `w`, given to its window as the window system gives it.
inline void clickThroughItsWindow(QWidget *w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *top = w->window();
    QTest::mouseClick(top->windowHandle(), button, {}, w->mapTo(top, pos));
    QApplication::processEvents();
}

// What the user tried while the job ran, and what came of it.
struct JobAttempts {
    bool tried = false;
    int rowTried = -1;          // the person clicked
    int rowBefore = -1;
    int rowAfterClick = -1;
    QString cellBefore;         // the address typed over
    QString cellAfterTyping;
    QStringList opened;         // the menus and windows that came up
    QString boardAfter;         // the board open once the recent entry was tried
    bool shownAfterClose = false;
};

namespace detail {
// Closes the menu that popped up, noting it.
inline void closePopup(JobAttempts &a)
{
    if (QWidget *p = QApplication::activePopupWidget()) {
        auto *menu = qobject_cast<QMenu *>(p);
        a.opened << (menu ? menu->title() : p->metaObject()->className());
        p->close();
        QApplication::processEvents();
    }
}

// A menu of the bar clicked with the mouse and, when it opens, its `entry` clicked.
inline void clickMenuEntry(MainWindow &w, JobAttempts &a, const QString &menuName, QAction *entry)
{
    QMenu *menu = w.menus().menu(menuName);
    ASSERT_NE(menu, nullptr) << menuName.toStdString();
    QMenuBar *bar = w.menuBar();
    clickThroughItsWindow(bar, bar->actionGeometry(menu->menuAction()).center());
    if (QApplication::activePopupWidget() == menu && entry && menu->windowHandle()) {
        a.opened << menu->title();
        clickThroughItsWindow(menu, menu->actionGeometry(entry).center());
    }
    closePopup(a);
}
} // namespace detail

// Tries the main window while a job runs: the person of grid row `row` is clicked, its address
// (grid column 2) double-clicked and typed over, the menus and the recent board `recent` (an entry
// of the File menu) tried, and the window asked to close. A window that would come up in answer
// (a dialog started by the menus) is closed again at once, so that the job goes on.
inline void tryTheMainWindow(MainWindow &w, JobAttempts &a, int row, QAction *recent)
{
    a.tried = true;
    a.rowTried = row;
    QWidget *modalBefore = QApplication::activeModalWidget();
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&a, modalBefore] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m != modalBefore && !m->inherits("ombrix::FrmWait")) {
            a.opened << m->windowTitle();
            m->close();
        }
    });
    closer.start();

    FlexGridModel &g = w.grid();
    PersonGridView *v = w.gridView();
    a.rowBefore = g.Row();
    clickThroughItsWindow(v->viewport(), v->cellRect(row, 0, v->viewport()).center());
    a.rowAfterClick = g.Row();

    a.cellBefore = g.TextMatrix(row, 2);
    const QPoint address = v->viewport()->mapTo(&w, v->cellRect(row, 2, v->viewport()).center());
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, address);
    QApplication::processEvents();
    for (char c : {'z', 'z', 'z'})
        QTest::keyClick(w.windowHandle(), c);
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    a.cellAfterTyping = g.TextMatrix(row, 2);

    clickThroughItsWindow(v->viewport(), v->cellRect(row, 0, v->viewport()).center(), Qt::RightButton);
    detail::closePopup(a);
    detail::clickMenuEntry(w, a, QStringLiteral("Mnu_File"), recent);
    detail::clickMenuEntry(w, a, QStringLiteral("Mnu_Tool"), w.menus().action(QStringLiteral("Mnu_Mail")));
    QTest::keyClick(w.windowHandle(), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    detail::closePopup(a);

    // Alt+F4: the window system asks the window's native handle to close.
    QCloseEvent close;
    QApplication::sendEvent(w.windowHandle(), &close);
    QApplication::processEvents();
    a.shownAfterClose = w.isVisible();
    a.boardAfter = board().Fichier_Courant();
}

// Everything tried was refused: no cell made current or changed, no menu opened, no board opened,
// the window still on screen.
inline void expectEverythingRefused(const JobAttempts &a, const QString &boardPath)
{
    ASSERT_TRUE(a.tried) << "the job ended before the main window was tried";
    EXPECT_NE(a.rowBefore, a.rowTried) << "the person clicked was already the current one";
    EXPECT_EQ(a.rowAfterClick, a.rowBefore) << "the grid took a click";
    EXPECT_EQ(a.cellAfterTyping, a.cellBefore) << "a cell took the keys";
    EXPECT_TRUE(a.opened.isEmpty()) << a.opened.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(a.boardAfter, boardPath) << "another board was opened";
    EXPECT_TRUE(a.shownAfterClose) << "the main window closed";
}

// The program answers once the job is over: the main window is on screen and a click on the person
// of `row` makes that person current.
inline void expectAnswersAfterTheJob(MainWindow &w, int row)
{
    EXPECT_TRUE(w.isVisible());
    PersonGridView *v = w.gridView();
    clickThroughItsWindow(v->viewport(), v->cellRect(row, 0, v->viewport()).center());
    EXPECT_EQ(w.grid().Row(), row);
}

} // namespace ombrix::test
