#include "platform/access/ScreenReaderOutlet.h"

#include "platform/access/QuietOpening.h"
#include "platform/access/TellFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QVariant>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QtGui/private/qguiapplication_p.h>

#include <algorithm>
#include <utility>
#include <vector>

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
        // A bar whose share the program says itself (the progress window's) would be said twice.
        if (object->property(kShareSaidByProgram).toBool() && !toldByProgram())
            return true;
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

// The focus last handed on (the object, its child, its name and description then), so that a cell
// told again with nothing between is not read twice, nor a control's name that its focus told already.
struct Told {
    QPointer<QObject> object;
    int child = -1;
    QString name, description;
};
Told &lastFocus()
{
    static Told t;
    return t;
}

void pass(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus) {
        QAccessibleInterface *i = event->accessibleInterface();
        lastFocus() = {event->object(), event->child(), i ? i->text(QAccessible::Name) : QString(),
                       i ? i->text(QAccessible::Description) : QString()};
    }
    if (listener()) {
        listener()(event);
        return;
    }
    if (QPlatformAccessibility *to = bridge())
        to->notifyAccessibilityUpdate(event);
}

// A change of a control that is not shown (a cell's editor emptied before it opens over its next
// cell, a label filled in a window not yet shown): no screen reader reads it. The program's own
// tellings pass.
bool aboutHiddenControl(QAccessibleEvent *event)
{
    if (toldByProgram())
        return false;
    QObject *object = event->object();
    if (!object || !object->isWidgetType() || static_cast<QWidget *>(object)->isVisible())
        return false;
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextAttributeChanged:
    case QAccessible::ValueChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::StateChanged:
    case QAccessible::Selection:
    case QAccessible::SelectionAdd:
    case QAccessible::SelectionRemove:
        return true;
    default:
        return false;
    }
}

// Whether the control's name and description now are those its focus, the focus told last, said: a
// cell's editor opened by a key is named again by the same key once it has the focus, and a screen
// reader that reads the name of the focused control again would read it after the letters typed since.
// (A combo box tells a new description, its value, as a change of name: that one is told.)
bool toldWithItsFocus(QObject *object)
{
    const Told &told = lastFocus();
    if (told.object != object || told.child >= 0)
        return false;
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(object);
    return i && i->text(QAccessible::Name) == told.name && i->text(QAccessible::Description) == told.description;
}

// A text replaced by a longer one that begins with it (a letter typed, then completed from the
// values known in its column) is told as the insertion of what was added: told as a whole text
// removed then inserted, the letters the user typed would be read again with the completion, at each
// letter.
bool toldAsInsertion(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::TextUpdated || !event->object())
        return false;
    auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
    const QString removed = update->textRemoved(), inserted = update->textInserted();
    if (removed.isEmpty() || inserted.size() <= removed.size() || !inserted.startsWith(removed))
        return false;
    QAccessibleTextInsertEvent insertion(event->object(), update->changePosition() + int(removed.size()),
                                         inserted.mid(removed.size()));
    insertion.setChild(event->child());
    pass(&insertion);
    return true;
}

// What one pass of the event loop changed, told once at its end. A key can move the current cell
// of a table several times before it is handled (a name typed and Tab: the cell is written, the
// persons sorted again, the person found again, the next column taken), and rename a control again
// and again: a screen reader would read every cell the focus went through, and fall behind the
// user. Told at the end of the pass: the last cell given the focus (when its table still has the
// focus, no menu is open, and it is not the focus told last), the cells whose selection changed (the last change
// of each, when it does not undo the first), and each object renamed (once, with the name it has
// then). A text announced (a notification) and another focus are told in order: what is pending
// goes before them, and a table that has lost the focus by the end of the pass tells no cell.
struct Settling {
    QPointer<QAbstractItemView> focusView;
    int focusChild = -1;
    struct Selected {
        QPointer<QAbstractItemView> view;
        int child;
        QAccessible::Event first, last;
    };
    std::vector<Selected> selections;
    struct Renamed {
        QPointer<QObject> object;
        QAccessible::Event type;
    };
    std::vector<Renamed> renamed;
    bool queued = false;
};
Settling &settling()
{
    static Settling s;
    return s;
}

// A table, list or tree of a window (not a combo box's list, which lives in its popup).
QAbstractItemView *settledView(QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    return view && !(view->window()->windowType() == Qt::Popup) ? view : nullptr;
}

void settle()
{
    Settling &s = settling();
    s.queued = false;
    const std::vector<Settling::Renamed> renamed = std::exchange(s.renamed, {});
    const std::vector<Settling::Selected> selections = std::exchange(s.selections, {});
    const QPointer<QAbstractItemView> view = std::exchange(s.focusView, nullptr);
    const int child = std::exchange(s.focusChild, -1);
    for (const Settling::Renamed &r : renamed) {
        if (!r.object || (r.object->isWidgetType() && !static_cast<QWidget *>(r.object.data())->isVisible()))
            continue;
        if (r.type == QAccessible::NameChanged && toldWithItsFocus(r.object.data()))
            continue;
        QAccessibleEvent event(r.object.data(), r.type);
        pass(&event);
    }
    // No cell while a menu is open: going from one menu of the bar to the next gives the window's
    // control the focus for a moment.
    if (view && view->hasFocus() && view->isVisible() && !QApplication::activePopupWidget()) {
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view.data());
        if (table && child < table->childCount() && !(lastFocus().object == view.data() && lastFocus().child == child)) {
            QAccessibleEvent focus(view.data(), QAccessible::Focus);
            focus.setChild(child);
            pass(&focus);
        }
    }
    for (const Settling::Selected &c : selections) {
        if (!c.view || !c.view->isVisible() || c.first != c.last)
            continue;
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(c.view.data());
        if (!table || c.child >= table->childCount())
            continue;
        QAccessibleEvent event(c.view.data(), c.last);
        event.setChild(c.child);
        pass(&event);
    }
}

// Keeps the event for the end of the pass when it is one told once then; true when kept.
bool settleLater(QAccessibleEvent *event)
{
    Settling &s = settling();
    const QAccessible::Event type = event->type();
    QAbstractItemView *view = event->child() >= 0 ? settledView(event->object()) : nullptr;
    if (type == QAccessible::Focus && view) {
        s.focusView = view;
        s.focusChild = event->child();
    } else if (view && (type == QAccessible::SelectionAdd || type == QAccessible::SelectionRemove)) {
        auto same = std::find_if(s.selections.begin(), s.selections.end(),
                                 [&](const Settling::Selected &c) { return c.view == view && c.child == event->child(); });
        if (same == s.selections.end())
            s.selections.push_back({view, event->child(), type, type});
        else
            same->last = type;
    } else if ((type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged) && event->child() < 0
               && event->object()) {
        QObject *object = event->object();
        if (std::none_of(s.renamed.begin(), s.renamed.end(),
                         [&](const Settling::Renamed &r) { return r.object == object && r.type == type; }))
            s.renamed.push_back({object, type});
    } else {
        // An announcement or another focus comes after what the pass told before it; the table itself
        // told focused comes before its cell (the toolkit makes a cell current as the table takes the
        // focus, before it tells the table).
        if (s.focusView || !s.renamed.empty() || !s.selections.empty()) {
            if (type == QAccessible::Focus && event->object() != s.focusView.data())
                settle();
            else if (type == QAccessible::ObjectShow)
                if (QAccessibleInterface *i = event->accessibleInterface(); i && i->role() == QAccessible::Notification)
                    settle();
        }
        return false;
    }
    if (!s.queued && qApp) {
        s.queued = true;
        QMetaObject::invokeMethod(qApp, settle, Qt::QueuedConnection);
    }
    return true;
}

// The control taking the focus now (`noteFocusComing`), until its focus is told or the pass ends.
QPointer<QObject> &focusComing()
{
    static QPointer<QObject> w;
    return w;
}

// A box that takes the focus moves its caret and selects its text (Tab selects it all) before the
// toolkit tells its focus: a screen reader then stands on the box already, silently, reads the
// selection alone (a bare path, a bare value) and says nothing of the focus that follows, the box's
// name among it. Those moves are left out: the focus told reads the box, name and text.
bool caretBeforeItsFocus(QAccessibleEvent *event)
{
    QObject *coming = focusComing();
    if (!coming || event->object() != coming || event->child() >= 0)
        return false;
    if (event->type() == QAccessible::Focus) {
        focusComing() = nullptr;
        return false;
    }
    return event->type() == QAccessible::TextCaretMoved || event->type() == QAccessible::TextSelectionChanged;
}

void outlet(QAccessibleEvent *event)
{
    if (keptQuiet(event) || progressTooSoon(event) || aboutHiddenControl(event) || caretBeforeItsFocus(event))
        return;
    if (settleLater(event) || toldAsInsertion(event))
        return;
    pass(event);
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

void noteFocusComing(QWidget *w)
{
    focusComing() = w;
    if (qApp)
        QMetaObject::invokeMethod(qApp, [] { focusComing() = nullptr; }, Qt::QueuedConnection);
}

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
