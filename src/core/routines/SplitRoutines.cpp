/*
 * Three ways of cutting a text, differing in how they treat empty parts and in how they answer a
 * text that yields nothing: an exception or no list.
 */
#include "core/routines/SplitRoutines.h"

#include "platform/desktop/VbError.h"

namespace ombrix {

QStringList Split_Chaine(const QString &text, const QString &separator, int limit, SplitCompare compare)
{
    QStringList parts;
    if (!separator.isEmpty()) {
        const Qt::CaseSensitivity cs = compare == CompareText ? Qt::CaseInsensitive : Qt::CaseSensitive;
        qsizetype start = 0;
        // A negative limit never equals the part count, so it never stops the loop. With ";",
        // "a;b;" leaves start at 4, the text's size, after "b", hence no empty last part.
        while (start < text.size() && parts.size() != limit) {
            qsizetype at = text.indexOf(separator, start, cs);
            if (at < 0)
                at = text.size();
            parts << text.mid(start, at - start);
            start = at + separator.size();
        }
    }
    if (parts.isEmpty())
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("L'indice n'appartient pas à la sélection."));
    return parts;
}

std::optional<QStringList> Split_AvecVides(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.split(separator, Qt::KeepEmptyParts);
}

std::optional<QStringList> Split_SansVides(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return std::nullopt;
    QStringList parts = text.split(separator, Qt::SkipEmptyParts);
    // Keeps the returned list non-empty, so index 0 is valid even for ";;".
    if (parts.isEmpty())
        parts << QString();
    return parts;
}

} // namespace ombrix
