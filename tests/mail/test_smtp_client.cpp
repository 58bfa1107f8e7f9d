// The SMTP client against a real SMTP server on the loopback: what arrives is read back with
// Python's e-mail parser.
#include "SmtpTestServer.h"
#include "fuzz/MailHeaderProperty.h"
#include "mail/smtp/MailMessage.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

using namespace ombrix::mail;
using testsupport::SmtpTestServer;

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does. Compared with
// bytes known not to be empty, a match therefore also shows that the file was there.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the path, or a null string when the file cannot be opened or is written short. The file
// closes as the function returns, so its bytes are on disk before the caller hands the path to the
// client. The client skips an empty attachment name, so a failed write shows as a missing
// attachment in the count.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Sets the mode, the recipients to refuse and whether logins are refused; other options keep the
// defaults of the server class.
SmtpTestServer::Options serverOptions(SmtpTestServer::Mode mode, const QStringList &rejected = {}, bool refuseAuth = false)
{
    SmtpTestServer::Options o;
    o.mode = mode;
    o.rejected = rejected;
    o.refuseAuth = refuseAuth;
    return o;
}

// GoogleTest builds a new fixture object for each test, so no test sees the server or the files of
// another. A skip in SetUp keeps the test body from running.
class SmtpClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!SmtpTestServer::available())
            GTEST_SKIP() << "python3-aiosmtpd is not installed";
    }
    // By default a server as most are: STARTTLS offered, authentication and mail also taken in
    // clear (the client must take STARTTLS for its login to go).
    void startServer(const SmtpTestServer::Options &o = serverOptions(SmtpTestServer::StartTlsOffered))
    {
        // ASSERT_TRUE returns from this function and not from the test that called it, which is
        // also why the function has to return void. The error text goes into the failure message.
        QString error;
        ASSERT_TRUE(server.start(o, &error)) << error.toStdString();
    }
    // Reads the port and the CA file from the running server, so call it after startServer, and
    // again after each restart. A test that needs another port or CA file overwrites the field in
    // the copy it gets.
    SmtpServer account(bool ssl = false) const
    {
        SmtpServer s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.ssl = ssl;
        s.userName = QStringLiteral("secretariat");
        // The blanks at both ends are deliberate: a client that trimmed the password would be seen
        // when the server's record of the login is compared.
        s.password = QStringLiteral(" mot de passe ");
        s.caFile = server.caFile();
        // Short limits, so that a client that hangs fails its test within seconds. The test that
        // measures the greeting wait sets its own.
        s.connectTimeoutSeconds = 5;
        s.stallTimeoutSeconds = 10;
        return s;
    }
    // A message that is valid as it stands. Tests change one field at a time, so that a refusal
    // can be put down to that field.
    static MailMessage message(const QString &to = QStringLiteral("anne.martin@example.org"))
    {
        MailMessage m;
        m.to = to;
        m.from = QStringLiteral("Secrétariat<ecole@example.org>");
        m.subject = QStringLiteral("Visagerie");
        m.body = QStringLiteral("Bonjour,\nci-joint le visagerie.");
        return m;
    }

    // Tests with a table call startServer again for each case, and expect messages() and
    // authentications() to hold what came since that start.
    SmtpTestServer server;
    // The directory goes with the fixture, so paths made in it are good until the end of the test.
    QTemporaryDir files;
};

} // namespace

// One message carries the hard cases together: accents in the sender, subject, body and a file
// name, binary attachments, and a password with outer blanks. The envelope and the headers are
// checked apart, since the client writes the addresses in both.
TEST_F(SmtpClient, MessageArrivesWholeWithAccentsAttachmentsAndCredentialsAsTyped)
{
    startServer();
    QByteArray pdf("%PDF-1.3\n");
    // 7 and 256 share no factor, so i * 7 % 256 goes through all 256 byte values in each run of
    // 256 steps. The 3000 bytes thus hold NUL, CR, LF and high bytes many times over, and a
    // transfer that treated the file as text would change them.
    for (int i = 0; i < 3000; ++i)
        pdf += char(i * 7 % 256);
    const QString a = writeFile(files, QStringLiteral("Visagerie 2026.pdf"), pdf);
    // 70000 bytes go beyond 64 KiB, and a run of 0xE9 is not valid UTF-8, so a conversion to text
    // on the way would show. The accents here test the coding of the file name.
    const QString b = writeFile(files, QStringLiteral("Élodie Müller.pdf"), QByteArray(70000, '\xE9'));
    MailMessage m = message();
    // Too long for one encoded word, which may have 75 characters at most, so the subject has to
    // be cut into several and come back joined without a gap or an extra blank.
    m.subject = QStringLiteral("Visagerie de l'année – « été » 2026 : réunion des élèves et des professeurs principaux");
    // Mixes LF and CRLF, and has a line holding a single point. In SMTP such a line ends the
    // message unless the sender doubles the point, so without that the text after it would be
    // lost.
    m.body = QStringLiteral("Bonjour,\n\nVoici le visagerie.\r\n.\nUne ligne qui commence par un point.\nÀ bientôt");
    m.attachments = {a, QString(), QStringLiteral("False"), b};
    ASSERT_EQ(SendMailSSL(m, account()), kMailOk);

    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 1);
    const QJsonObject msg = got.first();
    EXPECT_EQ(msg[QStringLiteral("mail_from")].toString(), QStringLiteral("ecole@example.org"));
    EXPECT_EQ(msg[QStringLiteral("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("anne.martin@example.org")});
    EXPECT_EQ(msg[QStringLiteral("subject")].toString(), m.subject);
    EXPECT_EQ(msg[QStringLiteral("from_display_name")].toString(), QStringLiteral("Secrétariat"));
    EXPECT_EQ(msg[QStringLiteral("from_address")].toString(), QStringLiteral("ecole@example.org"));
    EXPECT_EQ(msg[QStringLiteral("to")].toString(), QStringLiteral("anne.martin@example.org"));
    EXPECT_EQ(msg[QStringLiteral("body_charset")].toString(), QStringLiteral("utf-8"));
    // Line breaks are compared as LF whichever way they were typed. The body read back is trimmed
    // because a break may follow its last line; the expected text has no blanks at its ends to
    // lose.
    QString expected = m.body;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(msg[QStringLiteral("body")].toString().trimmed(), expected);
    EXPECT_TRUE(msg[QStringLiteral("headers")].toObject().contains(QStringLiteral("Date")));
    EXPECT_TRUE(msg[QStringLiteral("headers")].toObject().contains(QStringLiteral("Message-ID")));
    EXPECT_TRUE(msg[QStringLiteral("defects")].toArray().isEmpty()) << msg[QStringLiteral("defects")].toArray().size();

    const QJsonArray atts = msg[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(atts.size(), 2); // "" and "False" are no files
    EXPECT_EQ(atts[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Visagerie 2026.pdf"));
    EXPECT_EQ(atts[0].toObject()[QStringLiteral("content_type")].toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(fileBytes(atts[0].toObject()[QStringLiteral("file")].toString()), pdf);
    EXPECT_EQ(atts[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Élodie Müller.pdf"));
    EXPECT_EQ(fileBytes(atts[1].toObject()[QStringLiteral("file")].toString()), fileBytes(b));

    const QList<QJsonObject> auth = server.authentications();
    ASSERT_EQ(auth.size(), 1);
    EXPECT_EQ(auth[0][QStringLiteral("login")].toString(), QStringLiteral("secretariat"));
    EXPECT_EQ(auth[0][QStringLiteral("password")].toString(), QStringLiteral(" mot de passe "));
}

// The second sender name holds a comma and double quotes. Unquoted in the header, the comma would
// separate two addresses; the name must be quoted and its inner quotes escaped for the parser to
// give it back unchanged. Both messages go to one server run, hence got[0] and got[1] in sending
// order.
TEST_F(SmtpClient, WithoutAttachmentsAndWithABareSenderAddress)
{
    startServer();
    MailMessage m = message();
    m.from = QStringLiteral("OMBRIX<ecole@example.org>");
    ASSERT_EQ(SendMailSSL(m, account()), kMailOk);
    m.from = QStringLiteral("Dupont, Jean \"le chef\"<ecole@example.org>");
    ASSERT_EQ(SendMailSSL(m, account()), kMailOk);
    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0][QStringLiteral("from_display_name")].toString(), QStringLiteral("OMBRIX"));
    EXPECT_TRUE(got[0][QStringLiteral("attachments")].toArray().isEmpty());
    EXPECT_EQ(got[1][QStringLiteral("from_display_name")].toString(), QStringLiteral("Dupont, Jean \"le chef\""));
    EXPECT_EQ(got[1][QStringLiteral("from_address")].toString(), QStringLiteral("ecole@example.org"));
}

// A line break copied raw into the subject would start a new header line, so that text typed as a
// subject could add a Bcc.
TEST_F(SmtpClient, LineBreaksInTheSubjectAddNoHeader)
{
    startServer();
    MailMessage m = message();
    // Both forms of line break are here. The \r\n pair must give one blank and not two, and the
    // lone \n must be caught as well.
    m.subject = QStringLiteral("Visagerie\r\nBcc: intrus@example.org\nX-Autre: oui");
    ASSERT_EQ(SendMailSSL(m, account()), kMailOk);
    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 1);
    // Each line break a blank: the words on each side stay apart, on one line.
    EXPECT_EQ(got[0][QStringLiteral("subject")].toString(), QStringLiteral("Visagerie Bcc: intrus@example.org X-Autre: oui"));
    EXPECT_FALSE(got[0][QStringLiteral("headers")].toObject().contains(QStringLiteral("Bcc")));
    EXPECT_FALSE(got[0][QStringLiteral("headers")].toObject().contains(QStringLiteral("X-Autre")));
    // The envelope decides who gets the mail, so it is checked too: the address in the subject
    // must not have become a recipient.
    EXPECT_EQ(got[0][QStringLiteral("rcpt_tos")].toArray().size(), 1);
}

// With SSL asked, the port decides how TLS begins: at once if it equals implicitTlsPort, otherwise
// after STARTTLS. Both ways must protect the login as well as the message.
TEST_F(SmtpClient, TlsFromTheFirstByteAndStartTls)
{
    for (const auto mode : {SmtpTestServer::ImplicitTls, SmtpTestServer::StartTls}) {
        SCOPED_TRACE(int(mode));
        SmtpTestServer::Options o;
        o.mode = mode;
        startServer(o);
        SmtpServer s = account(true);
        // The test server's port is not the usual one for TLS from the first byte, so the account
        // has to name it. In the StartTls round the field keeps its default and the client begins
        // in clear.
        if (mode == SmtpTestServer::ImplicitTls)
            s.implicitTlsPort = server.port();
        ASSERT_EQ(SendMailSSL(message(), s), kMailOk);
        const QList<QJsonObject> got = server.messages();
        ASSERT_EQ(got.size(), 1);
        EXPECT_TRUE(got[0][QStringLiteral("tls")].toBool());
        const QList<QJsonObject> auth = server.authentications();
        ASSERT_EQ(auth.size(), 1);
        EXPECT_TRUE(auth[0][QStringLiteral("tls")].toBool());
        EXPECT_EQ(auth[0][QStringLiteral("password")].toString(), QStringLiteral(" mot de passe "));
    }
}

// Each case starts a server with its own options, spoils one thing in a valid account or message
// through change, and looks for a typical piece of the error text. Some fail before a connection
// is needed, others in the middle of the dialogue; in all of them the server must have accepted no
// message.
TEST_F(SmtpClient, FailuresAreReportedAndNothingIsAccepted)
{
    struct Case {
        const char *what;
        SmtpTestServer::Options options;
        // Gets both objects by reference just before the send. It is a std::function because one
        // of the lambdas captures the path of the missing file.
        std::function<void(SmtpServer &, MailMessage &)> change;
        const char *expected; // part of the error text
    };
    // A path in the temporary directory where no file is created, so opening it must fail.
    const QString missing = files.filePath(QStringLiteral("supprimé.pdf"));
    const SmtpTestServer::Options offered = serverOptions(SmtpTestServer::StartTlsOffered);
    // The certificate case swaps the test server's CA file for the system's list, which does not
    // vouch for that server. The encryption itself would work; the check of the certificate is
    // what must stop the send.
    const QList<Case> cases = {
        {"SSL asked, STARTTLS not offered", serverOptions(SmtpTestServer::Plain),
         [](SmtpServer &s, MailMessage &) { s.ssl = true; }, "STARTTLS"},
        {"certificate not trusted", serverOptions(SmtpTestServer::StartTls),
         [](SmtpServer &s, MailMessage &) { s.ssl = true; s.caFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt"); },
         "certificat"},
        {"recipient refused", serverOptions(SmtpTestServer::StartTlsOffered, {QStringLiteral("inconnu@example.org")}),
         [](SmtpServer &, MailMessage &m) { m.to = QStringLiteral("inconnu@example.org"); }, "refusé le destinataire"},
        {"authentication refused", serverOptions(SmtpTestServer::StartTlsOffered, {}, true),
         [](SmtpServer &, MailMessage &) {}, "identifiant ou le mot de passe"},
        {"closed in the middle of the message", serverOptions(SmtpTestServer::CloseInData),
         [](SmtpServer &s, MailMessage &) {
             // No login, so the rule against passwords in clear cannot end this case early: the
             // send has to reach the message data, where the server closes the connection.
             s.userName.clear();
             s.password.clear();
         },
         "interrompue"},
        {"attachment deleted before sending", offered,
         [missing](SmtpServer &, MailMessage &m) { m.attachments = {missing}; }, "introuvable ou illisible"},
        {"empty address", offered, [](SmtpServer &, MailMessage &m) { m.to.clear(); }, "adresse du destinataire est vide"},
        {"address of blanks", offered, [](SmtpServer &, MailMessage &m) { m.to = QStringLiteral("   "); },
         "adresse du destinataire est vide"},
        {"two addresses in one", offered,
         [](SmtpServer &, MailMessage &m) { m.to = QStringLiteral("a@example.org b@example.org"); }, "n'est pas valide"},
        {"server name with a path", offered,
         [](SmtpServer &s, MailMessage &) { s.host = QStringLiteral("smtp.example.org/x"); }, "n'est pas valide"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startServer(c.options);
        // Built after startServer, since the port and CA file are those of the server just
        // started; change comes last so that its values hold.
        SmtpServer s = account();
        MailMessage m = message();
        c.change(s, m);
        const QString result = SendMailSSL(m, s);
        EXPECT_NE(result, kMailOk);
        EXPECT_TRUE(result.contains(QString::fromUtf8(c.expected))) << result.toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

// A failure of the server is told as what it is, and it holds for every message of a run (the
// senders stop there, on a box that says why): a certificate this computer does not trust, with
// STARTTLS or TLS from the first byte, is named with what is wrong with it; a 454 to STARTTLS is a
// refusal of the server offered, not "no STARTTLS offered"; whereas a recipient's own refusal holds
// for that message alone.
TEST_F(SmtpClient, TheServersFailuresAreToldAsWhatTheyAre)
{
    // The public authorities known to the system. The test server's certificate does not come from
    // them, so checking against this list fails.
    const QString system = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    // The second case has neither SSL ticked nor a login to protect, yet it must fail as well:
    // once STARTTLS is taken, a bad certificate ends the send, with no return to clear text.
    const struct {
        const char *what;
        SmtpTestServer::Mode mode;
        std::function<void(SmtpServer &)> change;
        QString start; // the result's start, %1 the server's host:port
        const char *within;
        // Expected answer of refusesEveryMessage, which is given nothing but the result text.
        // Changing the wording of an error can therefore change whether a run of messages stops.
        bool everyMessage;
    } cases[] = {
        {"an untrusted certificate, STARTTLS", SmtpTestServer::StartTls,
         [&](SmtpServer &s) { s.ssl = true; s.caFile = system; },
         QStringLiteral("Le certificat du serveur SMTP %1 n'est pas reconnu (SSL certificate problem"), "autorité", true},
        {"an untrusted certificate, STARTTLS taken without SSL ticked", SmtpTestServer::StartTlsOffered,
         [&](SmtpServer &s) { s.caFile = system; s.userName.clear(); s.password.clear(); },
         QStringLiteral("Le certificat du serveur SMTP %1 n'est pas reconnu (SSL certificate problem"), "autorité", true},
        {"an untrusted certificate, TLS from the first byte", SmtpTestServer::ImplicitTls,
         [&](SmtpServer &s) { s.ssl = true; s.implicitTlsPort = s.port; s.caFile = system; },
         QStringLiteral("Le certificat du serveur SMTP %1 n'est pas reconnu (SSL certificate problem"), "autorité", true},
        {"454 to STARTTLS, SSL ticked", SmtpTestServer::StartTlsRefused, [](SmtpServer &s) { s.ssl = true; },
         QStringLiteral("Le serveur SMTP %1 a refusé de passer en connexion chiffrée : il a répondu 454 à la demande "
                        "STARTTLS"),
         "réessayez plus tard", true},
        {"454 to STARTTLS, a login to protect", SmtpTestServer::StartTlsRefused, [](SmtpServer &) {},
         QStringLiteral("Le serveur SMTP %1 a refusé de passer en connexion chiffrée : il a répondu 454 à la demande "
                        "STARTTLS"),
         "réessayez plus tard", true},
        {"a recipient refused", SmtpTestServer::StartTlsOffered,
         [](SmtpServer &) {},
         QStringLiteral("Le serveur SMTP a refusé le destinataire refuse@example.org (code 550)"), "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The same recipient is refused in all the cases. The first five must report the
        // certificate or the STARTTLS answer instead, which shows that the send ended before the
        // recipient was named; the last gets that far and reports the 550.
        startServer(serverOptions(c.mode, {QStringLiteral("refuse@example.org")}));
        SmtpServer s = account();
        c.change(s);
        const QString result = SendMailSSL(message(QStringLiteral("refuse@example.org")), s);
        const QString where = QStringLiteral("127.0.0.1:%1").arg(server.port());
        // QString::arg warns when the text has no place marker, and the recipient's refusal names
        // no host, so the marker is looked for first.
        EXPECT_TRUE(result.startsWith(c.start.contains(QStringLiteral("%1")) ? c.start.arg(where) : c.start))
            << result.toStdString();
        EXPECT_TRUE(result.contains(QString::fromUtf8(c.within))) << result.toStdString();
        EXPECT_EQ(refusesEveryMessage(result), c.everyMessage);
        EXPECT_TRUE(server.messages().isEmpty());
        // Not checked for the refused recipient: there the client has already logged in, over TLS,
        // when the refusal comes.
        if (c.everyMessage) {
            EXPECT_TRUE(server.authentications().isEmpty()); // no login went anywhere
        }
    }
}

// Addresses as RFC 5321 and 5322 write them: a comma makes no second address, a quoted local part
// is one, a domain in other letters goes in its ASCII form, and a local part in other letters (which
// would need the server's SMTPUTF8) is refused with its reason, never sent as raw UTF-8.
TEST_F(SmtpClient, AddressesAreTakenAsTheMailStandardsWriteThem)
{
    startServer();
    // Refused are, among others, a bare comma, doubled or leading points, a domain label that
    // starts with a hyphen, and quoted parts with a line break or a >, which could end the address
    // early in the dialogue. For écoles.fr the ASCII form keeps the plain letters, coles, and
    // codes the place of the é after the last hyphen: xn--coles-9ra.fr.
    const struct {
        const char *address;
        const char *envelope; // as the server's envelope and the To header hold it; "" refused
        const char *reason;   // part of the refusal
    } cases[] = {
        {"a,spy@evil.fr", "", "n'est pas valide"},
        {"a@b.fr,spy@evil.fr", "", "n'est pas valide"},
        {"jean..dupont@ecole.fr", "", "n'est pas valide"},
        {".jean@ecole.fr", "", "n'est pas valide"},
        {"jean@ecole..fr", "", "n'est pas valide"},
        {"jean@-ecole.fr", "", "n'est pas valide"},
        {"\"jean\r\ndupont\"@ecole.fr", "", "n'est pas valide"},
        {"\"a>b\"@ecole.fr", "", "n'est pas valide"},
        {"élève@ecole.fr", "", "avant le « @ »"},
        {"\"jean dupont\"@ecole.fr", "\"jean dupont\"@ecole.fr", ""},
        {"jean.o'neil+visagerie@ecole.fr", "jean.o'neil+visagerie@ecole.fr", ""},
        {"eleve@écoles.fr", "eleve@xn--coles-9ra.fr", ""},
        {"eleve@[127.0.0.1]", "eleve@[127.0.0.1]", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        // A new start for each address, so that the size of messages() speaks for this one alone.
        startServer();
        const QString result = SendMailSSL(message(QString::fromUtf8(c.address)), account());
        if (!*c.envelope) {
            EXPECT_TRUE(result.startsWith(QStringLiteral("Le message n'a pas été envoyé : l'adresse du destinataire")))
                << result.toStdString();
            EXPECT_TRUE(result.contains(QString::fromUtf8(c.reason))) << result.toStdString();
            EXPECT_TRUE(server.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(result, kMailOk);
        const QList<QJsonObject> got = server.messages();
        ASSERT_EQ(got.size(), 1);
        // The address travels twice, in the envelope and in the To header, and the converted form
        // must be in both.
        EXPECT_EQ(got[0]["rcpt_tos"].toArray(), QJsonArray{QString::fromUtf8(c.envelope)});
        EXPECT_EQ(got[0]["headers"].toObject()["To"].toString(), QString::fromUtf8(c.envelope));
        EXPECT_EQ(got[0]["strict"].toString(), QString());
    }
    // The sender's address too: a domain in other letters goes in its ASCII form.
    startServer();
    // The sender too is written in two places, the envelope and the From header, while the display
    // name keeps its accents.
    MailMessage m = message();
    m.from = QStringLiteral("Secrétariat<ecole@écoles.fr>");
    ASSERT_EQ(SendMailSSL(m, account()), kMailOk);
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages()[0]["mail_from"].toString(), QStringLiteral("ecole@xn--coles-9ra.fr"));
    EXPECT_EQ(server.messages()[0]["from_address"].toString(), QStringLiteral("ecole@xn--coles-9ra.fr"));
}

// "SSL requis" on a port other than 465 means STARTTLS: a server that speaks TLS from the first byte
// there sends no greeting. The wait for it is bounded, and the user is told what to change.
TEST_F(SmtpClient, AServerSpeakingTlsFromTheFirstByteOnAStartTlsPortIsToldWithinTheGreetingWait)
{
    startServer(serverOptions(SmtpTestServer::ImplicitTls));
    SmtpServer s = account(true); // implicit TLS stays on 465: this port is taken for STARTTLS
    // The other two limits are set far above the greeting wait of 2 seconds, so that the time
    // measured below shows which of them ended the send.
    s.connectTimeoutSeconds = 30;
    s.stallTimeoutSeconds = 60;
    s.greetingTimeoutSeconds = 2;
    QElapsedTimer t;
    t.start();
    const QString result = SendMailSSL(message(), s);
    // The lower bound shows that the client did wait, with 100 ms left for timer rounding. The
    // upper one is well under the 30 and 60 second limits, with room for a slow machine.
    EXPECT_GE(t.elapsed(), 1900);
    EXPECT_LT(t.elapsed(), 8000);
    // The whole text is compared: the seconds in it must follow greetingTimeoutSeconds, and the
    // port is the one tried.
    EXPECT_EQ(result, QStringLiteral("Le serveur SMTP 127.0.0.1 n'a pas répondu comme attendu sur le port %1 (aucun "
                                     "message d'accueil en 2 secondes).\r\nCe serveur attend peut-être une connexion "
                                     "chiffrée dès le début : vérifiez le réglage « SSL requis » ou utilisez le port 465.")
                          .arg(server.port()));
    EXPECT_TRUE(server.messages().isEmpty());
    // The same server reached as it expects, TLS from the first byte, takes the message.
    s.implicitTlsPort = server.port();
    // The same account with one field changed, so the failure above came from how the connection
    // was begun and not from the server or the login.
    EXPECT_EQ(SendMailSSL(message(), s), kMailOk);
    EXPECT_EQ(server.messages().size(), 1);
}

// "SSL requis" unticked (as a new account is): the client takes STARTTLS whenever the server offers
// it, and a login or a password never crosses a connection without TLS. A server that offers no
// STARTTLS is refused before the login; without a login, it gets the message in clear.
TEST_F(SmtpClient, WithoutSslStartTlsIsTakenWhenOfferedAndAPasswordNeverGoesInClear)
{
    // The four cases cross STARTTLS offered or not with login or none. The one that must not send
    // is a login without STARTTLS; with no login, the message goes over TLS if offered and in
    // clear if not.
    struct Case {
        const char *what;
        SmtpTestServer::Mode mode;
        bool login;
        bool sent;          // the server accepted the message
        bool tls;           // ... over TLS
    };
    const Case cases[] = {
        {"STARTTLS offered, login", SmtpTestServer::StartTlsOffered, true, true, true},
        {"STARTTLS offered, no login", SmtpTestServer::StartTlsOffered, false, true, true},
        {"no STARTTLS, login", SmtpTestServer::Plain, true, false, false},
        {"no STARTTLS, no login", SmtpTestServer::Plain, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startServer(serverOptions(c.mode));
        SmtpServer s = account(false);
        if (!c.login) {
            s.userName.clear();
            s.password.clear();
        }
        const QString result = SendMailSSL(message(), s);
        const QList<QJsonObject> got = server.messages();
        const QList<QJsonObject> auth = server.authentications();
        // Whatever happened, no login or password reached the server outside TLS.
        for (const QJsonObject &a : auth)
            EXPECT_TRUE(a[QStringLiteral("tls")].toBool());
        if (c.sent) {
            ASSERT_EQ(result, kMailOk);
            ASSERT_EQ(got.size(), 1);
            EXPECT_EQ(got[0][QStringLiteral("tls")].toBool(), c.tls);
            // Without a login the client must not try to authenticate at all, even over TLS.
            ASSERT_EQ(auth.size(), c.login ? 1 : 0);
            if (c.login) {
                EXPECT_EQ(auth[0][QStringLiteral("login")].toString(), QStringLiteral("secretariat"));
                EXPECT_EQ(auth[0][QStringLiteral("password")].toString(), QStringLiteral(" mot de passe "));
            }
        } else {
            EXPECT_TRUE(got.isEmpty());
            EXPECT_TRUE(auth.isEmpty());
            // Two checks on one result: callers recognise this refusal through
            // passwordInClearRefused, and the user reads the text, so the two must stay in step
            // when the wording changes.
            EXPECT_TRUE(passwordInClearRefused(result)) << result.toStdString();
            EXPECT_EQ(result, QStringLiteral("Le mot de passe n'a pas été envoyé : le serveur SMTP 127.0.0.1:%1 ne "
                                             "propose pas de connexion chiffrée (STARTTLS), et l'identifiant et le mot "
                                             "de passe y circuleraient en clair.\r\nDans Préférences > Connexion, "
                                             "cochez « SSL requis » et indiquez le port chiffré de ce serveur (le plus "
                                             "souvent 465), ou, si ce serveur ne demande pas d'identification, "
                                             "décochez « Le serveur nécessite une authentification ».")
                                  .arg(server.port()));
        }
    }
}

// Every header of a sent message as a standard parser reads it (Python's, strict policy), the date
// with the zone the program runs in: east and west of Greenwich, and half an hour off.
TEST_F(SmtpClient, HeadersAreWellFormedAndTheDateCarriesTheLocalZone)
{
    struct Case {
        const char *zone;
        const char *sender;
    };
    // The offsets cover a plus sign, a minus sign and a half hour: Asia/Kolkata is 19800 seconds,
    // written +0530. The senders vary as well: an accented name, a name with parentheses, which
    // mark a comment in a header unless quoted, and a bare address whose domain is an IP literal.
    const Case cases[] = {
        {"Europe/Paris", "Secrétariat<ecole@example.org>"},
        {"America/New_York", "Vie scolaire (CPE)<vie.scolaire@college-jaures.example>"},
        {"Asia/Kolkata", "ecole@[192.0.2.7]"},
    };
    // Day and month names are English whatever the language of the system, as the mail format
    // requires, so a date made with localized names fails here.
    static const QRegularExpression form(QStringLiteral(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
        "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"));
    // The value and whether it was set are kept apart, because qgetenv gives an empty array both
    // for an unset variable and for an empty one.
    const QByteArray before = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    startServer();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        qputenv("TZ", c.zone);
        // Makes the C library read TZ again; a change of the environment alone need not reach its
        // local time functions.
        tzset();
        MailMessage m = message();
        m.from = QString::fromUtf8(c.sender);
        // Taken just before the send and in UTC, so the zone being tested does not affect the
        // reference.
        const QDateTime sentAt = QDateTime::currentDateTimeUtc();
        const QString result = SendMailSSL(m, account());
        // TZ is put back before the first ASSERT: a failed one leaves the test at once, and the
        // tests after it would run in the wrong zone.
        if (hadZone)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        tzset();
        ASSERT_EQ(result, kMailOk);
        // One server run serves all the zones, so the message just sent is the last in the list.
        const QJsonObject got = server.messages().last();
        const QJsonObject headers = got[QStringLiteral("headers")].toObject();
        const QString date = headers[QStringLiteral("Date")].toString();
        EXPECT_TRUE(form.match(date).hasMatch()) << date.toStdString();
        EXPECT_TRUE(got[QStringLiteral("header_defects")].toObject().isEmpty())
            << QJsonDocument(got[QStringLiteral("header_defects")].toObject()).toJson().toStdString();
        EXPECT_TRUE(got[QStringLiteral("defects")].toArray().isEmpty());
        // The zone's offset at this instant, from the time zone database.
        const int offset = QTimeZone(c.zone).offsetFromUtc(sentAt);
        // A null read with toInt would give 0, which looks like a real offset of UTC, so its
        // absence is ruled out first.
        ASSERT_FALSE(got[QStringLiteral("date_utc_offset")].isNull()) << date.toStdString();
        EXPECT_EQ(got[QStringLiteral("date_utc_offset")].toInt(), offset) << date.toStdString();
        const QDateTime read = QDateTime::fromString(got[QStringLiteral("date")].toString(), Qt::ISODate);
        ASSERT_TRUE(read.isValid());
        // Compares the instant, apart from the offset: a right clock time with a wrong zone would
        // be off by at least many minutes. The 60 seconds leave room for the send and for a date
        // without fractions.
        EXPECT_LE(qAbs(read.toUTC().secsTo(sentAt)), 60) << date.toStdString();
        const QString id = headers[QStringLiteral("Message-ID")].toString();
        // One @ between angle brackets, no blanks, and on the right either a host name or a
        // literal in square brackets.
        static const QRegularExpression idForm(
            QStringLiteral("^<[^<>@\\s]+@([A-Za-z0-9.-]+|\\[[^\\[\\]\\\\\\s]*\\])>$"));
        EXPECT_TRUE(idForm.match(id).hasMatch()) << id.toStdString();
    }
}

TEST_F(SmtpClient, ClosedPortFailsAtOnce)
{
    SmtpServer s = account();
    // No server is started here; the port that account() read is replaced by one where nothing
    // listens.
    s.port = SmtpTestServer::closedPort();
    QElapsedTimer t;
    t.start();
    const QString result = SendMailSSL(message(), s);
    // Under the 5 seconds of connectTimeoutSeconds, so passing shows that the refusal was reported
    // and not waited out.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(result.startsWith(QStringLiteral("La connexion au serveur SMTP 127.0.0.1:"))) << result.toStdString();
}

TEST(SmtpWire, EncodedWordsStayShortAndCutBetweenCharacters)
{
    // In UTF-8 this is 60 × 2 + 4 + 30 = 154 bytes. An encoded word has at most 75 characters, 12
    // of them for its markers, which leaves 60 of base64 or 45 bytes, so at least four words are
    // needed. A full 45 would cut an é of two bytes in half, so the cut has to look at characters.
    // The emoji is also two units in a QString, which must not be parted.
    const QString text = QString(60, QChar(0x00E9)) + QStringLiteral("😀") + QString(30, u'x');
    const QByteArray enc = wire::encodeText(text);
    QString decoded;
    for (const QByteArray &line : enc.split('\n')) {
        EXPECT_LE(line.trimmed().size(), 76);
        const QByteArray w = line.trimmed();
        ASSERT_TRUE(w.startsWith("=?UTF-8?B?") && w.endsWith("?="));
        // Skips the 10 characters of the opening marker and the 2 of the closing one. Each word is
        // decoded on its own: a character split between two would give replacement characters in
        // both, and the comparison at the end would fail.
        decoded += QString::fromUtf8(QByteArray::fromBase64(w.mid(10, w.size() - 12)));
    }
    EXPECT_EQ(decoded, text);
    // Plain ASCII goes through unchanged, with no encoded word around it.
    EXPECT_EQ(wire::encodeText(QStringLiteral("Visagerie 2026")), QByteArray("Visagerie 2026"));
    EXPECT_FALSE(wire::encodeText(QStringLiteral("a\r\nb")).contains("\r\nb"));
}

TEST(SmtpWire, FromTextSplitsAtTheLastAngleBracket)
{
    EXPECT_EQ(wire::splitFrom(QStringLiteral("OMBRIX<a@b.fr>")).name, QStringLiteral("OMBRIX"));
    EXPECT_EQ(wire::splitFrom(QStringLiteral("OMBRIX<a@b.fr>")).address, QStringLiteral("a@b.fr"));
    EXPECT_EQ(wire::splitFrom(QStringLiteral("A <b> C<a@b.fr>")).name, QStringLiteral("A <b> C"));
    EXPECT_EQ(wire::splitFrom(QStringLiteral("a@b.fr")).address, QStringLiteral("a@b.fr"));
    EXPECT_EQ(wire::fromHeader({QStringLiteral("OMBRIX"), QStringLiteral("a@b.fr")}), QByteArray("OMBRIX <a@b.fr>"));
}

TEST(SmtpWire, HeaderPropertyHoldsOnNastyAndRandomTexts)
{
    // Chosen for what may upset the header code: line breaks alone, paired and followed by a
    // blank, text that already looks like an encoded word, brackets and quotes out of place, bytes
    // that are not UTF-8, and texts far longer than one line.
    const QList<QByteArray> inputs = {
        "", "\r", "\n", "\r\n", "a\r\n b", "=?UTF-8?B?QQ==?=", "<a@b>", "a <b@c>", "\"\\\"<a@b>",
        QByteArray(2000, 'x'), QString(700, QChar(0x00E9)).toUtf8(), "\xff\xfe\x00\x01", "\xf0\x9f\x98\x80\r\n",
        "Dupont, Jean \"le chef\"<ecole@example.org>", "nul\0inside"};
    for (const QByteArray &in : inputs)
        EXPECT_TRUE(mailtest::mailHeaderProperty(in)) << in.toHex().constData();
    // A fixed seed gives the same 300 inputs on each run, so a failure can be repeated; the hex in
    // the message shows the bytes even where they cannot be printed.
    QRandomGenerator rng(31);
    for (int i = 0; i < 300; ++i) {
        // bounded leaves out its upper limit: lengths run from 0 to 199 and bytes from 0 to 255.
        // The array starts uninitialized because the loop below fills it whole.
        QByteArray in(int(rng.bounded(200)), Qt::Uninitialized);
        for (char &c : in)
            c = char(rng.bounded(256));
        EXPECT_TRUE(mailtest::mailHeaderProperty(in)) << in.toHex().constData();
    }
}
