#include "platform/access/KeyboardAccess.h"

#include "platform/access/ControlNames.h"
#include "platform/access/DefaultButton.h"
#include "platform/access/FirstFocus.h"
#include "platform/access/FocusStyle.h"
#include "platform/access/MenuMnemonics.h"
#include "platform/access/QuietOpening.h"
#include "platform/access/ScreenReaderOutlet.h"
#include "platform/access/TellFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace ombrix::KeyboardAccess {

namespace {

// Watches every event of the application and hands each to the pieces that act on it, in this order:
// the quiet opening of a dialog, Enter on a focused button (taken there), the first focus of a dialog,
// what a control tells as it takes the focus, the names of the controls of a window as it shows.
class Watcher : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        quietWhileOpening(watched, event);
        noteInput(event);
        if (pressFocusedButton(watched, event) || menuKeys(watched, event))
            return true;
        firstFocusOnInput(watched, event);
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()
            && isProgramWindow(static_cast<QWidget *>(watched)->window()))
            tellOnFocusIn(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            nameOnShow(w);
            if (w->isWindow() && qobject_cast<QDialog *>(w) && isProgramWindow(w)) {
                settleDefaultButton(w);
                dialogShown(w, event->spontaneous());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void install()
{
    static Watcher *watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new Watcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
    installFocusStyle();
    installOutlet();
}

bool isProgramWindow(const QWidget *w)
{
    return w && w->metaObject()->indexOfClassInfo(kProgramWindow) >= 0;
}

bool isMoveKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    default:
        return false;
    }
}

bool isEnterKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace ombrix::KeyboardAccess
