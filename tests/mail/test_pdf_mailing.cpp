// A PDF board exported with the e-mail tab ticked reaches the loopback SMTP server: one message per
// address, the attachment identical to the file written (page layouts and business cards).
#include "PdfBoardFixture.h"
#include "SmtpTestServer.h"

#include "core/AppState.h"
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/export/PdfExport.h"
#include "platform/files/IniFile.h"
#include "mail/smtp/MailMessage.h"
#include "platform/xml/Win1252.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

using namespace ombrix;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PdfBoardMailing : public ombrix::testsupport::PdfBoardTest {
protected:
    PdfBoardMailing() : PdfBoardTest(QStringLiteral("Visagerie.pdf"), QString()) {}
    void SetUp() override
    {
        if (!::testsupport::SmtpTestServer::available())
            GTEST_SKIP() << "python3-aiosmtpd is not installed";
        PdfBoardTest::SetUp();
        QString error;
        ASSERT_TRUE(server.start({}, &error)) << error.toStdString();
        savedIni = appState().Chemin_INI;
        appState().Chemin_INI = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
        const QString o = QStringLiteral("Options");
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_smtp"), QStringLiteral("127.0.0.1"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_port"), QString::number(server.port()));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_exp"), QStringLiteral("ecole@example.org"));
        const QString nbsp(Win1252::chr(160));
        setPersons({{QStringLiteral("Martin"), QStringLiteral("Anne"),
                     QStringLiteral("anne@example.org") + nbsp + QStringLiteral("anne.martin@example.net"),
                     QStringLiteral("Chef"), QString()},
                    {QStringLiteral("Durand"), QStringLiteral("Paul"), QString(), QStringLiteral("Agent"), QString()},
                    {QStringLiteral("Petit"), QStringLiteral("Léa"), QStringLiteral("lea@example.org"),
                     QStringLiteral("Agent"), QString()}});
        settings.chkSendEmail = 1;
        settings.cboCol_EMail = 0; // grid column 2
        settings.txtTitreMsgEmail = QStringLiteral("Visagerie du service");
        settings.txtCorpsMsgEmail = QStringLiteral("Bonjour,\r\nvoici le visagerie.");
        settings.chkEmail_WithDate = 0;
        settings.vsbNbrPicPDF = {1, 10};
        settings.cboTri = {1, 0, 0, 0}; // by name
    }
    void TearDown() override
    {
        pdfdialog::setPdfExportRunner({});
        appState().Chemin_INI = savedIni;
        PdfBoardTest::TearDown();
    }
    // Create, as the choice window runs it, with every group ticked and Yes to the mailing.
    void create()
    {
        pdfdialog::PdfChoiceList choice = pdfdialog::buildPdfChoiceList(settings, &grid);
        for (auto &e : choice.entries)
            e.ticked = true;
        boxes->queue(vbYes);
        pdflayouts::installPdfExport([this] { return &grid; });
        pdfdialog::pdfExportRunner()(settings, choice);
    }

    ::testsupport::SmtpTestServer server;
    QString savedIni;
};

} // namespace

TEST_F(PdfBoardMailing, ThePageLayoutMailsTheBoardToEveryAddress)
{
    settings.optFormat = 4;
    create();
    ASSERT_TRUE(QFile::exists(pdfPath()));
    ASSERT_GE(boxes->boxes().size(), 2);
    EXPECT_EQ(boxes->boxes().first().text, QStringLiteral("Etes-vous sûr de vouloir diffuser par email le visagerie ?"));
    EXPECT_EQ(boxes->boxes().last().text, QStringLiteral("Fin de l'envoi du visagerie par email\r\n"
                                                         "3 messages acceptés par le serveur.\r\n"
                                                         "Aucun message en échec."));
    EXPECT_EQ(boxes->boxes().last().style & 0x70, vbInformation);

    const QList<QJsonObject> got = server.messages();
    QStringList to;
    for (const QJsonObject &m : got) {
        to << m["rcpt_tos"].toArray()[0].toString();
        EXPECT_EQ(m["subject"].toString(), QStringLiteral("Visagerie du service"));
        EXPECT_EQ(m["from"].toString(), QStringLiteral("OMBRIX <ecole@example.org>"));
        const QJsonArray atts = m["attachments"].toArray();
        ASSERT_EQ(atts.size(), 1);
        EXPECT_EQ(atts[0].toObject()["name"].toString(), QStringLiteral("Visagerie.pdf"));
        EXPECT_EQ(bytesOf(atts[0].toObject()["file"].toString()), bytesOf(pdfPath()));
    }
    to.sort();
    EXPECT_EQ(to, (QStringList{"anne.martin@example.net", "anne@example.org", "lea@example.org"}));
}

// The end of a mailing tells what the server did: the messages it accepted, and the addresses it
// refused, named in that one box: no refusal opens a box of its own during the send.
TEST_F(PdfBoardMailing, TheEndBoxCountsTheAcceptedMessagesAndNamesTheFailedAddresses)
{
    server.stop();
    ::testsupport::SmtpTestServer::Options refusing;
    refusing.rejected = {QStringLiteral("anne.martin@example.net"), QStringLiteral("lea@example.org")};
    QString error;
    ASSERT_TRUE(server.start(refusing, &error)) << error.toStdString();
    EcrireINI(appState().Chemin_INI, QStringLiteral("Options"), QStringLiteral("EMAIL_port"),
              QString::number(server.port()));
    for (const int format : {4, 6}) { // the page layout, then the business cards
        SCOPED_TRACE(format);
        settings.optFormat = format;
        if (format == 6) {
            settings.optOrientation = 1;
            settings.vsbMarge = {4, 4, 4, 4, 0, 0};
        }
        boxes->clear();
        create();
        ASSERT_GE(boxes->boxes().size(), 2);
        int refusals = 0;
        for (const auto &b : boxes->boxes())
            refusals += b.text.startsWith(QStringLiteral("Erreur dans l'envoi par email à : ")) ? 1 : 0;
        EXPECT_EQ(refusals, 0);
        EXPECT_EQ(boxes->boxes()[boxes->boxes().size() - 2].text,
                  QStringLiteral("Etes-vous sûr de vouloir diffuser par email le visagerie ?"));
        // Each failed message with its person and the server's reason.
        EXPECT_EQ(boxes->boxes().last().text,
                  QStringLiteral("Fin de l'envoi du visagerie par email\r\n"
                                 "1 message accepté par le serveur.\r\n"
                                 "2 messages en échec :\r\n"
                                 "- anne.martin@example.net (Martin Anne) : Le serveur SMTP a refusé le destinataire "
                                 "anne.martin@example.net (code 550).\r\n"
                                 "- lea@example.org (Petit Léa) : Le serveur SMTP a refusé le destinataire "
                                 "lea@example.org (code 550)."));
        EXPECT_EQ(boxes->boxes().last().style & 0x70, vbExclamation);
    }
    EXPECT_EQ(server.messages().size(), 2);
}

// Cells that hold no address (a word, a telephone number, an address cut short ...) are the
// mailing's failures like the addresses a server refuses: the send goes on past each without a box,
// and the one end box names them all, for the page layout as for the business cards.
TEST_F(PdfBoardMailing, CellsThatAreNoAddressesAreNamedByTheEndBoxAloneNoBoxBefore)
{
    const QStringList notAddresses = {QStringLiteral("aucune"), QStringLiteral("06 12 34 56 78"),
                                      QStringLiteral("martin.example.org"), QStringLiteral("paul@"),
                                      QStringLiteral("@example.org")};
    QList<ombrix::testsupport::Person> persons;
    for (int i = 0; i < notAddresses.size(); ++i)
        persons.append({QStringLiteral("Nom%1").arg(i), QStringLiteral("Anne"), notAddresses[i], QStringLiteral("Agent"),
                        QString()});
    persons.append({QStringLiteral("Petit"), QStringLiteral("Léa"), QStringLiteral("lea@example.org"),
                    QStringLiteral("Agent"), QString()});
    setPersons(persons);
    for (const int format : {4, 6}) { // the page layout, then the business cards
        SCOPED_TRACE(format);
        settings.optFormat = format;
        if (format == 6) {
            settings.optOrientation = 1;
            settings.vsbMarge = {4, 4, 4, 4, 0, 0};
        }
        boxes->clear();
        create();
        // The question, then the end box: nothing in between.
        QStringList texts;
        for (const auto &b : boxes->boxes())
            texts << b.text;
        ASSERT_EQ(texts.size(), 2) << texts.join(QStringLiteral("\n----\n")).toStdString();
        EXPECT_EQ(texts[0], QStringLiteral("Etes-vous sûr de vouloir diffuser par email le visagerie ?"));
        EXPECT_EQ(boxes->boxes()[1].title, QStringLiteral("OMBRIX - Diffusion du visagerie"));
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Fin de l'envoi du visagerie par email\r\n"
                                                       "1 message accepté par le serveur.\r\n"
                                                       "5 messages en échec :\r\n")))
            << texts[1].toStdString();
        // Each cell named with its person and why it is no address.
        for (int i = 0; i < notAddresses.size(); ++i)
            EXPECT_TRUE(texts[1].contains(QStringLiteral("- %1 (Nom%2 Anne) : Le message n'a pas été envoyé : ")
                                              .arg(notAddresses[i])
                                              .arg(i)))
                << notAddresses[i].toStdString();
        EXPECT_EQ(boxes->boxes()[1].style & 0x70, vbExclamation);
    }
    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 2);
    for (const QJsonObject &m : got)
        EXPECT_EQ(m["rcpt_tos"].toArray()[0].toString(), QStringLiteral("lea@example.org"));
}

TEST_F(PdfBoardMailing, BusinessCardsMailEachPersonTheirOwnCard)
{
    settings.optFormat = 6;
    settings.optOrientation = 1;
    settings.vsbMarge = {4, 4, 4, 4, 0, 0};
    create();
    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 3);
    for (const QJsonObject &m : got) {
        const QString rcpt = m["rcpt_tos"].toArray()[0].toString();
        const QJsonObject att = m["attachments"].toArray()[0].toObject();
        const QString card = rcpt.startsWith(QStringLiteral("lea")) ? QStringLiteral("Petit Léa.pdf")
                                                                     : QStringLiteral("Martin Anne.pdf");
        EXPECT_EQ(att["name"].toString(), card) << rcpt.toStdString();
        EXPECT_EQ(bytesOf(att["file"].toString()), bytesOf(dir.filePath(card)));
    }
}

TEST_F(PdfBoardMailing, AMissingServerStopsTheMailingWithOneBox)
{
    EcrireINI(appState().Chemin_INI, QStringLiteral("Options"), QStringLiteral("EMAIL_smtp"), QString());
    settings.optFormat = 4;
    create();
    EXPECT_TRUE(server.messages().isEmpty());
    int settingsBoxes = 0;
    for (const auto &b : boxes->boxes()) {
        settingsBoxes += b.text.contains(QStringLiteral("Cause : L'adresse du serveur SMTP")) ? 1 : 0;
        EXPECT_FALSE(b.text.startsWith(QStringLiteral("Fin de l'envoi du visagerie par email")));
    }
    EXPECT_EQ(settingsBoxes, 1); // the mailing stopped at the first person
}

// A server whose certificate this computer does not trust refuses every message the same way: the
// mailing stops at its first message, on one box that names the certificate and what is wrong with
// it, for the page layout as for the business cards; no end box lists the addresses instead.
TEST_F(PdfBoardMailing, AnUntrustedCertificateStopsTheMailingOnABoxThatNamesIt)
{
    server.stop();
    QString error;
    ::testsupport::SmtpTestServer::Options tls;
    tls.mode = ::testsupport::SmtpTestServer::StartTls;
    ASSERT_TRUE(server.start(tls, &error)) << error.toStdString();
    mail::setDefaultCaFile(QString()); // the system's authorities, which never signed the test's certificate
    EcrireINI(appState().Chemin_INI, QStringLiteral("Options"), QStringLiteral("EMAIL_port"),
              QString::number(server.port()));
    for (const int format : {4, 6}) {
        SCOPED_TRACE(format);
        settings.optFormat = format;
        if (format == 6) {
            settings.optOrientation = 1;
            settings.vsbMarge = {4, 4, 4, 4, 0, 0};
        }
        boxes->clear();
        create();
        QStringList texts;
        for (const auto &b : boxes->boxes())
            texts << b.text;
        ASSERT_EQ(texts.size(), 2) << texts.join(QStringLiteral("\n----\n")).toStdString();
        EXPECT_EQ(texts[0], QStringLiteral("Etes-vous sûr de vouloir diffuser par email le visagerie ?"));
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Erreur dans l'envoi par email à : "))) << texts[1].toStdString();
        EXPECT_TRUE(texts[1].contains(QStringLiteral("\r\nDescription : Le certificat du serveur SMTP 127.0.0.1:%1 "
                                                     "n'est pas reconnu (SSL certificate problem")
                                          .arg(server.port())))
            << texts[1].toStdString();
    }
    EXPECT_TRUE(server.messages().isEmpty());
}
