/*
 * Stateless text helpers: trimming goes through the core, splitting through Qt.
 */
#include "outputs/pdf/writer/PdfText.h"

namespace ombrix::pdf {

QString vbTrim(const QString &text) { return trimmedBlanks(text).toString(); }

QStringList splitNonEmpty(const QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return {};
    // The delimiter matches case-sensitively; "a;;b" cut at ";" gives "a" and "b".
    return text.split(delimiter, Qt::SkipEmptyParts);
}

} // namespace ombrix::pdf
