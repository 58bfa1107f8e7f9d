/*
 * Draws through the base style, but hands it a copy of the option with State_KeyboardFocusChange
 * set when a button part has State_HasFocus. Simple parts come through drawControl and tool
 * buttons through drawComplexControl; everything else passes on untouched. Whole push buttons and
 * tool buttons then get a dotted frame on top. The style keeps no state of its own, and
 * installFocusStyle puts it over the application's current style.
 */
#include "platform/access/FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace ombrix::KeyboardAccess {

namespace {

// A button's own parts: their focus is drawn whenever the button has it.
bool isButtonControl(QStyle::ControlElement element)
{
    switch (element) {
    case QStyle::CE_PushButton:
    case QStyle::CE_PushButtonBevel:
    case QStyle::CE_PushButtonLabel:
    case QStyle::CE_CheckBox:
    case QStyle::CE_CheckBoxLabel:
    case QStyle::CE_RadioButton:
    case QStyle::CE_RadioButtonLabel:
    case QStyle::CE_ToolButtonLabel:
        return true;
    default:
        return false;
    }
}

class FocusStyle : public QProxyStyle {
public:
    explicit FocusStyle(const QString &base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (!isButtonControl(element) || !(option->state & State_HasFocus)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The base style draws a button's focus only after a key moved the focus in its window.
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            // The option is const and belongs to the caller, so the flag goes on a copy of its
            // full type, which keeps the text, icon and features the base style reads.
            QStyleOptionButton shown(*b);
            shown.state |= State_KeyboardFocusChange;
            QProxyStyle::drawControl(element, &shown, painter, widget);
        } else if (auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
            QStyleOptionToolButton shown(*t);
            shown.state |= State_KeyboardFocusChange;
            QProxyStyle::drawControl(element, &shown, painter, widget);
        } else {
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        // Only the whole button gets the frame: testing for the bevel or label too would draw it
        // again for each part.
        if (element == CE_PushButton) {
            // The dotted frame of the keyboard focus over a push button, after the base style's drawing.
            painter->save();
            // The Active group keeps the frame's colour the same in an inactive window;
            // darker(120) divides the brightness by 1.2, so 240 becomes 200.
            QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight).darker(120));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // drawRect with a one-pixel pen covers one pixel more than the width, hence -5 against
            // 4: a button 100 wide is framed from pixel 4 to 95, four clear on each side.
            painter->drawRect(option->rect.adjusted(4, 4, -5, -5));
            painter->restore();
        }
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control != CC_ToolButton || !(option->state & State_HasFocus)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
            QStyleOptionToolButton shown(*tool);
            shown.state |= State_KeyboardFocusChange;
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            // A tool button's focus, which some styles never draw: the same dotted frame inside it.
            painter->save();
            QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight).darker(120));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(2, 2, -3, -3));
            painter->restore();
            // Leaving here keeps the plain drawing below from covering the frame.
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

};

} // namespace

QStyle *newFocusStyle(const QString &base) { return new FocusStyle(base); }

void installFocusStyle()
{
    // A second call finds the proxy style and stops, so styles never stack. The base is made anew
    // from its name, as setStyle replaces the current object.
    if (!qobject_cast<QProxyStyle *>(QApplication::style()))
        QApplication::setStyle(newFocusStyle(QApplication::style()->name()));
}

} // namespace ombrix::KeyboardAccess
