/*
 * Swaps a newly built board in for the open one, words the message for a failed write, and picks
 * an unused file name.
 */
#include "boardfiles/BoardSwap.h"

#include "core/board/BoardDocument.h"
#include "platform/xml/XmlDocument.h"

#include <QFileInfo>

namespace ombrix::import {

bool installNewBoard(Board &b, const QDomDocument &doc, const QString &path, QString *error)
{
    const SaveOutcome outcome = b.installDocument(doc, path);
    // `error` is set on failure only, so after a success it still holds whatever the caller had in
    // it.
    if (!outcome.written() && error)
        *error = outcome.reason;
    return outcome.written();
}

QString cannotWriteMessage(const QString &path, const QString &reason)
{
    return QString::fromUtf8("Le nouveau visagerie n'a pas pu être enregistré dans le fichier ") + path
           + QString::fromUtf8(" : le visagerie ouvert reste ouvert et aucun fichier n'a été modifié.")
           + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason);
}

QString firstFreeName(const QString &folder, const QString &base)
{
    // With "Classe(1).obz" and "Classe(2).obz" on disk, base "Classe" gives "Classe(3).obz";
    // nothing is created here.
    for (int n = 1;; ++n) {
        const QString candidate = folder + base + QStringLiteral("(%1).obz").arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace ombrix::import
