// A save never writes over a board file that another program saved since this one read or wrote
// it, without one question naming the file.
#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "platform/MsgBox.h"

#include <QFile>

#include <sys/stat.h>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The look of a file that tells it was written again: where it stands (device and inode, a file
// renamed over it has others), its size and its time of writing to the nanosecond. The time of
// a change is left out: a link made to the file, or its mode changed, change no contents.
bool sameContentsLook(const FileIdentity &a, const FileIdentity &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

QString folderOf(const QString &path)
{
    const QString name = Nom_Fichier(path);
    const int at = name.isEmpty() ? -1 : path.lastIndexOf(name);
    return at < 0 ? path : path.left(at);
}
} // namespace

FileIdentity Board::fileLook(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return FileIdentity::of(st);
}

bool Board::fileHoldsStored() const
{
    const bool read = m_stored.isEmpty();
    if (read && m_read.isNull())
        return false;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (read ? bytes == m_read : XmlDocument::sameBytes({bytes}, m_stored))
        return true;
    // Written by another program in its own way (spacing, say) but holding the same document; a
    // file read in such a form is compared in the form this program writes.
    QDomDocument onDisk;
    if (!XmlDocument::parse(onDisk, bytes, m_path))
        return false;
    const QByteArray now = XmlDocument::serialize(onDisk);
    if (!read)
        return XmlDocument::sameBytes({now}, m_stored);
    if (now == m_read)
        return true;
    QDomDocument before;
    return XmlDocument::parse(before, m_read, m_path) && XmlDocument::serialize(before) == now;
}

bool Board::fileAlreadyHolds(const XmlDocument::Pieces &bytes) const
{
    if (!m_heldLook.known() || !sameContentsLook(fileLook(m_path), m_heldLook))
        return false;
    if (!m_stored.isEmpty())
        return XmlDocument::sameBytes(bytes, m_stored);
    return !m_read.isNull() && XmlDocument::sameBytes(bytes, {m_read});
}

std::optional<SaveOutcome> Board::refuseOverChangedFile()
{
    if (!m_fileLook.known())
        return std::nullopt; // never read nor written here: a new board, or one the caller chose to replace
    // A file gone (or a folder in its place) holds nothing of another program's to lose; the
    // write says what it finds.
    const FileIdentity now = fileLook(m_path);
    if (!now.known() || sameContentsLook(now, m_fileLook))
        return std::nullopt;
    if (fileHoldsStored()) {
        m_fileLook = now;
        return std::nullopt;
    }
    const QString name = Nom_Fichier(m_path);
    if (m_asking)
        return SaveOutcome::failed(u("Le fichier ") + m_path
                                   + u(" a été modifié par un autre programme : une question à son sujet attend votre réponse."));
    m_asking = true;
    QString text = u("Le fichier du visagerie « ") + name
                   + u(" » a été enregistré par un autre programme depuis que ce programme l'a ouvert ou enregistré.\n")
                   + u("Dossier : ") + folderOf(m_path)
                   + u("\n\nOui : enregistrer le visagerie tel qu'il est ici ; ce que l'autre programme a enregistré "
                       "sera perdu.")
                   + u("\nNon : garder le fichier tel que l'autre programme l'a enregistré ; les modifications faites "
                       "ici depuis ne sont pas enregistrées");
    text += m_otherKept ? u(", et le visagerie est relu depuis le fichier.") : u(".");
    text += u("\n\nVoulez-vous enregistrer le visagerie par-dessus ce fichier ?");
    int answer = vbNo;
    try {
        answer = MsgBox(text, vbYesNo + vbExclamation + vbDefaultButton2, u("OMBRIX - Visagerie modifié par un autre programme"));
    } catch (...) {
        m_asking = false;
        throw;
    }
    m_asking = false;
    if (answer == vbYes)
        return std::nullopt;
    if (m_otherKept)
        m_otherKept(m_path);
    return SaveOutcome{SaveOutcome::Kind::OtherKept,
                       u("Le fichier ") + m_path
                           + u(" a été modifié par un autre programme : il est gardé tel quel, et les modifications "
                               "faites ici n'y sont pas enregistrées.")};
}

} // namespace ombrix
