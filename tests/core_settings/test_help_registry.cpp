// Help file registrations (kept in the per-user settings of this test's private home) and the
// version tests of the help and browser controls.
#include "platform/files/AppSettings.h"
#include "platform/desktop/Help.h"
#include "platform/desktop/HelpRegistry.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {
// The registrations outlive a test, because the tests of the process share one home; the section
// is therefore removed before and after each one. The messages gather in boxes through the whole
// test, so each later check looks at the next index.
class HelpRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary QSettings object is destroyed at the end of the statement, which writes
        // the removal out.
        QSettings(QStringLiteral("Kavel"), QStringLiteral("Ombrix")).remove(HelpRegistry::section());
        QDir().mkpath(dir.path() + "/Aide"); // the help file dir/Notice.chm exists as its pages' folder
        ProgramFolder::setPath(dir.path() + "/");
    }
    void TearDown() override
    {
        QSettings(QStringLiteral("Kavel"), QStringLiteral("Ombrix")).remove(HelpRegistry::section());
        // The next tests of the process find the program's own folder again.
        ProgramFolder::setPath(QString());
    }
    QString file() const { return dir.path() + "/Notice.chm"; }

    QTemporaryDir dir;
    MsgBoxResponder boxes;
    HTMLHelp help;
};
} // namespace

TEST_F(HelpRegistryTest, RegisterFindInOtherCaseAndUnregister)
{
    help.HHRegister(file());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(help.HHRegFileName.isEmpty()); // what the register's own first check left
    EXPECT_EQ(AppSettings::GetSetting(HelpRegistry::section(), "Notice.chm"), dir.path() + "/");

    // False does not mean "not found" here: the file is registered, and the answer lies in the
    // three HHReg fields checked below.
    EXPECT_FALSE(help.HHCheckRegistry(dir.path() + "/NOTICE.CHM"));
    EXPECT_EQ(help.HHRegFileName, "Notice.chm"); // the case of the stored name
    EXPECT_EQ(help.HHRegFilePath, dir.path() + "/");
    EXPECT_TRUE(help.HHRegFileExists);

    help.HHRegister(file());
    // The first registration showed no message, so this single one comes from the repeat.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "The file " + file() + " is already registered.  HHRegister will not be run as no "
                                                            "action need be taken.");
    EXPECT_EQ(boxes.boxes()[0].title, "OMBRIX - Fichier d'aide");

    // The name alone, in another case and without its folder, is enough to remove the entry: the
    // store is keyed by file name and holds the folder as the value.
    help.HHUnRegister("notice.chm");
    EXPECT_TRUE(help.HHRegFileName.isEmpty());
    EXPECT_TRUE(AppSettings::GetSetting(HelpRegistry::section(), "Notice.chm").isEmpty());
    help.HHUnRegister(file());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[1].text,
              "The file " + file() + " is not registered.  HHUnRegister will not be run as no action need be taken.");
    // The mask 0xF0 keeps the icon part of the style, so the check does not depend on the buttons,
    // which are in the low four bits.
    EXPECT_EQ(boxes.boxes()[1].style & 0xF0, vbInformation);
}

TEST_F(HelpRegistryTest, BareNamesWrongNamesAndMissingFilesAreRefused)
{
    // The folder is what gets stored under the file name, so a bare name leaves nothing to store
    // and is refused.
    help.HHRegister("Notice.chm");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Cannot register Notice.chm without having a supplied path.\"");
    EXPECT_EQ(boxes.boxes()[0].style & 0xF0, vbExclamation);
    help.HHRegister(dir.path() + "/notice.txt");
    EXPECT_TRUE(boxes.boxes()[1].text.endsWith(QString::fromUtf8(" n'est pas un fichier d'aide HTML valide.")));
    QTemporaryDir elsewhere;
    help.HHRegister(elsewhere.path() + "/Autre.chm"); // no pages beside it
    EXPECT_TRUE(boxes.boxes()[2].text.startsWith("Le fichier "));
    EXPECT_TRUE(QSettings(QStringLiteral("Kavel"), QStringLiteral("Ombrix")).childGroups().contains("HTML Help") == false
                || AppSettings::GetSetting(HelpRegistry::section(), "Autre.chm").isEmpty());
    // An empty name changes nothing and says nothing.
    help.HHRegFileName = "x";
    EXPECT_FALSE(help.HHCheckRegistry(QString()));
    EXPECT_EQ(help.HHRegFileName, "x");
    EXPECT_EQ(boxes.boxes().size(), 3);
}

TEST(HelpVersions, VersionTextTablesAndMinimums)
{
    // The minor number takes two digits. A third number of zero or less is left out, and the last
    // one is then padded to four digits instead of two: (5, 0, -3, 7) gives "5.00.0007", while (4,
    // 72, 7290, 0) ends in ".00".
    EXPECT_EQ(HelpRegistry::versionText(4, 72, 7290, 0), "4.72.7290.00");
    EXPECT_EQ(HelpRegistry::versionText(5, 0, 0, 2130), "5.00.2130");
    EXPECT_EQ(HelpRegistry::versionText(5, 0, -3, 7), "5.00.0007");
    EXPECT_EQ(HelpRegistry::helpFriendlyName("4.72.7290.00"), "1.0");
    EXPECT_EQ(HelpRegistry::helpFriendlyName("4.74.8702.00"), "1.3");
    // The friendly name is looked up, not cut from the version text: 5.00.2919.6307 is "5.01", and
    // a version that is not listed gives "unknown".
    EXPECT_EQ(HelpRegistry::browserFriendlyName("5.00.2919.6307"), "5.01");
    EXPECT_EQ(HelpRegistry::browserFriendlyName("9.9"), "unknown");
    EXPECT_EQ(HelpRegistry::minimumHelpVersion(19), "4.72.8164.0");
    EXPECT_EQ(HelpRegistry::minimumBrowserVersion(270), "5.0.2717.2000");
    // A code without a minimum gives an empty text, which verifyMinimum treats as a case of its
    // own below.
    EXPECT_EQ(HelpRegistry::minimumHelpVersion(15), "");
    EXPECT_EQ(HelpRegistry::minimumBrowserVersion(274), "");

    struct Case { const char *version; int code; bool passes; const char *after; };
    // verifyMinimum can rewrite the version passed to it. With code 26 the version 4.72.7290.00 is
    // too low: the result is false and the text stays. With code 15 the minimum is empty: the
    // result is false again, but the text becomes "unknown".
    for (const Case &c : {Case{"4.74.8702.00", 26, true, "4.74.8702.00"}, Case{"4.72.7290.00", 26, false, "4.72.7290.00"},
                          Case{"4.72.7290.00", 15, false, "unknown"}, Case{"unknown", 16, false, "unknown"}}) {
        QString v = c.version;
        EXPECT_EQ(HelpRegistry::verifyMinimum(v, HelpRegistry::minimumHelpVersion(c.code)), c.passes) << c.version;
        EXPECT_EQ(v, c.after);
    }
}

TEST(HelpVersions, NoControlVersionCanBeReadHereSoTheyReadUnknown)
{
    HTMLHelp help;
    int hh = 16, ie = 256;
    // An unknown version meets no minimum, as the last row of the table above shows for the same
    // code 16.
    EXPECT_FALSE(help.HHVerifyMinConfig(hh, ie));
    EXPECT_EQ(help.HHVersion(), "unknown");
    EXPECT_EQ(help.IEVersion(), "unknown");
    EXPECT_EQ(help.HHFriendlyName(), "unknown");
    EXPECT_EQ(help.IEFriendlyName(), "unknown");
}
