/*
 * Checks reading and writing of INI files through LireINI and EcrireINI, on files in a temporary
 * folder made for each test. Some files are written byte by byte to fix their exact layout, others
 * by EcrireINI itself, and the values are then read back. An absent file, section or key gives an
 * empty text, not a failure.
 */
#include "platform/files/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {
// The file is closed when f goes out of scope, so the bytes are on disk before the caller uses the
// path.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("Config_Ombrix.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
} // namespace

TEST(IniFile, MissingFileSectionOrKeyReadsEmpty)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("nope.ini");
    EXPECT_EQ(LireINI(missing, "Options", "Photos réduites"), "");
    const QString path = writeFile(dir, "[Options]\nA=1\n");
    EXPECT_EQ(LireINI(path, "Other", "A"), "");
    EXPECT_EQ(LireINI(path, "Options", "B"), "");
    EXPECT_EQ(LireINI(path, "Options", "A"), "1");
}

TEST(IniFile, NamesComparedWithoutCaseAndKeysMayHoldSlashesAndAccents)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    ASSERT_TRUE(EcrireINI(path, "Options", "Suffixe/préfixe majuscule", "le de"));
    ASSERT_TRUE(EcrireINI(path, "Largeur colonnes", "Mémoriser", "1"));
    EXPECT_EQ(LireINI(path, "OPTIONS", "suffixe/PRÉFIXE majuscule"), "le de");
    EXPECT_EQ(LireINI(path, "largeur COLONNES", "mémoriser"), "1");
    // Rewriting with another case replaces, never duplicates.
    ASSERT_TRUE(EcrireINI(path, "options", "SUFFIXE/préfixe MAJUSCULE", "du"));
    EXPECT_EQ(LireINI(path, "Options", "Suffixe/préfixe majuscule"), "du");
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // Counted in the raw file, because LireINI returns a single value and would not reveal a
    // second line.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count("uffixe", Qt::CaseInsensitive), 1);
}

TEST(IniFile, ValuesAreCutAt511Characters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    EcrireINI(path, "File", "StartUpFile", QString(600, 'x'));
    EXPECT_EQ(LireINI(path, "File", "StartUpFile").size(), 511);
}

TEST(IniFile, KeysAreAddedToTheirOwnSection)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[A]\nx=1\n\n[B]\ny=2\n");
    EcrireINI(path, "A", "z", "3");
    EcrireINI(path, "C", "w", "4");
    EXPECT_EQ(LireINI(path, "A", "z"), "3");
    // A key simply added at the end of the file would have landed in [B].
    EXPECT_EQ(LireINI(path, "B", "z"), "");
    EXPECT_EQ(LireINI(path, "B", "y"), "2");
    EXPECT_EQ(LireINI(path, "C", "w"), "4");
}

TEST(IniFile, GarbageLinesAndNonUtf8AreReadWithoutFailing)
{
    QTemporaryDir dir;
    // The byte E9 is "é" in Latin-1 but not valid UTF-8 here, and an unclosed "[Options" comes
    // before the real section.
    const QString path = writeFile(dir, "garbage\n=novalue\n[Options\n[Options]\nno equals here\nCl\xe9=caf\xe9\nK= v \n");
    EXPECT_EQ(LireINI(path, "Options", "K"), "v");
    EXPECT_EQ(LireINI(path, "Options", "Clé"), "café");
    EXPECT_EQ(LireINI(path, "Options", "no equals here"), "");
    EXPECT_TRUE(EcrireINI(path, "Options", "K", "w"));
    EXPECT_EQ(LireINI(path, "Options", "K"), "w");
}
