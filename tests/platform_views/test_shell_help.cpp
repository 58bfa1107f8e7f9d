#include "platform/Help.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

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
    f.close();

    ShellResponder shell;
    EXPECT_TRUE(Shell::openDocument(file));
    EXPECT_FALSE(Shell::openDocument(dir.filePath("missing.pdf")));
    EXPECT_FALSE(Shell::openDocument(QString()));
    EXPECT_TRUE(Shell::openUrl(QUrl("https://example.org/page")));
    ASSERT_EQ(shell.opened().size(), 2);
    EXPECT_EQ(shell.opened()[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(shell.opened()[1], QUrl("https://example.org/page"));

    ShellResponder failing(false);
    EXPECT_FALSE(Shell::openUrl(QUrl("https://example.org/")));
}

TEST(Shell, TrashReportsWhatItCouldNotMove)
{
    QString why;
    EXPECT_FALSE(Shell::moveToTrash(QString(), &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(Shell::moveToTrash(QDir::tempPath() + "/ombrix-no-such-file.obz", &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(Help, TopicPagesInTheProgramFolder)
{
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Aide"));
    QFile page(dir.filePath("Aide/1500.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    ShellResponder shell;
    EXPECT_EQ(Help::topicPage(1500), dir.path() + "/Aide/1500.htm");
    EXPECT_TRUE(Help::HHDisplayTopicID(1500));
    EXPECT_FALSE(Help::HHDisplayTopicID(2100)); // no such page: nothing opened
    EXPECT_FALSE(Help::HHDisplayContents());
    ASSERT_EQ(shell.opened().size(), 1);
    EXPECT_EQ(shell.opened()[0].toLocalFile(), dir.path() + "/Aide/1500.htm");
    ProgramFolder::setPath(QString());
}
