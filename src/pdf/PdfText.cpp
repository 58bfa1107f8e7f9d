/*
 * Trims ordinary spaces from both ends of a text, and splits a text at a delimiter while dropping
 * the empty parts.
 */
#include "pdf/PdfText.h"

namespace ombrix::pdf {

QString vbTrim(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

QStringList splitNonEmpty(const QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return {};
    return text.split(delimiter, Qt::SkipEmptyParts);
}

} // namespace ombrix::pdf
