#include "mail/smtp/MailMessage.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace ombrix::mail {

namespace wire {

QString headerValue(const QString &text)
{
    QString v;
    v.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            v += c;
            continue;
        }
        // CR LF, a lone CR or a lone LF: one blank, so that the words on each side stay apart.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        v += u' ';
    }
    return v;
}

namespace {
// The longest line a folded header value gives (the recommended 78 characters).
constexpr qsizetype kFoldedLine = 78;

bool plainAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Encoded words of at most 45 bytes of UTF-8 each (60 characters of base64, 72 with the frame),
// cut between characters.
QList<QByteArray> encodedWords(const QString &text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return words;
}
} // namespace

QByteArray encodeText(const QString &text)
{
    const QString v = headerValue(text);
    if (plainAscii(v) && v.size() <= 900 && !v.contains(QStringLiteral("=?")))
        return v.toLatin1();
    return encodedWords(v).join("\r\n ");
}

Sender splitFrom(const QString &from)
{
    const QString v = headerValue(from);
    const qsizetype open = v.lastIndexOf(u'<');
    if (open >= 0 && v.endsWith(u'>'))
        return {v.left(open).trimmed(), v.mid(open + 1, v.size() - open - 2).trimmed()};
    return {QString(), v.trimmed()};
}

QByteArray fromHeader(const Sender &sender)
{
    QByteArray name;
    const QString text = headerValue(sender.name).trimmed();
    if (!text.isEmpty()) {
        static const QRegularExpression atoms(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~ -]+$"));
        // Text that looks like an encoded word ("=?utf-8?q?...?=") goes encoded itself: a reader
        // would decode it, in a quoted string or not, into other text, a line break included, which
        // strict readers refuse. Encoded, it reads back as it was typed.
        // A name too long for one short line goes encoded too, folded between its words.
        const bool plain = plainAscii(text) && !text.contains(QStringLiteral("=?")) && text.size() <= 60;
        if (plain && atoms.match(text).hasMatch())
            name = text.toLatin1();
        else if (plain) {
            QString q = text;
            q.replace(u'\\', QStringLiteral("\\\\"));
            q.replace(u'"', QStringLiteral("\\\""));
            name = '"' + q.toLatin1() + '"';
        } else
            name = encodedWords(text).join("\r\n ");
    }
    // A space before the address: an encoded word must end before it (RFC 2047).
    return (name.isEmpty() ? name : name + ' ') + '<' + envelopeAddress(sender.address) + '>';
}

QByteArray attachmentDisposition(const QString &fileName)
{
    const QString name = headerValue(fileName);
    // A short plain name as a quoted string, read by every reader.
    if (plainAscii(name)) {
        QString q = name;
        q.replace(u'\\', QStringLiteral("\\\\"));
        q.replace(u'"', QStringLiteral("\\\""));
        const QByteArray quoted = "attachment; filename=\"" + q.toLatin1() + '"';
        if (quoted.size() + qsizetype(sizeof("Content-Disposition: ")) - 1 <= kFoldedLine)
            return quoted;
    }
    // Any other name in UTF-8, percent-encoded and cut into numbered pieces, one a line (RFC 2231),
    // so that no line of the header is long whatever the name. A piece ends between characters:
    // readers decode each piece on its own.
    QList<QByteArray> pieces{QByteArray()};
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype n = (name.at(i).isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
        const QByteArray encoded = QUrl::toPercentEncoding(name.mid(i, n), QByteArray(), "'()*");
        // " filename*<k>*=", and "UTF-8''" before the first piece.
        const qsizetype k = pieces.size() - 1;
        const qsizetype lead = 12 + QByteArray::number(k).size() + (k == 0 ? 7 : 0);
        if (!pieces.last().isEmpty() && lead + pieces.last().size() + encoded.size() + 1 > kFoldedLine)
            pieces.append(QByteArray());
        pieces.last() += encoded;
        i += n;
    }
    QByteArray out = "attachment";
    for (qsizetype k = 0; k < pieces.size(); ++k)
        out += ";\r\n filename*" + QByteArray::number(k) + "*=" + (k == 0 ? "UTF-8''" : "") + pieces[k];
    return out;
}

namespace {

// An address cut into its local part and its domain, the domain in ASCII (an internationalised
// domain name in its "xn--" form). `problem` says what is wrong, "" when nothing.
struct ParsedAddress {
    QString local;
    QByteArray domain;
    QString problem;
};

bool atext(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
           || QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c);
}

ParsedAddress parseAddress(const QString &address)
{
    ParsedAddress out;
    const QString shown = headerValue(address);
    const auto invalid = [&](const QString &why) {
        out.problem = QStringLiteral("l'adresse du destinataire « %1 » n'est pas valide").arg(shown) + why;
        return out;
    };
    if (address.trimmed().isEmpty()) {
        out.problem = QStringLiteral("l'adresse du destinataire est vide");
        return out;
    }
    // The local part: a dot-atom, or a quoted string (which may hold blanks and "@").
    qsizetype at = -1;
    if (address.startsWith(u'"')) {
        qsizetype i = 1;
        // Printable characters and blanks, a backslash quoting the next one; never an angle bracket
        // or an "@" (which readers of the envelope take for the end of the address or its domain).
        for (; i < address.size() && address.at(i) != u'"'; ++i) {
            if (address.at(i) == u'\\' && i + 1 < address.size())
                ++i;
            const QChar c = address.at(i);
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'<' || c == u'>' || c == u'@'
                || (c.isSpace() && c != u' '))
                return invalid(QString());
        }
        if (i + 1 >= address.size() || address.at(i + 1) != u'@')
            return invalid(QString());
        at = i + 1;
    } else {
        at = address.indexOf(u'@');
        if (at < 0 || address.indexOf(u'@', at + 1) >= 0)
            return invalid(QString());
    }
    out.local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (out.local.isEmpty() || domain.isEmpty())
        return invalid(QString());
    bool ascii = true;
    for (const QChar c : out.local)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
        out.problem = QStringLiteral("l'adresse du destinataire « %1 » a des lettres accentuées ou non latines avant "
                                     "le « @ » : ce programme n'envoie qu'aux adresses dont cette partie est écrite "
                                     "en lettres non accentuées")
                          .arg(shown);
        return out;
    }
    if (!out.local.startsWith(u'"')) {
        // A dot-atom: atoms of the allowed characters between single dots ("a,b", "a..b", ".a" are
        // none: a comma would make two addresses of one).
        for (const QString &atom : out.local.split(u'.'))
            if (atom.isEmpty() || !std::all_of(atom.begin(), atom.end(), atext))
                return invalid(QString());
    }
    if (out.local.toUtf8().size() > 64)
        return invalid(QStringLiteral(" (plus de 64 caractères avant le « @ »)"));
    // The domain: names of letters, digits and hyphens between dots (an internationalised one in
    // its ASCII form), or an address literal "[192.0.2.1]".
    if (domain.startsWith(u'[')) {
        static const QRegularExpression literal(QStringLiteral("^\\[(IPv6:[0-9A-Fa-f:.]+|[0-9]{1,3}(\\.[0-9]{1,3}){3})\\]$"));
        if (!literal.match(domain).hasMatch())
            return invalid(QString());
        out.domain = domain.toLatin1();
    } else {
        out.domain = QUrl::toAce(domain, QUrl::AceTransitionalProcessing);
        if (out.domain.isEmpty())
            return invalid(QString());
        static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
        for (const QByteArray &l : out.domain.split('.'))
            if (!label.match(QString::fromLatin1(l)).hasMatch())
                return invalid(QString());
    }
    if (out.local.toUtf8().size() + 1 + out.domain.size() > 254)
        return invalid(QStringLiteral(" (trop longue)"));
    return out;
}

} // namespace

QString addressProblem(const QString &address)
{
    // A name and a domain around one "@", written as RFC 5321 and 5322 allow: a server given a bare
    // name ("aucune", a word typed in the address column) adds its own domain to it and delivers the
    // message to whoever has that name there; a comma or a blank would make two addresses of one.
    return parseAddress(address).problem;
}

QByteArray envelopeAddress(const QString &address)
{
    const ParsedAddress a = parseAddress(address);
    return a.problem.isEmpty() ? a.local.toLatin1() + '@' + a.domain : QByteArray();
}

} // namespace wire

namespace {

QString &defaultCaFile()
{
    static QString path;
    return path;
}

const QString kClearLead = QStringLiteral("Le mot de passe n'a pas été envoyé : ");
const QString kLoginLead = QStringLiteral("Le serveur SMTP demande une identification");
const QString kCertificateLead = QStringLiteral("Le certificat du serveur SMTP ");
const QString kTlsFailedLead = QStringLiteral("La connexion chiffrée (SSL) au serveur SMTP ");
const QString kStartTlsDeniedLead = QStringLiteral("Le serveur SMTP ");

// Whether a result is a failure of the server or of the settings, which every other message of the
// run would meet the same way (a recipient's own refusal is not one).
bool serverWide(const QString &result)
{
    static const QRegularExpression wide(QStringLiteral(
        "^(Le certificat du serveur SMTP "
        "|La connexion chiffrée \\(SSL\\) au serveur SMTP "
        "|Le serveur SMTP \\S+ (a refusé de passer en connexion chiffrée|ne propose pas de connexion chiffrée"
        "|est introuvable|n'a pas répondu comme attendu)"
        "|La connexion au serveur SMTP \\S+ est impossible"
        "|Le serveur SMTP a refusé l'identifiant ou le mot de passe"
        "|Le serveur SMTP a refusé l'adresse de l'expéditeur"
        "|L'adresse du serveur SMTP "
        "|Le port du serveur SMTP "
        "|Le message n'a pas été envoyé : l'adresse de l'expéditeur)"));
    return wide.match(result).hasMatch();
}

// Why a server refused a message sent without a login because it wants one (reply 530,
// "authentication required"), and what to change.
QString loginRequiredText(const QString &host, int port)
{
    return kLoginLead
           + QStringLiteral(" : le serveur %1:%2 n'accepte les messages qu'après la connexion à un compte (code 530).\r\n"
                            "Dans Préférences > Connexion, cochez « Le serveur nécessite une authentification » et "
                            "indiquez l'identifiant et le mot de passe de ce compte.")
                 .arg(host)
                 .arg(port);
}

// Why nothing was sent to a server that offers no STARTTLS while a login is set, and what to change.
QString clearPasswordText(const QString &host, int port, int implicitTlsPort)
{
    return kClearLead
           + QStringLiteral("le serveur SMTP %1:%2 ne propose pas de connexion chiffrée (STARTTLS), et "
                            "l'identifiant et le mot de passe y circuleraient en clair.\r\n"
                            "Dans Préférences > Connexion, cochez « SSL requis » et indiquez le port chiffré de "
                            "ce serveur (le plus souvent %3), ou, si ce serveur ne demande pas d'identification, "
                            "décochez « Le serveur nécessite une authentification ».")
                 .arg(host)
                 .arg(port)
                 .arg(implicitTlsPort);
}

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// One list of header lines, freed with the message.
class HeaderList {
public:
    void add(const QByteArray &line) { m_list.reset(curl_slist_append(m_list.release(), line.constData())); }
    curl_slist *get() const { return m_list.get(); }

private:
    std::unique_ptr<curl_slist, CurlDeleter> m_list;
};

QByteArray rfc5322Date(const QDateTime &now)
{
    const int offset = now.offsetFromUtc() / 60;
    // The sign as a character: a char16_t given to arg() would be printed as its number.
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QByteArray crlfText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t.toUtf8();
}

QString hostForUrl(const QString &host)
{
    return host.contains(u':') ? u'[' + host + u']' : host;
}

// The reply code that the library quoted in its error text ("RCPT failed: 550"), or "".
QString replyCode(const char *detail)
{
    static const QRegularExpression code(QStringLiteral("\\b([245]\\d\\d)\\b"));
    const QRegularExpressionMatch m = code.match(QString::fromUtf8(detail));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString errorText(CURLcode rc, const char *detail, const SmtpServer &server, const QString &to)
{
    const QString where = server.host + u':' + QString::number(server.port);
    const QString d = QString::fromUtf8(detail);
    const QString code = replyCode(detail);
    const QString withCode = code.isEmpty() ? QString() : QStringLiteral(" (code %1)").arg(code);
    // Sent without a login, to a server that takes none without it: the sender and the recipient
    // are not at fault.
    const bool credentials = !server.userName.isEmpty() || !server.password.isEmpty();
    if (code == u"530" && !credentials
        && (d.startsWith(QStringLiteral("MAIL failed")) || d.startsWith(QStringLiteral("RCPT failed"))))
        return loginRequiredText(server.host, server.port);
    // A reply other than 220 to STARTTLS ("454 TLS not available"): the server offered it, then
    // turned it down.
    if (rc == CURLE_USE_SSL_FAILED && d.startsWith(QStringLiteral("STARTTLS denied")))
        return kStartTlsDeniedLead
               + QStringLiteral("%1 a refusé de passer en connexion chiffrée : il a répondu %2 à la demande STARTTLS "
                                "(connexion chiffrée indisponible pour le moment). Aucun message n'a été envoyé en "
                                "clair ; réessayez plus tard ou signalez-le à l'administrateur de ce serveur.")
                     .arg(where, code.isEmpty() ? QStringLiteral("par un refus") : code);
    if (d.startsWith(QStringLiteral("RCPT failed")))
        return QStringLiteral("Le serveur SMTP a refusé le destinataire %1%2.").arg(to, withCode);
    if (d.startsWith(QStringLiteral("MAIL failed")))
        return QStringLiteral("Le serveur SMTP a refusé l'adresse de l'expéditeur%1.").arg(withCode);
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Le serveur SMTP %1 est introuvable.").arg(server.host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("La connexion au serveur SMTP %1 est impossible.").arg(where);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Le serveur SMTP %1 ne répond pas (délai dépassé).").arg(where);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Le serveur SMTP a refusé l'identifiant ou le mot de passe%1.").arg(withCode);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Le serveur SMTP %1 ne propose pas de connexion chiffrée (STARTTLS).").arg(where);
    case CURLE_PEER_FAILED_VERIFICATION:
        return kCertificateLead
               + QStringLiteral("%1 n'est pas reconnu (%2) : ce certificat n'est pas garanti par une autorité "
                                "de confiance de cet ordinateur, ou il ne porte pas le nom de ce serveur, ou il a "
                                "expiré. Aucun message n'a été envoyé à ce serveur.")
                     .arg(where, d.isEmpty() ? QStringLiteral("certificat refusé") : d);
    case CURLE_SSL_CONNECT_ERROR:
        return kTlsFailedLead + QStringLiteral("%1 a échoué%2.").arg(where, d.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(d));
    case CURLE_READ_ERROR:
        return QStringLiteral("Une pièce jointe n'a pas pu être lue.");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("L'adresse du serveur SMTP « %1 » n'est pas valide.").arg(server.host);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("La connexion au serveur SMTP %1 a été interrompue ou le serveur n'a pas accepté "
                              "le message%2.")
            .arg(where, withCode);
    default:
        return QStringLiteral("Le message n'a pas pu être envoyé (erreur de transfert n°%1%2).")
            .arg(int(rc))
            .arg(code.isEmpty() ? QString() : QStringLiteral(", code %1").arg(code));
    }
}

// Whether the server has said anything yet: its greeting is the first reply libcurl reads.
int watchReplies(CURL *, curl_infotype type, char *, size_t, void *greeted)
{
    if (type == CURLINFO_HEADER_IN)
        *static_cast<bool *>(greeted) = true;
    return 0;
}

// Runs the transfer; with `greetingMs` > 0, gives up when the connection is made but the server has
// not greeted within that time (`greetingMissing` then becomes true).
CURLcode performWatchingGreeting(CURL *c, int greetingMs, bool *greetingMissing)
{
    if (greetingMs <= 0)
        return curl_easy_perform(c);
    bool greeted = false;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &watchReplies);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &greeted);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // the debug function above sees the replies; nothing is printed
    CURLM *multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, c);
    CURLcode result = CURLE_OK;
    QElapsedTimer sinceConnected;
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_SEND_ERROR;
            break;
        }
        if (!running)
            break;
        if (!greeted) {
            curl_off_t connected = 0;
            if (!sinceConnected.isValid() && curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK
                && connected > 0)
                sinceConnected.start();
            if (sinceConnected.isValid() && sinceConnected.elapsed() >= greetingMs) {
                *greetingMissing = true;
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    if (!*greetingMissing) {
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c)
                result = msg->data.result;
        }
    }
    curl_multi_remove_handle(multi, c);
    curl_multi_cleanup(multi);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, nullptr);
    return result;
}

} // namespace

bool passwordInClearRefused(const QString &result) { return result.startsWith(kClearLead); }

bool loginRequiredRefused(const QString &result) { return result.startsWith(kLoginLead); }

bool refusesEveryMessage(const QString &result)
{
    return passwordInClearRefused(result) || loginRequiredRefused(result) || serverWide(result);
}

void setDefaultCaFile(const QString &path) { defaultCaFile() = path; }

QString SendMailSSL(const MailMessage &message, const SmtpServer &server)
{
    const QString to = message.to.trimmed();
    if (const QString p = wire::addressProblem(to); !p.isEmpty())
        return QStringLiteral("Le message n'a pas été envoyé : ") + p + u'.';
    const wire::Sender sender = wire::splitFrom(message.from);
    if (const QString p = wire::addressProblem(sender.address); !p.isEmpty())
        return QStringLiteral("Le message n'a pas été envoyé : l'adresse de l'expéditeur n'est pas valide.");
    const QString host = server.host.trimmed();
    static const QRegularExpression hostChars(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    if (!hostChars.match(host).hasMatch())
        return QStringLiteral("L'adresse du serveur SMTP « %1 » n'est pas valide.").arg(wire::headerValue(server.host));
    if (server.port < 1 || server.port > 65535)
        return QStringLiteral("Le port du serveur SMTP (%1) n'est pas valide.").arg(server.port);

    QStringList files;
    for (const QString &a : message.attachments) {
        if (a.isEmpty() || a == QStringLiteral("False"))
            continue;
        const QFileInfo fi(a);
        if (!fi.isFile() || !fi.isReadable())
            return QStringLiteral("La pièce jointe %1 est introuvable ou illisible.").arg(a);
        files << fi.absoluteFilePath();
    }

    initCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("Le message n'a pas pu être préparé (mémoire insuffisante).");
    CURL *c = curl.get();
    char detail[CURL_ERROR_SIZE] = {0};

    const bool implicitTls = server.ssl && server.port == server.implicitTlsPort;
    const QByteArray url = ((implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + hostForUrl(host)
                            + u':' + QString::number(server.port))
                               .toUtf8();
    const QByteArray user = server.userName.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray mailFrom = '<' + wire::envelopeAddress(sender.address) + '>';
    const QByteArray rcptTo = '<' + wire::envelopeAddress(to) + '>';
    const QByteArray caFile = (server.caFile.isEmpty() ? defaultCaFile() : server.caFile).toLocal8Bit();
    // A login or a password goes only over TLS. Without SSL, "try" alone would take STARTTLS when it
    // is offered but go on in clear, credentials included, with a server that does not offer it:
    // with credentials, TLS is required, and a server without STARTTLS is refused before any AUTH.
    const bool credentials = !server.userName.isEmpty() || !server.password.isEmpty();
    const long useSsl = server.ssl || credentials ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, useSsl);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (credentials) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(server.stallTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(server.stallTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    HeaderList rcpt;
    rcpt.add(rcptTo);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    // The identifier's right side is a dot-atom of the sender's domain when it is one (an address
    // literal, or a domain in other letters than ASCII, would make the header malformed).
    static const QRegularExpression dotAtom(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*$"));
    const QString domain = sender.address.contains(u'@') ? sender.address.section(u'@', -1) : QString();
    HeaderList headers;
    headers.add("Date: " + rfc5322Date(QDateTime::currentDateTime()));
    headers.add("From: " + wire::fromHeader(sender));
    headers.add("To: " + rcptTo);
    headers.add("Subject: " + wire::encodeText(message.subject));
    headers.add("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
                + (dotAtom.match(domain).hasMatch() ? domain.toLatin1() : QByteArray("ombrix.invalid"))
                + '>');
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray body = crlfText(message.body);
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    static const QMimeDatabase types;
    for (const QString &path : files) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(part, QFile::encodeName(path).constData()) != CURLE_OK)
            return QStringLiteral("La pièce jointe %1 est introuvable ou illisible.").arg(path);
        curl_mime_type(part, types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1().constData());
        curl_mime_encoder(part, "base64");
        // The part owns the list of its header lines.
        const QByteArray disposition = "Content-Disposition: " + wire::attachmentDisposition(QFileInfo(path).fileName());
        curl_mime_headers(part, curl_slist_append(nullptr, disposition.constData()), 1);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // STARTTLS: the greeting comes in clear first; a server on a TLS-from-the-first-byte port says
    // nothing and waits for the client's TLS hello.
    const bool startTls = !implicitTls;
    bool greetingMissing = false;
    const CURLcode rc
        = performWatchingGreeting(c, startTls ? std::max(1, server.greetingTimeoutSeconds) * 1000 : 0, &greetingMissing);
    if (rc == CURLE_OK)
        return kMailOk;
    if (greetingMissing)
        return QStringLiteral("Le serveur SMTP %1 n'a pas répondu comme attendu sur le port %2 (aucun message "
                              "d'accueil en %3 secondes).\r\nCe serveur attend peut-être une connexion chiffrée dès "
                              "le début : vérifiez le réglage « SSL requis » ou utilisez le port %4.")
            .arg(host)
            .arg(server.port)
            .arg(std::max(1, server.greetingTimeoutSeconds))
            .arg(server.implicitTlsPort);
    if (rc == CURLE_USE_SSL_FAILED && !server.ssl && !QString::fromUtf8(detail).startsWith(QStringLiteral("STARTTLS denied")))
        return clearPasswordText(host, server.port, server.implicitTlsPort);
    return errorText(rc, detail, server, to);
}

} // namespace ombrix::mail
