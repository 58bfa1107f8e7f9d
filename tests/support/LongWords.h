#pragma once
// A long value made of words, `chars` characters long, as a long text pasted into a cell would be.
// It ends on `last` (a letter or a full stop): an edit stores its value without end spaces.
#include <QString>

namespace ombrix::testsupport {

inline QString longWords(qsizetype chars, QChar last = QLatin1Char('x'))
{
    static const QString words = QString::fromUtf8("élève classe année école Lyon Paris rue numéro ");
    QString v;
    v.reserve(chars);
    while (v.size() < chars)
        v += words;
    v.truncate(chars);
    if (!v.isEmpty() && v.back() == QLatin1Char(' '))
        v.back() = last;
    return v;
}

} // namespace ombrix::testsupport
