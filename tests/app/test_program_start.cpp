// Starts the built program with an empty home folder under the offscreen platform, the quit hook
// loaded into it (QuitHook.h): it must show its main window and end cleanly.
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QuitHook.h"

#include <sys/stat.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    bool crashed = true;
    QString out, err;
};

ProgramRun runProgram(const QString &home, const QString &executable = QStringLiteral(OMBRIX_BINARY))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    ombrix::test::addQuitHook(env, 400);
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        env.remove(v);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(executable, {});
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
    // The start-up lays out the data folder and its settings file.
    const QString data = home.path() + "/Documents/Kavel/Ombrix/";
    EXPECT_TRUE(QFileInfo(data + "Config_Ombrix.ini").isFile());
    // A second start finds what the first one left.
    expectCleanRun(runProgram(home.path()));
}

// The program folder is found from where the executable stands, never from where it was built:
// a copy of the executable uses the folder it was copied to, and an executable in <prefix>/bin
// uses <prefix>/lib/ombrix when its own folder has no Fonts/.
TEST(ProgramStart, FindsItsFolderFromItsOwnPlaceNotFromTheBuild)
{
    struct Case {
        const char *name;
        const char *exe;      // where the copy of the executable stands, under the temporary root
        const char *fonts;    // where a Fonts/ folder is laid out, or nullptr
        const char *expected; // the folder the program must name
    };
    const Case cases[] = {
        {"alone in a folder", "alone/ombrix", nullptr, "alone/"},
        {"beside its own Fonts", "own/ombrix", "own/Fonts", "own/"},
        {"in bin of an installed tree", "usr/bin/ombrix", "usr/lib/ombrix/Fonts", "usr/lib/ombrix/"},
        {"linked from bin", "link/bin/ombrix -> ../lib/ombrix/ombrix", "link/lib/ombrix/Fonts", "link/lib/ombrix/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root, home;
        const QString rootPath = QFileInfo(root.path()).canonicalFilePath() + '/';
        QString exe = rootPath + QString::fromLatin1(c.exe);
        QString target = exe;
        if (exe.contains(" -> ")) {
            const QStringList parts = exe.split(QStringLiteral(" -> "));
            exe = parts[0];
            target = QDir::cleanPath(QFileInfo(exe).absolutePath() + '/' + parts[1]);
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(OMBRIX_BINARY), target));
        if (exe != target) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(exe).absolutePath()));
            ASSERT_TRUE(QFile::link(QFileInfo(target).canonicalFilePath(), exe));
        }
        if (c.fonts) {
            ASSERT_TRUE(QDir().mkpath(rootPath + QString::fromLatin1(c.fonts)));
        }
        const ProgramRun r = runProgram(home.path(), exe);
        expectCleanRun(r);
        EXPECT_TRUE(r.out.contains(QStringLiteral("folder: ") + rootPath + QString::fromLatin1(c.expected) + '\n'))
            << qPrintable(r.out);
    }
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

namespace {
// The board the first start made, as a document, and where it stands.
QString firstBoard(const QString &home, QDomDocument &doc)
{
    const QString data = home + "/Documents/Kavel/Ombrix/";
    const QStringList boards = QDir(data).entryList({QStringLiteral("*.obz")}, QDir::Files);
    if (boards.size() != 1)
        return QString();
    const QString path = data + boards.first();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(f.readAll()))
        return QString();
    return path;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
} // namespace

TEST(ProgramStart, PhotoPathsNamingAFifoOrADeviceCountAsNoPhoto)
{
    QTemporaryDir home;
    expectCleanRun(runProgram(home.path()));
    QDomDocument doc;
    const QString board = firstBoard(home.path(), doc);
    ASSERT_FALSE(board.isEmpty());
    const QString fifo = home.filePath("tube.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Two persons whose photo paths would block a reading forever; the first is shown at start.
    const QStringList photos = {fifo, QStringLiteral("/dev/zero")};
    for (int i = 0; i < photos.size(); ++i) {
        QDomElement p = doc.createElement("UTILISATEUR");
        p.setAttribute("NOM_COMPLET", QStringLiteral("Nom%1*Prenom").arg(i));
        const QStringList cells = {QStringLiteral("Nom%1").arg(i), "Prenom", "", "", photos[i], "", ""};
        for (int c = 0; c < cells.size(); ++c) {
            QDomElement col = doc.createElement(QStringLiteral("Col%1").arg(c));
            if (!cells[c].isEmpty())
                col.appendChild(doc.createTextNode(cells[c]));
            p.appendChild(col);
        }
        doc.documentElement().appendChild(p);
    }
    writeFile(board, doc.toByteArray(-1));
    const ProgramRun r = runProgram(home.path());
    expectCleanRun(r);
    // The board was loaded (and saved again at start) with both persons and their paths.
    QDomDocument after;
    ASSERT_EQ(firstBoard(home.path(), after), board);
    EXPECT_EQ(after.elementsByTagName("UTILISATEUR").size(), 2);
    EXPECT_TRUE(after.toString(-1).contains(fifo));
}

TEST(ProgramStart, ABoardNestedAHundredThousandLevelsDeepIsKeptAsideAsUnreadable)
{
    QTemporaryDir home;
    expectCleanRun(runProgram(home.path()));
    QDomDocument doc;
    const QString board = firstBoard(home.path(), doc);
    ASSERT_FALSE(board.isEmpty());
    QByteArray deep = "<?xml version=\"1.0\"?><OMBRIX>";
    deep += QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</OMBRIX>";
    writeFile(board, deep);
    const ProgramRun r = runProgram(home.path());
    expectCleanRun(r);
    // Kept aside whole; a new board stands under the old name.
    QFile kept(QString(board).replace(".obz", ".illisible.obz"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), deep);
    QDomDocument fresh;
    EXPECT_EQ(firstBoard(home.path(), fresh), QString()) << "two boards: the new one and the kept one";
    QFile made(board);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fresh.setContent(made.readAll()));
    EXPECT_LT(made.size(), deep.size());
}

TEST(ProgramStart, WithTheUpdateMarkerAndAStoppedServerTheWindowIsUpWithinSixSecondsAndNothingShows)
{
    // A program folder of its own (the executable and the marker), so that no other run sees the
    // marker; the version server is a loopback port nobody listens on.
    QTemporaryDir program, home;
    const QString exe = program.filePath("ombrix");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OMBRIX_BINARY), exe));
    // A first start lays out the home folder (its first-start boxes are not this test's business).
    expectCleanRun(runProgram(home.path()));
    const QByteArray marker = "11.0\n";
    writeFile(program.filePath("Delete_Me.txt"), marker);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    ombrix::test::addQuitHook(env, 100);
    env.insert("OMBRIX_UPDATE_SERVER", QStringLiteral("http://127.0.0.1:%1").arg(port));
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        env.remove(v);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    QElapsedTimer t;
    t.start();
    p.start(exe, {});
    ASSERT_TRUE(p.waitForStarted(30000));
    // Wait for the first naming of the windows: the main window is up and its event loop runs.
    QByteArray out;
    qint64 upAfter = -1;
    while (p.state() != QProcess::NotRunning && t.elapsed() < 60000) {
        p.waitForReadyRead(50);
        out += p.readAllStandardOutput();
        if (upAfter < 0 && out.contains("window: OMBRIX - v."))
            upAfter = t.elapsed();
    }
    p.waitForFinished(10000);
    out += p.readAllStandardOutput();
    if (upAfter < 0 && out.contains("window: OMBRIX - v."))
        upAfter = t.elapsed();
    ASSERT_GE(upAfter, 0) << out.constData();
    EXPECT_LT(upAfter, 6000) << out.constData();
    EXPECT_EQ(p.exitCode(), 0);
    // No box at all on this second start: neither a new version nor an error.
    EXPECT_FALSE(out.contains("modal:")) << out.constData();
    QFile m(program.filePath("Delete_Me.txt"));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.readAll(), marker);
}
