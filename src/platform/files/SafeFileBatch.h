#pragma once
// A batch puts many complete files in place together: written, then flushed to disk together (many
// files by one flush of their file system), then renamed.
#include "platform/jobs/AsideRun.h"
#include "platform/files/SafeFile.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ombrix {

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
