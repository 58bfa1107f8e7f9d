#include "import/TextFile.h"

#include "core/routines/StringRoutines.h"
#include "platform/xml/Win1252.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace ombrix::import {

namespace {
// The encoding a byte-order mark names (UTF-16 or UTF-32, either byte order), or none: "Texte
// Unicode" of the desktop's editors is UTF-16 little-endian behind its mark.
std::optional<QStringConverter::Encoding> wideEncoding(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(bytes);
    if (e && *e != QStringConverter::Utf8 && *e != QStringConverter::Latin1 && *e != QStringConverter::System)
        return e;
    return std::nullopt;
}
} // namespace

QString decodeText(const QByteArray &bytes)
{
    if (const auto wide = wideEncoding(bytes)) {
        QStringDecoder decoder(*wide, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return Win1252::decode(bytes);
}

QStringList textLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // A file that holds no CR was written with LF line ends (every Linux editor, the CSV export of
    // spreadsheet programs): there a lone LF ends the line. Where a CR is found, LF is a character.
    const QChar end = text.contains(QLatin1Char('\r')) ? QLatin1Char('\r') : QLatin1Char('\n');
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != end)
            continue;
        lines.append(text.mid(start, i - start));
        if (end == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString storableText(const QString &text)
{
    const QString out = XmlDocument::storable(composedText(text));
    // Blanks and line breaks alone are no value: the board file would read them back as nothing.
    for (const QChar c : out)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return out;
    return QString();
}

TextFileRead readTextFile(const QString &path)
{
    TextFileRead r;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        r.errorNumber = 53;
        r.errorDescription = QStringLiteral("Fichier introuvable");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.errorNumber = 70;
        r.errorDescription = QStringLiteral("Permission refusée");
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.errorNumber = 70;
        r.errorDescription = QStringLiteral("Permission refusée");
        return r;
    }
    // Wide text (UTF-16, UTF-32) is known by its mark and holds NUL bytes in every line; any other
    // file that holds one is no text. Decoded, a NUL is never text either.
    const bool wide = wideEncoding(bytes).has_value();
    const QString text = wide ? decodeText(bytes) : QString();
    if (wide ? text.contains(QChar(0)) : bytes.contains('\0')) {
        r.errorNumber = 54;
        r.errorDescription = QStringLiteral("Ce fichier n'est pas un fichier texte");
        return r;
    }
    r.ok = true;
    r.lines = textLines(wide ? text : decodeText(bytes));
    return r;
}

} // namespace ombrix::import
