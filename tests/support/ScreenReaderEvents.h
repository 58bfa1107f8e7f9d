#pragma once
// Everything the program sends to a screen reader while one of these lives: the toolkit's own
// accessibility events and those the program tells (KeyboardAccess::tell), in order, as a screen
// reader's bridge would get them.
//
// Under the offscreen platform nothing listens, so the toolkit sends nothing: while one of these
// lives, its accessibility is switched on as a screen reader's bridge switches it on (the platform's
// accessibility object, which the toolkit's public interface does not reach: declared here by the
// two members used, as the toolkit exports them), and every event is recorded at the end of the
// program's one outlet (ScreenReaderOutlet), where a screen reader's bridge would get it.
#include "platform/access/KeyboardAccess.h"
#include "platform/access/ScreenReaderOutlet.h"

#include <QAccessible>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

class Q_GUI_EXPORT QPlatformAccessibility {
public:
    void setActive(bool active);
};
class Q_GUI_EXPORT QPlatformIntegration {
public:
    QPlatformAccessibility *accessibility() const;
};
class Q_GUI_EXPORT QGuiApplicationPrivate {
public:
    static QPlatformIntegration *platform_integration;
};

namespace ombrix::test {

struct HeardEvent {
    QAccessible::Event type;
    QPointer<QObject> object;
    QString name;    // the name of the object (or of its child) the event is about
    QString value;   // its value
    QString role;    // its role, as a number
    bool told;       // sent by the program through KeyboardAccess::tell
    int selectionStart = -1, selectionEnd = -1; // a change of a text's selection: the new one
};

class ScreenReaderEvents {
public:
    ScreenReaderEvents()
    {
        current() = this;
        setActive(true);
        KeyboardAccess::setListener([this](QAccessibleEvent *event) { add(event, KeyboardAccess::toldByProgram()); });
    }
    ~ScreenReaderEvents()
    {
        KeyboardAccess::setListener({});
        setActive(false);
        current() = nullptr;
    }
    ScreenReaderEvents(const ScreenReaderEvents &) = delete;
    ScreenReaderEvents &operator=(const ScreenReaderEvents &) = delete;

    std::vector<HeardEvent> events;

    void clear() { events.clear(); }
    // The index of the first event of `type` about `root` or a control inside it at or after `from`
    // (-1 when none).
    // The texts announced (the notifications shown), in order.
    QStringList announced() const
    {
        QStringList said;
        for (const HeardEvent &e : events)
            if (e.type == QAccessible::ObjectShow && e.role == QString::number(int(QAccessible::Notification)))
                said << e.name;
        return said;
    }
    int first(QAccessible::Event type, const QWidget *root, int from = 0) const
    {
        for (int i = from; i < int(events.size()); ++i)
            if (events[size_t(i)].type == type && inside(events[size_t(i)].object, root))
                return i;
        return -1;
    }
    static bool inside(const QObject *object, const QWidget *root)
    {
        for (const QObject *o = object; o; o = o->parent())
            if (o == root)
                return true;
        return false;
    }

private:
    static ScreenReaderEvents *&current()
    {
        static ScreenReaderEvents *c = nullptr;
        return c;
    }
    static void setActive(bool on)
    {
        if (QGuiApplicationPrivate::platform_integration)
            if (QPlatformAccessibility *a = QGuiApplicationPrivate::platform_integration->QPlatformIntegration::accessibility())
                a->setActive(on);
    }
    void add(QAccessibleEvent *event, bool told)
    {
        QAccessibleInterface *i = event->accessibleInterface();
        HeardEvent e{event->type(), event->object(), i ? i->text(QAccessible::Name) : QString(),
                     i ? i->text(QAccessible::Value) : QString(), i ? QString::number(int(i->role())) : QString(), told};
        if (event->type() == QAccessible::TextSelectionChanged) {
            auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
            e.selectionStart = selection->selectionStart();
            e.selectionEnd = selection->selectionEnd();
        }
        events.push_back(e);
    }
};

} // namespace ombrix::test
