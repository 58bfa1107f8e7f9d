#pragma once
// A file's bytes read and written whole by the platform tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace platformtest {

// The file's bytes, or `missing` when it cannot be read (a text no file of the tests holds).
inline QByteArray readAll(const QString &path, const QByteArray &missing = QByteArrayLiteral("<unreadable>"))
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : missing;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace platformtest
