/*
 * Wraps the application's style in a proxy that lets the base style paint each control, then adds
 * a dotted rectangle on push buttons focused from the keyboard.
 */
#include "platform/widgets/FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace ombrix::KeyboardAccess {

namespace {

// Draws the dotted frame of the keyboard focus over a push button, after the base style's drawing.
class FocusStyle : public QProxyStyle {
public:
    explicit FocusStyle(const QString &base) : QProxyStyle(base) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // Both states are needed: focus alone, as after a mouse click, draws no frame.
        if (element == CE_PushButton && (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
            painter->save();
            QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight).darker(120));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than its rectangle, hence 5 against 4: an
            // 80 x 24 button gets a 72 x 16 frame, 4 pixels in on each side.
            painter->drawRect(option->rect.adjusted(4, 4, -5, -5));
            painter->restore();
        }
    }
};

} // namespace

void installFocusStyle()
{
    if (!qobject_cast<QProxyStyle *>(QApplication::style()))
        QApplication::setStyle(new FocusStyle(QApplication::style()->name()));
}

} // namespace ombrix::KeyboardAccess
