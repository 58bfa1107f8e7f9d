// The mail settings: their check, in the senders' order, and the connection and sender they give.
#include "services/mail/MailSettings.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace ombrix::mail;

namespace {
MailSetup setupOf(const QMap<QString, QString> &keys, QStringList *read = nullptr)
{
    return Lire_Parametres_Mail([&](const QString &k) {
        if (read)
            *read << k;
        return keys.value(k);
    });
}
} // namespace

TEST(MailSettings, ServerThenSenderAreCheckedBeforeAnyOtherKeyIsRead)
{
    QStringList read;
    MailSetup s = setupOf({}, &read);
    EXPECT_EQ(s.stop, MailSetup::NoServer);
    EXPECT_EQ(read, QStringList{QStringLiteral("EMAIL_smtp")});
    EXPECT_EQ(s.title(), QStringLiteral("Ombrix - Problème de connexion"));
    EXPECT_EQ(s.message(), QStringLiteral("Le visagerie n'a pas pu être envoyé par messagerie électronique.\r\n\r\n"
                                          "Cause : L'adresse du serveur SMTP n'a pas été défini dans le menu "
                                          "Préférences > Connexion de OMBRIX.\r\n"
                                          "Correction : Aller dans ce menu pour renseigner la connexion."));

    read.clear();
    s = setupOf({{QStringLiteral("EMAIL_smtp"), QStringLiteral("smtp.example.org")}}, &read);
    EXPECT_EQ(s.stop, MailSetup::NoSender);
    EXPECT_EQ(read, (QStringList{QStringLiteral("EMAIL_smtp"), QStringLiteral("EMAIL_exp")}));
    EXPECT_EQ(s.title(), QStringLiteral("OMBRIX - Problème de connexion"));
    EXPECT_TRUE(s.message().contains(QStringLiteral("Cause : L'adresse mail de l'expéditeur n'a pas été défini dans le "
                                                    "menu Préférences > Connexion de OMBRIX.")));

    read.clear();
    s = setupOf({{QStringLiteral("EMAIL_smtp"), QStringLiteral("smtp.example.org")},
                 {QStringLiteral("EMAIL_exp"), QStringLiteral("a@example.org")}},
                &read);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(read, (QStringList{QStringLiteral("EMAIL_smtp"), QStringLiteral("EMAIL_exp"), QStringLiteral("EMAIL_port"),
                                 QStringLiteral("EMAIL_Login"), QStringLiteral("EMAIL_Password"),
                                 QStringLiteral("EMAIL_SSL"), QStringLiteral("EMAIL_username")}));
}

TEST(MailSettings, PortIsAWholeNumberFrom1To65535)
{
    struct Case {
        const char *text;
        int port; // 0: refused
    };
    const Case cases[] = {{"", 25},     {" 587 ", 587}, {"465", 465},   {"1", 1},       {"65535", 65535},
                          {"0", 0},     {"65536", 0},   {"-25", 0},     {"5 87", 0},    {"abc", 0},
                          {"25.0", 0},  {"99999999999", 0}, {"+25", 0}, {"\t25\t", 25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(portSmtp(QString::fromUtf8(c.text)), c.port);
        const MailSetup s = setupOf({{QStringLiteral("EMAIL_smtp"), QStringLiteral("smtp.example.org")},
                                     {QStringLiteral("EMAIL_exp"), QStringLiteral("a@example.org")},
                                     {QStringLiteral("EMAIL_port"), QString::fromUtf8(c.text)}});
        if (c.port == 0) {
            EXPECT_EQ(s.stop, MailSetup::BadPort);
            EXPECT_TRUE(s.message().contains(QStringLiteral("Cause : Le port du serveur SMTP défini dans le menu "
                                                            "Préférences > Connexion de OMBRIX n'est pas valide.")));
            EXPECT_EQ(s.title(), QStringLiteral("OMBRIX - Problème de connexion"));
        } else {
            EXPECT_EQ(s.server.port, c.port);
        }
    }
}

TEST(MailSettings, SenderNameSslAndCredentials)
{
    QMap<QString, QString> keys{{QStringLiteral("EMAIL_smtp"), QStringLiteral(" smtp.example.org ")},
                                {QStringLiteral("EMAIL_exp"), QStringLiteral(" ecole@example.org ")},
                                {QStringLiteral("EMAIL_Login"), QStringLiteral(" moi ")},
                                {QStringLiteral("EMAIL_Password"), QStringLiteral("  mot de passe  ")}};
    MailSetup s = setupOf(keys);
    EXPECT_EQ(s.from, QStringLiteral("OMBRIX<ecole@example.org>"));
    EXPECT_EQ(s.server.host, QStringLiteral("smtp.example.org"));
    EXPECT_EQ(s.server.userName, QStringLiteral("moi"));
    EXPECT_EQ(s.server.password, QStringLiteral("  mot de passe  ")); // as typed
    keys[QStringLiteral("EMAIL_username")] = QStringLiteral(" Anne Martin ");
    EXPECT_EQ(setupOf(keys).from, QStringLiteral("Anne Martin<ecole@example.org>"));

    const std::pair<const char *, bool> ssl[] = {{"1", true}, {"0", false}, {"", false}, {"2", true},
                                                 {"1abc", true}, {"oui", false}, {" -1", true}};
    for (const auto &[text, on] : ssl) {
        SCOPED_TRACE(text);
        keys[QStringLiteral("EMAIL_SSL")] = QString::fromUtf8(text);
        EXPECT_EQ(setupOf(keys).server.ssl, on);
    }
}
