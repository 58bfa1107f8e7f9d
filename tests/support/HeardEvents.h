#pragma once
// What the program tells screen readers through KeyboardAccess while one of these lives, in order:
// the texts announced (a notification shown), the cells and controls given the focus (by their
// names), and the checked and expanded states that changed (with the name of their cell).
#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QStringList>

namespace ombrix::test {

struct HeardEvents {
    QStringList announced; // the texts of the notifications shown
    QStringList focused;   // the names of what got the focus
    QStringList states;    // "coché"/"non coché <name>", "développé"/"réduit <name>"

    HeardEvents()
    {
        KeyboardAccess::setListener([this](QAccessibleEvent *event) {
            QAccessibleInterface *i = event->accessibleInterface();
            if (!i)
                return;
            const QString name = i->text(QAccessible::Name);
            if (event->type() == QAccessible::ObjectShow && i->role() == QAccessible::Notification) {
                announced << name;
            } else if (event->type() == QAccessible::Focus) {
                focused << name;
            } else if (event->type() == QAccessible::StateChanged) {
                const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
                if (changed.checked)
                    states << (i->state().checked ? QStringLiteral("coché ") : QStringLiteral("non coché ")) + name;
                if (changed.expanded)
                    states << (i->state().expanded ? QStringLiteral("développé ") : QStringLiteral("réduit ")) + name;
            }
        });
    }
    ~HeardEvents() { KeyboardAccess::setListener({}); }
    HeardEvents(const HeardEvents &) = delete;
    HeardEvents &operator=(const HeardEvents &) = delete;

    void clear()
    {
        announced.clear();
        focused.clear();
        states.clear();
    }
};

} // namespace ombrix::test
