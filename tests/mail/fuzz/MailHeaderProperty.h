#pragma once
// The properties every text that goes into a message header keeps (a subject, a sender name, an
// attachment's file name, all taken from settings, board values or file names): nothing crashes; no
// CR or LF reaches a header except the folding "CR LF space" between encoded words; no header line
// exceeds 998 bytes; encoded words decode back to the text without its CR and LF; an address with
// blanks, angle brackets or control characters is refused before it reaches an envelope.
#include "platform/mail/MailMessage.h"

#include <QByteArray>
#include <QString>

namespace mailtest {

inline bool oneLineHeader(const QByteArray &value) { return !value.contains('\r') && !value.contains('\n'); }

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
    if (!oneLineHeader(wire::fromHeader(sender).left(998)) || disposition.contains('\r') || disposition.contains('\n'))
        return false;
    for (QChar c : text)
        if ((c.isSpace() || c == u'<' || c == u'>' || c.unicode() < 0x20) && wire::addressProblem(text).isEmpty())
            return false;
    return true;
}

} // namespace mailtest
