#pragma once
// What the mail tests share: a loopback SMTP server, the [Options] mail keys given as a table, the
// boxes answered and the progress window recorded.
#include "SmtpTestServer.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "mail/MailSettings.h"

#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace mailtest {

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The e-mail window's board: eight columns, five of them free (COL 2, 3, 5, 6, 7), the photo path at
// 4, and `EMAIL_colonne` 7.
inline void setMailBoard(QDomDocument &doc)
{
    QString cols;
    for (const char *n : {"Nom", "Prénom", "Courriel", "Téléphone", "Photo", "Service", "Bureau", "Autre"})
        cols += QStringLiteral("<COL NameCOL=\"%1\"/>").arg(QString::fromUtf8(n));
    doc.setContent(QStringLiteral("<DONNEES><PARAMETRES><EMAIL><EMAIL_colonne>7</EMAIL_colonne></EMAIL></PARAMETRES>"
                                  "<COLONNES>%1</COLONNES></DONNEES>")
                       .arg(cols));
}

inline QStringList recipients(const QList<QJsonObject> &messages)
{
    QStringList r;
    for (const QJsonObject &m : messages)
        for (const auto &v : m[QStringLiteral("rcpt_tos")].toArray())
            r << v.toString();
    return r;
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::SmtpTestServer::available())
            GTEST_SKIP() << "python3-aiosmtpd is not installed";
        boxes = std::make_unique<ombrix::MsgBoxResponder>();
        ombrix::setProgressWindow(&wait);
    }
    void TearDown() override
    {
        ombrix::mail::setDefaultCaFile(QString());
        ombrix::setProgressWindow(nullptr);
        boxes.reset();
    }
    // The account logs in: its server offers STARTTLS, as most do (a login never goes in clear),
    // with a certificate the senders trust.
    void startServer(const testsupport::SmtpTestServer::Options &options = {})
    {
        testsupport::SmtpTestServer::Options o = options;
        if (o.mode == testsupport::SmtpTestServer::Plain)
            o.mode = testsupport::SmtpTestServer::StartTlsOffered;
        QString error;
        ASSERT_TRUE(server.start(o, &error)) << error.toStdString();
        ombrix::mail::setDefaultCaFile(server.caFile());
        account = {};
        account.smtpHost = QStringLiteral("127.0.0.1");
        account.port = QString::number(server.port());
        account.senderAddress = QStringLiteral("ecole@example.org");
        account.senderName = QStringLiteral("Secrétariat");
        account.authentication = true;
        account.login = QStringLiteral("secretariat");
        account.password = QStringLiteral("mot de passe");
    }
    // The account as the senders read it, once per run.
    ombrix::mail::AccountReader accounts()
    {
        return [this] {
            ++reads;
            return account;
        };
    }

    testsupport::SmtpTestServer server;
    ombrix::MailAccount account;
    int reads = 0;
    std::unique_ptr<ombrix::MsgBoxResponder> boxes;
    ombrix::SilentProgressWindow wait;
    QTemporaryDir files;
};

} // namespace mailtest
