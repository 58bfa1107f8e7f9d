// Starts the built program with an empty home folder under the offscreen platform and lets it
// quit by itself (OMBRIX_QUIT_AFTER_MS): it must show its main window and end cleanly.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    bool crashed = true;
    QString out, err;
};

ProgramRun runProgram(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("OMBRIX_QUIT_AFTER_MS", "400");
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        env.remove(v);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral(OMBRIX_BINARY), {});
    ProgramRun r;
    if (!p.waitForStarted(30000))
        return r;
    // A bound against a hang, not a speed check: the program quits well before.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void expectCleanRun(const ProgramRun &r)
{
    EXPECT_FALSE(r.crashed) << qPrintable(r.err);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.out) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("window: OMBRIX - v."))) << qPrintable(r.out);
    // No run-time error box on the way (the boxes closed are named on stdout).
    EXPECT_FALSE(r.out.contains(QStringLiteral("Erreur d'exécution"), Qt::CaseInsensitive)) << qPrintable(r.out);
}

} // namespace

TEST(ProgramStart, StartsWithAnEmptyHomeShowsItsMainWindowAndQuits)
{
    QTemporaryDir home;
    const ProgramRun first = runProgram(home.path());
    expectCleanRun(first);
#ifdef OMBRIX_HAVE_MAINWINDOW
    // The start-up lays out the data folder and its settings file.
    const QString data = home.path() + "/Documents/Kavel/Ombrix/";
    EXPECT_TRUE(QFileInfo(data + "Config_Ombrix.ini").isFile());
#endif
    // A second start finds what the first one left.
    expectCleanRun(runProgram(home.path()));
}

TEST(ProgramStart, StartsWithADamagedSettingsFile)
{
    QTemporaryDir home;
    const QString data = home.path() + "/Documents/Kavel/Ombrix/";
    ASSERT_TRUE(QDir().mkpath(data));
    QFile ini(data + "Config_Ombrix.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Garbage, a value with no "=", bytes that are not UTF-8, colours that are no numbers and a
    // start-up board that does not exist.
    static const char garbage[] = "\xff\xfe\x00garbage\n[File\nStartUpFile\n[File]\nStartUpFile=/nowhere/\xe9t\xe9.obz\n"
                                  "[Colors]\nRow0=vert\nRow4=&HZZ\nColor rows\n[Options]\nConfiguration identique==\n";
    ini.write(garbage, sizeof garbage - 1);
    ini.close();
    expectCleanRun(runProgram(home.path()));
}
