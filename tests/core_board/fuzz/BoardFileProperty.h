#pragma once
// The property every board file input must keep: reading it never crashes; when it reads, completing
// and saving it gives bytes that read back to the very same bytes.
#include <QByteArray>
#include <QString>

#include "core/board/BoardDocument.h"

namespace boardtest {

// Returns false when the property is broken.
inline bool boardFileProperty(const QByteArray &bytes)
{
    QDomDocument doc;
    ombrix::XmlDocument::ParseError err;
    if (!ombrix::XmlDocument::parse(doc, bytes, QStringLiteral("fuzz"), &err))
        return !err.reason.isEmpty() && err.errorCode != 0;
    ombrix::completeBoardDocument(doc, std::nullopt);
    const QByteArray saved = ombrix::XmlDocument::serialize(doc);
    QDomDocument again;
    if (!ombrix::XmlDocument::parse(again, saved, QStringLiteral("fuzz")))
        return false;
    return ombrix::XmlDocument::serialize(again) == saved;
}

} // namespace boardtest
