#include "core/board/BoardLock.h"

#include "core/routines/PathRoutines.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The most a lock holds; anything larger at its name is no lock.
constexpr qint64 kLockLimit = 4096;

// Directional marks and embeddings, which would reorder the words around them in a box.
bool isBidiControl(QChar c)
{
    const char16_t v = c.unicode();
    return v == 0x061C || v == 0x200E || v == 0x200F || (v >= 0x202A && v <= 0x202E) || (v >= 0x2066 && v <= 0x2069);
}

QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isBidiControl(c) && (c.unicode() >= 0x20 || c == QLatin1Char('\t')))
            out += c;
    return out;
}

// The bytes of the regular file at `path`, at most `limit`, opened so that nothing can make the
// read wait (no pipe, device or link is opened); false when it is no such file or cannot be read,
// with `what` saying what stands there.
bool readLockBytes(const QByteArray &path, QByteArray *bytes, QString *what)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        *what = errno == ENOENT ? QString() : QStringLiteral("une entrée inaccessible");
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        *what = QStringLiteral("un lien symbolique");
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *what = QStringLiteral("un dossier");
        return false;
    }
    if (S_ISFIFO(st.st_mode)) {
        *what = QStringLiteral("un tube nommé");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *what = QStringLiteral("un fichier spécial");
        return false;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *what = QStringLiteral("un fichier que ce programme n'a pas le droit de lire");
        return false;
    }
    struct stat opened {};
    bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    if (ok && opened.st_size > kLockLimit) {
        *what = QStringLiteral("un fichier trop grand pour être un verrou");
        ok = false;
    }
    if (ok) {
        bytes->resize(kLockLimit + 1);
        qint64 got = 0;
        while (got <= kLockLimit) {
            const ssize_t n = ::read(fd, bytes->data() + got, size_t(kLockLimit + 1 - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        bytes->resize(got);
        if (got > kLockLimit) {
            *what = QStringLiteral("un fichier trop grand pour être un verrou");
            ok = false;
        }
    } else if (what->isEmpty()) {
        *what = QStringLiteral("une entrée inaccessible");
    }
    ::close(fd);
    return ok;
}

QByteArray readSmallFile(const QString &path, qint64 limit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

QString bootId()
{
    return QString::fromLatin1(readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id"), 256).trimmed());
}

QString absolute(const QString &path) { return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath(); }
} // namespace

qint64 processStartTicks(qint64 pid)
{
    if (pid <= 0)
        return 0;
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid), 4096);
    // "pid (command) state ppid ...": the command may hold blanks and parentheses; the fields after
    // its last ")" start with the third, and the start time is the 22nd.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

QString machineIdentity()
{
    static const QString id = [] {
        for (const char *file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            const QString v = QString::fromLatin1(readSmallFile(QString::fromLatin1(file), 256).trimmed());
            if (!v.isEmpty())
                return v;
        }
        return QString();
    }();
    return id;
}

BoardLockOwner BoardLockOwner::thisProcess()
{
    BoardLockOwner me;
    if (const passwd *pw = ::getpwuid(::geteuid())) {
        me.user = QString::fromLocal8Bit(pw->pw_name);
        // The full name is the first field of the comment ("Marie Durand,,,").
        me.name = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    }
    if (me.user.isEmpty())
        me.user = qEnvironmentVariable("USER");
    me.host = QSysInfo::machineHostName();
    me.machine = machineIdentity();
    me.pid = qint64(::getpid());
    me.since = QDateTime::currentDateTime();
    me.boot = bootId();
    me.started = processStartTicks(me.pid);
    return me;
}

QString BoardLockOwner::inWords() const
{
    const QString login = withoutControls(user), full = withoutControls(name), where = withoutControls(host);
    QString who = login.isEmpty() ? u("un utilisateur inconnu") : login;
    if (!full.isEmpty() && full != login)
        who = full + u(" (") + who + u(")");
    QString words = u("par ") + who + u(" sur l'ordinateur ") + (where.isEmpty() ? u("inconnu") : where);
    if (since.isValid()) {
        const QDateTime local = since.toLocalTime();
        words += u(" depuis le ") + local.toString(QStringLiteral("dd/MM/yyyy")) + u(" à ")
                 + local.toString(QStringLiteral("HH:mm"));
    }
    return words;
}

QByteArray BoardLockOwner::text() const
{
    QByteArray t;
    const auto line = [&t](const char *key, const QString &value) {
        QString v = value;
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t += key;
        t += '=';
        t += v.toUtf8();
        t += '\n';
    };
    line("user", user);
    line("name", name);
    line("host", host);
    line("machine", machine);
    line("pid", QString::number(pid));
    line("since", since.toOffsetFromUtc(since.offsetFromUtc()).toString(Qt::ISODate));
    line("boot", boot);
    line("started", QString::number(started));
    return t;
}

std::optional<BoardLockOwner> BoardLockOwner::fromText(const QByteArray &text)
{
    BoardLockOwner o;
    for (const QByteArray &raw : text.split('\n')) {
        const int eq = raw.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = raw.left(eq).trimmed();
        const QString value = withoutControls(QString::fromUtf8(raw.mid(eq + 1))).trimmed();
        if (key == "user")
            o.user = value;
        else if (key == "name")
            o.name = value;
        else if (key == "host")
            o.host = value;
        else if (key == "machine")
            o.machine = value;
        else if (key == "pid")
            o.pid = value.toLongLong();
        else if (key == "since")
            o.since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == "boot")
            o.boot = value;
        else if (key == "started")
            o.started = value.toLongLong();
    }
    if (o.host.isEmpty() || o.pid <= 0)
        return std::nullopt;
    return o;
}

QString boardLockPath(const QString &boardPath)
{
    // Beside the file the board's links lead to, so that every way to it finds the one lock.
    const QFileInfo fi(linkChainEnd(absolute(boardPath)));
    return fi.absolutePath() + u("/.~lock.") + fi.fileName() + u("#");
}

BoardLockEntry lookAtBoardLock(const QString &boardPath)
{
    BoardLockEntry entry;
    if (boardPath.isEmpty())
        return entry;
    const QByteArray lock = QFile::encodeName(boardLockPath(boardPath));
    // A lock another program is making this very moment (where no link places it whole) may be
    // found empty: a young empty file is read again for half a second.
    for (int attempt = 0;; ++attempt) {
        QByteArray bytes;
        QString what;
        if (!readLockBytes(lock, &bytes, &what)) {
            if (!what.isEmpty()) {
                entry.kind = BoardLockEntry::Kind::Unreadable;
                entry.what = what;
            }
            return entry;
        }
        if ((entry.owner = BoardLockOwner::fromText(bytes))) {
            entry.kind = BoardLockEntry::Kind::Lock;
            return entry;
        }
        struct stat st {};
        const bool young = ::lstat(lock.constData(), &st) == 0
            && qAbs(QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtim.tv_sec)) <= 1;
        if (!young || !bytes.isEmpty() || attempt >= 5) {
            entry.kind = BoardLockEntry::Kind::Unreadable;
            entry.what = bytes.isEmpty() ? QStringLiteral("un fichier vide") : QStringLiteral("un fichier qui n'est pas un verrou");
            return entry;
        }
        QThread::msleep(100);
    }
}

std::optional<BoardLockOwner> readBoardLock(const QString &boardPath)
{
    return lookAtBoardLock(boardPath).owner;
}

bool lockOwnerRuns(const BoardLockOwner &owner)
{
    static const QString host = QSysInfo::machineHostName();
    static const QString machine = machineIdentity();
    // Another machine's process cannot be looked for: another name, or the same name with another
    // identity (cloned machines share names).
    if (owner.host != host || (!owner.machine.isEmpty() && !machine.isEmpty() && owner.machine != machine))
        return true;
    static const QString boot = bootId();
    if (!owner.boot.isEmpty() && !boot.isEmpty() && owner.boot != boot) {
        // The machine started again since; a lock that names no machine may come from another one
        // of the same name, and counts as held.
        return owner.machine.isEmpty() || machine.isEmpty();
    }
    if (owner.pid <= 0 || (::kill(pid_t(owner.pid), 0) != 0 && errno == ESRCH))
        return false;
    if (owner.started != 0) {
        const qint64 ticks = processStartTicks(owner.pid);
        if (ticks != 0 && ticks != owner.started)
            return false; // its number went to another process
    }
    return true;
}

BoardLocks::~BoardLocks() { hold(QString()); }

const BoardLockOwner &BoardLocks::me() const
{
    if (!m_meKnown || m_me.pid != qint64(::getpid())) {
        m_me = BoardLockOwner::thisProcess();
        m_meKnown = true;
    }
    return m_me;
}

bool BoardLocks::heldByAnother(const QString &path) const
{
    const std::optional<BoardLockOwner> owner = lookAtBoardLock(path).owner;
    return owner && !owner->sameProcess(me()) && lockOwnerRuns(*owner);
}

bool BoardLocks::mayTake(const QString &path, const QString &question, const QString &whenNo)
{
    const BoardLockEntry entry = lookAtBoardLock(path);
    if (entry.kind == BoardLockEntry::Kind::Unreadable) {
        // Nothing tells whether another program has it open: it opens, and the user is told once
        // that no other program will be warned.
        const QString lock = boardLockPath(path);
        if (!m_toldUnguarded.contains(lock)) {
            m_toldUnguarded << lock;
            MsgBox(u("Le visagerie « ") + Nom_Fichier(path) + u(" » s'ouvre sans verrou : à la place du verrou « ")
                       + Nom_Fichier(lock) + u(" », le dossier ") + Chemin_Fichier(path) + u(" contient ") + entry.what
                       + u(".\nCe programme ne peut pas savoir si un autre programme a ce visagerie ouvert, et un autre "
                           "programme qui l'ouvrirait n'en serait pas averti. Chaque enregistrement demande toujours "
                           "avant d'écrire par-dessus ce qu'un autre programme y aurait enregistré."),
                   vbExclamation, u("OMBRIX - Visagerie sans verrou"));
        }
        return true;
    }
    const std::optional<BoardLockOwner> &owner = entry.owner;
    if (!owner || owner->sameProcess(me()) || !lockOwnerRuns(*owner))
        return true;
    const QString abs = absolute(path);
    for (const auto &[accepted, by] : m_accepted)
        if (accepted == abs && by.sameProcess(*owner) && by.since == owner->since)
            return true;
    const QString text = u("Le visagerie « ") + Nom_Fichier(path) + u(" » est déjà ouvert dans un autre programme,\n")
                         + owner->inWords() + u(".\nDossier : ") + Chemin_Fichier(path) + u("\n\n") + question
                         + u("\n\nNon : ") + whenNo;
    if (MsgBox(text, vbYesNo + vbExclamation + vbDefaultButton2, u("OMBRIX - Visagerie déjà ouvert")) != vbYes)
        return false;
    m_accepted.append({abs, *owner});
    return true;
}

void BoardLocks::hold(const QString &path)
{
    const QString abs = absolute(path);
    if (abs == m_held && (abs.isEmpty() || m_ownerPid == qint64(::getpid())))
        return;
    // A child that this process started, ending, never removes its starter's lock; and this
    // program removes only the very lock it made, still its own.
    if (!m_heldLock.isEmpty() && m_ownerPid == qint64(::getpid())) {
        const QByteArray lock = QFile::encodeName(m_heldLock);
        QByteArray bytes;
        QString what;
        struct stat st {};
        if (::lstat(lock.constData(), &st) == 0 && quint64(st.st_dev) == m_heldDevice && quint64(st.st_ino) == m_heldInode
            && readLockBytes(lock, &bytes, &what)) {
            const std::optional<BoardLockOwner> owner = BoardLockOwner::fromText(bytes);
            if (owner && owner->sameProcess(me()))
                ::unlink(lock.constData());
        }
    }
    m_held.clear();
    m_heldLock.clear();
    m_wanted = abs;
    if (!abs.isEmpty())
        place(abs);
}

bool BoardLocks::retake()
{
    if (m_wanted.isEmpty() || m_wanted == m_held)
        return false;
    return place(m_wanted);
}

bool BoardLocks::place(const QString &abs)
{
    const QString lock = boardLockPath(abs);
    const BoardLockEntry entry = lookAtBoardLock(abs);
    if (entry.kind == BoardLockEntry::Kind::Unreadable)
        return false; // what stands there is left as it is; the board is unguarded, as it was told
    const std::optional<BoardLockOwner> &standing = entry.owner;
    if (standing && !standing->sameProcess(me()) && lockOwnerRuns(*standing))
        return false; // another program's: it stays as it is, and that program removes it
    BoardLockOwner mine = me();
    mine.since = QDateTime::currentDateTime();
    const QByteArray bytes = mine.text();
    const QByteArray target = QFile::encodeName(lock);
    const QByteArray work = target + '.' + QByteArray::number(mine.pid);
    // Readable by everyone who can read the board, whatever the user's umask: others must read it.
    const auto writeAll = [&bytes](int fd) {
        return ::fchmod(fd, 0644) == 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    };
    bool placed = false;
    const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false; // a folder that takes no new file: the board opens without a lock
    const bool written = writeAll(fd);
    ::close(fd);
    if (written) {
        // Made whole, then given its name: where no lock stands, only if none came meanwhile
        // (a link never replaces a file); a lock of a process that ended is replaced.
        if (standing) {
            placed = ::rename(work.constData(), target.constData()) == 0;
        } else {
            placed = ::link(work.constData(), target.constData()) == 0;
            if (!placed && errno != EEXIST) {
                // A file system that takes no hard links (a stick's): the lock is made under its
                // name only if none stands there, then written.
                const int made = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
                if (made >= 0) {
                    placed = writeAll(made);
                    ::close(made);
                    if (!placed)
                        ::unlink(target.constData());
                }
            }
        }
    }
    ::unlink(work.constData());
    if (!placed)
        return false;
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0) {
        m_heldDevice = quint64(st.st_dev);
        m_heldInode = quint64(st.st_ino);
    }
    m_held = abs;
    m_heldLock = lock;
    m_ownerPid = mine.pid;
    return true;
}

QString openAnywayQuestion()
{
    return u("Ouvert ici aussi, il est enregistré par les deux programmes dans le même fichier : chacun demande "
             "avant d'écrire par-dessus ce que l'autre y a enregistré.\n\nVoulez-vous néanmoins l'ouvrir ?");
}

QString replaceAnywayQuestion()
{
    return u("Remplacé ici, il perd ce que l'autre programme y a enregistré, et l'autre programme le demandera "
             "avant d'écrire par-dessus.\n\nVoulez-vous néanmoins le remplacer ?");
}

BoardLocks &boardLocks()
{
    static BoardLocks locks;
    return locks;
}

} // namespace ombrix
