#pragma once
// The property of the version file that the update check downloads, whatever it holds: it is read
// whole up to the cap and refused beyond it; the offered version has no line break; the message is
// either nothing or the announcement of that version with the site's address.
#include <QFile>

#include "services/UpdateCheck.h"

namespace servicestest {

// Returns false when the property is broken for a version file holding `bytes` at `path`.
inline bool versionFileProperty(const QByteArray &bytes, const QString &path)
{
    using namespace ombrix::UpdateCheck;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return true; // nothing to check
        f.write(bytes);
    }
    const QString text = readVersionFile(path);
    if (bytes.size() > kMaxVersionFileBytes ? !text.isEmpty() : text != QString::fromUtf8(bytes))
        return false;
    const QString offered = offeredVersion(text);
    if (offered.contains(QLatin1Char('\n')) || offered.contains(QLatin1Char('\r')))
        return false;
    const QString site = QStringLiteral("https://www.ombrix.example/");
    const QString message = newVersionMessage(QStringLiteral("11.0"), text, site);
    if (message.isEmpty())
        return offered.isEmpty() || !isNewerVersion(QStringLiteral("11.0"), offered);
    return message == QStringLiteral("La version ") + offered + QStringLiteral(" de OMBRIX est téléchargeable sur\n") + site;
}

} // namespace servicestest
