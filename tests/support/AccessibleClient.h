#pragma once
// A screen reader's requests to the program, made as the desktop's accessibility bridge (AT-SPI)
// makes them from what a screen reader sends, and answered as the bridge answers them: an action is
// done only when the control offers it (the bridge's own `performEffectiveAction`, which also steps a
// value for "increase" and "decrease"), a text or a value is set only through the control's editable
// text or value interface (none: the bridge answers with an error), a table's row is selected by its
// table interface, which says whether it did. Each call returns what the screen reader is told: true
// for done. Header only; the window tests use it during a job, in place of a separate client on the
// accessibility bus, which the offscreen platform does not have.
#include <QtGui/private/qaccessiblebridgeutils_p.h>

#include <QAccessible>
#include <QWidget>

namespace ombrix::test {

struct AccessibleClient {
    static QAccessibleInterface *of(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

    // Action.DoAction, with the action's name (the bridge finds its index among those offered).
    static bool act(QAccessibleInterface *iface, const QString &action)
    {
        if (!iface || !QAccessibleBridgeUtils::effectiveActionNames(iface).contains(action))
            return false;
        return QAccessibleBridgeUtils::performEffectiveAction(iface, action);
    }
    static bool press(QObject *o) { return act(of(o), QAccessibleActionInterface::pressAction()); }
    static bool toggle(QObject *o) { return act(of(o), QAccessibleActionInterface::toggleAction()); }
    static bool showMenu(QObject *o) { return act(of(o), QAccessibleActionInterface::showMenuAction()); }
    static bool increase(QObject *o) { return act(of(o), QAccessibleActionInterface::increaseAction()); }

    // EditableText.InsertText, DeleteText, SetTextContents.
    static bool insertText(QObject *o, int at, const QString &text)
    {
        QAccessibleInterface *i = of(o);
        QAccessibleEditableTextInterface *e = i ? i->editableTextInterface() : nullptr;
        if (!e)
            return false;
        e->insertText(at, text);
        return true;
    }
    static bool deleteText(QObject *o, int from, int to)
    {
        QAccessibleInterface *i = of(o);
        QAccessibleEditableTextInterface *e = i ? i->editableTextInterface() : nullptr;
        if (!e)
            return false;
        e->deleteText(from, to);
        return true;
    }
    static bool setTextContents(QObject *o, const QString &text)
    {
        QAccessibleInterface *i = of(o);
        QAccessibleEditableTextInterface *e = i ? i->editableTextInterface() : nullptr;
        if (!e || !i->textInterface())
            return false;
        e->replaceText(0, i->textInterface()->characterCount(), text);
        return true;
    }

    // Value.CurrentValue set.
    static bool setValue(QObject *o, double value)
    {
        QAccessibleInterface *i = of(o);
        QAccessibleValueInterface *v = i ? i->valueInterface() : nullptr;
        if (!v)
            return false;
        v->setCurrentValue(value);
        return true;
    }

    // Table.AddRowSelection.
    static bool selectRow(QObject *view, int row)
    {
        QAccessibleInterface *i = of(view);
        QAccessibleTableInterface *t = i ? i->tableInterface() : nullptr;
        return t && t->selectRow(row);
    }
    // A table's or list's cell, toggled as a screen reader toggles an entry.
    static bool toggleCell(QObject *view, int row, int column)
    {
        QAccessibleInterface *i = of(view);
        QAccessibleTableInterface *t = i ? i->tableInterface() : nullptr;
        return t && act(t->cellAt(row, column), QAccessibleActionInterface::toggleAction());
    }
    // A menu's entry, reached as its child.
    static bool pressEntry(QObject *menu, int index)
    {
        QAccessibleInterface *i = of(menu);
        return i && act(i->child(index), QAccessibleActionInterface::pressAction());
    }
};

} // namespace ombrix::test
