// The batch and symbolic links: a source is its folder's entry, so a photo that is a link to a photo
// elsewhere is replaced itself, never written through, and two links to one photo are two sources;
// a bitmap that cannot become the JPEG of its name stays and is named in the end box; a link at a
// target name in the destination folder is an unrelated file. Nothing outside the chosen folders
// changes, byte for byte.
#include <gtest/gtest.h>

#include "BatchBoard.h"
#include "PhotoFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

using namespace batchtest;

namespace {

std::string shown(const QStringList &list) { return list.join(u" | ").toStdString(); }

// Every entry under `folder`: a file with its bytes, a link with where it leads.
QMap<QString, QByteArray> entriesIn(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        QFile f(path);
        entries.insert(QDir(folder).relativeFilePath(path),
                       fi.isSymLink() ? "-> " + fi.symLinkTarget().toUtf8()
                       : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                     : QByteArray("(dossier)"));
    }
    return entries;
}

} // namespace

TEST(BatchLinks, SourcesInTheirOwnFolderAreReplacedAsEntriesNeverThroughALink)
{
    QTemporaryDir tmp;
    const QString school = tmp.filePath("ecole"), elsewhere = tmp.filePath("ailleurs");
    ASSERT_TRUE(QDir().mkpath(school) && QDir().mkpath(elsewhere));
    makePhoto(elsewhere + u("/photo.jpg"), 1000, 700);
    ASSERT_TRUE(QFile::link(elsewhere + u("/photo.jpg"), school + u("/a.jpg")));
    ASSERT_TRUE(QFile::link(elsewhere + u("/photo.jpg"), school + u("/b.jpg")));
    const QString bmp = makePhoto(school + u("/Dupont_Emma.bmp"), 50, 40, "BMP");
    const QString other = makePhoto(school + u("/Dupont_Emma.jpg"), 800, 600); // another person's source
    const QMap<QString, QByteArray> outside = entriesIn(elsewhere);
    const QByteArray bmpBefore = entriesIn(school).value(u("Dupont_Emma.bmp"));
    Board board({{"A", "a", "", school + u("/a.jpg")},
                 {"B", "b", "", school + u("/b.jpg")},
                 {"Dupont", "Emma", "", bmp},
                 {"Dupont", "Emma", "", other}});
    const BatchSettings s = inPlaceAt400();
    const BatchResult r = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());

    EXPECT_EQ(entriesIn(elsewhere), outside);
    EXPECT_EQ(QDir(school).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Dupont_Emma.bmp", "Dupont_Emma.jpg", "a.jpg", "b.jpg"}));
    for (const char *name : {"/a.jpg", "/b.jpg", "/Dupont_Emma.jpg"}) {
        const QFileInfo written(school + u(name));
        EXPECT_FALSE(written.isSymLink()) << name;
        EXPECT_EQ(test::readBack(written.filePath()).width(), 400) << name;
    }
    EXPECT_EQ(r.written, (QStringList{school + u("/a.jpg"), school + u("/b.jpg"), other})) << shown(r.written);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(board.grid.TextMatrix(row, 4), board.col4(row - 1)) << row;
    EXPECT_EQ(board.grid.TextMatrix(2, 4), school + u("/b.jpg"));
    EXPECT_EQ(board.grid.TextMatrix(3, 4), bmp);
    // The bitmap stays as it was, and the end box says why.
    EXPECT_EQ(entriesIn(school).value(u("Dupont_Emma.bmp")), bmpBefore);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].path, bmp);
    EXPECT_TRUE(batchReport(r).contains(bmp + u(" : le fichier Dupont_Emma.jpg existe déjà")))
        << batchReport(r).toStdString();
}

// Into a destination folder: a link there (to a photo elsewhere, or dangling) holds its name like any
// file the batch did not write; the photo gets the next name, and nothing is written or created
// where the links lead.
TEST(BatchLinks, ALinkInTheDestinationHoldsItsNameAndIsNeverWrittenThrough)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath("sortie"), elsewhere = tmp.filePath("ailleurs");
    ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(elsewhere));
    makePhoto(elsewhere + u("/garde.jpg"), 30, 20);
    ASSERT_TRUE(QFile::link(elsewhere + u("/garde.jpg"), out + u("/a.jpg")));
    ASSERT_TRUE(QFile::link(elsewhere + u("/absente.jpg"), out + u("/b.jpg")));
    const QMap<QString, QByteArray> outside = entriesIn(elsewhere);
    const QMap<QString, QByteArray> links = entriesIn(out);
    Board board({{"A", "a", "", makePhoto(tmp.filePath("a.jpg"))}, {"B", "b", "", makePhoto(tmp.filePath("b.jpg"))}});
    BatchSettings s = settings(out);
    s.rename = false;
    const BatchResult r = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());
    ASSERT_TRUE(r.failures.isEmpty()) << r.failures.value(0).reason.toStdString();
    EXPECT_EQ(r.written, (QStringList{out + u("/a (2).jpg"), out + u("/b (2).jpg")})) << shown(r.written);
    EXPECT_EQ(entriesIn(elsewhere), outside);
    const QMap<QString, QByteArray> after = entriesIn(out);
    EXPECT_EQ(after.value(u("a.jpg")), links.value(u("a.jpg")));
    EXPECT_EQ(after.value(u("b.jpg")), links.value(u("b.jpg")));
}
