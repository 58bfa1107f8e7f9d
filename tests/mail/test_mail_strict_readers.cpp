// Mail as every reader takes it, sent from the e-mail window to a loopback SMTP server that reads
// each message with the e-mail package's strict policy: an attachment named by 120 "é", a sender's
// name that holds encoded-word text (one whose text holds a line break), each message read without
// a defect, every line within 998 bytes, the name and the file name read back as they were typed.
// And a server that takes no message without a login, the box "Le serveur nécessite une
// authentification" unticked: one French box says that the server asks for a login and that the box
// must be ticked, and the run stops there.
#include "MailTest.h"
#include "SmtpTestServer.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "mail/forms/frmDiffEMAIL.h"
#include "mail/MailSenders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;
using services::frmDiffEMAIL;

namespace {

class StrictReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::SmtpTestServer::available())
            GTEST_SKIP() << "python3-aiosmtpd is not installed";
        savedIni = appState().Chemin_INI;
        appState().Chemin_INI = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
        setProgressWindow(&wait);
        mailtest::setMailBoard(doc);
        // Two parents, the address in column 2.
        const QStringList persons[] = {{"Martin", QStringLiteral("Léa"), "lea@example.org"},
                                       {"Bernard", QStringLiteral("Zoé"), "zoe@example.org"}};
        grid.setCols(7);
        grid.setRows(3);
        QDomElement root = doc.documentElement();
        for (int i = 0; i < 2; ++i) {
            QDomElement u = doc.createElement(QStringLiteral("UTILISATEUR"));
            u.setAttribute(QStringLiteral("NOM_COMPLET"), persons[i][0] + u'*' + persons[i][1]);
            for (int c = 0; c < 3; ++c) {
                grid.setTextMatrix(i + 1, c, persons[i][c]);
                QDomElement e = doc.createElement(QStringLiteral("Col%1").arg(c));
                e.appendChild(doc.createTextNode(persons[i][c]));
                u.appendChild(e);
            }
            root.appendChild(u);
        }
    }
    void TearDown() override
    {
        setProgressWindow(nullptr);
        if (!savedIni.isNull())
            appState().Chemin_INI = savedIni;
    }
    // Préférences > Connexion: the server, the sender, the authentication box.
    void setAccount(int port, const QString &senderName, bool authentication)
    {
        const QString o = QStringLiteral("Options");
        const QString ini = appState().Chemin_INI;
        EcrireINI(ini, o, QStringLiteral("EMAIL_smtp"), QStringLiteral("127.0.0.1"));
        EcrireINI(ini, o, QStringLiteral("EMAIL_port"), QString::number(port));
        EcrireINI(ini, o, QStringLiteral("EMAIL_exp"), QStringLiteral("ecole@example.org"));
        EcrireINI(ini, o, QStringLiteral("EMAIL_username"), senderName);
        EcrireINI(ini, o, QStringLiteral("EMAIL_Auth"), authentication ? QStringLiteral("1") : QStringLiteral("0"));
        EcrireINI(ini, o, QStringLiteral("EMAIL_Login"), QStringLiteral("secretariat"));
        EcrireINI(ini, o, QStringLiteral("EMAIL_SSL"), QStringLiteral("0"));
    }
    // "Envoyer" to every person, with the file `attachment` (none when empty) added by "Joindre".
    void send(const QString &attachment)
    {
        QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
        dlg->show();
        dlg->txtSubject->setText(QStringLiteral("Sortie de fin d'année"));
        if (!attachment.isEmpty()) {
            dialogs.queueFile(attachment);
            dlg->tlbEMAIL_ButtonClick(3);
        }
        dlg->tlbEMAIL_ButtonClick(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dlg;
    }
    QString makeFile(const QString &name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("%PDF-1.4 visagerie\n");
        return f.fileName();
    }

    QTemporaryDir dir;
    QString savedIni;
    QDomDocument doc;
    FlexGridModel grid;
    SilentProgressWindow wait;
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
};

} // namespace

TEST_F(StrictReaders, EveryMessageIsReadWholeByAStrictReader)
{
    struct Case {
        const char *what;
        QString senderName, attachment;
    };
    const Case cases[] = {
        {"an attachment named by 120 \"é\"", QStringLiteral("Secrétariat"), QString(120, QChar(0xE9)) + ".pdf"},
        {"a name holding an encoded word whose text holds a line break",
         QStringLiteral("=?utf-8?q?=C3=89cole=0AJaur=C3=A8s?="), QStringLiteral("Classe 6A.pdf")},
        {"a name holding encoded words among other words", QStringLiteral("Collège =?UTF-8?B?w4ljb2xl?= \"Jaurès\""),
         QStringLiteral("Sortie (juin) ; « photos ».pdf")},
    };
    // Each case on its own: one that stops ends only itself.
    for (const Case &c : cases) [&] {
        SCOPED_TRACE(c.what);
        testsupport::SmtpTestServer server;
        QString error;
        ASSERT_TRUE(server.start({}, &error)) << error.toStdString();
        setAccount(server.port(), c.senderName, false);
        boxes.clear();
        send(makeFile(c.attachment));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text.toStdString(), "Message envoyé correctement.");
        const QList<QJsonObject> got = server.messages();
        ASSERT_EQ(got.size(), 2);
        for (const QJsonObject &m : got) {
            EXPECT_EQ(m["strict"].toString().toStdString(), "")
                << mailtest::fileBytes(m["eml"].toString()).left(3000).toStdString();
            EXPECT_FALSE(m.contains("parse_error")) << m["parse_error"].toString().toStdString();
            EXPECT_EQ(m["from_display_name"].toString().toStdString(), c.senderName.toStdString());
            EXPECT_EQ(m["from_address"].toString(), QStringLiteral("ecole@example.org"));
            const QJsonArray attachments = m["attachments"].toArray();
            ASSERT_EQ(attachments.size(), 1);
            EXPECT_EQ(attachments[0].toObject()["name"].toString().toStdString(), c.attachment.toStdString());
            EXPECT_EQ(mailtest::fileBytes(attachments[0].toObject()["file"].toString()), QByteArray("%PDF-1.4 visagerie\n"));
        }
    }();
}

// A server that takes no message without a login, and the box unticked (a login kept from before
// in the greyed field is not used): no message goes, and the one box says what to tick.
TEST_F(StrictReaders, AServerThatWantsALoginIsToldWithTheBoxToTick)
{
    testsupport::SmtpTestServer server;
    testsupport::SmtpTestServer::Options options;
    options.requireAuth = true;
    QString error;
    ASSERT_TRUE(server.start(options, &error)) << error.toStdString();
    setAccount(server.port(), QStringLiteral("Secrétariat"), false);
    send(QString());
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_TRUE(server.authentications().isEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("Erreur dans l'envoi par email : Le serveur SMTP demande une identification : le serveur "
                             "127.0.0.1:%1 n'accepte les messages qu'après la connexion à un compte (code 530).\r\n"
                             "Dans Préférences > Connexion, cochez « Le serveur nécessite une authentification » et "
                             "indiquez l'identifiant et le mot de passe de ce compte.")
                  .arg(server.port()));
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("OMBRIX - Problème de connexion"));

    // The PDF mailing, which tells each failing address in its own box: a parent of two addresses
    // gets one box, and the run is stopped, not tried again for every address.
    grid.setTextMatrix(1, 2, QStringLiteral("lea@example.org\u00A0lea.pere@example.org"));
    boxes.clear();
    mail::PdfMailTab tab;
    tab.txtTitreMsgEmail = QStringLiteral("Visagerie");
    bool stop = false;
    mail::MailTally tally;
    EXPECT_EQ(mail::Envoi_Mail_PDF(tab, grid, 1, {}, stop, mail::programAccount(), &tally), 0);
    EXPECT_TRUE(stop);
    ASSERT_EQ(tally.failed.size(), 1);
    EXPECT_EQ(tally.failed[0].address, QStringLiteral("lea@example.org"));
    EXPECT_TRUE(mail::loginRequiredRefused(tally.failed[0].reason));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("cochez « Le serveur nécessite une authentification »")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(server.messages().isEmpty());
}
