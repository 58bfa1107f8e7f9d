#include "outputs/toolkit/canvas/PrintQueue.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <cups/cups.h>

namespace ombrix::print {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The scheduler's own default state messages say nothing the cause does not (and in English): only
// a message someone wrote (the reason given when the queue was stopped, a device's report) is added.
QString withDetail(const QString &text, const QString &label, const QString &detail)
{
    static const QStringList defaults = {QStringLiteral("Rejecting Jobs"), QStringLiteral("Paused"),
                                         QStringLiteral("Reason Unknown"), QStringLiteral("Stopped"),
                                         QStringLiteral("Ready to print.")};
    const QString d = detail.trimmed();
    if (d.isEmpty() || defaults.contains(d, Qt::CaseInsensitive))
        return text;
    return text + kCrLf + label + d;
}

// The queue of a printer name: an instance ("queue/instance") prints on its queue.
QByteArray queueOf(const QString &printer)
{
    return printer.section(u'/', 0, 0).toUtf8();
}

QString printerUri(const QString &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queueOf(printer).constData());
    return QString::fromUtf8(uri);
}

// The cause of a refused submission, from the scheduler's status code.
QString refusalCause(int status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("la file d'attente de l'imprimante refuse les travaux.");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("cette imprimante n'existe plus sur le système d'impression.");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        return QStringLiteral("accès refusé par le système d'impression.");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_CUPS_PKI:
    case IPP_STATUS_ERROR_INTERNAL:
        return QStringLiteral("le service d'impression ne répond pas.");
    default:
        return QStringLiteral("le système d'impression a refusé le travail.");
    }
}

// The state of one job of this user on the queue; false when the queue no longer lists it.
bool jobState(const QString &printer, int jobId, int *state)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueOf(printer).constData(), 1, CUPS_WHICHJOBS_ALL);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        if (jobs[i].id == jobId) {
            *state = jobs[i].state;
            found = true;
        }
    }
    cupsFreeJobs(count, jobs);
    return found;
}

JobStatus notTaken(int refusal, const QString &detail)
{
    JobStatus status;
    status.fate = JobFate::NotTaken;
    status.refusal = refusal;
    status.detail = detail;
    return status;
}

// The blocks a document is handed over in: `stop` is heard between two of them.
constexpr qint64 kBlock = 256 * 1024;

} // namespace

QString queueRefusal(const QString &printer, const QueueState &state)
{
    if (!state.reached || (state.accepting && !state.stopped))
        return QString();
    const QString head = QStringLiteral("L'impression n'a pas pu être lancée sur l'imprimante %1.").arg(printer) + kCrLf;
    const QString cause = !state.accepting ? QStringLiteral("Cause : la file d'attente de l'imprimante refuse les travaux.")
                                           : QStringLiteral("Cause : l'imprimante est arrêtée.");
    return withDetail(head + cause, QStringLiteral("Message de l'imprimante : "), state.message);
}

QString jobFailure(const QString &printer, const JobStatus &status)
{
    QString text;
    switch (status.fate) {
    case JobFate::Sent:
        return QString();
    case JobFate::NotTaken:
        text = QStringLiteral("L'impression n'a pas pu être lancée sur l'imprimante %1.").arg(printer) + kCrLf
            + QStringLiteral("Cause : ") + refusalCause(status.refusal);
        return withDetail(text, QStringLiteral("Message du système d'impression : "), status.detail);
    case JobFate::Stopped:
        text = QStringLiteral("Cause : l'imprimante s'est arrêtée sur une erreur ; le travail a été retiré de la file.");
        break;
    case JobFate::Cancelled:
        text = QStringLiteral("Cause : le travail a été annulé.");
        break;
    case JobFate::Aborted:
        text = QStringLiteral("Cause : le travail a été abandonné sur une erreur de l'imprimante.");
        break;
    }
    return withDetail(QStringLiteral("L'impression sur l'imprimante %1 a échoué.").arg(printer) + kCrLf + text,
                      QStringLiteral("Message de l'imprimante : "), status.detail);
}

QueueState PrintQueue::state() const
{
    QueueState st;
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(m_printer).toUtf8().constData());
    static const char *const wanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return st;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        st.reached = true;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            st.accepting = ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
            st.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
            st.busy = ippGetInteger(a, 0) == IPP_PSTATE_PROCESSING;
        }
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            st.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    ippDelete(response);
    return st;
}

JobStatus PrintQueue::submit(const QString &path, const QString &title, const JobOptions &options,
                             const std::atomic<bool> &stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notTaken(0, QString());
    QList<cups_option_t> cupsOptions;
    for (const auto &o : options)
        cupsOptions.append(cups_option_t{const_cast<char *>(o.first.constData()), const_cast<char *>(o.second.constData())});
    // A connection of its own, which can be dropped in the middle of the document.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        return notTaken(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, QString());
    const QByteArray queue = queueOf(m_printer);
    const int id = cupsCreateJob(http, queue.constData(), title.toUtf8().constData(), int(cupsOptions.size()),
                                 cupsOptions.isEmpty() ? nullptr : cupsOptions.data());
    if (id <= 0) {
        const JobStatus status = notTaken(cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
        httpClose(http);
        return status;
    }
    JobStatus status;
    status.jobId = id;
    const auto withdraw = [&](JobStatus st) {
        httpClose(http); // the document is left unfinished
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), id, 0);
        return st;
    };
    bool sent = cupsStartDocument(http, queue.constData(), id, QFileInfo(path).fileName().toUtf8().constData(),
                                  CUPS_FORMAT_AUTO, 1)
                == HTTP_STATUS_CONTINUE;
    QByteArray block(int(kBlock), Qt::Uninitialized);
    while (sent) {
        if (stop) {
            status.fate = JobFate::Cancelled;
            return withdraw(status);
        }
        const qint64 read = file.read(block.data(), kBlock);
        if (read <= 0) {
            sent = read == 0;
            break;
        }
        sent = cupsWriteRequestData(http, block.constData(), size_t(read)) == HTTP_STATUS_CONTINUE;
    }
    if (!sent)
        return withdraw(notTaken(cupsLastError(), QString::fromUtf8(cupsLastErrorString())));
    const ipp_status_t finished = cupsFinishDocument(http, queue.constData());
    if (finished > IPP_STATUS_OK_CONFLICTING) {
        status = notTaken(finished, QString::fromUtf8(cupsLastErrorString()));
        status.jobId = id;
        return withdraw(status);
    }
    httpClose(http);
    return status;
}

JobStatus PrintQueue::follow(JobStatus status, const std::atomic<bool> &stop, int waitMs)
{
    int state = 0;
    if (status.fate != JobFate::Sent || status.jobId == 0 || !jobState(m_printer, status.jobId, &state))
        return status; // nothing of ours to follow: nothing more can be told
    const QDeadlineTimer deadline(waitMs);
    QElapsedTimer printing;
    for (;;) {
        switch (state) {
        case IPP_JSTATE_COMPLETED:
            return status;
        case IPP_JSTATE_CANCELED:
            status.fate = JobFate::Cancelled;
            return status;
        case IPP_JSTATE_ABORTED:
            status.fate = JobFate::Aborted;
            status.detail = this->state().message;
            return status;
        case IPP_JSTATE_STOPPED:
            status.fate = JobFate::Stopped;
            break;
        case IPP_JSTATE_PROCESSING:
            if (!printing.isValid())
                printing.start();
            break;
        case IPP_JSTATE_HELD:
            return status; // held until someone lets it go: nothing more to tell within the wait
        default:
            break;
        }
        if (stop) {
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queueOf(m_printer).constData(), status.jobId, 0);
            status.fate = JobFate::Cancelled;
            return status;
        }
        const QueueState queue = this->state();
        if (status.fate == JobFate::Stopped || (queue.reached && queue.stopped)) {
            status.fate = JobFate::Stopped;
            status.detail = queue.message;
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queueOf(m_printer).constData(), status.jobId, 0);
            return status;
        }
        // A job the device has been taking for a while is on its way; a job waiting behind the one the
        // device takes, or one the queue has not come to within the wait, will print in its turn.
        // (Read again after the queue: the scheduler marks a job it starts as processing before its
        // queue, so a job still pending then waits behind another one.)
        if (int again = 0; state == IPP_JSTATE_PENDING && queue.reached && queue.busy
                           && jobState(m_printer, status.jobId, &again) && again == IPP_JSTATE_PENDING)
            return status;
        if ((printing.isValid() && printing.elapsed() > 2000) || deadline.hasExpired())
            return status;
        QThread::msleep(100);
        if (!jobState(m_printer, status.jobId, &state))
            return status; // gone from the list: nothing more can be told
    }
}

} // namespace ombrix::print
