#pragma once
// One e-mail message sent over SMTP (`SendMailSSL`): plain UTF-8 text with optional file
// attachments, to exactly one address. The result is "ok" when the server accepted the message,
// otherwise the French text of what stopped it.
//
// The connection: with SSL, port 465 speaks TLS from the first byte and every other port must
// switch to TLS with STARTTLS (a server that does not offer it is refused). Without SSL, STARTTLS is
// used whenever the server offers it; a server that does not offer it gets the message in clear,
// but never a login or a password: with a login or a password set, such a server is refused before
// either is sent (`passwordInClearRefused`), and the senders stop their run there. Whenever STARTTLS
// is tried, the server's greeting is awaited 10 seconds at most: a server that waits for TLS from
// the first byte never sends one, and the user is told to check the SSL setting or use port 465.
// A certificate that is not trusted is refused. The login and password are handed over as typed;
// they are used when the server offers authentication. 30 seconds to connect; 60 seconds without
// progress end a message.
// Attachments are streamed from their files (base64, with their names), never held in memory.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrix::mail {

struct SmtpServer {
    QString host;
    int port = 25;          // 1 to 65535
    bool ssl = false;
    QString userName;
    QString password;
    int connectTimeoutSeconds = 30;
    // With STARTTLS (SSL on a port other than the implicit one): how long the server's greeting is
    // awaited once the connection is made. A server that speaks TLS from the first byte sends none.
    int greetingTimeoutSeconds = 10;
    int stallTimeoutSeconds = 60;
    // The port that speaks TLS from the first byte when SSL is asked for.
    int implicitTlsPort = 465;
    // Certificates to trust in place of the system's (a test's own authority); "" for the system's.
    QString caFile;
};

struct MailMessage {
    QString to;             // one address
    QString from;           // "<name><<address>>" as composed by the senders, or a bare address
    QString subject;
    QString body;           // plain text
    // Files to attach, in order; entries "" and "False" are left out.
    QStringList attachments;
};

inline const QString kMailOk = QStringLiteral("ok");

// Whether a result is the refusal to send a login or a password over a connection without TLS: it
// holds for every message of a run, which the senders then stop.
bool passwordInClearRefused(const QString &result);
// Whether a result is a server's refusal of a message sent without a login because it requires one
// (reply 530): the text says to tick "Le serveur nécessite une authentification"; it holds for every
// message of a run.
bool loginRequiredRefused(const QString &result);
// Either of the two, or another failure that every message of the run would meet the same way: a
// certificate not trusted, STARTTLS missing or refused (a 454), a TLS handshake that fails, a server
// not found or not reachable, a login or a sender refused, settings that are not valid. The senders
// stop their run at the first, on a box that says why.
bool refusesEveryMessage(const QString &result);

// Certificates that every connection trusts in place of the system's when its own `caFile` is empty
// ("" gives the system's back). Tests point it at their own authority.
void setDefaultCaFile(const QString &path);

// Sends one message; "ok" or the error text. Shows nothing and keeps nothing between calls.
QString SendMailSSL(const MailMessage &message, const SmtpServer &server);

// The pieces of the message as they go on the wire (exposed for the tests and the fuzz target).
namespace wire {
// A header value with each line break (CR LF, CR or LF) made one blank.
QString headerValue(const QString &text);
// An unstructured header text (Subject): as it is when plain printable ASCII, otherwise RFC 2047
// encoded words (UTF-8, base64), folded between words; never a CR or LF from the text itself.
QByteArray encodeText(const QString &text);
// The display name and address of a From text "<name><<address>>" (the last "<" opens the
// address); a text without angle brackets is an address alone.
struct Sender {
    QString name;
    QString address;
};
Sender splitFrom(const QString &from);
// The From header value: the name (its line breaks made blanks; quoted or encoded as needed, and
// encoded when it holds text that looks like an encoded word), a space, then "<address>".
QByteArray fromHeader(const Sender &sender);
// The Content-Disposition of an attachment, with its file name: a quoted string for a short plain
// name, else the UTF-8 name percent-encoded in numbered pieces of one folded line each (RFC 2231),
// no line over 78 characters.
QByteArray attachmentDisposition(const QString &fileName);
// Why an address cannot go into an envelope ("" when it can), as RFC 5321 and 5322 write one: a
// local part that is a dot-atom ("jean.dupont", never "a,b") or a quoted string ("\"jean dupont\""),
// one "@", and a domain of letters, digits and hyphens between dots (an internationalised domain is
// taken in its ASCII form) or an address literal. A local part in other letters than ASCII would
// need the server's SMTPUTF8: it is refused, with its reason.
QString addressProblem(const QString &address);
// The address as it goes into the envelope and the headers: the local part as written, the domain
// in ASCII ("élève@écoles.fr" is refused; "eleve@écoles.fr" goes as "eleve@xn--coles-bsa.fr").
// Empty when `addressProblem` names a problem.
QByteArray envelopeAddress(const QString &address);
} // namespace wire

} // namespace ombrix::mail
