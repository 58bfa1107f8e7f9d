#pragma once
// A file written whole through a work file in its folder, then put in place: until then a file of
// that name keeps its old contents, and a failure leaves it so. The work file has no name while it
// is written (the file system's nameless files): a process killed meanwhile leaves nothing behind.
// It gets a name only when it is complete, straight the target's when no file has it, else a
// temporary one that a rename puts in place. A file system that cannot make a nameless file gets a
// named work file (".<name>.ombrix-XXXXXX"), which the next job writing into that folder removes if
// a killed job left it (`FileErrors::removeStaleWorkFiles`). The work file is owner-only while it is
// written, and locked until it has the target's name, so that the clean-up leaves it alone; the new
// file takes the mode of the file it replaces, else the mode a new file gets, when it goes in place.
// Symbolic links at the path are followed to the end of their chain (the file they lead to is
// replaced and every link stays a link, as for a visagerie reached through links) unless the writer
// says otherwise: an output written into a folder the user chose replaces the folder's entry, the
// link itself, and the file it named elsewhere stays as it was. Written with the system's calls,
// so that every failure keeps its error number.
//
// The disk writes of a large file can be started as it grows and waited for a slice at a time, so
// that the final flush finds its bytes on disk already and no single call waits long. Those waits
// run on a worker thread (an `AsideRun`), the caller's window answering meanwhile.
//
// A batch (`SafeFileBatch`) puts many complete files in place together: written, then flushed to
// disk together (many files by one flush of their file system), then renamed.
#include <QList>
#include <QString>

#include "platform/AsideRun.h"
#include "platform/FileErrors.h"
#include "platform/FileIdentity.h"
#include "platform/RunningChecksum.h"

#include <functional>
#include <memory>
#include <vector>

namespace ombrix {

// The bytes a writer lets wait for the disk before it waits for the older ones.
constexpr qint64 kDefaultWritebackLimit = qint64(32) << 20;

// For the tests, seams of SafeFile that put themselves back: while one lives its setting holds, and
// the setting before it comes back when it goes, so that an assertion that leaves a test early
// leaves nothing set for the tests after it. Make them while no file is written.
//
// Work files named (`nameless` false) as on a file system that cannot make a nameless one, or
// nameless where the system can (the program's own way).
class SafeFileNamelessSeam {
public:
    explicit SafeFileNamelessSeam(bool nameless);
    ~SafeFileNamelessSeam();
    SafeFileNamelessSeam(const SafeFileNamelessSeam &) = delete;
    SafeFileNamelessSeam &operator=(const SafeFileNamelessSeam &) = delete;

private:
    bool m_previous;
};
// A step run with the work file's name just before a named work file is renamed over the file it
// replaces (none when empty).
class SafeFileBeforeRenameSeam {
public:
    explicit SafeFileBeforeRenameSeam(std::function<void(const QString &workFile)> step);
    ~SafeFileBeforeRenameSeam();
    SafeFileBeforeRenameSeam(const SafeFileBeforeRenameSeam &) = delete;
    SafeFileBeforeRenameSeam &operator=(const SafeFileBeforeRenameSeam &) = delete;

private:
    std::function<void(const QString &)> m_previous;
};

// A step run on the thread that does it, as a work file's bytes are handed to the system (`write`)
// and as their disk writes are started (`startWriteback`) (none when empty).
class SafeFileDiskSeam {
public:
    enum Step { Write, StartWriteback };
    explicit SafeFileDiskSeam(std::function<void(Step)> step);
    ~SafeFileDiskSeam();
    SafeFileDiskSeam(const SafeFileDiskSeam &) = delete;
    SafeFileDiskSeam &operator=(const SafeFileDiskSeam &) = delete;

private:
    std::function<void(Step)> m_previous;
};

// Where the chain of symbolic links from `path` leads, as the system follows it (a path that is
// no link is given back as it is; a link whose target does not exist leads there). `error` is set to ELOOP past
// 40 links, the path then being the last link reached.
QString linkChainEnd(const QString &path, int *error = nullptr);

// While one lives, no file replaced and held open (see `SafeFile::holdEveryReplaced`) is closed by
// this process: a thread freeing them waits before each close. A program started meanwhile gets a
// copy of every open file of the process until it runs (or for its whole life, a child that only
// forks): had the process closed its own copy of a replaced file then, the child's copy would be the
// last one, and the child would free the file's blocks as it runs or ends, seconds for many cards on
// a disk that discards what is freed, while its starter waits for it. Every start of another
// program keeps one alive from before the start until the child has run its program or ended.
class ReplacedFilesKept {
public:
    ReplacedFilesKept();
    ~ReplacedFilesKept();
    ReplacedFilesKept(const ReplacedFilesKept &) = delete;
    ReplacedFilesKept &operator=(const ReplacedFilesKept &) = delete;
};

class SafeFile {
public:
    explicit SafeFile(const QString &path, AtLink atLink = AtLink::Follow);
    ~SafeFile(); // a file not put in place is discarded: the old file of that name stays as it was
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Creates the temporary file. False with `error()` set (its folder missing, read-only ...).
    bool open();
    bool isOpen() const { return m_fd >= 0; }
    // Writes all the bytes, or returns false with `error()` set (ENOSPC for a write that stops short);
    // the work file then stays open until it is discarded.
    bool write(const char *data, qint64 length);
    // The pieces one after the other, handed to the system many at a call (no copy joins them).
    bool write(const QList<QByteArray> &pieces);
    // The new file readable and writable by its owner alone, whatever the mode of the file replaced.
    bool restrictToOwner();
    qint64 size() const { return m_size; }
    // Sums the bytes as they are written (call before the first write), so that the checksum of
    // the files' record (`WrittenFiles`) is known without reading the file back.
    void sumWrites() { m_summing = true; }
    // The checksum of every byte written, as `WrittenFiles::checksum` gives it (empty when the
    // writes were not summed).
    QByteArray writtenChecksum() const { return m_summing ? m_sum.hex() : QByteArray(); }

    // Starts the disk writes of the bytes [from, to) (a hint: a file system that cannot take it
    // leaves them to the flush).
    void startWriteback(qint64 from, qint64 to);
    // Waits until the bytes [from, to) are on disk (their writes started if they were not). A write
    // the system says failed is kept for `flush` and `checkFlushed` to tell: the system tells it once.
    void waitWriteback(qint64 from, qint64 to);
    // Lets the system drop from memory the bytes [from, to) once they are on disk.
    void dropCached(qint64 from, qint64 to);
    // Waits for the bytes [from, to) to reach the disk, a slice at a time, each slice then dropped
    // from memory (nobody reads it again; a job of thousands of megabytes would otherwise make its
    // next writes reclaim it). It can last a second on a busy disk: a worker runs it.
    void settle(qint64 from, qint64 to);
    // The bytes waited for on the disk at a time (a unit of a batch's worker).
    static constexpr qint64 kSettleSlice = qint64(2) << 20;

    // Flushes the file's data to disk (fdatasync). False with `error()` set; the work file is then
    // left as it is (a worker may run the flush): its owner discards it once the flush has ended.
    // A failed write an earlier wait found fails it too.
    bool flush();
    // Flushes the whole file system the work file is on (syncfs): one commit of its journal and one
    // flush of the disk for every file written there. 0, or the system's error number (the file's
    // own state unchanged).
    int flushFileSystem() const;
    // After `flushFileSystem`: waits for what is left of this file's own writes, and tells whether
    // they all reached the disk, as `flush` does (false with `error()` set, the work file left).
    bool checkFlushed();
    // The file system the work file is on (its device number; 0 when not known).
    quint64 fileSystem() const;
    // Names the work file and puts it in place (call `flush` first): straight under the target's
    // name when no file has it, else by a rename over that file, the work file closed (and so
    // unlocked) only once it has the target's name. The file takes its mode at that moment. False
    // with `error()` set; the work file is then removed. The file it replaces loses its name at once; a large one is kept open
    // meanwhile, so that its blocks are freed by `freeReplacedStep` (run on a
    // worker), a slice at a time, not all at once by the rename (about a second a gigabyte on a
    // busy disk).
    bool putInPlace();
    // The file as `putInPlace` left it under its name (not known before, or when it failed).
    const FileIdentity &placedAs() const { return m_placedAs; }
    // Frees the next slice of the file replaced by `putInPlace`; true while more remains.
    bool freeReplacedStep();
    // Holds every file replaced (not only a large one) open through the rename: freeing even a few
    // megabytes takes the rename milliseconds on a disk that discards freed blocks, which hundreds
    // of files add up to seconds.
    void holdEveryReplaced() { m_holdFrom = 1; }
    // Hands the file replaced and held open to the caller (-1 when none), who frees it with
    // `freeHeld`.
    int releaseReplaced();
    // Frees the file replaced and held open by `fd`, a slice at a time, and closes it (once no
    // `ReplacedFilesKept` lives).
    static void freeHeld(int fd);
    // flush, then putInPlace.
    bool commit() { return flush() && putInPlace(); }
    // Closes and removes the work file.
    void discard();
    // Removes the work file's name, if it has one; the file stays open, its blocks freed when it is
    // closed (by `discard` or the destructor), which for gigabytes can take a while.
    void unname();
    // Whether the work file has no name (false for a named work file).
    bool nameless() const { return m_nameless; }
    // Whether a large file replaced by `putInPlace` is still to be freed.
    bool holdsReplaced() const { return m_replaced >= 0; }

    // The system error of the last failure (0 when none is known).
    int error() const { return m_error; }
    // The file that will be written (where a followed chain of links leads), as given otherwise.
    const QString &path() const { return m_path; }

private:
    bool fail(int error);   // the error kept, the work file discarded
    bool refuse(int error); // the error kept, the work file left open (a wait for the disk may use it)
    // Gives the nameless work file the name `m_temp` (a new one of the template). False with errno.
    bool nameWorkFile();
    // Keeps what the file is once it has its name, before it is closed: no other program has had
    // it open under that name yet.
    void notePlaced();

    QString m_path;
    QByteArray m_template, m_temp, m_final, m_folder;
    int m_fd = -1;
    bool m_created = false; // the temporary file exists under the name m_temp
    bool m_nameless = false; // the work file has no name yet
    int m_replaced = -1;    // the large file replaced, open until its blocks are freed
    qint64 m_holdFrom;      // the size from which a file replaced is held open
    unsigned m_mode = 0600; // the mode the file takes when it goes in place
    AtLink m_atLink;
    qint64 m_size = 0;
    int m_error = 0;
    int m_writeError = 0; // a failed write found by a wait, told by the flush
    int m_linkError = 0; // the links from the path given loop: nothing is written
    bool m_summing = false;
    RunningChecksum m_sum;
    FileIdentity m_placedAs;
};

// Complete files put in place together. Each file is handed over once written: its disk writes
// start at once (on the batch's worker: on a busy disk the start itself waits), and `settle` has
// the worker wait for the older ones while more bytes than the write-back limit wait for the disk,
// so that the final flush finds them on disk and none of the waits is long. The
// files stay open (and locked) until they are put in place; a batch that may hold no more open
// files puts in place what it holds first. Every wait for the disk runs on the batch's worker (an
// `AsideRun`, one unit a slice or a flush), the caller's `answer` (its window's events) running
// every kAnswerSliceMs meanwhile.
class SafeFileBatch {
public:
    explicit SafeFileBatch(qint64 writebackLimit = kDefaultWritebackLimit);
    ~SafeFileBatch(); // files not put in place are discarded
    SafeFileBatch(const SafeFileBatch &) = delete;
    SafeFileBatch &operator=(const SafeFileBatch &) = delete;

    // A batch that may hold no more open files first puts in place those it holds, `answer` (the
    // window's events) running meanwhile.
    void add(std::unique_ptr<SafeFile> file, const std::function<void()> &answer = {});
    // Hands the worker the waits for the older files to reach the disk, a slice at a time, while
    // more bytes than the limit wait for it; waits, answering, while more than a quarter of the
    // limit is still to be waited for (the caller makes its next file meanwhile).
    void settle(const std::function<void()> &answer = {});
    // Files handed over and not yet put in place.
    int pending() const { return int(m_files.size()); }

    // Puts the files in place: flushed to disk together, then renamed in the order they came, on the
    // worker (the file system's commit takes seconds for many files on a busy disk), the caller
    // answering meanwhile. Many files are flushed by one flush of each file system they are on, then
    // each file's own writes checked; a file system that reports a failure has its files flushed
    // one by one, each telling its own error. The files they replace are held open through the renames and freed
    // afterwards on a thread left aside (`leaveAside`): the job's files are in place, and its end
    // does not wait for the disk to take back the old ones.
    void commit(const std::function<void()> &answer = {});

    // A file that could not be flushed or renamed: it was discarded, and the old file of that name is
    // whole.
    struct Failure {
        QString path;
        int error = 0;
    };
    const QList<Failure> &failures() const { return m_failures; }
    // A file put in place, with its size, the checksum of its bytes when they were summed
    // (`SafeFile::sumWrites`), and what it was once it had its name.
    struct Placed {
        QString path;
        qint64 size = 0;
        QByteArray checksum;
        FileIdentity identity;
    };
    const QList<Placed> &placed() const { return m_placed; }
    // How many times the files were flushed and renamed (once for a job's files, unless it held more
    // files than the process may keep open).
    int commits() const { return m_commits; }

private:
    // `last`: no file is to come after these (else the files replaced are freed before it returns).
    void commitFiles(const std::function<void()> &answer, bool last);

    std::vector<std::unique_ptr<SafeFile>> m_files;
    qint64 m_limit;
    qint64 m_waiting = 0;     // bytes of the batch not yet handed to the worker's waits
    size_t m_onDisk = 0;      // the files before this one are handed to the worker's waits
    qint64 m_onDiskBytes = 0; // and this many bytes of that one
    int m_maxOpen = 0;
    int m_commits = 0;
    QList<Failure> m_failures;
    QList<Placed> m_placed;
    // Goes first: the wait under way ends before the files go.
    AsideRun m_disk{std::function<void()>()};
};

} // namespace ombrix
