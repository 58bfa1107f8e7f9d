#pragma once
// libfreexl is given only files whose structure was checked first, and it still runs in a child
// process of its own: should a file the check let through mislead it into reading past its
// buffers, or into a walk that never ends, only the child goes down. The child reads what is asked
// and sends it back through a pipe; a child that dies or answers wrongly makes the file "damaged",
// nothing more, and one that takes too long is stopped (the deadline, or "Annuler"). The fuzzing
// target runs the same work in its own process (ReadOptions::xlsInProcess), into memory.
#include "platform/office/Spreadsheet.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace ombrix::office::detail {

// Where the work sends its answer: the write end of the pipe in a child, or memory.
class Sink {
public:
    explicit Sink(int fd) : m_fd(fd) {}
    explicit Sink(QByteArray &memory) : m_memory(&memory) {}

    void put(const void *data, size_t size);
    // Writes what is pending to the pipe, whole; the child ends at once when the reading side is gone.
    void flush();
    template<typename T> void put(T value) { put(&value, sizeof value); }
    void putText(const char *text);

private:
    int m_fd = -1;
    QByteArray *m_memory = nullptr;
    QByteArray m_pending;
};

// How a child's run ended: its answer whole (`Answered`: it exited with status 0), a failure (it
// died, exited otherwise, or could not start), or stopped by "Annuler" or the deadline.
enum class ChildEnd { Answered, Failed, Cancelled, TimedOut };

// Runs `work` in a child process (or here when the options say so); `Answered` when the child
// ended normally with status 0, `answer` then holding what it sent.
ChildEnd runIsolated(const std::function<void(Sink &)> &work, QByteArray &answer, const ReadOptions &options,
                     const QString &path);

} // namespace ombrix::office::detail
