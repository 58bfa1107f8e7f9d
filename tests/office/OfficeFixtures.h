#pragma once
// Workbooks written once per test program by make_workbooks.py (run with /usr/bin/python3) in a
// temporary folder, and the python readers of the written files.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace office_test {

inline QString python() { return QStringLiteral("/usr/bin/python3"); }

// Runs a python script with arguments; returns its standard output (fails the test on an error).
inline QByteArray runPython(const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.start(python(), args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << "python did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

inline QString script(const char *name) { return QStringLiteral(OFFICE_TEST_SCRIPTS "/") + QLatin1String(name); }

// The folder of the standard workbooks, written at first use.
inline const QString &workbooks()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        runPython({script("make_workbooks.py"), dir.path()});
    }
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

} // namespace office_test
