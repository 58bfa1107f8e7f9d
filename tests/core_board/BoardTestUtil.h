#pragma once
// Helpers shared by the board tests: golden files and small files made in a temporary folder.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace boardtest {

inline QString dataPath(const QString &name) { return QStringLiteral(OMBRIX_BOARD_TEST_DATA "/") + name; }

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing file ") + path.toUtf8() + ">";
    return f.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// A golden board file is kept readable, one element per line with indentation; the bytes it stands
// for are its lines with their leading indentation removed, joined with nothing between them.
inline QByteArray golden(const QString &name)
{
    const QByteArray raw = readFile(dataPath(name));
    QByteArray out;
    for (QByteArray line : raw.split('\n')) {
        qsizetype i = 0;
        while (i < line.size() && line.at(i) == ' ')
            ++i;
        out += line.mid(i);
    }
    return out;
}

// Shows where two byte strings first differ (readable failure messages for long documents).
inline QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual.at(i) == expected.at(i))
        ++i;
    if (i == actual.size() && i == expected.size())
        return QString();
    const qsizetype from = std::max<qsizetype>(0, i - 80);
    return QStringLiteral("at byte %1\n  actual:   ...%2\n  expected: ...%3")
        .arg(i)
        .arg(QString::fromUtf8(actual.mid(from, 200)))
        .arg(QString::fromUtf8(expected.mid(from, 200)));
}

} // namespace boardtest
