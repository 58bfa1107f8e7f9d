#pragma once
// What the printer system (CUPS) answers about a queue and about the job a print hands to it. Qt's
// printer gives no status once a document is sent: a queue that refuses jobs, a stopped queue or a
// device that fails would otherwise pass as a success. The canvas asks the queue before the first
// drawing and follows the job a short while after the document was handed over.
#include <QDateTime>
#include <QString>

namespace ombrix::print {

// The state of a queue as the scheduler gives it.
struct QueueState {
    bool reached = false; // the scheduler answered about this queue
    bool accepting = true; // printer-is-accepting-jobs
    bool stopped = false; // printer-state is "stopped" (the queue is disabled or its device failed)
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
    // Notes the jobs already in the queue, so that the one the print adds is known afterwards.
    // Call it before the document is handed over.
    void noteBefore();
    // After the document was handed over on this thread: finds the new job and follows it for at
    // most `waitMs` (sooner when it completes, fails, or has been printing for a while). A job that
    // stopped the queue is cancelled, so that it does not come out later when the failure was told.
    JobStatus follow(int waitMs = 5000);

private:
    QString m_printer;
    int m_lastJobBefore = 0;
};

} // namespace ombrix::print
