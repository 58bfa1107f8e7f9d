/*
 * Checks how the readers of the settings file turn absent, empty, damaged or Windows-written
 * content into usable texts, switches, colours and lists. A test writes the file with EcrireINI,
 * or with writeRaw where the exact bytes matter, then reads it through the IniKeys entries, which
 * carry the section and the key name. Each test has a temporary folder of its own, so the settings
 * file is absent until the test writes it.
 */
#include "core/AppState.h"
#include "core/settings/IniKeys.h"
#include "platform/files/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {
class IniKeysTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so dir must stay declared before it.
    QString ini = dir.filePath("Config_Ombrix.ini");
    // Replaces the whole file. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void writeRaw(const QByteArray &bytes)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};
} // namespace

TEST_F(IniKeysTest, EmptyAndAbsentKeysGetTheReadersDefault)
{
    const struct {
        const IniKey &key;
        const char *expected;
    } defaults[] = {
        {IniKeys::ConfigurationIdentique, "0"}, {IniKeys::ShowSlideShowAtStartup, "0"}, {IniKeys::PhotosReduites, "0"},
        {IniKeys::TriNomAvecParticule, "1"},    {IniKeys::MajusculeNomPrenom, "1"},     {IniKeys::SuffixePrefixeMajuscule, ""},
        {IniKeys::SaisieAssistee, "1"},         {IniKeys::SilhouetteHomme, ""},         {IniKeys::Row0, "7782953"},
        {IniKeys::Row1, "13434828"},            {IniKeys::Row2, "13434879"},            {IniKeys::Row3, "16764159"},
        {IniKeys::Row4, "12687752"},            {IniKeys::ColorRows, "1"},              {IniKeys::Memoriser, "1"},
        {IniKeys::Autosize, "0"},
    };
    // Absent file, then every key written empty: both read as the default.
    for (const auto &d : defaults)
        EXPECT_EQ(readIni(ini, d.key), QString::fromUtf8(d.expected)) << qPrintable(d.key.key);
    // The file does not exist yet, so the first of these writes also creates it.
    for (const auto &d : defaults)
        ASSERT_TRUE(EcrireINI(ini, d.key.section, d.key.key, QString()));
    for (const auto &d : defaults)
        EXPECT_EQ(readIni(ini, d.key), QString::fromUtf8(d.expected)) << qPrintable(d.key.key);

    // A stored value wins, whatever the case of the names in the file.
    writeRaw("[options]\r\nPHOTOS RÉDUITES=1\r\n[LARGEUR COLONNES]\r\nmémoriser=0\r\n");
    // The accented letters differ in case too (É for é), so a comparison that folds only ASCII
    // letters would miss this key.
    EXPECT_EQ(readIni(ini, IniKeys::PhotosReduites), "1");
    EXPECT_TRUE(iniOn(ini, IniKeys::PhotosReduites));
    EXPECT_FALSE(iniOn(ini, IniKeys::Memoriser));
    EXPECT_TRUE(iniOn(ini, IniKeys::SaisieAssistee)); // absent: default "1"
}

TEST_F(IniKeysTest, ColoursFallBackToTheirDefaultWhenUnreadable)
{
    writeRaw("[Colors]\nRow0=255\nRow1=&HFF00&\nRow2=bleu\nRow3=\n");
    EXPECT_EQ(iniColour(ini, IniKeys::Row0), 255);
    // &H...& is the Visual Basic way to write a hexadecimal number. Row2 is not a number, Row3 is
    // empty and Row4 is absent: these three give their defaults.
    EXPECT_EQ(iniColour(ini, IniKeys::Row1), 0xFF00);
    EXPECT_EQ(iniColour(ini, IniKeys::Row2), 13434879);
    EXPECT_EQ(iniColour(ini, IniKeys::Row3), 16764159);
    EXPECT_EQ(iniColour(ini, IniKeys::Row4), 12687752);
}

TEST_F(IniKeysTest, ParticlesAndStartUpFile)
{
    const QString nbsp(QChar(0xA0));
    EXPECT_TRUE(iniParticles(ini).isEmpty());
    EcrireINI(ini, "Options", "Suffixe/préfixe majuscule", "Le" + nbsp + "DE" + nbsp + nbsp + "d'" + nbsp + "von");
    // The no-break space separates the entries. The doubled one makes an empty entry, which is
    // dropped, and the rest is put in lower case.
    EXPECT_EQ(iniParticles(ini), QStringList({"le", "de", "d'", "von"}));

    EXPECT_EQ(startUpFile(ini, "/data/"), "/data/Ombrix1.obz");
    // A value of blanks only counts as not set; around a real path the blanks are trimmed.
    EcrireINI(ini, "File", "StartUpFile", "   ");
    EXPECT_EQ(startUpFile(ini, "/data/"), "/data/Ombrix1.obz");
    EcrireINI(ini, "File", "StartUpFile", "  /home/u/classe.obz ");
    EXPECT_EQ(startUpFile(ini, "/data/"), "/home/u/classe.obz");
}

TEST_F(IniKeysTest, DamagedSettingsFileIsReadWithoutFailing)
{
    // Garbage lines, a value with no "=", a section never closed, bytes that are not UTF-8,
    // a NUL byte and a line of 100 000 characters.
    QByteArray bytes = "\xff\xfe garbage\n[Colors\nRow0\n=7\n[Colors]\nRow1 = 12345 \n";
    // The length is given because the text starts with a NUL byte: without it, nothing would be
    // appended.
    bytes += QByteArray("\x00\x01\x02\n", 4);
    bytes += "[Options]\nSaisie assistee=0\n";
    // The literal is split after \xe9 because the d that follows is a hexadecimal digit and would
    // be taken into the escape.
    bytes += "Photos r\xe9" "duites=1\n";
    bytes += "Long=" + QByteArray(100000, 'x') + "\n";
    writeRaw(bytes);
    // None of the damaged lines may count as Row0: the first one has no "=", and "=7" has no name.
    // The default is returned.
    EXPECT_EQ(iniColour(ini, IniKeys::Row0), 7782953);
    EXPECT_EQ(iniColour(ini, IniKeys::Row1), 12345);
    EXPECT_FALSE(iniOn(ini, IniKeys::SaisieAssistee));
    EXPECT_TRUE(iniOn(ini, IniKeys::PhotosReduites)); // the one-byte code page is read too
    // A long value is cut on reading, without an error: 100 000 characters come back as 511.
    EXPECT_EQ(LireINI(ini, "Options", "Long").size(), 511);
    // Writing into such a file keeps what it could read.
    EXPECT_TRUE(EcrireINI(ini, "Largeur colonnes", "Autosize", "1"));
    EXPECT_TRUE(iniOn(ini, IniKeys::Autosize));
    EXPECT_EQ(iniColour(ini, IniKeys::Row1), 12345);
    EXPECT_FALSE(iniOn(ini, IniKeys::SaisieAssistee));
}

TEST_F(IniKeysTest, AccessorsWithoutAFileUseTheProgramsSettingsFile)
{
    // appState() is shared by the whole process, so the path is put back at the end. The checks
    // between are EXPECT, not ASSERT, so that a failure still reaches that line.
    const QString saved = appState().Chemin_INI;
    appState().Chemin_INI = ini;
    EcrireINI(ini, "Largeur colonnes", "Autosize", "1");
    EXPECT_TRUE(iniOn(IniKeys::Autosize));
    EXPECT_EQ(iniColour(IniKeys::Row4), 12687752);
    appState().Chemin_INI = saved;
}

TEST_F(IniKeysTest, FilesSavedOnWindowsAreReadAsTheyWereMeant)
{
    // A byte-order mark before the first section, and the Windows code page (€ is 0x80, œ 0x9C).
    writeRaw("\xEF\xBB\xBF[Colors]\r\nRow0=255\r\n");
    // If the mark were taken as part of the first line, [Colors] would not be recognised and Row0
    // would give its default 7782953.
    EXPECT_EQ(iniColour(ini, IniKeys::Row0), 255);
    writeRaw("[Options]\r\nSuffixe/pr\xe9" "fixe majuscule=c\x9cur\xa0" "de\r\nDevise=\x80\r\n");
    // Byte 0xA0 is the no-break space of the code page, so the value splits into two entries. In
    // Latin-1, 0x9C and 0x80 would be control characters instead of œ and €.
    EXPECT_EQ(iniParticles(ini), QStringList({QStringLiteral("cœur"), QStringLiteral("de")}));
    EXPECT_EQ(LireINI(ini, "Options", "Devise"), QStringLiteral("€"));
}
