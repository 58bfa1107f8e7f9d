#pragma once
// The property every settings file must keep, whatever its bytes: reading never fails; writing one
// key makes that key read back as written, once, and leaves every other key's value as it was.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/files/IniFile.h"

namespace initest {

// The (section, key) pairs that the text seems to hold, found the simple way.
inline QList<std::pair<QString, QString>> probableKeys(const QByteArray &bytes)
{
    QList<std::pair<QString, QString>> out;
    QString section;
    for (const QString &line : QString::fromLatin1(bytes).split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2)
            section = t.mid(1, t.size() - 2);
        else if (line.indexOf(u'=') > 0)
            out.append({section, line.left(line.indexOf(u'='))});
    }
    return out;
}

// Returns false when the property is broken for a file holding `bytes` at `path`.
inline bool iniFileProperty(const QByteArray &bytes, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true; // nothing to check
    f.write(bytes);
    f.close();

    const QString section = QStringLiteral("Options"), key = QStringLiteral("Clé écrite");
    const auto probes = probableKeys(bytes);
    QStringList before;
    for (const auto &[s, k] : probes) {
        const QString v = ombrix::LireINI(path, s, k);
        if (v.size() > ombrix::kIniMaxValueLength)
            return false;
        before << v;
    }
    for (const QString &value : {QStringLiteral("première valeur"), QStringLiteral("2")}) {
        if (!ombrix::EcrireINI(path, section, key, value) || ombrix::LireINI(path, section, key) != value)
            return false;
    }
    for (int i = 0; i < probes.size(); ++i) {
        const auto &[s, k] = probes[i];
        const bool written = s.trimmed().compare(section, Qt::CaseInsensitive) == 0
                             && k.trimmed().compare(key, Qt::CaseInsensitive) == 0;
        if (!written && ombrix::LireINI(path, s, k) != before[i])
            return false;
    }
    return true;
}

} // namespace initest
