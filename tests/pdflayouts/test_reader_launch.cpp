// The finished PDF opened with the desktop's default application, started as its desktop entry
// says: a recorder stands in for the application and writes down how it was started, for entries
// as distributions and sandboxed packages write them. The PDF's own name and text hold a command
// in backticks: whatever the entry, nothing of the PDF is ever run. A program's path remembered by
// an earlier version is never started; the desktop's lists as FIFOs or a device end the search at
// once.
#include "outputs/pdf/layouts/TargetAndReader.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"
#include "platform/files/IniFile.h"

#include "DesktopFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace ombrix;
using ombrix::test::DesktopFolders;

namespace {

const QByteArray kDefault = "[Default Applications]\napplication/pdf=lecteur-test.desktop\n";

// A program that writes how it was started into <log>: its own name, then each argument on a line,
// then the variable VAR; the record appears whole (written aside, then renamed).
QByteArray recorder(const QString &log)
{
    return QStringLiteral("#!/bin/sh\n{ printf '%s\\n' \"${0##*/}\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                          "printf 'VAR=%s\\n' \"$VAR\"; } > '%1.part' && /bin/mv '%1.part' '%1'\n")
        .arg(log)
        .toUtf8();
}

// The record once it stands (the application runs on its own), split into lines.
QStringList record(const QString &log)
{
    for (int i = 0; i < 200 && !QFile::exists(log); ++i)
        QThread::msleep(25);
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no record)")};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A board exported as <folder>/<name>.pdf whose name and text hold a command in backticks, and
// the file that command would make.
struct Board {
    QTemporaryDir dir;
    QString ini = dir.filePath("Config_Ombrix.ini");
    QString folder = dir.filePath("PDF") + u'/';
    QString name = QStringLiteral("6e `touch pwned`");
    QString pwned = dir.filePath("pwned");
    QString pdf() const { return folder + name + QStringLiteral(".pdf"); }
    Board()
    {
        QDir().mkpath(folder);
        QFile f(pdf());
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("%PDF-1.3\n`touch '%1'`\n$(touch '%1')\n").arg(pwned).toUtf8());
        EcrireINI(ini, "File", "Path PDF Files", folder);
    }
};

} // namespace

TEST(PdfReaderLaunch, TheDefaultApplicationStartsAsItsEntrySays)
{
    const struct {
        const char *what;
        // The entry's Exec= value: %B is the scratch folder's bin, %P the PDF.
        const char *exec;
        const char *program; // the recorder's name in bin
        QStringList arguments; // as recorded, %P the PDF (its path, or for %u/%U its URL)
        const char *var;
    } cases[] = {
        {"a plain entry", "lecteur %f", "lecteur", {"%P"}, ""},
        {"a program started through env", "env VAR=x lecteur %U", "lecteur", {"%P"}, "x"},
        {"a quoted program path with an option", "\"%B/mon lecteur\" --nouvelle-fenetre %f", "mon lecteur",
         {"--nouvelle-fenetre", "%P"}, ""},
        {"a sandboxed application's launcher",
         "flatpak run --branch=stable --file-forwarding org.example.Lecteur @@ %f @@", "flatpak",
         {"run", "--branch=stable", "--file-forwarding", "org.example.Lecteur", "@@", "%P", "@@"}, ""},
        // A shell wrapper as the Desktop Entry Specification quotes it: the PDF is its $1, never its script.
        {"a shell wrapper", "/bin/sh -c \"exec lecteur \\\\\"$1\\\\\"\" sh %f", "lecteur", {"%P"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        DesktopFolders desktop;
        const QString log = desktop.path("record.txt");
        desktop.program(QString::fromUtf8(c.program), recorder(log));
        ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/env"), desktop.path("bin/env")));
        desktop.entry("home/applications", "lecteur-test.desktop",
                      QString::fromUtf8(c.exec).replace(QStringLiteral("%B"), desktop.path("bin")));
        desktop.write("config/mimeapps.list", kDefault);
        MsgBoxResponder boxes;
        QString name = board.name;
        Search_Dir_AdobeReader(name, board.ini);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_EQ(LireINI(board.ini, "File", "Path Adobe Reader"), QStringLiteral("lecteur-test.desktop"));
        const QStringList got = record(log);
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.first(), QString::fromUtf8(c.program));
        QStringList want = c.arguments;
        for (qsizetype i = 1; i < got.size() && i - 1 < want.size(); ++i)
            if (want[i - 1] == u"%P") // a file's URL names the same file
                want[i - 1] = got[i].startsWith(QStringLiteral("file:")) ? QUrl::fromLocalFile(board.pdf()).toString(QUrl::FullyEncoded)
                                                                        : board.pdf();
        EXPECT_EQ(got.mid(1, got.size() - 2), want);
        EXPECT_EQ(got.last(), QStringLiteral("VAR=") + QString::fromUtf8(c.var));
        EXPECT_FALSE(QFile::exists(board.pwned)) << "the PDF ran as a script";
    }
}

// [File] "Path Adobe Reader" as an earlier version wrote it, a program's path: never started as a
// reader (the shell, env, a launcher, any program); the default application is searched again and
// its id takes the key's place.
TEST(PdfReaderLaunch, AProgramPathRememberedEarlierIsNeverStarted)
{
    for (const char *stored : {"/bin/sh", "/usr/bin/env", "%B/ancien-lecteur", "flatpak"}) {
        SCOPED_TRACE(stored);
        Board board;
        DesktopFolders desktop;
        const QString log = desktop.path("record.txt"), oldLog = desktop.path("ancien.txt");
        desktop.program("lecteur", recorder(log));
        desktop.program("ancien-lecteur", recorder(oldLog));
        desktop.program("flatpak", recorder(oldLog));
        desktop.entry("home/applications", "lecteur-test.desktop", "lecteur %f");
        desktop.write("config/mimeapps.list", kDefault);
        EcrireINI(board.ini, "File", "Path Adobe Reader", QString::fromUtf8(stored).replace(QStringLiteral("%B"), desktop.path("bin")));
        MsgBoxResponder boxes;
        QString name = board.name;
        Search_Dir_AdobeReader(name, board.ini);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_EQ(record(log), (QStringList{"lecteur", board.pdf(), "VAR="}));
        EXPECT_EQ(LireINI(board.ini, "File", "Path Adobe Reader"), QStringLiteral("lecteur-test.desktop"));
        EXPECT_FALSE(QFile::exists(oldLog));
        EXPECT_FALSE(QFile::exists(board.pwned));
    }
}

// The desktop's lists as a FIFO (which a plain read waits on for good) or a link to /dev/zero
// (which never ends): the PDF's end goes on at once. The search skips them; GIO, which reads them
// once as it starts an application, is not given the entry while one stands, and the error names
// the file.
TEST(PdfReaderLaunch, FifosAndDevicesAmongTheDesktopsListsEndAtOnce)
{
    const struct {
        const char *what;
        const char *fifo;   // made a FIFO ("" none)
        const char *zero;   // made a link to /dev/zero ("" none)
        bool found;         // the entry still found through the other lists, then refused
    } cases[] = {
        {"the user's list a FIFO", "config/mimeapps.list", "", true},
        {"the applications' cache a FIFO", "home/applications/mimeinfo.cache", "", true},
        {"the user's list a link to /dev/zero", "", "config/mimeapps.list", true},
        {"the system's list a link to /dev/zero", "", "sysconfig/mimeapps.list", true},
        {"the only entry a FIFO", "sys1/applications/lecteur-test.desktop", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        DesktopFolders desktop;
        const QString log = desktop.path("record.txt");
        desktop.program("lecteur", recorder(log));
        desktop.entry("sys1/applications", "lecteur-test.desktop", "lecteur %f");
        desktop.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=lecteur-test.desktop;\n");
        QString fifo;
        if (*c.fifo) {
            fifo = desktop.path(QString::fromUtf8(c.fifo));
            QFile::remove(fifo);
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        }
        if (*c.zero) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), desktop.path(QString::fromUtf8(c.zero))));
        }
        MsgBoxResponder boxes;
        QString failure;
        std::future<void> end = std::async(std::launch::async, [&board, &failure] {
            QString name = board.name;
            try {
                Search_Dir_AdobeReader(name, board.ini);
            } catch (const VbError &e) {
                failure = e.description();
            }
        });
        const bool ended = end.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        if (!ended && !fifo.isEmpty()) {
            // Let a read waiting on the FIFO go, so that the test itself ends.
            const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (w >= 0)
                ::close(w);
        }
        ASSERT_TRUE(ended) << "the PDF's end waits on the desktop's files";
        end.get();
        if (c.found) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
            const QString list = desktop.path(QString::fromUtf8(*c.fifo ? c.fifo : c.zero));
            EXPECT_TRUE(failure.contains(list + QStringLiteral(" des réglages du bureau n'est pas un fichier ordinaire")))
                << qPrintable(failure);
            EXPECT_FALSE(QFile::exists(log)) << "the reader started through GIO while it would read " << qPrintable(list);
        } else {
            EXPECT_TRUE(failure.isEmpty()) << qPrintable(failure);
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_TRUE(boxes.boxes()[0].text.startsWith(
                QStringLiteral("Le fichier qui décrit l'application par défaut des fichiers PDF ne peut pas être lu : ")
                + desktop.path("sys1/applications/lecteur-test.desktop")));
        }
    }
}
