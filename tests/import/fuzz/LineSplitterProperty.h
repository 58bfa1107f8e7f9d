#pragma once
// The properties every text file input must keep through decoding, line cutting and field cutting:
// nothing crashes; no line holds a CR, and in a text without any CR no line holds an LF either (LF
// line ends); the lines joined again with their line ends give the text back; the fields of a line, joined again with the separator, give
// the line back (for a one-character separator); a line never yields more fields than allowed
// (the cut reports error 9 instead); every value is storable in a board file.
#include <QByteArray>
#include <QString>

#include "import/TextFields.h"
#include "import/TextFile.h"

namespace importtest {

// Returns false when a property is broken. The first byte of the input chooses the separator and
// the field limit; the rest is the file.
inline bool lineSplitterProperty(const QByteArray &input)
{
    if (input.isEmpty())
        return true;
    const unsigned char head = static_cast<unsigned char>(input.at(0));
    const QString separators[] = {QStringLiteral("*"), QStringLiteral(";"), QStringLiteral("\t"), QString(),
                                  QStringLiteral("ab")};
    const QString sep = separators[head % 5];
    const int maxFields = 1 + (head >> 3) % 12;
    const QString text = ombrix::import::decodeText(input.mid(1));
    const QStringList lines = ombrix::import::textLines(text);
    const bool lfEnds = !text.contains(QLatin1Char('\r'));
    // Nothing is lost or added between the lines: the text with its line ends made one kind is
    // the lines, each followed by that line end (the last one only when the text ends with one).
    QString unified = text;
    if (!lfEnds)
        unified.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    const QChar end = lfEnds ? QLatin1Char('\n') : QLatin1Char('\r');
    QString joined = lines.join(end);
    if (unified.endsWith(end))
        joined += end;
    if (joined != unified)
        return false;
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')))
            return false;
        if (lfEnds && line.contains(QLatin1Char('\n')))
            return false;
        const ombrix::import::LineCut cut = ombrix::import::cutLine(line, sep, maxFields);
        if (cut.ok) {
            if (cut.fields.size() > maxFields || cut.fields.isEmpty())
                return false;
            if (sep.size() == 1 && cut.fields.join(sep) != line)
                return false;
        } else if (cut.errorNumber != 9 && cut.errorNumber != 6) {
            return false;
        }
        const QString stored = ombrix::import::storableText(line);
        for (const QChar c : stored)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
                return false;
    }
    return ombrix::import::countFields(lines.value(0), sep) >= 0;
}

} // namespace importtest
