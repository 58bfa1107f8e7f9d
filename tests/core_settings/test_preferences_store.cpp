/*
 * Checks what the preferences keep in the settings file: the mail account, the option boxes and
 * the list of particles. Values are written with writeMailAccount or the EcrireINI functions and
 * come back through the typed readers, which supply the defaults for absent keys. The access
 * rights of the file are checked after each kind of write, because it can hold the mail password.
 * Each test works in its own temporary folder and shares no state with the others.
 */
#include "core/settings/PreferencesStore.h"
#include "platform/files/IniFile.h"
#include "platform/xml/Win1252.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ombrix;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
// The separator between particles in the stored list.
QString nbsp() { return Win1252::chr(160); }
// Gives the permission bits alone, without the file type, or -1 when the file cannot be examined,
// which equals no expected mode.
int fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}
} // namespace

TEST(PreferencesStore, MailAccountRoundTripKeepsThePasswordAsTypedAndTrimsTheRest)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Config_Ombrix.ini");
    MailAccount a;
    a.senderAddress = "  paul@exemple.test ";
    a.senderName = " Paul Exemple ";
    a.smtpHost = " smtp.exemple.test ";
    a.port = " 587 ";
    a.authentication = true;
    a.login = " paul ";
    a.password = "  mot de passe  ";
    a.ssl = true;
    ASSERT_TRUE(writeMailAccount(ini, a));

    const MailAccount b = readMailAccount(ini);
    EXPECT_EQ(b.senderAddress, "paul@exemple.test");
    EXPECT_EQ(b.senderName, "Paul Exemple");
    EXPECT_EQ(b.smtpHost, "smtp.exemple.test");
    EXPECT_EQ(b.port, "587");
    EXPECT_TRUE(b.authentication);
    EXPECT_EQ(b.login, "paul");
    EXPECT_EQ(b.password, "  mot de passe  ");
    EXPECT_TRUE(b.ssl);
    // The raw keys, as the senders may also read them.
    EXPECT_EQ(LireINI(ini, "options", "email_password"), "  mot de passe  ");
    EXPECT_EQ(LireINI(ini, "Options", "EMAIL_Auth"), "1");
}

TEST(PreferencesStore, PasswordsThatLookQuotedOrAreEmptyComeBackUnchanged)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("c.ini");
    // A reader that strips quotes or blanks would alter these. The same file serves for all of
    // them, so the empty password also has to replace the one stored before it.
    for (const QString &pw : {u("\"entre guillemets\""), u("'a'"), u("sans"), u("é ü ß"), QString(), u(" ")}) {
        MailAccount a;
        a.password = pw;
        ASSERT_TRUE(writeMailAccount(ini, a));
        EXPECT_EQ(readMailAccount(ini).password, pw) << pw.toStdString();
    }
}

// A settings file restored from a copy comes back readable by all (0644) with the mail password in
// it: whatever key the program writes first, and whichever way it writes it, the file is left
// readable by its owner only, and no temporary file stays beside it.
TEST(PreferencesStore, EveryWriteOfARestoredSettingsFileLeavesItOwnerOnly)
{
    // The write is a function of the path, so the same one runs first on the restored file and
    // then with no file there.
    struct Case {
        const char *what;
        std::function<bool(const QString &)> write;
    };
    const QList<Case> cases = {
        {"one key", [](const QString &ini) { return EcrireINI(ini, "File", "StartUpFile", "/tmp/a.obz"); }},
        {"several keys", [](const QString &ini) {
             return EcrireINIValeurs(ini, "OPTIONSDefaults", {{"PicTitle", ""}, {"Font PDF", "1"}});
         }},
        {"a secret", [](const QString &ini) { return EcrireINIPrive(ini, "Options", "EMAIL_Password", "autre"); }},
        {"the mail account without a password", [](const QString &ini) { return writeMailAccount(ini, MailAccount{}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString ini = dir.filePath("Config_Ombrix.ini");
        {
            // The inner block closes the file, and so writes out its bytes, before its rights are
            // changed and the program writes to it.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Options]\r\nEMAIL_smtp=smtp.example.org\r\nEMAIL_Password=secret\r\n");
        }
        // The rights are set explicitly because those of a new file depend on the umask. Checking
        // 0644 first proves that the 0600 found later comes from the write.
        ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ReadOther));
        ASSERT_EQ(fileMode(ini), 0644);
        ASSERT_TRUE(c.write(ini));
        EXPECT_EQ(fileMode(ini), 0600);
        // Hidden files are counted too, since a temporary file may have a name starting with a
        // dot. The one entry is the settings file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // A new file too.
        QFile::remove(ini);
        // A plainly created file would get 0644 under the common umask 022, so the owner-only
        // rights must be asked for at creation as well.
        ASSERT_TRUE(c.write(ini));
        EXPECT_EQ(fileMode(ini), 0600);
    }
}

TEST(PreferencesStore, CheckBoxTextsAndTheChangedTest)
{
    struct Case { const char *text; bool ticked; };
    // The number at the start of the text decides: "1x" counts as 1 and is ticked, "00" counts as
    // 0, and "abc" has no number and is not ticked.
    for (const Case &c : {Case{"1", true}, Case{"0", false}, Case{"", false}, Case{"abc", false}, Case{" 1 ", true},
                          Case{"2", true}, Case{"00", false}, Case{"1x", true}})
        EXPECT_EQ(tickedFromText(u(c.text)), c.ticked) << c.text;

    QTemporaryDir dir;
    const QString ini = dir.filePath("c.ini");
    // Empty key: compared with the default ("Nom court répertoire" defaults to "0").
    EXPECT_FALSE(valueDiffers(ini, IniKeys::NomCourtRepertoire, "0"));
    EXPECT_TRUE(valueDiffers(ini, IniKeys::NomCourtRepertoire, "1"));
    ASSERT_TRUE(EcrireINI(ini, "Options", u("Nom court répertoire"), "abc"));
    // The texts are compared, not the ticks: "abc" and "0" both mean not ticked, yet they differ.
    EXPECT_TRUE(valueDiffers(ini, IniKeys::NomCourtRepertoire, "0"));
    ASSERT_TRUE(EcrireINI(ini, "Options", u("Majuscule aux nom et prénom"), " 1"));
    // Blanks at the ends do not count, neither in the file nor in the new value.
    EXPECT_FALSE(valueDiffers(ini, IniKeys::MajusculeNomPrenom, "1 "));
}

TEST(PreferencesStore, OptionBoxesFollowTheirKeysWithDefaults)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("c.ini");
    // Empty file: the key table's defaults.
    const auto defaults = readPreferenceOptions(ini);
    // In the order of the option numbers. The list must grow together with kPreferenceOptionCount,
    // or the loop reads past its end.
    const bool expected[] = {true, false, true, false, false, true, false, true, false, true};
    for (int i = 0; i < kPreferenceOptionCount; ++i)
        EXPECT_EQ(defaults[size_t(i)], expected[i]) << i;
    EXPECT_EQ(preferenceOptionKey(4).key, "Show SlideShow at startup");
    EXPECT_EQ(preferenceOptionKey(6).section, "Largeur colonnes");
    ASSERT_TRUE(EcrireINI(ini, "Largeur colonnes", "Autosize", "1"));
    ASSERT_TRUE(EcrireINI(ini, "Options", "Saisie assistee", "0"));
    const auto read = readPreferenceOptions(ini);
    // Both values are the opposite of the defaults above: option 6 goes from false to true and
    // option 9 from true to false.
    EXPECT_TRUE(read[6]);
    EXPECT_FALSE(read[9]);
}

TEST(PreferencesStore, ParticleListBetweenKeyAndBox)
{
    const QString d = defaultParticles();
    EXPECT_EQ(d.split(nbsp()), (QStringList{"le", "la", "de", "du", "d'", "von", "den", "della"}));
    // An empty key shows the default list in the box, one particle per line.
    EXPECT_EQ(particlesToLines(""), "le\r\nla\r\nde\r\ndu\r\nd'\r\nvon\r\nden\r\ndella");
    EXPECT_EQ(particlesToLines("von"), "von");
    // Separators at the start are dropped, but a doubled one inside the list stays as an empty
    // line.
    EXPECT_EQ(particlesToLines(nbsp() + nbsp() + "de" + nbsp() + nbsp() + "la"), "de\r\n\r\nla");
    EXPECT_EQ(linesToParticles("von"), "von");
    // An emptied box stores an empty text, which particlesToLines then shows as the default list
    // again.
    EXPECT_EQ(linesToParticles(""), "");
    // The same rule in the other direction: the blank lines at the start go, and the one between
    // "de" and "la" is kept as a doubled separator.
    EXPECT_EQ(linesToParticles("\r\n\r\nde\r\n\r\nla"), "de" + nbsp() + nbsp() + "la");
    // A lone LF ends a line as well as CR LF does.
    EXPECT_EQ(linesToParticles("de\nla"), "de" + nbsp() + "la");
    // What the box shows is stored back unchanged.
    EXPECT_EQ(linesToParticles(particlesToLines(d)), d);
}
