// Loading and saving board files: parser errors reach the caller, unreadable files are never
// overwritten, a failed save leaves the previous file whole, and values survive a round trip.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "BoardTestUtil.h"
#include "core/board/BoardDocument.h"
#include "platform/xml/Win1252.h"

using namespace ombrix;
using namespace boardtest;

namespace {

const QByteArray kSmallBoard =
    "<?xml version=\"1.0\"?><DONNEES Date_creation=\"01/02/03\"><PARAMETRES><EMAIL><EMAIL_title>Visagerie"
    "</EMAIL_title></EMAIL></PARAMETRES></DONNEES>";

class BoardFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(BoardFileTest, LoadErrorsGiveReasonCodeAndPosition)
{
    struct Case {
        const char *name;
        QByteArray bytes;  // file content; empty name below means "no file"
        bool create;
        quint32 code;
        bool position;     // a parse error reports its line and column
    } cases[] = {
        {"absent.obz", {}, false, XmlDocument::ErrFileNotFound, false},
        {"vide.obz", "", true, XmlDocument::ErrNoRootElement, false},
        {"blancs.obz", "  \r\n ", true, XmlDocument::ErrNoRootElement, false},
        {"tronque.obz", "<?xml version=\"1.0\"?><DONNEES><PARAMETRES>", true, XmlDocument::ErrNotWellFormed, true},
        {"croise.obz", "<DONNEES>\n<A></B>\n</DONNEES>", true, XmlDocument::ErrNotWellFormed, true},
        {"texte.obz", "ceci n'est pas un visagerie", true, XmlDocument::ErrNotWellFormed, true},
    };
    for (const Case &c : cases) {
        const QString path = file(c.name);
        if (c.create) {
            ASSERT_TRUE(writeFile(path, c.bytes));
        }
        QDomDocument doc;
        doc.setContent(QByteArray("<KEEP/>"));
        XmlDocument::ParseError err;
        EXPECT_FALSE(XmlDocument::load(doc, path, &err)) << c.name;
        EXPECT_EQ(err.errorCode, c.code) << c.name;
        EXPECT_FALSE(err.reason.trimmed().isEmpty()) << c.name;
        EXPECT_TRUE(err.reason.endsWith(QLatin1Char('\n'))) << c.name;
        EXPECT_TRUE(err.url.startsWith(QLatin1String("file://"))) << c.name;
        EXPECT_TRUE(err.url.endsWith(QLatin1String(c.name))) << c.name;
        if (c.position) {
            EXPECT_GT(err.line, 0) << c.name;
            EXPECT_GT(err.column, 0) << c.name;
        }
        // The document in hand is untouched by a failed load.
        EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("KEEP")) << c.name;
    }
    XmlDocument::ParseError folder;
    QDomDocument doc;
    EXPECT_FALSE(XmlDocument::load(doc, dir.path(), &folder));
    EXPECT_EQ(folder.errorCode, XmlDocument::ErrAccessDenied);
    EXPECT_EQ(folder.errorCodeHex(), QStringLiteral("80070005"));
}

TEST_F(BoardFileTest, UnreadableBoardIsNeverOverwritten)
{
    const QString good = file("bon.obz");
    const QString bad = file("abime.obz");
    const QByteArray badBytes = "<?xml version=\"1.0\"?><DONNEES><UTILISATEUR NOM_COMPLET=\"A*B\">";
    ASSERT_TRUE(writeFile(good, kSmallBoard));
    ASSERT_TRUE(writeFile(bad, badBytes));

    Board b;
    ASSERT_TRUE(b.loadFile(good));
    XmlDocument::ParseError err;
    EXPECT_FALSE(b.loadFile(bad, &err));
    EXPECT_EQ(err.errorCode, XmlDocument::ErrNotWellFormed);
    // The open board and its path are kept; saving writes the open board to its own file.
    EXPECT_EQ(b.Fichier_Courant(), good);
    EXPECT_EQ(b.read(QStringLiteral("EMAIL_title")), QStringLiteral("Visagerie"));
    b.write(QStringLiteral("EMAIL_title"), QStringLiteral("Autre"));
    EXPECT_TRUE(b.saveFile());
    EXPECT_EQ(readFile(bad), badBytes);

    // A fresh board whose load failed holds nothing, and refuses to write that nothing anywhere.
    Board fresh;
    EXPECT_FALSE(fresh.loadFile(bad));
    EXPECT_TRUE(fresh.isEmpty());
    fresh.setFichier_Courant(bad);
    QString why;
    EXPECT_FALSE(fresh.saveFile(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(bad), badBytes);
}

TEST_F(BoardFileTest, FailedSaveLeavesThePreviousFileWhole)
{
    Board b;
    const QString path = file("visagerie.obz");
    ASSERT_TRUE(writeFile(path, kSmallBoard));
    ASSERT_TRUE(b.loadFile(path));
    b.write(QStringLiteral("EMAIL_title"), QStringLiteral("Modifié"));

    // The folder of the board is replaced by a regular file: nothing can be written there.
    const QString blocked = file("dossier");
    ASSERT_TRUE(writeFile(blocked, "je suis un fichier"));
    b.setFichier_Courant(blocked + QStringLiteral("/visagerie.obz"));
    QString why;
    EXPECT_FALSE(b.saveFile(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(blocked), QByteArray("je suis un fichier"));

    // The board file exists, but its temporary companion cannot be made (its name would be too
    // long for the file system): the save fails, even for root, and the old bytes stay.
    const QString longName = dir.filePath(QString(250, QLatin1Char('b')) + QStringLiteral(".obz"));
    ASSERT_TRUE(writeFile(longName, kSmallBoard));
    b.setFichier_Courant(longName);
    EXPECT_FALSE(b.saveFile(&why));
    EXPECT_EQ(readFile(longName), kSmallBoard);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

    // The same document saves normally elsewhere.
    b.setFichier_Courant(path);
    EXPECT_TRUE(b.saveFile());
    EXPECT_TRUE(readFile(path).contains("<EMAIL_title>Modifié</EMAIL_title>"));
}

TEST_F(BoardFileTest, ValuesSurviveARoundTrip)
{
    const QString sep = Win1252::chrS(159) + Win1252::chrS(160) + Win1252::chrS(164);
    const QStringList values = {
        QStringLiteral("A & B < C > D \"quoted\" 'single'"),
        QStringLiteral("ligne 1\r\nligne 2\ttab"),
        QStringLiteral("séparateurs ") + sep,
        QStringLiteral("]]> et <!-- pas un commentaire -->"),
        QStringLiteral("  espaces autour  "),
        QString::fromUtf8("\xF0\x9F\x98\x80 hors du plan de base"),
    };
    Board b;
    b.setFichier_Courant(file("aller-retour.obz"));
    QDomDocument &doc = b.DocXML();
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    QDomElement root = doc.createElement(QStringLiteral("DONNEES"));
    doc.appendChild(root);
    for (int i = 0; i < values.size(); ++i) {
        QDomElement e = appendElement(root, QStringLiteral("V"), values[i]);
        e.setAttribute(QStringLiteral("a"), values[i]);
    }
    ASSERT_TRUE(b.saveFile());

    Board back;
    ASSERT_TRUE(back.loadFile(b.Fichier_Courant()));
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(back.read(QStringLiteral("V"), i), values[i]) << i;
        EXPECT_EQ(back.readAttribute(QStringLiteral("V"), QStringLiteral("a"), i), values[i]) << i;
    }
    // A second save writes the very same bytes.
    const QByteArray first = readFile(b.Fichier_Courant());
    back.setFichier_Courant(file("second.obz"));
    ASSERT_TRUE(back.saveFile());
    EXPECT_EQ(readFile(back.Fichier_Courant()), first);
}

TEST_F(BoardFileTest, CharactersXmlCannotCarryAreLeftOutRatherThanBreakingTheFile)
{
    Board b;
    b.setFichier_Courant(file("controle.obz"));
    QDomDocument &doc = b.DocXML();
    QDomElement root = doc.createElement(QStringLiteral("DONNEES"));
    doc.appendChild(root);
    appendElement(root, QStringLiteral("V"), QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xD800));
    ASSERT_TRUE(b.saveFile());
    Board back;
    ASSERT_TRUE(back.loadFile(b.Fichier_Courant()));
    EXPECT_EQ(back.read(QStringLiteral("V")), QStringLiteral("ab"));
}

TEST_F(BoardFileTest, SavedBytesHaveTheDeclarationOnlyAndNoWhitespace)
{
    // An indented file, with another declaration, comes back in the board's own form.
    const QString path = file("indente.obz");
    ASSERT_TRUE(writeFile(path, "<?xml version='1.0' encoding='UTF-8'?>\n<DONNEES a=\"1\">\n  <PARAMETRES>\n"
                                "    <EMAIL_title>Visagerie</EMAIL_title>\n    <Vide/>\n    <Vide2></Vide2>\n"
                                "  </PARAMETRES>\n</DONNEES>\n"));
    Board b;
    ASSERT_TRUE(b.loadFile(path));
    ASSERT_TRUE(b.saveFile());
    EXPECT_EQ(readFile(path), QByteArray("<?xml version=\"1.0\"?><DONNEES a=\"1\"><PARAMETRES><EMAIL_title>Visagerie"
                                         "</EMAIL_title><Vide/><Vide2/></PARAMETRES></DONNEES>"));
}

TEST_F(BoardFileTest, ReleasedBoardIsEmptyAndUsableAgain)
{
    Board b;
    ASSERT_TRUE(writeFile(file("a.obz"), kSmallBoard));
    ASSERT_TRUE(b.loadFile(file("a.obz")));
    EXPECT_FALSE(b.isEmpty());
    b.release();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.read(QStringLiteral("EMAIL_title")), QString());
    EXPECT_FALSE(b.write(QStringLiteral("EMAIL_title"), QStringLiteral("x")));
    EXPECT_TRUE(b.DocXML().documentElement().isNull());
}

namespace {
// The identity of a file's content: a save writes a new file and renames it into place.
struct Stamp {
    quint64 inode = 0;
    QDateTime modified;
    QByteArray bytes;
    bool operator==(const Stamp &o) const { return inode == o.inode && modified == o.modified && bytes == o.bytes; }
};
Stamp stampOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return {quint64(st.st_ino), QFileInfo(path).lastModified(), f.readAll()};
}
} // namespace

TEST_F(BoardFileTest, OnlyAChangedDocumentIsWrittenBack)
{
    const QString path = file("classe.obz");
    // Another program's spacing is not a change of the document.
    ASSERT_TRUE(writeFile(path, "<?xml version=\"1.0\"?>\r\n<DONNEES Date_creation=\"01/02/03\">\r\n  <PARAMETRES>\r\n"
                                "    <EMAIL><EMAIL_title>Visagerie</EMAIL_title></EMAIL>\r\n  </PARAMETRES>\r\n</DONNEES>\r\n"));
    Board b;
    ASSERT_TRUE(b.loadFile(path));
    EXPECT_FALSE(b.isModified());
    const Stamp loaded = stampOf(path);
    EXPECT_TRUE(b.saveIfModified());
    EXPECT_EQ(stampOf(path), loaded);

    // A change is written, once.
    ASSERT_TRUE(b.write(QStringLiteral("EMAIL_title"), QStringLiteral("Annuaire")));
    EXPECT_TRUE(b.isModified());
    EXPECT_TRUE(b.saveIfModified());
    EXPECT_FALSE(b.isModified());
    const Stamp saved = stampOf(path);
    EXPECT_FALSE(saved == loaded);
    EXPECT_TRUE(saved.bytes.contains("<EMAIL_title>Annuaire</EMAIL_title>"));
    EXPECT_TRUE(b.saveIfModified());
    EXPECT_EQ(stampOf(path), saved);

    // A change taken back is no change.
    ASSERT_TRUE(b.write(QStringLiteral("EMAIL_title"), QStringLiteral("Visagerie")));
    ASSERT_TRUE(b.write(QStringLiteral("EMAIL_title"), QStringLiteral("Annuaire")));
    EXPECT_FALSE(b.isModified());

    // Another file named: what was read from or written to the first one says nothing of it.
    const QString other = file("copie.obz");
    b.setFichier_Courant(other);
    EXPECT_TRUE(b.isModified());
    EXPECT_TRUE(b.saveIfModified());
    EXPECT_EQ(stampOf(other).bytes, saved.bytes);

    // A released board has nothing to write, and an empty document never replaces a file.
    b.release();
    QString why;
    EXPECT_FALSE(b.saveIfModified(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(stampOf(other).bytes, saved.bytes);
}
