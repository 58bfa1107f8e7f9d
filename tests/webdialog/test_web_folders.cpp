// The output-folder chooser's folder operations: a new folder's name, the folders never deleted,
// and a deletion that sends the files to the user's trash (a private HOME for the test).
#include "platform/files/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ombrix;

namespace {

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A private HOME for the length of a test: the trash lies in it, and it is the protected home.
class WebFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        previousData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        root = home.path() + QStringLiteral("/sites");
        ASSERT_TRUE(QDir().mkpath(root));
    }
    void TearDown() override
    {
        qputenv("HOME", previousHome);
        if (!previousData.isEmpty())
            qputenv("XDG_DATA_HOME", previousData);
    }
    QString trashed(const QString &name) const { return home.path() + QStringLiteral("/.local/share/Trash/files/") + name; }

    QTemporaryDir home;
    QByteArray previousHome, previousData;
    QString root;
};

} // namespace

TEST_F(WebFoldersTest, NewFolderTakesOneNameAndOpensAnExistingOne)
{
    struct Case {
        const char *name;
        bool made;
        bool refused;
    } cases[] = {
        {"Sorties", true, false},   {"  Rentrée 2026  ", true, false}, {"a/b", false, true},
        {"..", false, true},        {"x..y", false, true},            {"   ", false, false},
        {"", false, false},
    };
    for (const Case &c : cases) {
        QString refusal;
        const QString made = Folders::create(root, QString::fromUtf8(c.name), &refusal, true);
        EXPECT_EQ(!made.isEmpty(), c.made) << c.name;
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.name;
        if (c.made) {
            EXPECT_TRUE(QFileInfo(made).isDir()) << c.name;
            EXPECT_EQ(made, root + QLatin1Char('/') + QString::fromUtf8(c.name).trimmed());
        }
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("ne peut pas être donné à un dossier"))) << c.name;
        }
    }
    // Nothing was made outside the open folder.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/a")));
    // An existing folder of that name is opened as it is, its files kept.
    touch(root + QStringLiteral("/Sorties/index.htm"));
    QString refusal;
    EXPECT_EQ(Folders::create(root, QStringLiteral("Sorties"), &refusal, true), root + QStringLiteral("/Sorties"));
    EXPECT_TRUE(refusal.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Sorties/index.htm")));
}

TEST_F(WebFoldersTest, RootAndHomeAreProtectedHoweverTheyAreWritten)
{
    ASSERT_TRUE(QFile::link(home.path(), root + QStringLiteral("/maison")));
    const QString h = home.path();
    const QStringList protectedOnes = {QStringLiteral("/"), QStringLiteral("//"), h, h + QStringLiteral("/"),
                                       root + QStringLiteral("/.."), root + QStringLiteral("/maison"), QString(),
                                       QStringLiteral("   ")};
    for (const QString &f : protectedOnes)
        EXPECT_TRUE(Folders::isProtected(f)) << qPrintable(f);
    for (const QString &f : {root, root + QStringLiteral("/"), QStringLiteral("/tmp")})
        EXPECT_FALSE(Folders::isProtected(f)) << qPrintable(f);
}

TEST_F(WebFoldersTest, FilesOfAFolderIncludeHiddenOnesButNoFolder)
{
    touch(root + QStringLiteral("/index.htm"));
    touch(root + QStringLiteral("/.htaccess"));
    QDir().mkpath(root + QStringLiteral("/photos"));
    EXPECT_EQ(Folders::files(root), (QStringList{QStringLiteral(".htaccess"), QStringLiteral("index.htm")}));
    EXPECT_TRUE(Folders::files(root + QStringLiteral("/photos")).isEmpty());
}

TEST_F(WebFoldersTest, DeletionSendsTheFilesToTheTrashAndOpensTheParent)
{
    const QString site = root + QStringLiteral("/site");
    QDir().mkpath(site);
    touch(site + QStringLiteral("/index.htm"));
    touch(site + QStringLiteral("/page1.htm"));
    QString why;
    EXPECT_TRUE(Folders::remove(site + QStringLiteral("/"), &why)) << qPrintable(why);
    EXPECT_EQ(Folders::parentOf(site + QStringLiteral("/")), root);
    EXPECT_FALSE(QFileInfo::exists(site));
    EXPECT_TRUE(QFileInfo::exists(trashed(QStringLiteral("index.htm"))));
    EXPECT_TRUE(QFileInfo::exists(trashed(QStringLiteral("page1.htm"))));
}

TEST_F(WebFoldersTest, DeletionLeavesWhatCannotGo)
{
    // A sub-folder stays, and so does the folder holding it; its own files still go to the trash.
    const QString site = root + QStringLiteral("/site");
    QDir().mkpath(site + QStringLiteral("/photos"));
    touch(site + QStringLiteral("/photos/a.jpg"));
    touch(site + QStringLiteral("/index.htm"));
    QString why;
    EXPECT_FALSE(Folders::remove(site, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Folders::parentOf(site), root);
    EXPECT_TRUE(QFileInfo(site).isDir());
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("/photos/a.jpg")));
    EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("/index.htm")));

    // A link to a folder goes itself; what it points to is untouched.
    const QString target = root + QStringLiteral("/cible");
    QDir().mkpath(target);
    touch(target + QStringLiteral("/garde.htm"));
    const QString link = root + QStringLiteral("/lien");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(Folders::remove(link, &why)) << qPrintable(why);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/garde.htm")));

    // The protected folders are never touched: the folder itself is opened again.
    touch(home.path() + QStringLiteral("/notes.txt"));
    EXPECT_FALSE(Folders::remove(home.path(), &why));
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/notes.txt")));
}
