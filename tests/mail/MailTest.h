#pragma once
// What the mail tests share: a loopback SMTP server, the [Options] mail keys given as a table, the
// boxes answered and the progress window recorded.
#include "SmtpTestServer.h"
#include "platform/MsgBox.h"
#include "platform/Progress.h"
#include "services/mail/MailSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace mailtest {

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        ombrix::setProgressWindow(nullptr);
        boxes.reset();
    }
    void startServer(const testsupport::SmtpTestServer::Options &o = {})
    {
        QString error;
        ASSERT_TRUE(server.start(o, &error)) << error.toStdString();
        keys[QStringLiteral("EMAIL_smtp")] = QStringLiteral("127.0.0.1");
        keys[QStringLiteral("EMAIL_port")] = QString::number(server.port());
        keys[QStringLiteral("EMAIL_exp")] = QStringLiteral("ecole@example.org");
        keys[QStringLiteral("EMAIL_username")] = QStringLiteral("Secrétariat");
        keys[QStringLiteral("EMAIL_Login")] = QStringLiteral("secretariat");
        keys[QStringLiteral("EMAIL_Password")] = QStringLiteral("mot de passe");
        keys[QStringLiteral("EMAIL_SSL")] = QStringLiteral("0");
    }
    ombrix::mail::OptionReader options()
    {
        return [this](const QString &key) {
            read << key;
            return keys.value(key);
        };
    }

    testsupport::SmtpTestServer server;
    QMap<QString, QString> keys;
    QStringList read; // the keys in the order they were read
    std::unique_ptr<ombrix::MsgBoxResponder> boxes;
    ombrix::SilentProgressWindow wait;
    QTemporaryDir files;
};

} // namespace mailtest
