#include "platform/widgets/ScreenReaderOutlet.h"

#include "platform/widgets/QuietOpening.h"
#include "platform/widgets/TellFocus.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProgressBar>
#include <QVariant>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QtGui/private/qguiapplication_p.h>

namespace ombrix::KeyboardAccess {

namespace {

const char *const kToldTenth = "ombrixToldTenth"; // the tenth of its range a bar last told
const char *const kToldAt = "ombrixToldAt";       // when a bar or a paced text last told (ms)
const char *const kPaced = "ombrixPacedText";     // a progress window's text

std::function<void(QAccessibleEvent *)> &listener()
{
    static std::function<void(QAccessibleEvent *)> l;
    return l;
}

int &telling()
{
    static int depth = 0;
    return depth;
}

qint64 now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed() + 1; // never 0: 0 is "never told"
}

// A progress bar's value is told at each new whole tenth of its range, kProgressToldMs at the
// soonest after the last told, save its first and last values (start and end of a job).
bool barTooSoon(QProgressBar *bar)
{
    const int min = bar->minimum(), max = bar->maximum(), value = bar->value();
    if (max <= min)
        return false;
    const int tenth = int(qint64(value - min) * 10 / (qint64(max) - min));
    const QVariant told = bar->property(kToldTenth);
    if (told.isValid() && told.toInt() == tenth)
        return true;
    const qint64 t = now();
    const qint64 last = bar->property(kToldAt).toLongLong();
    if (value != min && value != max && last && t - last < kProgressToldMs)
        return true;
    bar->setProperty(kToldTenth, tenth);
    bar->setProperty(kToldAt, t);
    return false;
}

bool progressTooSoon(QAccessibleEvent *event)
{
    QObject *object = event->object();
    if (!object || event->child() >= 0)
        return false;
    if (event->type() == QAccessible::ValueChanged) {
        if (auto *bar = qobject_cast<QProgressBar *>(object))
            return barTooSoon(bar);
        return false;
    }
    if (event->type() == QAccessible::NameChanged && object->property(kPaced).toBool()) {
        const qint64 t = now();
        const qint64 last = object->property(kToldAt).toLongLong();
        if (last && t - last < kProgressToldMs)
            return true;
        object->setProperty(kToldAt, t);
    }
    return false;
}

// The screen reader's bridge, where the platform has one.
QPlatformAccessibility *bridge()
{
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? platform->accessibility() : nullptr;
}

void outlet(QAccessibleEvent *event)
{
    if (keptQuiet(event) || progressTooSoon(event))
        return;
    if (listener()) {
        listener()(event);
        return;
    }
    if (QPlatformAccessibility *to = bridge())
        to->notifyAccessibilityUpdate(event);
}

} // namespace

void installOutlet()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installUpdateHandler(outlet);
}

bool toldByProgram() { return telling() > 0; }

void tellAtProgressPace(QObject *label)
{
    if (label)
        label->setProperty(kPaced, true);
}

void tell(QAccessibleEvent *event)
{
    if (!heard())
        return;
    installOutlet();
    ++telling();
    // The toolkit passes nothing on while no bridge listens: the tests' listener then gets the event
    // through the same way, from its start.
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(event);
    else
        outlet(event);
    --telling();
}

void setListener(std::function<void(QAccessibleEvent *)> l)
{
    installOutlet();
    listener() = std::move(l);
}

bool heard() { return QAccessible::isActive() || bool(listener()); }

} // namespace ombrix::KeyboardAccess
