#pragma once
// What the tests of one board opened by two programs share: the second program driven on its
// standard input, the window fixture with its helpers, and the built program run to its end.
#include "HeldBoards.h"
#include "WindowFixture.h"

#include "core/board/BoardLock.h"
#include "core/settings/RecentFiles.h"
#include "platform/files/ProgramFolder.h"

#include "PrivateMounts.h"
#include "QuitHook.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace onewriter_test {

using namespace ombrix;
using namespace ombrix::test;


inline const QString kLockTitle = QString::fromUtf8("OMBRIX - Visagerie déjà ouvert");
inline const QString kChangedTitle = QString::fromUtf8("OMBRIX - Visagerie modifié par un autre programme");

inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The second program (tests/mainwindow/board_program.cpp), on the same home and settings.
class OtherProgram {
public:
    // `prepare` sets the process up before it starts (its environment, its user, its umask).
    explicit OtherProgram(const std::function<void(QProcess &)> &prepare = {},
                          const QString &program = QStringLiteral(OMBRIX_BOARD_PROGRAM))
    {
        m_process.setProgram(program);
        if (prepare)
            prepare(m_process);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        EXPECT_TRUE(m_process.waitForStarted(30000));
    }
    ~OtherProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(30000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Sends a command and returns its reply's value; the titles of the boxes it showed meanwhile
    // are added to `boxes`, their texts to `texts`.
    QString send(const QString &command)
    {
        post(command);
        return reply();
    }
    // Sends a command without waiting for its reply (two programs that run their events at once).
    void post(const QString &command) { m_process.write(command.toUtf8() + '\n'); }
    // The reply to the command posted last.
    QString reply()
    {
        QElapsedTimer t;
        t.start();
        // A bound against a hang, not a speed check.
        while (t.elapsed() < 60000) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                if (line.startsWith(u("box "))) {
                    boxes << line.mid(4).section(u(" | "), 0, 0);
                    texts << line.mid(4).section(u(" | "), 1).replace(u("\\n"), u("\n"));
                } else if (line.startsWith(u("ok"))) {
                    return line.mid(3);
                }
            }
            if (!m_process.waitForReadyRead(1000) && m_process.state() == QProcess::NotRunning)
                break;
        }
        ADD_FAILURE() << "no reply from the second program";
        return QString();
    }
    qint64 pid() const { return m_process.processId(); }
    // The program killed (SIGKILL), as a crash or a pulled plug ends it: nothing of it runs after.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    bool ended() { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(30000); }

    QStringList boxes, texts;

private:
    QProcess m_process;
};

class OneWriterTest : public WindowTest {
public:
    // Types a class into row `row` of this test's window and presses Enter.
    void setClassHere(int row, const QString &text)
    {
        typeInCell(row, 2, text);
        key(editor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Lets the queued calls run (a board read again after "Non").
    void settle(int ms = 300)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QString classInFile(const QString &key) { return personCell(boardPath, key, 2); }
};


// The built program started on the settings of this test's home, its boxes and windows closed as
// they come by the quit hook (a box closed is "Non"); what it printed ("modal: <title>",
// "window: <caption>").
inline QString runBuiltProgram()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    addQuitHook(env, 400);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OMBRIX_BINARY), {});
    EXPECT_TRUE(p.waitForStarted(30000));
    // A bound against a hang (a start blocked on the lock), not a speed check.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "the program did not end: its start is blocked";
        p.kill();
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Another user (65534) for the tests that need one, and the board program where that user can run
// it: the build's own when every folder above it lets others through, else a copy in `place` (the
// program links no library of the build). Empty, with `why`, when this test cannot start a program
// of another user here (not root, or the system refuses).
inline constexpr uid_t kOtherUser = 65534;
inline QString boardProgramForAnotherUser(QTemporaryDir &place, QString *why)
{
    if (::geteuid() != 0) {
        *why = QStringLiteral("a program of another user can only be started by root here");
        return QString();
    }
    QString program = QStringLiteral(OMBRIX_BOARD_PROGRAM);
    bool reachable = true;
    for (QFileInfo at(program); !at.isRoot(); at = QFileInfo(at.absolutePath())) {
        struct stat st {};
        if (::stat(QFile::encodeName(at.absoluteFilePath()).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            reachable = false;
        if (at.absoluteFilePath() == QStringLiteral("/"))
            break;
    }
    if (!reachable) {
        // A clone in a private folder (mode 0700): the other user runs a copy.
        program = place.filePath(QStringLiteral("board_program"));
        if (!QFile::copy(QStringLiteral(OMBRIX_BOARD_PROGRAM), program)
            || ::chmod(QFile::encodeName(place.path()).constData(), 0755) != 0
            || ::chmod(QFile::encodeName(program).constData(), 0755) != 0) {
            *why = QStringLiteral("the board program could not be copied where another user reaches it");
            return QString();
        }
    }
    if (const pid_t probe = ::fork(); probe == 0) {
        const QByteArray file = QFile::encodeName(program);
        ::_exit(::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0 && ::access(file.constData(), X_OK) == 0 ? 0 : 1);
    } else {
        int status = -1;
        ::waitpid(probe, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            *why = QStringLiteral("the system refuses to run the board program as another user here");
            return QString();
        }
    }
    return program;
}

// Makes every file and folder under `folder` (itself included) the other user's.
inline bool giveToOtherUser(const QString &folder)
{
    bool ok = ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), kOtherUser, kOtherUser) == 0 && ok;
    return ok;
}

inline QStringList modalsOf(const QString &out)
{
    QStringList modals;
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.startsWith(u("modal: ")))
            modals << line.mid(7);
    return modals;
}


} // namespace onewriter_test
