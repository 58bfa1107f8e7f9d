/*
 * Collects the object names of the menu bar's actions by a depth-first walk, then queues a trigger
 * and a settle for each name in turn.
 */
#include "MenuWalk.h"

#include "GuiSteps.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace ombrix::guirun {

QStringList menuEntries()
{
    QStringList names;
    // The lambda calls itself for submenus, hence the std::function; an action that holds a
    // submenu adds its children's names, not its own.
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && a->isVisible() && !a->objectName().isEmpty()
                     && !a->objectName().startsWith(QStringLiteral("Mnu_MROF"))
                     && a->objectName() != QStringLiteral("Mnu_End"))
                names << a->objectName();
        }
    };
    for (QAction *top : mainWindow()->menuBar()->actions())
        if (top->menu())
            walk(top->menu());
    return names;
}

void openEveryMenuEntry(GuiDriver &d)
{
    d.step(QStringLiteral("every menu entry"), noModalNoExtraWindow, [&d] {
        const QStringList names = menuEntries();
        // Without this floor, an empty or nearly empty list would pass with little or nothing
        // opened.
        if (names.size() < 20)
            d.fail(QStringLiteral("the menus have only %1 entries").arg(names.size()));
        for (const QString &name : names) {
            trigger(d, name);
            d.settle(name + QStringLiteral(": closed"), 120000);
        }
    });
}

} // namespace ombrix::guirun
