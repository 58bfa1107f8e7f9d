/*
 * Replaces the two stored marks with box characters for display only; any other text is left to
 * the base delegate.
 */
#include "outputtabs/forms/CheckMarkDelegate.h"

namespace ombrix::outputtabs {

QString CheckMarkDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const QString t = value.toString();
    if (t == QStringLiteral("þ"))
        return QStringLiteral("☑");
    if (t == QStringLiteral("q"))
        return QStringLiteral("☐");
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace ombrix::outputtabs
