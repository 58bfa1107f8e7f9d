/*
 * Pins down how paths are taken apart, which paths count as files, and how long names are
 * shortened. The splitting routines work on text alone, so tables of input and expected output
 * cover them, with Windows and Unix separators side by side. The other tests create real entries
 * in a temporary folder, since their answers depend on what the file system holds or accepts.
 */
#include "core/routines/PathRoutines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ombrix;

namespace {
struct PathCase {
    const char *in, *expected;
};

// Takes the routine as a plain function pointer. The name is passed separately because the failure
// message cannot get it from the pointer.
void runTable(const char *name, QString (*f)(const QString &), std::initializer_list<PathCase> cases)
{
    for (const PathCase &c : cases)
        EXPECT_EQ(f(QString::fromUtf8(c.in)), QString::fromUtf8(c.expected)) << name << "(" << c.in << ")";
}
} // namespace

TEST(PathRoutines, NomFichier)
{
    // The name starts after the last separator of either kind, so /home/u\old\x.obz gives x.obz. A
    // path ending in a separator has an empty name.
    runTable("Nom_Fichier", Nom_Fichier,
             {{"C:\\a\\b.jpg", "b.jpg"}, {"a", "a"}, {"C:\\a\\", ""}, {"/home/u/b.jpg", "b.jpg"}, {"/home/u/", ""},
              {"/home/u\\old\\x.obz", "x.obz"}, {"", ""}});
}

TEST(PathRoutines, RepertoireParent)
{
    runTable("Repertoire_Parent", Repertoire_Parent,
             {{"C:\\", "C:"}, {"a\\b", "a\\"}, {"ab", ""}, {"C:\\a\\b\\", "C:\\a\\"}, {"C:\\a\\b", "C:\\a\\"},
              {"/home/u/photos/", "/home/u/"}, {"/home/u/photos", "/home/u/"}, {"/home/", "/"}, {"/", ""}, {"", ""}});
}

TEST(PathRoutines, CheminFichier)
{
    runTable("Chemin_Fichier", Chemin_Fichier,
             {{"C:\\a\\a", "C:\\a\\"}, {"b.jpg", ""}, {"C:\\a\\b.jpg", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"},
              {"C:\\photos\\photo", "C:\\photos\\"}, {"/home/u/x.obz", "/home/u/"}, {"", ""}});
}

TEST(PathRoutines, ExtensionAndNameWithoutIt)
{
    // An extension has at most four characters after the last dot: jpeg counts, jpeg1 does not. A
    // dot in a folder name, as in /home/u/.config/x, is not taken for one.
    runTable("Extension_Fichier", Extension_Fichier,
             {{"x.jpeg", "jpeg"}, {"x.jpeg1", ""}, {"C:\\old.folder\\file", ""}, {"a.b.gif", "gif"}, {"file.", ""},
              {"photo.tiff2", ""}, {"noext", ""}, {"/home/u/.config/x", ""}, {"", ""}});
    // Follows the same limit: b.jpeg2 keeps its ending because five characters are no extension,
    // while Liste.2024.obz loses only .obz.
    runTable("Nom_Sans_Extension", Nom_Sans_Extension,
             {{"C:\\x\\photo.o", "photo"}, {"C:\\x\\noext", "noext"}, {"C:\\a\\b.jpg", "b"}, {"C:\\a\\jpg.jpg", "jpg"},
              {"C:\\a\\b", "b"}, {"C:\\a\\b.jpeg2", "b.jpeg2"}, {"/home/u/Liste.2024.obz", "Liste.2024"}, {"", ""}});
}

TEST(PathRoutines, ChangeSuffixe)
{
    // Names shorter than four characters come back unchanged. photo.bmp loses .bmp before the
    // suffix is added, photo has nothing to lose, and x.jpeg loses only its last four letters, so
    // its dot stays and the result is x..gif.
    const struct {
        const char *name, *suffix, *expected;
    } cases[] = {
        {"abc", ".jpg", "abc"},        {"abcd", ".jpg", "abcd.jpg"}, {"x.jpeg", ".gif", "x..gif"},
        {"photo.bmp", ".jpg", "photo.jpg"}, {"photo", ".jpg", "photo.jpg"}, {"ab", ".jpg", "ab"}, {"", ".jpg", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Change_Suffixe(QString::fromUtf8(c.name), QString::fromUtf8(c.suffix)), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(PathRoutines, FileExistsAndPathForms)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("photo.jpg");
    const QString hidden = dir.filePath(".cache.txt");
    for (const QString &p : {file, hidden}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Read permission alone must be enough for the file to count as existing.
    QFile::setPermissions(file, QFile::ReadOwner);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(hidden));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath("sub")));
    EXPECT_FALSE(FileExists("/"));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.filePath("missing.jpg")));
    EXPECT_FALSE(FileExists(dir.filePath("*.jpg"))); // a pattern names no file
    // Only regular files (through links): reading a FIFO or a device as a picture would block.
    const QString fifo = dir.filePath("tube.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(file, dir.filePath("lien.jpg")));
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("lien-tube.jpg")));
    EXPECT_FALSE(FileExists(fifo));
    EXPECT_FALSE(FileExists("/dev/zero"));
    EXPECT_FALSE(FileExists("/dev/null"));
    EXPECT_TRUE(FileExists(dir.filePath("lien.jpg")));
    EXPECT_FALSE(FileExists(dir.filePath("lien-tube.jpg")));

    EXPECT_EQ(Chemin_Court(file), file);
    EXPECT_EQ(Chemin_Long(file), file);
    // A path whose folder does not exist has no long form and gives an empty text.
    EXPECT_EQ(Chemin_Long(dir.filePath("gone/photo.jpg")), QString());
    EXPECT_EQ(Chemin_Long(QString()), QString());
    EXPECT_EQ(Chemin_Court(QString()), QString());
}

// Names made from a person's or a page's name: within the byte limit, the extension whole, never
// half a character (an emoji is two UTF-16 units and four bytes), and each one a name the file
// system takes.
TEST(PathRoutines, LongFileNamesAreShortenedWholeCharacterByCharacter)
{
    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        const char *what;
        QString name;
        QString ext;
    };
    // The single letter in the third case shifts every emoji by one byte, so the byte limit falls
    // at another place inside a four-byte character than in the second case.
    const Case cases[] = {
        {"accents", QStringLiteral("Delacroix ") + QString(300, QChar(0xE9)) + QStringLiteral(".pdf"), QStringLiteral(".pdf")},
        {"emoji", emoji.repeated(100) + QStringLiteral(".htm"), QStringLiteral(".htm")},
        {"emoji after one letter", QStringLiteral("a") + emoji.repeated(100) + QStringLiteral(".htm"), QStringLiteral(".htm")},
        {"no extension", QString(400, u'x'), QString()},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString s = shortenFileName(c.name);
        EXPECT_LE(s.toUtf8().size(), kMaxFileNameBytes);
        // A UTF-8 character takes at most four bytes, so cutting at whole characters wastes at
        // most three. A larger gap would mean that too much was removed.
        EXPECT_GT(s.toUtf8().size(), kMaxFileNameBytes - 4);
        EXPECT_TRUE(s.endsWith(c.ext));
        EXPECT_TRUE(c.name.startsWith(s.left(s.size() - c.ext.size())));
        // Half a surrogate pair has no valid UTF-8 form and would not survive the round trip.
        EXPECT_EQ(QString::fromUtf8(s.toUtf8()), s) << "half a character";
        QFile f(dir.filePath(s));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
        // The folder must list the name exactly as given, which shows that the file system did not
        // alter it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).count(s), 1);
    }
    EXPECT_EQ(shortenFileName(QStringLiteral("Martin Paul.pdf")), QStringLiteral("Martin Paul.pdf"));
}
