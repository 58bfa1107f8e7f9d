/*
 * Checks where the data folder lies under the test's private home and what start-up puts there:
 * the folder, the settings file and its first keys. The fixture clears Documents before and after
 * each test, so setUpDataFolder finds only what the test itself has placed. Expected paths are
 * built from g_testHome, which main sets before the tests run.
 */
#include "core/AppState.h"
#include "core/settings/DataFolder.h"
#include "core/settings/IniKeys.h"
#include "platform/files/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ombrix;

extern QString g_testHome;

namespace {
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(g_testHome + "/Documents").removeRecursively(); }
    void TearDown() override { QDir(g_testHome + "/Documents").removeRecursively(); }
};
} // namespace

TEST_F(DataFolderTest, SpecialFoldersEndWithExactlyOneSlash)
{
    EXPECT_EQ(Dossier_Special(CSIDL_COMMON_DOCUMENTS), g_testHome + "/Documents/");
    EXPECT_EQ(Dossier_Special(CSIDL_PERSONAL), g_testHome + "/Documents/");
    EXPECT_EQ(Dossier_Special(CSIDL_COMMON_APPDATA), g_testHome + "/.local/share/");
    // An unknown folder number gives "/", not an empty text, so a caller cannot detect it with
    // isEmpty().
    EXPECT_EQ(Dossier_Special(12345), "/");
    EXPECT_EQ(Dossier_Donnees(), g_testHome + "/Documents/Kavel/Ombrix/");
}

TEST_F(DataFolderTest, StartUpCreatesTheWholeFolderAndTheSettingsFile)
{
    AppState state;
    ASSERT_TRUE(setUpDataFolder(state));
    EXPECT_EQ(state.Dossier_Donnees, g_testHome + "/Documents/Kavel/Ombrix/");
    EXPECT_EQ(state.Chemin_INI, state.Dossier_Donnees + "Config_Ombrix.ini");
    EXPECT_TRUE(QFileInfo(state.Chemin_INI).isFile());
    EXPECT_EQ(LireINI(state.Chemin_INI, "Options", "Configuration identique"), "0");

    // A second start keeps what the file holds.
    EcrireINI(state.Chemin_INI, "Options", "Configuration identique", "1");
    EcrireINI(state.Chemin_INI, "File", "StartUpFile", "/x/y.obz");
    AppState again;
    ASSERT_TRUE(setUpDataFolder(again));
    // The first start wrote "0" here; a second start that wrote its defaults again would bring it
    // back.
    EXPECT_EQ(LireINI(again.Chemin_INI, "Options", "Configuration identique"), "1");
    EXPECT_EQ(LireINI(again.Chemin_INI, "File", "StartUpFile"), "/x/y.obz");
}

TEST_F(DataFolderTest, ReportsASettingsFileThatCannotBeCreated)
{
    // "Kavel" is a file: the folder cannot be made, nor the settings file in it.
    ASSERT_TRUE(QDir().mkpath(g_testHome + "/Documents"));
    QFile blocker(g_testHome + "/Documents/Kavel");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppState state;
    EXPECT_FALSE(setUpDataFolder(state));
    // The path is filled in even on failure, so a caller can still name the file.
    EXPECT_EQ(state.Chemin_INI, g_testHome + "/Documents/Kavel/Ombrix/Config_Ombrix.ini");
}
