// A save never writes over a board file that another program saved since this one read or wrote
// it, without one question naming the file.
#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "platform/xml/Utf8.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ombrix {

namespace {
// Whether the file was written again shows in where it stands (device and inode, a file renamed
// over it has others), its size, its time of writing and the time of its last change, which nobody
// can put back: a file rewritten in place at the same size with its time of writing put back still
// shows a change. A link made to the file, or its mode changed, change that time too: the file is
// then read, and found to hold what it held.

// Whether the file's times cannot show a change: whole seconds both (a stick's file system through a
// user-space driver, which keeps no change time). Another program's rewrite of the same size within
// the same second, or with its old time put back, looks the same there: what the file holds is
// compared before each save.
bool coarseTimes(const FileIdentity &look)
{
    constexpr qint64 second = 1000000000;
    return look.modifiedNs % second == 0 && look.changedNs % second == 0;
}

// Whether `bytes` are a board this program can read.
bool readableBoard(const QByteArray &bytes, const QString &path)
{
    QDomDocument doc;
    return XmlDocument::parse(doc, bytes, path) && !doc.documentElement().isNull();
}

} // namespace

FileIdentity Board::fileLook(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return FileIdentity::of(st);
}

QString Board::illegibleAsidePath(const QString &path)
{
    const QFileInfo fi(path);
    QString base = fi.fileName();
    if (base.endsWith(QStringLiteral(".obz"), Qt::CaseInsensitive))
        base.chop(4);
    const QString folder = fi.absolutePath() + QLatin1Char('/');
    QString candidate = folder + base + QStringLiteral(".illisible.obz");
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = folder + base + QStringLiteral(".illisible-%1.obz").arg(n);
    return candidate;
}

bool Board::readableBoardFile(const QString &path)
{
    if (!fileLook(path).known())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    return f.error() == QFileDevice::NoError && readableBoard(bytes, path);
}

bool Board::fileHoldsStored(const QByteArray &bytes) const
{
    const bool read = m_stored.isEmpty();
    if (read && m_read.isNull())
        return false;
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
    if (!m_heldLook.known() || fileLook(m_path) != m_heldLook)
        return false;
    if (!m_stored.isEmpty())
        return XmlDocument::sameBytes(bytes, m_stored);
    return !m_read.isNull() && XmlDocument::sameBytes(bytes, {m_read});
}

std::optional<SaveOutcome> Board::refuseOverChangedFile()
{
    if (!m_lastSeenFile.known())
        return std::nullopt; // never read nor written here: a new board, or one the caller chose to replace
    // A file gone (or a folder in its place) holds nothing of another program's to lose; the
    // write says what it finds.
    const FileIdentity now = fileLook(m_path);
    if (!now.known() || (now == m_lastSeenFile && !coarseTimes(now)))
        return std::nullopt;
    QByteArray onDisk;
    {
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly))
            onDisk = f.readAll();
    }
    if (fileHoldsStored(onDisk)) {
        m_lastSeenFile = now;
        return std::nullopt;
    }
    const QString name = Nom_Fichier(m_path);
    // A file that is no readable board is never offered for re-reading: the question opens on
    // keeping this program's board, and the unreadable file is kept aside under another name.
    ChangedBoardFile changed;
    changed.path = m_path;
    changed.readable = readableBoard(onDisk, m_path);
    if (changed.readable) {
        changed.question = u("Le fichier du visagerie « ") + name
               + u(" » a été enregistré par un autre programme depuis que ce programme l'a ouvert ou enregistré.\n")
               + u("Dossier : ") + Chemin_Fichier(m_path)
               + u("\n\nOui : enregistrer le visagerie tel qu'il est ici ; ce que l'autre programme a enregistré "
                   "sera perdu.")
               + u("\nNon : garder le fichier tel que l'autre programme l'a enregistré ; les modifications faites "
                   "ici depuis ne sont pas enregistrées");
        changed.question += m_otherKept ? u(", et le visagerie est relu depuis le fichier.") : u(".");
        changed.question += u("\n\nVoulez-vous enregistrer le visagerie par-dessus ce fichier ?");
    } else {
        changed.aside = illegibleAsidePath(m_path);
        changed.question = u("Le fichier du visagerie « ") + name
               + u(" » a été remplacé par un autre programme, et ce qu'il contient maintenant ne peut pas être lu "
                   "comme un visagerie.\n")
               + u("Dossier : ") + Chemin_Fichier(m_path)
               + u("\n\nOui : enregistrer le visagerie tel qu'il est ici ; le fichier illisible est conservé sous "
                   "le nom : ")
               + Nom_Fichier(changed.aside)
               + u("\nNon : ne rien enregistrer pour l'instant ; le visagerie reste ouvert ici tel qu'il est.")
               + u("\n\nVoulez-vous enregistrer le visagerie ?");
    }
    if (!m_changedFileDecider)
        return SaveOutcome::failed(u("Le fichier ") + m_path
                                   + u(" a été modifié par un autre programme depuis que ce programme l'a ouvert ou "
                                       "enregistré : rien n'y a été enregistré."));
    const ChangedFileAnswer answer = m_changedFileDecider(changed);
    if (answer == ChangedFileAnswer::Pending)
        return SaveOutcome::failed(u("Le fichier ") + m_path
                                   + u(" a été modifié par un autre programme : une question à son sujet attend votre réponse."));
    const bool readable = changed.readable;
    const QString &aside = changed.aside;
    if (answer == ChangedFileAnswer::WriteOver) {
        if (readable)
            return std::nullopt;
        // Kept aside as the start-up keeps a board it cannot read; only the file looked at moves.
        if (fileLook(m_path) == now && QFile::rename(m_path, aside))
            return std::nullopt;
        return SaveOutcome::failed(u("Le fichier illisible ") + m_path
                                   + u(" n'a pas pu être conservé sous un autre nom : rien n'y a été enregistré."));
    }
    if (!readable)
        return SaveOutcome{SaveOutcome::Kind::OtherKept,
                           u("Le fichier ") + m_path
                               + u(" ne peut pas être lu comme un visagerie : rien n'y a été enregistré, et le visagerie "
                                   "reste ouvert ici.")};
    if (m_otherKept)
        m_otherKept(m_path);
    return SaveOutcome{SaveOutcome::Kind::OtherKept,
                       u("Le fichier ") + m_path
                           + u(" a été modifié par un autre programme : il est gardé tel quel, et les modifications "
                               "faites ici n'y sont pas enregistrées.")};
}

} // namespace ombrix
