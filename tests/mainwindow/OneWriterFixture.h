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
    explicit OtherProgram(const std::function<void(QProcess &)> &prepare = {})
    {
        m_process.setProgram(QStringLiteral(OMBRIX_BOARD_PROGRAM));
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
        m_process.write(command.toUtf8() + '\n');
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
        ADD_FAILURE() << "no reply to " << command.toStdString();
        return QString();
    }
    qint64 pid() const { return m_process.processId(); }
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

// A copy of the second program that every user can reach, for a test that starts it as another
// user: the build folder may stand where only its owner enters (a clone in a folder of mode 0700).
// The program is copied with its program folder (the folders and data files beside it) into a
// folder of mode 0755 under the temporary folder; an empty text, and `why` set, when no other user
// could reach that copy either.
inline QString programEveryUserReaches(const QTemporaryDir &copy, QString *why)
{
    const QFileInfo program(QStringLiteral(OMBRIX_BOARD_PROGRAM));
    const QDir from = program.absoluteDir();
    QDir to(copy.path());
    if (::chmod(QFile::encodeName(to.path()).constData(), 0755) != 0) {
        *why = u("the copy's folder cannot be opened to every user");
        return QString();
    }
    for (QString folder = QFileInfo(to.path()).canonicalFilePath(); folder != u("/");
         folder = QFileInfo(folder).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) {
            *why = u("another user cannot reach the temporary folder ") + folder;
            return QString();
        }
    }
    // Copies `entry` (a file or a folder with its content) into `target`, readable by every user.
    std::function<bool(const QFileInfo &, const QString &)> put = [&put](const QFileInfo &entry, const QString &target) {
        if (entry.isDir()) {
            if (!QDir().mkpath(target) || ::chmod(QFile::encodeName(target).constData(), 0755) != 0)
                return false;
            const QDir dir(entry.filePath());
            for (const QFileInfo &e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                if (!put(e, target + u("/") + e.fileName()))
                    return false;
            return true;
        }
        const mode_t mode = entry.isExecutable() ? 0755 : 0644;
        return QFile::copy(entry.filePath(), target) && ::chmod(QFile::encodeName(target).constData(), mode) == 0;
    };
    for (const QFileInfo &e : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const bool data = e.isDir() || !e.isExecutable(); // the program folder, not the other programs
        if ((data || e.fileName() == program.fileName()) && !put(e, to.filePath(e.fileName()))) {
            *why = u("the program could not be copied: ") + e.filePath();
            return QString();
        }
    }
    return to.filePath(program.fileName());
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
