/*
 * Checks the opening of documents and web addresses, the error texts of the trash, and the help
 * pages with their messages. A ShellResponder and a MsgBoxResponder created in a test collect what
 * would be opened or shown, so they must exist before the calls they are to catch. Help looks for
 * its pages in the Aide folder under the path set in ProgramFolder. That path is shared by the
 * whole process, so the tests that point it to a temporary folder set it back to empty at their
 * end.
 */
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;

TEST(Shell, OpensExistingFilesAndAddressesThroughTheOpener)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("board.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file will do, since only its existence matters here.
    f.close();

    ShellResponder shell;
    EXPECT_TRUE(Shell::openDocument(file));
    EXPECT_FALSE(Shell::openDocument(dir.filePath("missing.pdf")));
    EXPECT_FALSE(Shell::openDocument(QString()));
    EXPECT_TRUE(Shell::openUrl(QUrl("https://example.org/page")));
    // Four calls but two entries: the missing file and the empty path were refused before they
    // reached the opener.
    ASSERT_EQ(shell.opened().size(), 2);
    EXPECT_EQ(shell.opened()[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(shell.opened()[1], QUrl("https://example.org/page"));

    // Built with false, the responder makes the opening fail; it takes over although the first one
    // is still alive.
    ShellResponder failing(false);
    EXPECT_FALSE(Shell::openUrl(QUrl("https://example.org/")));
}

TEST(Shell, TrashReportsWhatItCouldNotMove)
{
    QString why;
    EXPECT_FALSE(Shell::moveToTrash(QString(), &why));
    EXPECT_FALSE(why.isEmpty());
    // Emptied so that the next check cannot pass on the text of the first failure.
    why.clear();
    EXPECT_FALSE(Shell::moveToTrash(QDir::tempPath() + "/ombrix-no-such-file.obz", &why));
    EXPECT_FALSE(why.isEmpty());
}

namespace {
// The end shared by the messages about a missing file; the comparisons are exact, line break
// included.
const QString kNotFoundEnd =
    QString::fromUtf8(" n'a pas été trouvé.\nAssurez-vous qu'il se trouve bien sur le répertoire de l'application.");

// Creates an empty file. A failed ASSERT leaves only this function, not the test that called it.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(Help, TopicContentsAndIndexOpenTheirPagesOrSayWhatIsMissing)
{
    QTemporaryDir dir;
    // Must come before the help calls, which build their paths from it.
    ProgramFolder::setPath(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Aide"));
    for (const char *page : {"1500.htm", "index.htm", "motscles.htm"})
        touch(dir.filePath(QStringLiteral("Aide/") + page));

    MsgBoxResponder boxes;
    ShellResponder shell;
    EXPECT_EQ(Help::topicPage(1500), dir.path() + "/Aide/1500.htm");
    EXPECT_TRUE(Help::HHDisplayTopicID(1500));
    EXPECT_TRUE(Help::HHDisplayContents());
    EXPECT_TRUE(Help::HHDisplayIndex());
    ASSERT_EQ(shell.opened().size(), 3);
    EXPECT_EQ(shell.opened()[0].toLocalFile(), dir.path() + "/Aide/1500.htm");
    EXPECT_EQ(shell.opened()[1].toLocalFile(), dir.path() + "/Aide/index.htm");
    EXPECT_EQ(shell.opened()[2].toLocalFile(), dir.path() + "/Aide/motscles.htm");
    // The handle is the path of the page opened last, here the index; a failed call empties it, as
    // checked further down.
    EXPECT_EQ(Aide_HTML().HHWndHandle, dir.path() + "/Aide/motscles.htm");
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A topic without its page: one message per press, naming the page, nothing opened.
    EXPECT_FALSE(Help::HHDisplayTopicID(2100));
    EXPECT_FALSE(Help::HHDisplayTopicID(2100));
    // Still the three pages from before: the two failed presses added nothing.
    EXPECT_EQ(shell.opened().size(), 3);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le fichier ") + dir.path() + "/Aide/2100.htm" + kNotFoundEnd);
    EXPECT_EQ(boxes.boxes()[0].style, vbExclamation);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("OMBRIX - Fichier d'aide"));
    EXPECT_TRUE(Aide_HTML().HHWndHandle.isEmpty());

    // No Aide folder at all: the help file itself is named.
    boxes.clear();
    // Page 1500 existed until now, so the message must change because the folder is gone.
    ASSERT_TRUE(QDir(dir.filePath("Aide")).removeRecursively());
    EXPECT_FALSE(Help::HHDisplayTopicID(1500));
    EXPECT_FALSE(Help::HHDisplayContents());
    ASSERT_EQ(boxes.boxes().size(), 2);
    // The two calls spell the name differently, `ombrix.chm` for a topic and `Ombrix.chm` for the
    // contents, and the message repeats it as it is.
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le fichier ") + dir.path() + "/ombrix.chm" + kNotFoundEnd);
    EXPECT_EQ(boxes.boxes()[1].text, QStringLiteral("Le fichier ") + dir.path() + "/Ombrix.chm" + kNotFoundEnd);
    EXPECT_EQ(shell.opened().size(), 3);
    ProgramFolder::setPath(QString());
}

TEST(Help, FileChecksOnTheHelpObject)
{
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Aide"));
    touch(dir.filePath("Aide/1000.htm"));
    MsgBoxResponder boxes;
    ShellResponder shell;

    HTMLHelp help;
    help.HHTopicID = 1000;
    // Only a name ending in "chm", whatever its case, is a help file.
    help.CHMFile = dir.filePath("ombrix.txt");
    EXPECT_FALSE(help.HHDisplayTopicID());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, dir.filePath("ombrix.txt") + QString::fromUtf8(" n'est pas un fichier d'aide HTML valide."));
    // No such file was created: the ending of the name is checked, and what opens is the page of
    // topic 1000 in the Aide folder.
    help.CHMFile = dir.filePath("OMBRIX.CHM");
    EXPECT_TRUE(help.HHDisplayTopicID());

    // A bare name is completed with the program folder, in the caller's variable too.
    QString bare = QStringLiteral("ombrix.chm");
    // The parameter is a reference, which is how the completed path gets back into `bare`.
    EXPECT_TRUE(HTMLHelp::EnsureFileExists(bare));
    EXPECT_EQ(bare, dir.path() + "/ombrix.chm");
    help.CHMFile = QStringLiteral("Ombrix.chm");
    EXPECT_TRUE(help.HHDisplayTopicID());
    EXPECT_EQ(help.CHMFile, dir.path() + "/Ombrix.chm");
    EXPECT_EQ(shell.opened().size(), 2);
    // The one message is the one about `ombrix.txt`; the later calls all succeeded.
    EXPECT_EQ(boxes.boxes().size(), 1);
    ProgramFolder::setPath(QString());
}

TEST(Help, TheProgramShipsAPageForEveryTopic)
{
    // The build lays the pages into the program folder.
    ProgramFolder::setPath(QString());
    // A topic listed here needs a page of its own and a link in both the contents and the index.
    // The numbers have gaps, 1600 for one, so they cannot be counted through.
    const int topics[] = {1000, 1100, 1200, 1300, 1400, 1500, 1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400, 2500,
                          2600, 2700, 2800, 2900, 3200, 3300, 3400, 3500, 3600, 3700, 3800, 3900, 4000, 4100, 4200,
                          4300, 4400};
    for (int topic : topics) {
        QFile page(Help::topicPage(topic));
        // The test stops at the first page that cannot be opened and names its topic, while a
        // missing language mark or heading is only noted.
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << topic;
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("lang=\"fr\""))) << topic;
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>"))) << topic;
    }
    for (const char *name : {"index.htm", "motscles.htm"}) {
        // The name is added without a separator, so folder() has to end in one.
        QFile page(Help::folder() + name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name;
        const QString html = QString::fromUtf8(page.readAll());
        // For topic 1000 the page must contain href="1000.htm", with exactly this quoting.
        for (int topic : topics)
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"%1.htm\"").arg(topic))) << name << topic;
    }
}
