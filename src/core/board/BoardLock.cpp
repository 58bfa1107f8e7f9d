#include "core/board/BoardLock.h"

#include "core/routines/PathRoutines.h"
#include "platform/xml/Utf8.h"
#include "platform/files/SafeFile.h"
#include "platform/boxes/BoxText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>


#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {
// The most a lock holds; anything larger at its name is no lock.
constexpr qint64 kLockLimit = 4096;
// The most characters a lock keeps of one value (a full name, a host name): eight values of at most
// four bytes a character stay within the limit above.
constexpr qsizetype kValueLimit = 120;
// An empty file at the lock's name older than this is a lock whose making was cut short (a stick
// pulled just after the file was made): it is replaced.
constexpr qint64 kStaleEmptySecs = 60;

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

// A value as a lock keeps it: its first characters only.
QString lockValue(const QString &value)
{
    QString v = value.left(kValueLimit);
    if (!v.isEmpty() && v.back().isHighSurrogate())
        v.chop(1);
    return v;
}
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
    // As its lock names it, so that it knows its own lock read back.
    for (QString *value : {&me.user, &me.name, &me.host, &me.machine, &me.boot})
        *value = lockValue(*value);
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
        // Each value is capped, so that the lock stays one that every program reads back, whatever
        // the length of a user's full name.
        QString v = lockValue(value);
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

namespace {
// One look at the entry at the lock name `lock`, never waiting: a young empty file (a lock another
// program is making this very moment, where no link places it whole) is given back as such, and the
// folder's events tell what becomes of it.
BoardLockEntry lookAtLockFile(const QByteArray &lock)
{
    BoardLockEntry entry;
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
    const bool seen = ::lstat(lock.constData(), &st) == 0;
    const qint64 age = QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtim.tv_sec);
    entry.kind = BoardLockEntry::Kind::Unreadable;
    entry.what = bytes.isEmpty() ? QStringLiteral("un fichier vide") : QStringLiteral("un fichier qui n'est pas un verrou");
    entry.beingMade = seen && bytes.isEmpty() && qAbs(age) <= 1;
    entry.stale = seen && bytes.isEmpty() && age > kStaleEmptySecs;
    entry.emptyFile = bytes.isEmpty();
    return entry;
}

// The lock of the same board file under another name of its folder (a hard link to it): another
// program that opened it by that name left its lock there. None when the file has one name only.
std::optional<BoardLockEntry> lockOfAnotherName(const QString &boardPath)
{
    const QString end = linkChainEnd(absolute(boardPath));
    struct stat st {};
    if (::stat(QFile::encodeName(end).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return std::nullopt;
    const QDir folder(QFileInfo(end).absolutePath());
    const QString prefix = u(".~lock."), own = QFileInfo(end).fileName();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix) || !name.endsWith(QLatin1Char('#')))
            continue;
        const QString other = name.mid(prefix.size()).chopped(1);
        struct stat o {};
        if (other == own || ::lstat(QFile::encodeName(folder.filePath(other)).constData(), &o) != 0
            || o.st_dev != st.st_dev || o.st_ino != st.st_ino)
            continue;
        const BoardLockEntry entry = lookAtLockFile(QFile::encodeName(folder.filePath(name)));
        if (entry.kind == BoardLockEntry::Kind::Lock)
            return entry;
    }
    return std::nullopt;
}
} // namespace

BoardLockEntry lookAtBoardLock(const QString &boardPath)
{
    if (boardPath.isEmpty())
        return {};
    const BoardLockEntry entry = lookAtLockFile(QFile::encodeName(boardLockPath(boardPath)));
    if (entry.kind == BoardLockEntry::Kind::None)
        if (std::optional<BoardLockEntry> other = lockOfAnotherName(boardPath))
            return *other;
    return entry;
}

std::optional<BoardLockOwner> readBoardLock(const QString &boardPath)
{
    return lookAtBoardLock(boardPath).owner;
}

bool lockOwnerRuns(const BoardLockOwner &owner)
{
    static const QString host = lockValue(QSysInfo::machineHostName());
    static const QString machine = lockValue(machineIdentity());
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
    // A program that has ended, whose parent has not collected it yet, runs no more.
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(owner.pid), 4096);
    if (const int close = stat.lastIndexOf(')'); close >= 0 && stat.size() > close + 2
        && (stat.at(close + 2) == 'Z' || stat.at(close + 2) == 'X'))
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

BoardTakeCheck BoardLocks::check(const QString &path, const QString &question, const QString &whenNo)
{
    BoardTakeCheck check;
    check.path = absolute(path);
    const BoardLockEntry entry = lookAtBoardLock(path);
    if (entry.beingMade)
        return check; // another program's lock under way: the folder's events tell whose (see hold)
    if (entry.kind == BoardLockEntry::Kind::Unreadable && !entry.stale) {
        // Nothing tells whether another program has it open: it opens, and the user is told once
        // that no other program will be warned.
        const QString lock = boardLockPath(path);
        if (m_toldUnguarded.contains(lock))
            return check;
        m_toldUnguarded << lock;
        check.kind = BoardTakeCheck::Kind::Unguarded;
        check.text = u("Le visagerie « ") + Nom_Fichier(path) + u(" » s'ouvre sans verrou : à la place du verrou « ")
                     + Nom_Fichier(lock) + u(" », le dossier ") + Chemin_Fichier(path) + u(" contient ") + entry.what
                     + u(".\nCe programme ne peut pas savoir si un autre programme a ce visagerie ouvert, et un autre "
                         "programme qui l'ouvrirait n'en serait pas averti. Chaque enregistrement demande toujours "
                         "avant d'écrire par-dessus ce qu'un autre programme y aurait enregistré.");
        return check;
    }
    const std::optional<BoardLockOwner> &owner = entry.owner;
    if (!owner || owner->sameProcess(me()) || !lockOwnerRuns(*owner))
        return check;
    for (const auto &[accepted, by] : m_accepted)
        if (accepted == check.path && by.sameProcess(*owner) && by.since == owner->since)
            return check;
    check.kind = BoardTakeCheck::Kind::HeldByAnother;
    check.owner = owner;
    check.text = u("Le visagerie « ") + Nom_Fichier(path) + u(" » est déjà ouvert dans un autre programme,\n")
                 + owner->inWords() + u(".\nDossier : ") + Chemin_Fichier(path) + u("\n\n") + question
                 + u("\n\nNon : ") + whenNo;
    return check;
}

void BoardLocks::takeAnyway(const BoardTakeCheck &check)
{
    if (check.kind == BoardTakeCheck::Kind::HeldByAnother && check.owner)
        m_accepted.append({check.path, *check.owner});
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
    m_cannotMake.clear();
    if (!abs.isEmpty())
        place(abs);
}

bool BoardLocks::retake()
{
    if (m_wanted.isEmpty())
        return false;
    if (m_wanted == m_held) {
        if (stillHeld())
            return false;
        // Replaced or removed by another program (two programs that took over the lock of one that
        // ended at the same moment): this one holds it no longer, and takes it again when it can.
        m_held.clear();
        m_heldLock.clear();
    }
    return place(m_wanted);
}

bool BoardLocks::place(const QString &abs)
{
    const QString lock = boardLockPath(abs);
    if (m_cannotMake == abs)
        return false; // made and failed already: not tried again at each change of its folder
    const BoardLockEntry entry = lookAtBoardLock(abs);
    if (entry.kind == BoardLockEntry::Kind::Unreadable && !entry.stale)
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
    // A file system that holds no such permission (ENOSYS, EPERM on some user-space drivers) takes
    // the lock all the same, as it is.
    const auto writeAll = [&bytes](int fd) {
        if (::fchmod(fd, 0644) != 0) {
            // kept as the file system made it
        }
        return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    };
    bool placed = false;
    // Whether the folder refused the lock with nothing in its way (no race with another program).
    bool refused = true;
    const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false; // a folder that takes no new file: the board opens without a lock
    const bool written = writeAll(fd);
    ::close(fd);
    if (written) {
        // Made whole, then given its name: where no lock stands, only if none came meanwhile
        // (a link never replaces a file); a lock of a process that ended is replaced.
        if (standing || entry.stale) {
            placed = ::rename(work.constData(), target.constData()) == 0;
        } else {
            placed = ::link(work.constData(), target.constData()) == 0;
            if (!placed && errno == EEXIST) {
                refused = false; // another program's lock came meanwhile
            } else if (!placed) {
                // A file system that takes no hard links (a stick's): the lock is made under its
                // name only if none stands there, then written.
                const int made = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
                if (made < 0 && errno == EEXIST)
                    refused = false;
                if (made >= 0) {
                    placed = writeAll(made);
                    ::close(made);
                    if (!placed)
                        ::unlink(target.constData());
                }
            }
        }
    }
    ::unlink(work.constData()); // never left behind, whatever came of it
    if (!placed) {
        // The folder took no lock with nothing in its way: the board stays unguarded until it is
        // opened again, rather than a lock made and removed at each change the attempt causes.
        if (refused)
            m_cannotMake = abs;
        return false;
    }
    // Read back: the lock stands as this program's, and every program reads it. Another program that
    // replaced a lock of an ended program at the same moment may have placed its own over it: then
    // this one waits for that one, as for any lock held.
    struct stat st {};
    QByteArray back;
    QString what;
    if (::lstat(target.constData(), &st) != 0 || !readLockBytes(target, &back, &what) || back != bytes)
        return false;
    if (!BoardLockOwner::fromText(back)) {
        ::unlink(target.constData()); // this program's, yet no lock: never left standing
        m_cannotMake = abs;
        return false;
    }
    m_heldDevice = quint64(st.st_dev);
    m_heldInode = quint64(st.st_ino);
    m_held = abs;
    m_heldLock = lock;
    m_ownerPid = mine.pid;
    return true;
}

bool BoardLocks::stillHeld() const
{
    if (m_heldLock.isEmpty())
        return false;
    const QByteArray lock = QFile::encodeName(m_heldLock);
    struct stat st {};
    if (::lstat(lock.constData(), &st) != 0 || quint64(st.st_dev) != m_heldDevice || quint64(st.st_ino) != m_heldInode)
        return false;
    QByteArray bytes;
    QString what;
    if (!readLockBytes(lock, &bytes, &what))
        return false;
    const std::optional<BoardLockOwner> owner = BoardLockOwner::fromText(bytes);
    return owner && owner->sameProcess(me());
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
