#include "platform/files/IniFile.h"

#include "platform/files/FileErrors.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

namespace ombrix {

namespace {

QStringList readLines(const QString &file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = f.readAll();
    // A byte-order mark (files saved by some editors) is not part of the first line.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Not UTF-8 (a file written on Windows in its one-byte code page): read it as Windows-1252
    // rather than fail.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    if (utf8.hasError())
        text = Win1252::decode(data);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool sectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool keyLine(const QString &line, QString *key, QString *value)
{
    const int eq = line.indexOf('=');
    if (eq <= 0)
        return false;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty() || k.startsWith(';'))
        return false;
    *key = k;
    *value = line.mid(eq + 1).trimmed();
    return true;
}

bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Settings are written one key at a time, often many in a row: a file that refuses them is reported
// once, and again only after a write to it has succeeded since.
namespace IniWriteFailures {
QSet<QString> &failing()
{
    static QSet<QString> files;
    return files;
}
void succeeded(const QString &file) { failing().remove(file); }
void failed(const QString &file, const QString &why)
{
    if (failing().contains(file))
        return;
    failing().insert(file);
    MsgBox(QStringLiteral("Les réglages n'ont pas pu être enregistrés dans le fichier ") + file + QStringLiteral(" :\n")
               + why,
           vbExclamation, QStringLiteral("OMBRIX - Enregistrement des réglages"));
}
} // namespace IniWriteFailures

} // namespace

QString LireINI(const QString &file, const QString &section, const QString &key)
{
    const QStringList lines = readLines(file);
    bool inSection = false;
    for (const QString &line : lines) {
        QString name, k, v;
        if (sectionHeader(line, &name)) {
            inSection = same(name, section.trimmed());
            continue;
        }
        if (inSection && keyLine(line, &k, &v) && same(k, key.trimmed())) {
            // Quoted values are given back without their quotes, as the profile functions do.
            if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
                v = v.mid(1, v.size() - 2);
            return v.left(kIniMaxValueLength);
        }
    }
    return QString();
}

namespace {

// Reading trims a value and takes one pair of surrounding quotes away: a value that either would
// change is written quoted.
QString storedForm(QString value)
{
    value.replace('\r', ' ').replace('\n', ' ');
    if (value.isEmpty())
        return value;
    const bool blanks = value.trimmed().size() != value.size();
    const bool quoted = value.size() >= 2
                        && ((value.startsWith('"') && value.endsWith('"')) || (value.startsWith('\'') && value.endsWith('\'')));
    return blanks || quoted ? '"' + value + '"' : value;
}

// Puts `key`=`value` into `lines`: in place of the key's line in the section, else at the end of
// the section (before its trailing blank lines), else in a new section at the end.
void putKey(QStringList &lines, const QString &section, const QString &key, const QString &value, bool secret)
{
    // Values are written as given (some readers rely on a leading blank being written); a secret is
    // kept whole.
    QString clean = value;
    clean.replace('\r', ' ').replace('\n', ' ');
    if (secret)
        clean = storedForm(value);
    const QString newLine = key.trimmed() + '=' + clean;

    int sectionStart = -1, sectionEnd = -1, keyAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k, v;
        if (sectionHeader(lines[i], &name)) {
            if (sectionStart >= 0 && sectionEnd < 0)
                sectionEnd = i;
            if (sectionStart < 0 && same(name, section.trimmed()))
                sectionStart = i;
            continue;
        }
        if (sectionStart >= 0 && sectionEnd < 0 && keyAt < 0 && keyLine(lines[i], &k, &v) && same(k, key.trimmed()))
            keyAt = i;
    }
    if (sectionStart >= 0 && sectionEnd < 0)
        sectionEnd = lines.size();

    if (keyAt >= 0) {
        lines[keyAt] = newLine;
    } else if (sectionStart >= 0) {
        int at = sectionEnd;
        while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, newLine);
    } else {
        lines << '[' + section.trimmed() + ']' << newLine;
    }
}

// Every write leaves the file readable and writable by its owner only (0600), whatever mode it was
// found with (a copy restored from elsewhere is often 0644): the settings file holds the mail
// password, and any key written may be the first one since such a copy came.
bool writeLines(const QString &file, const QStringList &lines)
{
    QString why;
    if (FileErrors::writeWhole(file, (lines.join("\r\n") + "\r\n").toUtf8(), &why, true)) {
        IniWriteFailures::succeeded(file);
        return true;
    }
    IniWriteFailures::failed(file, why);
    return false;
}

bool writeKey(const QString &file, const QString &section, const QString &key, const QString &value, bool secret)
{
    QStringList lines = readLines(file);
    putKey(lines, section, key, value, secret);
    return writeLines(file, lines);
}

} // namespace

bool EcrireINI(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return writeKey(file, section, key, value, false);
}

bool EcrireINIValeurs(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values)
{
    if (values.isEmpty())
        return true;
    QStringList lines = readLines(file);
    for (const auto &[key, value] : values)
        putKey(lines, section, key, value, false);
    return writeLines(file, lines);
}

bool EcrireINIPrive(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return writeKey(file, section, key, value, true);
}

} // namespace ombrix
