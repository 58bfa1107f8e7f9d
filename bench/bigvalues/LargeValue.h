#pragma once

#include <QString>

// A value of `chars` characters made of words, as a long text pasted into a cell would be; it ends
// on a letter, since an edit stores its value trimmed.
inline QString largeValue(qint64 chars)
{
    static const QString words = QStringLiteral("élève classe année école Lyon Paris rue numéro ");
    QString v;
    v.reserve(chars);
    while (v.size() < chars)
        v += words;
    v.truncate(chars);
    if (v.endsWith(u' '))
        v[v.size() - 1] = u'.';
    return v;
}
