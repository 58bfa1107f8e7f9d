#pragma once
// One board, one writer: a program that has a board open leaves a lock file beside it, as office
// programs do on shared folders, naming who has it open, on which machine and since when. Another
// program that is about to open (or replace) that board is told so first and opens it only on "Oui".
//
// The lock is ".~lock.<file name>#" in the folder of the board file (where its links lead), a small
// UTF-8 text of "key=value" lines: user, name (the user's full name when known), host, machine (the
// system's machine identity), pid, since (ISO 8601 with its offset), boot (the system's boot id) and
// started (the process's start time, in clock ticks since boot). It is readable by everyone, whatever
// the user's umask. A machine is told apart by its identity, not its host name alone (cloned machines
// share names). A lock whose process no longer runs on this machine (no such process, one that
// started at another time, or the machine started again since) is taken over without a word; a lock
// of another machine cannot be checked and counts as held. A program removes only its own lock: when
// it opens another board, and when it ends. While another program holds the lock of the board open
// here, this program takes it as soon as that lock goes (`retake`).
//
// An entry at the lock's name that is no lock this program can read (a folder, a pipe, a link, a
// large or garbled file, a file it may not read) is never opened in a way that can wait: the board
// opens unguarded, and the question before it opens says so in one box.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace ombrix {

struct BoardLockOwner {
    QString user;      // login name
    QString name;      // full name, when the system knows one
    QString host;
    QString machine; // the machine's identity ("" in a lock that names none)
    qint64 pid = 0;
    QDateTime since;
    QString boot;
    qint64 started = 0; // 0: not known

    // This process, as its lock names it.
    static BoardLockOwner thisProcess();
    bool sameProcess(const BoardLockOwner &other) const
    {
        return pid == other.pid && host == other.host && machine == other.machine && boot == other.boot
               && started == other.started;
    }
    // Who, on which machine, since when, in words: "par Marie Durand (marie) sur l'ordinateur
    // poste-2 depuis le 04/05/2026 à 10:22".
    QString inWords() const;
    // The lock file's text.
    QByteArray text() const;
    // A lock file's text read back; none when it is not such a lock (no host or pid). The texts lose
    // their bidirectional controls, which would turn who, where and since around in a box.
    static std::optional<BoardLockOwner> fromText(const QByteArray &text);
};

// What stands at a board's lock name.
struct BoardLockEntry {
    enum class Kind {
        None,       // nothing
        Lock,       // a lock: `owner` names its program
        Unreadable, // something that is no lock this program can read: `what` says what it is
    };
    Kind kind = Kind::None;
    std::optional<BoardLockOwner> owner;
    QString what; // "un dossier", "un tube nommé", "un lien symbolique", "un fichier illisible" ...
    // Unreadable: an empty file older than a minute, a lock whose making was cut short. It guards
    // nothing and is replaced by the next program that takes the board.
    bool stale = false;
    // Unreadable: an empty file of this very second, a lock another program is making. It is looked
    // at again as the folder's events come, never waited for.
    bool beingMade = false;
    // Unreadable: an empty file (being made, stale, or between the two).
    bool emptyFile = false;
};
// Looks at the entry at the lock name of `boardPath` without ever waiting on it: a pipe or a device
// is not opened, a link not followed, and no more than a lock's few lines are read. A young empty
// file (a lock another program is making) is given back as such at once (`beingMade`): the board
// opens without a question, and the lock watch (BoardLockWatch) looks again as the folder changes.
// With no entry at its own name, the lock of the same file under another name of its folder (a hard
// link) is given back.
BoardLockEntry lookAtBoardLock(const QString &boardPath);

// The lock file of the board `boardPath`.
QString boardLockPath(const QString &boardPath);
// The lock standing beside the board, if any.
std::optional<BoardLockOwner> readBoardLock(const QString &boardPath);
// Whether the owner's process may still run (see above).
bool lockOwnerRuns(const BoardLockOwner &owner);
// The start time of process `pid` in clock ticks since boot (0 when it does not run).
qint64 processStartTicks(qint64 pid);
// This machine's identity (/etc/machine-id), "" when the system has none.
QString machineIdentity();

// What stands in the way of taking a board (opening it, or writing another board over it), as the
// window is to tell or ask the user before it goes on.
struct BoardTakeCheck {
    enum class Kind {
        Free,          // nothing to tell or ask
        Unguarded,     // something that is no readable lock stands at the lock's name: the board is
                       // taken unguarded, and the user is told so (`text`) once for that entry in the run
        HeldByAnother, // another running program has it open: the user is asked (`text`), the box
                       // opening on "Non"; only "Oui" takes it (`BoardLocks::takeAnyway`)
    };
    Kind kind = Kind::Free;
    QString path;                        // the board, as an absolute path
    std::optional<BoardLockOwner> owner; // HeldByAnother: the program that has it open
    QString text;                        // the words told or asked
};

// The lock this program holds on its open board, and what stands before another board is taken.
class BoardLocks {
public:
    ~BoardLocks(); // a clean end never leaves the lock behind

    // Before this program opens the board file `path`, or writes another board over it: Free when
    // no other running program has it open or when the user already chose to take it while the
    // same lock stands; HeldByAnother when one has it, with the question naming who has it open,
    // where and since when, then `question` ("Voulez-vous néanmoins l'ouvrir ?") and what "Non"
    // keeps (`whenNo`); Unguarded when an entry at the lock's name is no readable lock (given back
    // once for that entry in the run, then Free: the board opens unguarded).
    BoardTakeCheck check(const QString &path, const QString &question, const QString &whenNo);
    // The user answered "Oui" to the question of `check`: that board is not asked about again while
    // the same lock stands.
    void takeAnyway(const BoardTakeCheck &check);
    // Whether another program that still runs holds the lock of `path`.
    bool heldByAnother(const QString &path) const;
    // `path` is now the open board (empty: none): the lock of the board held before is removed,
    // and `path` is locked, unless another program that still runs holds it.
    void hold(const QString &path);
    // The board whose lock this program holds ("" when none).
    const QString &held() const { return m_held; }
    // The open board whose lock this program wants but does not hold ("" when none): another
    // program held it, or something unreadable stood at its name.
    QString waiting() const { return m_wanted == m_held ? QString() : m_wanted; }
    // Takes the lock of the open board when this program wants it and it is free now (the other
    // program ended or left it). True when the lock was taken by this call.
    bool retake();
    // Whether the lock file this program made stands still, as this program's (not replaced or
    // removed by another program).
    bool stillHeld() const;
    // The lock file this program holds ("" when none).
    const QString &heldLock() const { return m_heldLock; }

private:
    bool place(const QString &abs);
    QString m_cannotMake; // the board whose lock its folder would not take (not tried again)
    QString m_wanted; // the open board, whose lock this program holds or waits for
    QString m_held;
    QString m_heldLock;
    quint64 m_heldDevice = 0, m_heldInode = 0; // the lock file this program made
    qint64 m_ownerPid = 0; // the process that wrote the lock held (a child started since is not it)
    // This process as its locks name it, found once (again in a child started since).
    mutable BoardLockOwner m_me;
    mutable bool m_meKnown = false;
    // Boards the user chose to open while another held them, with that lock's owner.
    QList<QPair<QString, BoardLockOwner>> m_accepted;
    // Lock names whose unreadable entry was told about.
    QStringList m_toldUnguarded;
    const BoardLockOwner &me() const;
};

// What the lock question asks before a board opens, and before a new board is written over it.
QString openAnywayQuestion();
QString replaceAnywayQuestion();

// The one set of locks of the run.
BoardLocks &boardLocks();

} // namespace ombrix
