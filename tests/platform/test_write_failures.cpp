// Writes that fail (a folder on a read-only file system, a full file system) are reported with a
// French cause and leave the previous file whole; reads never block on what is not a regular file.
#include "FileBytes.h"
#include "PrivateMounts.h"
#include "platform/files/FileErrors.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace ombrix;
using platformtest::readAll;
using platformtest::writeBytes;

namespace {

// Fills the file system of `folder` to the last byte.
void fill(const QString &folder)
{
    QFile f(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size()) {
    }
    // What is left is smaller than a block.
    while (f.write("x", 1) == 1) {
    }
}

} // namespace

TEST(FileErrors, CausesAreFrenchForTheSystemErrorsASaveMeets)
{
    const struct {
        int number;
        const char *cause;
    } cases[] = {
        {ENOSPC, "disque plein"},           {EDQUOT, "quota de disque dépassé"},
        {EACCES, "accès refusé"},           {EPERM, "accès refusé"},
        {EROFS, "support en lecture seule"}, {EFBIG, "fichier trop volumineux"},
        {ENOENT, "dossier ou fichier introuvable"}, {EINVAL, "erreur d'écriture"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileErrors::cause(c.number), QString::fromUtf8(c.cause)) << c.number;
    }
    EXPECT_EQ(FileErrors::sentence(QStringLiteral("disque plein")), QStringLiteral("Disque plein."));
}

TEST(FileErrors, AQtFileErrorIsReadBackAsItsCause)
{
    QTemporaryDir dir;
    // Opening a file inside a missing folder fails with the system's "no such file".
    QFile missing(dir.filePath(QStringLiteral("absent/board.obz")));
    EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(FileErrors::cause(missing), QStringLiteral("dossier ou fichier introuvable"));
    QString why;
    EXPECT_FALSE(FileErrors::writeWhole(dir.filePath(QStringLiteral("absent/board.obz")), "x", &why));
    EXPECT_FALSE(why.contains(QStringLiteral("No such")));
    EXPECT_EQ(why, QStringLiteral("Dossier ou fichier introuvable."));
}

TEST(FileErrors, FolderOnAReadOnlyFileSystemRefusesTheSaveAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("visageries"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString board = folder + QStringLiteral("/Classe.obz");
    writeBytes(board, "<?xml version=\"1.0\"?><OMBRIX/>");

    PrivateMounts mounts;
    if (!mounts.active()) {
        GTEST_SKIP() << qPrintable(mounts.why());
    }
    ASSERT_TRUE(mounts.makeReadOnly(folder)) << qPrintable(mounts.why());

    EXPECT_FALSE(FileErrors::folderTakesNewFiles(folder));
    QDomDocument doc;
    doc.setContent(QByteArray("<OMBRIX><DONNEES/></OMBRIX>"));
    QString why;
    EXPECT_FALSE(XmlDocument::save(doc, board, &why));
    EXPECT_EQ(why, QStringLiteral("Support en lecture seule."));
    EXPECT_EQ(readAll(board), QByteArray("<?xml version=\"1.0\"?><OMBRIX/>"));
}

TEST(FileErrors, FullFileSystemSaysDisquePleinAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("petit"));
    ASSERT_TRUE(QDir().mkpath(folder));
    PrivateMounts mounts;
    if (!mounts.active()) {
        GTEST_SKIP() << qPrintable(mounts.why());
    }
    ASSERT_TRUE(mounts.mountSmallTmpfs(folder, 64 * 1024)) << qPrintable(mounts.why());
    const QString board = folder + QStringLiteral("/Classe.obz");
    const QByteArray old = "<?xml version=\"1.0\"?><OMBRIX><DONNEES/></OMBRIX>";
    writeBytes(board, old);
    fill(folder);

    // A small document fails only when the last bytes are flushed, a large one on its way.
    for (const int size : {10, 20000}) {
        QDomDocument doc;
        doc.setContent("<OMBRIX><DONNEES>" + QByteArray(size, 'a') + "</DONNEES></OMBRIX>");
        QString why;
        EXPECT_FALSE(XmlDocument::save(doc, board, &why)) << size;
        EXPECT_EQ(why, QStringLiteral("Disque plein.")) << size;
        EXPECT_EQ(readAll(board), old) << size;
    }
    QString why;
    EXPECT_FALSE(FileErrors::writeWhole(folder + QStringLiteral("/nouveau.ini"), "[File]\r\n", &why));
    EXPECT_EQ(why, QStringLiteral("Disque plein."));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Every output names the file and the cause; a failure whose system error names no cause (a failed
// commit, EIO) is completed by what the file system tells.
TEST(FileErrors, AnOutputsFailureNamesTheFileAndTheCauseTheFileSystemGives)
{
    EXPECT_EQ(FileErrors::cannotWrite(QStringLiteral("/x/plein.pdf"), ENOSPC),
              QStringLiteral("Le fichier /x/plein.pdf n'a pas pu être écrit : Disque plein."));
    EXPECT_EQ(FileErrors::vbErrorNumber(ENOSPC), 61);
    EXPECT_EQ(FileErrors::vbErrorNumber(EROFS), 70);
    EXPECT_EQ(FileErrors::vbErrorNumber(EIO), 75);

    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("petit"));
    const QString frozen = dir.filePath(QStringLiteral("fige"));
    ASSERT_TRUE(QDir().mkpath(small));
    ASSERT_TRUE(QDir().mkpath(frozen));
    PrivateMounts mounts;
    if (!mounts.active()) {
        GTEST_SKIP() << qPrintable(mounts.why());
    }
    ASSERT_TRUE(mounts.mountSmallTmpfs(small, 64 * 1024)) << qPrintable(mounts.why());
    ASSERT_TRUE(mounts.makeReadOnly(frozen)) << qPrintable(mounts.why());
    fill(small);

    const QString full = small + QStringLiteral("/plein.pdf");
    EXPECT_EQ(FileErrors::causeAt(full, EIO), QStringLiteral("disque plein"));
    EXPECT_EQ(FileErrors::causeAt(full, 0), QStringLiteral("disque plein"));
    EXPECT_EQ(FileErrors::causeAt(frozen + QStringLiteral("/a.xlsx"), 0), QStringLiteral("support en lecture seule"));
    // A cause the error names is kept as it is.
    EXPECT_EQ(FileErrors::causeAt(full, EACCES), QStringLiteral("accès refusé"));

    // A buffered Qt file fails at its commit, with a text that names no system error.
    QSaveFile save(full);
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write(QByteArray(200000, 'p'));
    EXPECT_FALSE(save.commit());
    EXPECT_EQ(FileErrors::cannotWrite(full, save),
              QStringLiteral("Le fichier ") + full + QStringLiteral(" n'a pas pu être écrit : Disque plein."));
    QFile ro(frozen + QStringLiteral("/a.xlsx"));
    EXPECT_FALSE(ro.open(QIODevice::WriteOnly));
    EXPECT_EQ(FileErrors::errorNumber(ro), EROFS);
}

TEST(IniFile, AFailedWriteIsToldOnceWithThePathAndTheCause)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("reglages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ini = folder + QStringLiteral("/Config_Ombrix.ini");
    ASSERT_TRUE(EcrireINI(ini, QStringLiteral("File"), QStringLiteral("StartUpFile"), QStringLiteral("/a.obz")));

    PrivateMounts mounts;
    if (!mounts.active()) {
        GTEST_SKIP() << qPrintable(mounts.why());
    }
    ASSERT_TRUE(mounts.makeReadOnly(folder)) << qPrintable(mounts.why());

    MsgBoxResponder boxes;
    EXPECT_FALSE(EcrireINI(ini, QStringLiteral("File"), QStringLiteral("StartUpFile"), QStringLiteral("/b.obz")));
    EXPECT_FALSE(EcrireINI(ini, QStringLiteral("Options"), QStringLiteral("Font PDF"), QStringLiteral("2")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QString text = boxes.boxes().first().text;
    EXPECT_TRUE(text.contains(ini)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Support en lecture seule."))) << qPrintable(text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Les réglages n'ont pas pu être enregistrés"))) << qPrintable(text);
    EXPECT_EQ(LireINI(ini, QStringLiteral("File"), QStringLiteral("StartUpFile")), QStringLiteral("/a.obz"));

    // Once a write to the file succeeded, a new failure is told again.
    const QString other = dir.filePath(QStringLiteral("autre.ini"));
    EXPECT_TRUE(EcrireINI(other, QStringLiteral("File"), QStringLiteral("X"), QStringLiteral("1")));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST(XmlDocument, ANonRegularFileIsRefusedAtOnceAsABoard)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("tube.obz"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        QDomDocument doc;
        XmlDocument::ParseError err;
        // A blocking read would never return here.
        EXPECT_FALSE(XmlDocument::load(doc, path, &err)) << qPrintable(path);
        EXPECT_EQ(err.errorCode, quint32(XmlDocument::ErrAccessDenied)) << qPrintable(path);
    }
    EXPECT_TRUE(LireINI(fifo, QStringLiteral("File"), QStringLiteral("StartUpFile")).isEmpty());
}

TEST(XmlDocument, DeeplyNestedDocumentsAreRefusedAndDeepOnesWithinTheLimitRoundTrip)
{
    const auto nested = [](int depth) {
        QByteArray b = "<?xml version=\"1.0\"?>";
        for (int i = 0; i < depth; ++i)
            b += "<a x=\"/>\">";
        b += "T";
        for (int i = 0; i < depth; ++i)
            b += "</a>";
        return b;
    };
    for (const int depth : {100000, XmlDocument::kMaxDepth + 1}) {
        QDomDocument doc;
        XmlDocument::ParseError err;
        EXPECT_FALSE(XmlDocument::parse(doc, nested(depth), QStringLiteral("file:///deep.obz"), &err)) << depth;
        EXPECT_EQ(err.errorCode, quint32(XmlDocument::ErrNotWellFormed));
        EXPECT_TRUE(err.reason.contains(QStringLiteral("niveaux"))) << qPrintable(err.reason);
        EXPECT_TRUE(doc.isNull());
    }
    // At the limit, with comments, CDATA and empty elements on the way: read and written back whole.
    QByteArray atLimit = nested(XmlDocument::kMaxDepth);
    atLimit.insert(atLimit.indexOf('T'), "<!--<b>--><![CDATA[<c>]]><e/><?pi <d>?>");
    QDomDocument doc;
    ASSERT_TRUE(XmlDocument::parse(doc, atLimit, QStringLiteral("file:///limit.obz")));
    EXPECT_EQ(XmlDocument::serialize(doc), QByteArray(atLimit).replace("x=\"/>\"", "x=\"/&gt;\""));
}
