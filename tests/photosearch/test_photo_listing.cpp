// The listing of a photo folder tree: finding order, sorted order, the file patterns, the prefix and
// its case, the limits of one pass, and bad entries.
#include "photos/search/PhotoListing.h"
#include "platform/xml/Utf8.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ombrix::photos;

namespace {
using ombrix::u;

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

QStringList names(const QVector<PhotoFile> &files)
{
    QStringList out;
    for (const PhotoFile &f : files)
        out << f.shownName();
    return out;
}

ListingOptions in(const QString &folder)
{
    ListingOptions o;
    o.folder = folder;
    return o;
}
} // namespace

TEST(PhotoListing, ExtensionsPassByPassFoldersDepthFirstNamesCaseIgnored)
{
    QTemporaryDir d;
    for (const char *f : {"b.jpg", "a.gif", "C.JPG", "notes.txt", "sub/B.jpg", "sub/a.bmp", "sub/deeper/z.jpg",
                          "Autre/y.JPG"})
        touch(d.filePath(u(f)));
    QDir().mkpath(d.filePath("dossier.jpg")); // a folder named like a photo
    const PhotoListing l = SearchFiles_in_DIR_and_SubDIRde(in(d.path()));
    // All ".jpg" of the tree, then ".bmp", then ".gif"; a folder's files before its sub-folders.
    EXPECT_EQ(names(l.found), QStringList({u("b.jpg"), u("C.JPG"), u("y.JPG"), u("B.jpg"), u("z.jpg"), u("a.bmp"),
                                           u("a.gif")}));
    EXPECT_EQ(l.found[2].folder, d.path() + u("/Autre/"));
    EXPECT_EQ(l.found[4].path(), d.filePath("sub/deeper/z.jpg"));
    EXPECT_EQ(l.total, 7);
    // Sorted by name, case ignored, then by folder.
    EXPECT_EQ(names(l.sorted), QStringList({u("a.bmp"), u("a.gif"), u("b.jpg"), u("B.jpg"), u("C.JPG"), u("y.JPG"),
                                            u("z.jpg")}));
    EXPECT_EQ(l.sorted[0].entry(), u("a.bmp") + QChar(0xA0) + d.path() + u("/sub/"));
}

TEST(PhotoListing, PrefixMatchesInAnyCaseUnlessCaseIsAsked)
{
    QTemporaryDir d;
    touch(d.filePath("img_01.jpg"));
    touch(d.filePath("IMG_02.jpg"));
    touch(d.filePath("photo.jpg"));
    ListingOptions o = in(d.path());
    o.prefix = u("  IMG");
    PhotoListing l = SearchFiles_in_DIR_and_SubDIRde(o);
    EXPECT_EQ(names(l.found), QStringList({u("img_01.jpg"), u("IMG_02.jpg")}));
    o.prefixCase = true;
    l = SearchFiles_in_DIR_and_SubDIRde(o);
    EXPECT_EQ(names(l.found), QStringList({u("IMG_02.jpg")}));
    EXPECT_EQ(l.total, 2); // the count still holds the file the case test skipped
}

TEST(PhotoListing, PrefixAndOrderIgnoreHowAccentsAreWritten)
{
    QTemporaryDir d;
    const QString decomposed = u("Lefèvre_Noël.jpg").normalized(QString::NormalizationForm_D);
    touch(d.filePath(decomposed));
    touch(d.filePath(u("Lefèbre.jpg")));
    touch(d.filePath(u("Lefez.jpg")));
    for (const QString &prefix : {u("Lefè"), u("Lefè").normalized(QString::NormalizationForm_D)}) {
        ListingOptions o = in(d.path());
        o.prefix = prefix;
        o.prefixCase = true;
        const PhotoListing l = SearchFiles_in_DIR_and_SubDIRde(o);
        // Both "è" files, the decomposed one under its own name, in the order of their composed names.
        EXPECT_EQ(names(l.sorted), QStringList({u("Lefèbre.jpg"), decomposed}));
    }
}

TEST(PhotoListing, LimitsOfOnePass)
{
    QTemporaryDir d;
    // 5 sub-folders with a photo each, limit 3: the first 3 in name order are entered, in each pass.
    for (int i = 0; i < 5; ++i) {
        touch(d.filePath(QStringLiteral("d%1/p%1.jpg").arg(i)));
        touch(d.filePath(QStringLiteral("d%1/p%1.gif").arg(i)));
    }
    ListingOptions o = in(d.path());
    o.maxSubFolders = 3;
    PhotoListing l = SearchFiles_in_DIR_and_SubDIRde(o);
    EXPECT_EQ(names(l.found), QStringList({u("p0.jpg"), u("p1.jpg"), u("p2.jpg"), u("p0.gif"), u("p1.gif"), u("p2.gif")}));

    // 4 photos in the folder and 2 in a sub-folder, limit 3 files: 3 listed; the sub-folder's search
    // stops at its first file and counts it once more; the next pass starts from 0 again.
    QTemporaryDir e;
    for (const char *f : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "s/e.jpg", "s/f.jpg", "g.gif"})
        touch(e.filePath(u(f)));
    o = in(e.path());
    o.maxFiles = 3;
    l = SearchFiles_in_DIR_and_SubDIRde(o);
    EXPECT_EQ(names(l.found), QStringList({u("a.jpg"), u("b.jpg"), u("c.jpg"), u("g.gif")}));
    EXPECT_EQ(l.total, 5 + 1);
}

TEST(PhotoListing, BadEntriesNeitherCrashNorLosePaths)
{
    QTemporaryDir d;
    touch(d.filePath(".jpg"));
    touch(d.filePath(u("le\u00a0roux.jpg")));
    const QString longName = QString(251, QLatin1Char('n')) + u(".jpg"); // 255 bytes
    touch(d.filePath(longName));
    QDir().mkpath(d.filePath("ferme"));
    touch(d.filePath("ferme/cache.jpg"));
    QFile::setPermissions(d.filePath("ferme"), QFileDevice::Permissions());
    const PhotoListing l = SearchFiles_in_DIR_and_SubDIRde(in(d.path()));
    QFile::setPermissions(d.filePath("ferme"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList shown = names(l.found);
    EXPECT_TRUE(shown.contains(u(".jpg")));
    EXPECT_TRUE(shown.contains(longName));
    // Shown with a space, kept whole in its path.
    EXPECT_TRUE(shown.contains(u("le roux.jpg")));
    for (const PhotoFile &f : l.found)
        EXPECT_TRUE(QFileInfo::exists(f.path())) << f.path().toStdString();
    if (geteuid() != 0) { // root reads the closed folder all the same
        EXPECT_FALSE(shown.contains(u("cache.jpg")));
    }
    // A folder that does not exist lists nothing.
    EXPECT_TRUE(SearchFiles_in_DIR_and_SubDIRde(in(d.filePath("absent"))).found.isEmpty());
}

TEST(PhotoListing, PatternOfTheFolderList)
{
    EXPECT_EQ(flbPicPattern(QString(), true, true, true), u("*.jpg;*.bmp;*.gif"));
    EXPECT_EQ(flbPicPattern(QString(), false, true, true), u("*.xxx;*.bmp;*.gif"));
    EXPECT_EQ(flbPicPattern(u("IMG"), false, false, true), u("IMG*.xxx;IMG*.gif"));
    EXPECT_EQ(flbPicPattern(QString(), false, false, false), u("*.xxx"));
    QTemporaryDir d;
    for (const char *f : {"b.JPG", "a.jpeg", ".cache.jpg", "c.gif", "IMG1.gif"})
        touch(d.filePath(u(f)));
    QDir().mkpath(d.filePath("rep.jpg"));
    EXPECT_EQ(folderFiles(d.path(), initialFlbPicPattern()), QStringList({u("a.jpeg"), u("b.JPG"), u("c.gif"), u("IMG1.gif")}));
    EXPECT_EQ(folderFiles(d.path(), u("IMG*.xxx;IMG*.gif")), QStringList({u("IMG1.gif")}));
    EXPECT_TRUE(folderFiles(d.path(), u("*.xxx")).isEmpty());
}

TEST(PhotoListing, TrimNull)
{
    QString t = u("abc") + QChar(0) + u("def");
    EXPECT_EQ(FindFile_TrimNull(t), u("abc"));
    EXPECT_EQ(t, u("abc"));
    QString plain = u("plain");
    EXPECT_EQ(FindFile_TrimNull(plain), u("plain"));
}
