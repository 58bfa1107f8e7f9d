#include "core/board/BoardLock.h"

#include "core/routines/PathRoutines.h"
#include "platform/MsgBox.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

QByteArray readSmallFile(const QString &path, qint64 limit = 4096)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

QString bootId()
{
    return QString::fromLatin1(readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
}

QString folderOf(const QString &path)
{
    const QString name = Nom_Fichier(path);
    const int at = name.isEmpty() ? -1 : path.lastIndexOf(name);
    return at < 0 ? path : path.left(at);
}

QString absolute(const QString &path) { return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath(); }
} // namespace

qint64 processStartTicks(qint64 pid)
{
    if (pid <= 0)
        return 0;
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // "pid (command) state ppid ...": the command may hold blanks and parentheses; the fields after
    // its last ")" start with the third, and the start time is the 22nd.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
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
    me.pid = qint64(::getpid());
    me.since = QDateTime::currentDateTime();
    me.boot = bootId();
    me.started = processStartTicks(me.pid);
    return me;
}

QString BoardLockOwner::inWords() const
{
    QString who = user.isEmpty() ? u("un utilisateur inconnu") : user;
    if (!name.isEmpty() && name != user)
        who = name + u(" (") + who + u(")");
    QString words = u("par ") + who + u(" sur l'ordinateur ") + (host.isEmpty() ? u("inconnu") : host);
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
        const QString value = QString::fromUtf8(raw.mid(eq + 1)).trimmed();
        if (key == "user")
            o.user = value;
        else if (key == "name")
            o.name = value;
        else if (key == "host")
            o.host = value;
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

std::optional<BoardLockOwner> readBoardLock(const QString &boardPath)
{
    if (boardPath.isEmpty())
        return std::nullopt;
    return BoardLockOwner::fromText(readSmallFile(boardLockPath(boardPath)));
}

bool lockOwnerRuns(const BoardLockOwner &owner)
{
    static const QString host = QSysInfo::machineHostName();
    if (owner.host != host)
        return true; // another machine's process cannot be looked for
    static const QString boot = bootId();
    if (!owner.boot.isEmpty() && !boot.isEmpty() && owner.boot != boot)
        return false; // the machine started again since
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
    const std::optional<BoardLockOwner> owner = readBoardLock(path);
    return owner && !owner->sameProcess(me()) && lockOwnerRuns(*owner);
}

bool BoardLocks::mayTake(const QString &path, const QString &question, const QString &whenNo)
{
    const std::optional<BoardLockOwner> owner = readBoardLock(path);
    if (!owner || owner->sameProcess(me()) || !lockOwnerRuns(*owner))
        return true;
    const QString abs = absolute(path);
    for (const auto &[accepted, by] : m_accepted)
        if (accepted == abs && by.sameProcess(*owner) && by.since == owner->since)
            return true;
    const QString text = u("Le visagerie « ") + Nom_Fichier(path) + u(" » est déjà ouvert dans un autre programme,\n")
                         + owner->inWords() + u(".\nDossier : ") + folderOf(path) + u("\n\n") + question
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
    // A child that this process started, ending, never removes its starter's lock.
    if (!m_heldLock.isEmpty() && m_ownerPid == qint64(::getpid())) {
        const std::optional<BoardLockOwner> owner = BoardLockOwner::fromText(readSmallFile(m_heldLock));
        if (owner && owner->sameProcess(me()))
            QFile::remove(m_heldLock);
    }
    m_held.clear();
    m_heldLock.clear();
    if (abs.isEmpty())
        return;
    const QString lock = boardLockPath(abs);
    const std::optional<BoardLockOwner> standing = BoardLockOwner::fromText(readSmallFile(lock));
    if (standing && !standing->sameProcess(me()) && lockOwnerRuns(*standing))
        return; // another program's: it stays as it is, and that program removes it
    BoardLockOwner mine = me();
    mine.since = QDateTime::currentDateTime();
    const QByteArray bytes = mine.text();
    const QByteArray target = QFile::encodeName(lock);
    const QByteArray work = target + '.' + QByteArray::number(mine.pid);
    const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return; // a folder that takes no new file: the board opens without a lock
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    bool placed = false;
    if (written) {
        // Made whole, then given its name: where no lock stands, only if none came meanwhile
        // (a link never replaces a file); a lock of a process that ended is replaced.
        placed = standing ? ::rename(work.constData(), target.constData()) == 0
                          : ::link(work.constData(), target.constData()) == 0;
    }
    ::unlink(work.constData());
    if (!placed)
        return;
    m_held = abs;
    m_heldLock = lock;
    m_ownerPid = mine.pid;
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
