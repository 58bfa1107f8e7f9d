#include "GuiSteps.h"

#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace ombrix::guirun {

QString home;
bool quitAsked = false;

MainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<MainWindow *>(w))
            return m;
    return nullptr;
}

QWidget *modalOfClass(const char *className)
{
    QWidget *m = QApplication::activeModalWidget();
    return m && QByteArray(m->metaObject()->className()).endsWith(className) ? m : nullptr;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Files under the home folder whose name ends with `suffix`.
QStringList filesEndingWith(const QString &suffix)
{
    QStringList found;
    QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(suffix, Qt::CaseInsensitive) && !f.contains(QStringLiteral("/.")))
            found << f;
    }
    return found;
}

// The first row of the grid whose name cell holds `name` (any case), -1 when none.
int rowOfName(const QString &name)
{
    MainWindow *w = mainWindow();
    if (!w)
        return -1;
    for (int r = 1; r < w->grid().Rows(); ++r)
        if (w->grid().TextMatrix(r, 0).contains(name, Qt::CaseInsensitive))
            return r;
    return -1;
}

bool noModalNoExtraWindow()
{
    if (QApplication::activeModalWidget())
        return false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mainWindow() && w->isVisible() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip)
            return false;
    return true;
}

void startUp(GuiDriver &d)
{
    d.waitFor(QStringLiteral("the main window is up"), [&d] {
        MainWindow *w = mainWindow();
        if (!w || !w->isVisible())
            return false;
        d.setMainWindow(w);
        return noModalNoExtraWindow();
    }, 120000);
}

void trigger(GuiDriver &d, const QString &action)
{
    // A dialog the previous entry opened late (after its step saw none) is closed first.
    auto ready = [&d] {
        if (QWidget *m = d.modalInFront()) {
            d.dismiss(m);
            return false;
        }
        return noModalNoExtraWindow();
    };
    d.step(QStringLiteral("menu ") + action, ready, [&d, action] {
        QAction *a = mainWindow()->menus().action(action);
        if (!a || !a->isEnabled()) {
            d.fail(action + QStringLiteral(": no such enabled menu entry"));
            return;
        }
        a->trigger();
    });
}

bool hasFocus()
{
    return QApplication::focusWidget() != nullptr;
}

void keys(GuiDriver &d, const QString &text)
{
    for (const QChar c : text)
        d.step(QStringLiteral("type ") + c, hasFocus, [c] { guirun::typeText(QString(c)); }, 10000);
}

void key(GuiDriver &d, const QString &name, int k)
{
    d.step(QStringLiteral("key ") + name, hasFocus, [k] { guirun::pressKey(k); }, 10000);
}

void quit(GuiDriver &d)
{
    d.step(QStringLiteral("close the main window"), noModalNoExtraWindow, [] {
        quitAsked = true;
        mainWindow()->close();
    });
    // The program ends by itself once its window is closed (its questions answered meanwhile).
    d.waitFor(QStringLiteral("the program ends"), [] { return false; }, 60000);
}

QStringList startUpModals()
{
    // The first start on an empty home: the board of the settings is not there, and is made.
    return {
        QStringLiteral("QMessageBox|Ombrix|Le fichier Ombrix1.obz n'est plus présent dans le répertoire désigné.*"),
        QStringLiteral("QMessageBox|Ombrix|Le document file://*/Ombrix1.obz ne peut être chargé *"),
    };
}

} // namespace ombrix::guirun
