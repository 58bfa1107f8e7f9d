/*
 * A factory registered with QAccessible wraps a QProgressBar in an interface that reads the live
 * bar at each query and keeps no copy of its values. Numbers go out through the value interface,
 * the percentage through text().
 */
#include "platform/access/ProgressBarAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QProgressBar>

namespace ombrix {

namespace {

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(QProgressBar *bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast to the second base must come before the conversion to void *: the caller reads
        // the pointer as that base, whose address differs from the object's first.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            // Taken in 64 bits, since a range from a large negative minimum to a large maximum
            // overflows int.
            const qint64 width = qint64(bar()->maximum()) - bar()->minimum();
            // A busy bar (0 to 0) has no share, and would divide by zero below.
            if (width <= 0)
                return {};
            // Rounded down: from 1 to 10 at 4, 3 * 100 / 9 gives "33%".
            return QString::number((qint64(bar()->value()) - bar()->minimum()) * 100 / width) + QLatin1Char('%');
        }
        return QAccessibleWidget::text(t);
    }
    // The value, counted from the bar's start; a bar not started yet (below its minimum) is at 0.
    QVariant currentValue() const override { return qMax(0, bar()->value() - bar()->minimum()); }
    void setCurrentValue(const QVariant &) override {} // shown, not set, by a user
    QVariant maximumValue() const override { return qMax(0, bar()->maximum() - bar()->minimum()); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar *bar() const { return static_cast<QProgressBar *>(object()); }
};

} // namespace

QAccessibleInterface *progressBarAccessible(const QString &, QObject *object)
{
    if (auto *bar = qobject_cast<QProgressBar *>(object))
        return new ProgressBarAccessible(bar);
    return nullptr;
}

void installProgressBarAccessible()
{
    static const bool installed = (QAccessible::installFactory(progressBarAccessible), true);
    Q_UNUSED(installed);
}

} // namespace ombrix
