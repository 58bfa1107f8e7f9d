// The mail settings: their check, and the connection and sender they give; the password read back
// from the settings file exactly as typed.
#include "core/settings/PreferencesStore.h"
#include "mail/MailSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::mail;

namespace {
// Exercises the conversion of a MailAccount by readMailSetup into a MailSetup, which holds either
// the cause that stops the mailing or the server and sender to use. Most checks start from
// complete(), an account with just a host and a sender address, and change the fields under test,
// so that neither missing field masks the result. The port is also checked directly through
// portSmtp, and the last test passes the account through a settings file before converting it.
MailAccount complete()
{
    MailAccount a;
    a.smtpHost = QStringLiteral("smtp.example.org");
    a.senderAddress = QStringLiteral("ecole@example.org");
    return a;
}
} // namespace

TEST(MailSettings, ServerThenSenderAreChecked)
{
    MailSetup s = readMailSetup(MailAccount{});
    EXPECT_EQ(s.stop, MailSetup::NoServer); // both missing: the server's cause
    // The comparison is case-sensitive: this title says "Ombrix", while the missing-sender and
    // bad-port titles say "OMBRIX".
    EXPECT_EQ(s.title(), QStringLiteral("Ombrix - Problème de connexion"));
    EXPECT_EQ(s.message(), QStringLiteral("Le visagerie n'a pas pu être envoyé par messagerie électronique.\r\n\r\n"
                                          "Cause : L'adresse du serveur SMTP n'a pas été défini dans le menu "
                                          "Préférences > Connexion de OMBRIX.\r\n"
                                          "Correction : Aller dans ce menu pour renseigner la connexion."));
    MailAccount a;
    a.smtpHost = QStringLiteral("smtp.example.org");
    // With the host filled in, the check gets past the server and stops at the sender, which shows
    // the order of the two.
    s = readMailSetup(a);
    EXPECT_EQ(s.stop, MailSetup::NoSender);
    EXPECT_EQ(s.title(), QStringLiteral("OMBRIX - Problème de connexion"));
    EXPECT_TRUE(s.message().contains(QStringLiteral("Cause : L'adresse mail de l'expéditeur n'a pas été défini dans le "
                                                    "menu Préférences > Connexion de OMBRIX.")));
    EXPECT_TRUE(readMailSetup(complete()).ok());
}

TEST(MailSettings, PortIsAWholeNumberFrom1To65535)
{
    struct Case {
        const char *text;
        int port; // 0: refused
    };
    // An empty port means 25 and outer blanks or tabs are dropped, so " 587 " gives 587, but an
    // inner blank as in "5 87" is refused. A sign is refused even before a number in range
    // ("+25"), and 99999999999, too big for a 32-bit int, must be refused and not wrap round.
    const Case cases[] = {{"", 25},    {" 587 ", 587}, {"465", 465},       {"1", 1},   {"65535", 65535},
                          {"0", 0},    {"65536", 0},   {"-25", 0},         {"5 87", 0}, {"abc", 0},
                          {"25.0", 0}, {"99999999999", 0}, {"+25", 0},     {"\t25\t", 25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(portSmtp(QString::fromUtf8(c.text)), c.port);
        MailAccount a = complete();
        a.port = QString::fromUtf8(c.text);
        const MailSetup s = readMailSetup(a);
        // Zero can stand for a refusal because it lies outside the accepted range.
        if (c.port == 0) {
            EXPECT_EQ(s.stop, MailSetup::BadPort);
            EXPECT_TRUE(s.message().contains(QStringLiteral("Cause : Le port du serveur SMTP défini dans le menu "
                                                            "Préférences > Connexion de OMBRIX n'est pas valide.")));
            EXPECT_EQ(s.title(), QStringLiteral("OMBRIX - Problème de connexion"));
        } else {
            EXPECT_TRUE(s.ok());
            EXPECT_EQ(s.server.port, c.port);
        }
    }
}

TEST(MailSettings, SenderNameAndCredentials)
{
    MailAccount a = complete();
    a.smtpHost = QStringLiteral(" smtp.example.org ");
    a.senderAddress = QStringLiteral(" ecole@example.org ");
    a.authentication = true;
    a.login = QStringLiteral(" moi ");
    a.password = QStringLiteral("  mot de passe  ");
    a.ssl = true;
    MailSetup s = readMailSetup(a);
    // No sender name is set yet, so OMBRIX takes its place before the address.
    EXPECT_EQ(s.from, QStringLiteral("OMBRIX<ecole@example.org>"));
    EXPECT_EQ(s.server.host, QStringLiteral("smtp.example.org"));
    EXPECT_EQ(s.server.userName, QStringLiteral("moi"));
    EXPECT_EQ(s.server.password, QStringLiteral("  mot de passe  ")); // as typed
    EXPECT_TRUE(s.server.ssl);
    // Outer blanks are dropped from the name, while the one between its words stays.
    a.senderName = QStringLiteral(" Anne Martin ");
    EXPECT_EQ(readMailSetup(a).from, QStringLiteral("Anne Martin<ecole@example.org>"));
}

TEST(MailSettings, APasswordWithBlanksComesBackFromTheSettingsFileAsTyped)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
    MailAccount a = complete();
    a.password = QStringLiteral(" mot de passe ");
    a.authentication = true;
    // Fatal on failure, since reading back an unwritten file would prove nothing about the blanks.
    ASSERT_TRUE(writeMailAccount(ini, a));
    EXPECT_EQ(readMailSetup(readMailAccount(ini)).server.password, QStringLiteral(" mot de passe "));
}
