#pragma once
// What the printer system (CUPS) answers about a queue and about the job a print hands to it. Qt's
// printer gives no status once a document is sent: a queue that refuses jobs, a stopped queue or a
// device that fails would otherwise pass as a success. The canvas asks the queue before the first
// drawing, hands the finished document over itself (`submit`, on a worker thread while the window
// answers) and follows the job a short while after.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>

namespace ombrix::print {

// The state of a queue as the scheduler gives it.
struct QueueState {
    bool reached = false; // the scheduler answered about this queue
    bool accepting = true; // printer-is-accepting-jobs
    bool stopped = false; // printer-state is "stopped" (the queue is disabled or its device failed)
    bool busy = false; // printer-state is "processing": the device is taking a job
    QString message; // printer-state-message, as the scheduler or the device wrote it (may be empty)
};

// How a job ended, as far as the printer system told within the wait.
enum class JobFate {
    Sent, // completed, or still in the queue and going through as it should
    NotTaken, // the scheduler refused the document
    Stopped, // the queue stopped on the job (its device failed) or the job was stopped
    Cancelled, // the job was cancelled
    Aborted, // the job was aborted on an error
};

struct JobStatus {
    JobFate fate = JobFate::Sent;
    int jobId = 0;
    int refusal = 0; // for NotTaken: the scheduler's status code (IPP)
    QString detail; // what the printer system said (its own words, for the message's end)
};

// The options of a job (the printing system's names and values: "media", "sides", "copies" ...).
using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// The French message for a queue that cannot take a job now; empty when it can (or when the
// scheduler cannot be asked: the print then goes on as before).
QString queueRefusal(const QString &printer, const QueueState &state);
// The French message for a job that did not go through; empty for a job sent.
QString jobFailure(const QString &printer, const JobStatus &status);

class PrintQueue {
public:
    explicit PrintQueue(QString printer) : m_printer(std::move(printer)) {}

    // Asks the scheduler about the queue now.
    QueueState state() const;
    // Hands the file over as a new job of that title and those options, block by block on a
    // connection of its own: Sent with the job's number, or NotTaken with the scheduler's answer.
    // When `stop` turns true before the last block, the job is withdrawn (Cancelled): nothing prints.
    JobStatus submit(const QString &file, const QString &title, const JobOptions &options,
                     const std::atomic<bool> &stop);
    // Follows a job that `submit` sent for at most `waitMs` (sooner when it completes, fails, has
    // been printing for a while, is held, or waits its turn behind another job the device is taking:
    // the queue then prints it later, and nothing more can be told now; the window that waits for
    // the hand-over is not held up for it). A job that stopped the queue is cancelled, so that it does not
    // come out later when the failure was told; so is a job followed when `stop` turns true. It looks
    // at the job every tenth of a second and sleeps between: only a worker thread calls it (the
    // canvas's hand-over, PrintCanvas::handOverAside), never the window's.
    JobStatus follow(JobStatus sent, const std::atomic<bool> &stop, int waitMs = 5000);

private:
    QString m_printer;
};

} // namespace ombrix::print
