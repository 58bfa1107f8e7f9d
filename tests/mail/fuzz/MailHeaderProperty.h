#pragma once
// The properties every text that goes into a message header keeps (a subject, a sender name, an
// attachment's file name, all taken from settings, board values or file names): nothing crashes; no
// CR or LF reaches a header except the folding "CR LF space"; no header line exceeds 998 bytes (an
// attachment's name, 78); encoded words and the attachment's name decode back to the text with its
// line breaks made blanks; an address with
// blanks, angle brackets or control characters is refused before it reaches an envelope.
#include "mail/smtp/MailMessage.h"

#include <QByteArray>
#include <QString>

namespace mailtest {

// A header value whose only line breaks are folds (CR LF, then a blank), no line over `longest`.
inline bool foldedHeader(const QByteArray &value, qsizetype longest)
{
    const QList<QByteArray> lines = value.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r'))
                return false;
            line.chop(1);
        }
        if ((i > 0 && !line.startsWith(' ')) || line.contains('\r') || line.size() > longest)
            return false;
    }
    return true;
}

// The file name a Content-Disposition value gives: its quoted string, or its numbered pieces
// (RFC 2231) joined and decoded; a null string when it is neither.
inline QString dispositionName(const QByteArray &value)
{
    QByteArray flat = value;
    flat.replace("\r\n", "");
    const QByteArray quoted = "attachment; filename=\"";
    if (flat.startsWith(quoted) && flat.endsWith('"')) {
        QByteArray inner = flat.mid(quoted.size(), flat.size() - quoted.size() - 1);
        QByteArray plain;
        for (qsizetype i = 0; i < inner.size(); ++i)
            plain += inner[i] == '\\' && i + 1 < inner.size() ? inner[++i] : inner[i];
        return QString::fromLatin1(plain);
    }
    const QList<QByteArray> params = flat.split(';');
    if (params.value(0) != "attachment" || params.size() < 2)
        return QString();
    QByteArray encoded;
    for (qsizetype k = 1; k < params.size(); ++k) {
        QByteArray lead = " filename*" + QByteArray::number(k - 1) + "*=";
        if (k == 1)
            lead += "UTF-8''";
        if (!params[k].startsWith(lead))
            return QString();
        encoded += params[k].mid(lead.size());
    }
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

// Returns false when a property is broken.
inline bool mailHeaderProperty(const QByteArray &input)
{
    using namespace ombrix::mail;
    const QString text = QString::fromUtf8(input);
    const QString clean = wire::headerValue(text);

    const QByteArray subject = wire::encodeText(text);
    const QList<QByteArray> lines = subject.split('\n');
    QByteArray decoded;
    bool encoded = subject.startsWith("=?UTF-8?B?");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r'))
                return false; // a bare LF
            line.chop(1);
        }
        if (i > 0) {
            if (!line.startsWith(' '))
                return false; // a line break that is not a fold
            line.remove(0, 1);
        }
        if (line.contains('\r') || line.size() > 998)
            return false;
        if (encoded) {
            if (!line.startsWith("=?UTF-8?B?") || !line.endsWith("?=") || line.size() > 75)
                return false;
            decoded += QByteArray::fromBase64(line.mid(10, line.size() - 12));
        }
    }
    if (encoded ? QString::fromUtf8(decoded) != clean : (lines.size() != 1 || subject != clean.toLatin1()))
        return false;

    const wire::Sender sender = wire::splitFrom(text);
    const QByteArray disposition = wire::attachmentDisposition(text);
    // The sender's name (an address goes as it is, refused before when it cannot go).
    if (!foldedHeader(wire::fromHeader({sender.name, QStringLiteral("a@b.fr")}), 998) || !foldedHeader(disposition, 78)
        || dispositionName(disposition) != clean)
        return false;
    // An address taken holds no line break, control character or angle bracket, and a blank only in
    // a quoted local part.
    if (wire::addressProblem(text).isEmpty())
        for (QChar c : text)
            if ((c.isSpace() && (c != u' ' || !text.startsWith(u'"'))) || c == u'<' || c == u'>' || c.unicode() < 0x20)
                return false;
    return true;
}

} // namespace mailtest
