/*
 * Answers an assistive technology's questions about push buttons, check boxes and radio buttons,
 * and carries out its actions on them. Once the factory is installed, Qt calls it when it needs an
 * interface for an object, and the interface then reads the live widget at each question, keeping
 * no copy of its state. The role also decides which action is offered. Names, states and actions
 * not settled here fall back to Qt's general widget interface.
 */
#include "platform/access/ButtonAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace ombrix {

namespace {

// A caption without its mnemonic marks ("&Oui" is "Oui", "&&" is "&").
QString withoutMarks(const QString &caption)
{
    QString s;
    for (int i = 0; i < caption.size(); ++i) {
        // The character after a mark is copied without being examined, so the second "&" of a pair
        // never starts another mark. An "&" that ends the caption is dropped: "A&&B&" gives "A&B".
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption[i] == QLatin1Char('&'))
            continue;
        s += caption[i];
    }
    return s;
}

class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton *b) : QAccessibleWidget(b)
    {
        // Names the signal whose receivers are reported as controlled by this button. It is chosen
        // once, at construction, so a later change of checkable does not alter it.
        addControllingSignal(b->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QAccessible::Role role() const override
    {
        // The menu is tested first: a checkable push button that has a menu is still told as a
        // menu button.
        if (auto *pb = qobject_cast<QPushButton *>(button()); pb && pb->menu())
            return QAccessible::ButtonMenu;
        if (qobject_cast<QRadioButton *>(button()))
            return QAccessible::RadioButton;
        if (qobject_cast<QCheckBox *>(button()))
            return QAccessible::CheckBox;
        if (button()->isCheckable())
            return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override
    {
        QString s;
        if (t == QAccessible::Name) {
            s = widget()->accessibleName();
            if (s.isEmpty())
                s = withoutMarks(button()->text());
        } else if (t == QAccessible::Accelerator) {
            // A default push button tells Enter even when its caption has a mnemonic; the mnemonic
            // serves only while the string is still empty.
            if (auto *pb = qobject_cast<QPushButton *>(button()); pb && pb->isDefault())
                s = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
            if (s.isEmpty())
                s = QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
        }
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        QAbstractButton *b = button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        if (auto *cb = qobject_cast<QCheckBox *>(b); cb && !b->isChecked() && cb->checkState() == Qt::PartiallyChecked)
            s.checkStateMixed = true;
        s.pressed = b->isDown();
        if (auto *pb = qobject_cast<QPushButton *>(b)) {
            s.defaultButton = pb->isDefault();
            s.hasPopup = pb->menu() != nullptr;
        }
        return s;
    }
    QRect rect() const override
    {
        QAbstractButton *b = button();
        if (!b->isVisible())
            return QRect();
        const bool check = qobject_cast<QCheckBox *>(b) != nullptr;
        if (!check && !qobject_cast<QRadioButton *>(b))
            return QAccessibleWidget::rect();
        // A check box or radio button is where a click takes it: its mark and its caption.
        QStyleOptionButton option;
        // The option is filled by hand because the button's own initStyleOption() is protected.
        // The style needs the text and icon to work out how far the clickable part extends.
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QRect r = b->style()->subElementRect(check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect,
                                                   &option, b);
        // The style answers in the button's own coordinates, but callers expect screen ones: with
        // the button at (100, 50), a part starting at (0, 2) is told at (100, 52).
        return r.translated(b->mapToGlobal(QPoint(0, 0)));
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            const QAccessible::Role r = role();
            if (r == QAccessible::ButtonMenu)
                names << showMenuAction();
            else if (r == QAccessible::RadioButton || button()->isCheckable())
                names << toggleAction();
            else
                names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        // Refused where a click or a key would be: a disabled button. A window that a job holds
        // offers no action at all (HeldAccessible).
        if (!widget()->isEnabled())
            return;
        if (name == pressAction() || name == showMenuAction()) {
            if (auto *pb = qobject_cast<QPushButton *>(button()); pb && pb->menu())
                pb->showMenu();
            else
                button()->animateClick();
        } else if (name == toggleAction()) {
            // Emits toggled() but not clicked(). The checked button of an exclusive group stays
            // checked.
            button()->toggle();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if ((name == pressAction() || name == showMenuAction()) && !button()->shortcut().isEmpty())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    // The unchecked cast holds because the constructor takes nothing but a QAbstractButton.
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

} // namespace

QAccessibleInterface *buttonAccessible(const QString &className, QObject *object)
{
    // Qt asks with the object's class name, then with those of its base classes, so a subclass of
    // QPushButton is recognised when its base name comes up. Null lets Qt go on looking.
    if (className != QLatin1String("QPushButton") && className != QLatin1String("QCheckBox")
        && className != QLatin1String("QRadioButton"))
        return nullptr;
    auto *b = qobject_cast<QAbstractButton *>(object);
    return b ? new ButtonAccessible(b) : nullptr;
}

void installButtonAccessible()
{
    // The static's initialiser runs on the first call only, so repeated calls register the factory
    // once. The comma supplies a value, as installFactory() returns none.
    static const bool installed = (QAccessible::installFactory(buttonAccessible), true);
    Q_UNUSED(installed);
}

} // namespace ombrix
