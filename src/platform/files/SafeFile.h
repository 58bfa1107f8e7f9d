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
// Many complete files are put in place together by a `SafeFileBatch`.
#include <QList>
#include <QString>

#include "platform/files/FileErrors.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/LinkChain.h"
#include "platform/files/RunningChecksum.h"


namespace ombrix {

// The bytes a writer lets wait for the disk before it waits for the older ones.
constexpr qint64 kDefaultWritebackLimit = qint64(32) << 20;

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

} // namespace ombrix
