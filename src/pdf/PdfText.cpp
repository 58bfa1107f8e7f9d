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

QString supprimeAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 192 && u <= 198) c = u'A';
        else if (u >= 200 && u <= 203) c = u'E';
        else if (u >= 204 && u <= 207) c = u'I';
        else if (u >= 210 && u <= 214) c = u'O';
        else if (u >= 217 && u <= 220) c = u'U';
        else if (u >= 224 && u <= 229) c = u'a';
        else if (u >= 232 && u <= 235) c = u'e';
        else if (u >= 236 && u <= 239) c = u'i';
        else if (u >= 242 && u <= 246) c = u'o';
        else if (u >= 249 && u <= 252) c = u'u';
        else if (u == 199) c = u'C';
        else if (u == 231) c = u'c';
    }
    return out;
}

QStringList splitSansVides(const QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return {};
    return text.split(delimiter, Qt::SkipEmptyParts);
}

QString crlfToSeparateur(const QString &text, const QString &separator)
{
    if (!text.contains(QStringLiteral("\r\n")))
        return text;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(separator);
}

QString extensionFichier(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QString ext = path.mid(dot + 1);
    return ext.size() < 5 ? ext : QString();
}

} // namespace ombrix::pdf
