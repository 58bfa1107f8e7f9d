/*
 * Counts the users of SANE in the whole process, so that the library is started by the first and
 * ended by the last, and gives the texts of its statuses. The count is shared and guarded by one
 * mutex, while each object remembers whether it is part of it. Device handles have to be closed
 * before the last user goes, since `sane_exit` ends them.
 */
#include "platform/capture/SaneLibrary.h"

#include <sane/sane.h>

#include <mutex>

namespace ombrix::capture {

QString saneStatusText(int status)
{
    switch (status) {
    case SANE_STATUS_GOOD: return {};
    case SANE_STATUS_UNSUPPORTED: return QStringLiteral("Le périphérique ne prend pas en charge cette opération.");
    case SANE_STATUS_CANCELLED: return QStringLiteral("L'acquisition a été annulée.");
    case SANE_STATUS_DEVICE_BUSY: return QStringLiteral("Le périphérique est occupé.");
    case SANE_STATUS_INVAL: return QStringLiteral("Le périphérique a refusé un réglage ou une demande.");
    case SANE_STATUS_EOF: return QStringLiteral("Le périphérique n'a plus de données à envoyer.");
    case SANE_STATUS_JAMMED: return QStringLiteral("Le papier est coincé dans le chargeur de documents.");
    case SANE_STATUS_NO_DOCS: return QStringLiteral("Le chargeur de documents est vide.");
    case SANE_STATUS_COVER_OPEN: return QStringLiteral("Le capot du scanner est ouvert.");
    case SANE_STATUS_IO_ERROR: return QStringLiteral("Erreur de communication avec le périphérique.");
    case SANE_STATUS_NO_MEM: return QStringLiteral("Mémoire insuffisante pour recevoir l'image.");
    case SANE_STATUS_ACCESS_DENIED: return QStringLiteral("L'accès au périphérique est refusé.");
    // A code outside the list keeps its number in the text.
    default: return QStringLiteral("Erreur inconnue du périphérique (code %1).").arg(status);
    }
}

namespace {

std::mutex g_saneMutex;
int g_saneUsers = 0;

} // namespace

bool SaneLibraryUse::acquire()
{
    if (m_acquired)
        return true;
    std::lock_guard lock(g_saneMutex);
    // Started under the lock, so a second user waits until the library is ready. A failure leaves
    // the count at 0, and the next call tries again.
    if (g_saneUsers == 0) {
        SANE_Int version = 0;
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
            return false;
    }
    ++g_saneUsers;
    m_acquired = true;
    return true;
}

SaneLibraryUse::~SaneLibraryUse()
{
    // A user that did not acquire was not counted, and must not lower the count.
    if (!m_acquired)
        return;
    std::lock_guard lock(g_saneMutex);
    if (--g_saneUsers == 0)
        sane_exit();
}

} // namespace ombrix::capture
