/*
 * A QAccessible factory claims a QStackedWidget whose parent is a QTabWidget and returns null
 * otherwise, leaving Qt's other factories to answer.
 */
#include "platform/access/PagesAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStackedWidget>
#include <QTabWidget>

namespace ombrix {

QAccessibleInterface *pagesAccessible(const QString &, QObject *object)
{
    auto *stack = qobject_cast<QStackedWidget *>(object);
    if (!stack || !qobject_cast<QTabWidget *>(stack->parentWidget()))
        return nullptr;
    return new QAccessibleWidget(stack, QAccessible::Grouping);
}

void installPagesAccessible()
{
    // Initialised once, so later calls register no second factory.
    static const bool installed = (QAccessible::installFactory(pagesAccessible), true);
    Q_UNUSED(installed);
}

} // namespace ombrix
