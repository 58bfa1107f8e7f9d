#include "platform/pictures/PhotoDecoder.h"

#include "platform/jobs/WorkAside.h"

#include <QThread>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace ombrix {

namespace {
constexpr int kMaxThreads = 8;
// The workers' niceness: on a busy machine the window's thread comes first, and its events are
// served while the workers decode.
constexpr int kWorkerNice = 10;

} // namespace

PhotoDecoder::PhotoDecoder(int threads, QObject *parent) : QObject(parent)
{
    m_threads = threads > 0 ? threads : std::clamp(QThread::idealThreadCount() - 1, 1, kMaxThreads);
    m_pool.setMaxThreadCount(m_threads);
}

PhotoDecoder::~PhotoDecoder()
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.clear();
    }
    // The running works end; what they post to this object is dropped with it.
    m_pool.waitForDone();
}

bool PhotoDecoder::request(const QString &key, Work work)
{
    if (m_pending.contains(key))
        return false;
    m_pending.insert(key);
    const std::lock_guard lock(m_mutex);
    m_queue.push_back(Job{key, std::move(work)});
    if (m_workers < m_threads) {
        ++m_workers;
        m_pool.start([this] { runJobs(); });
    }
    return true;
}

void PhotoDecoder::dropQueued()
{
    const std::lock_guard lock(m_mutex);
    for (const Job &job : m_queue)
        m_pending.remove(job.key);
    m_queue.clear();
}

void PhotoDecoder::runJobs()
{
    // The pool's threads are this decoder's own: each is made nicer once.
    static thread_local bool niced = false;
    if (!niced) {
        niced = true;
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
    }
    for (;;) {
        Job job;
        {
            const std::lock_guard lock(m_mutex);
            if (m_queue.empty()) {
                --m_workers;
                return;
            }
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Every work that runs beside the window passes the one test gate first.
        passAsideGate();
        const DecodedPhoto photo = job.work();
        QMetaObject::invokeMethod(
            this, [this, key = job.key, photo] { deliver(key, photo); }, Qt::QueuedConnection);
    }
}

void PhotoDecoder::deliver(const QString &key, const DecodedPhoto &photo)
{
    m_pending.remove(key);
    emit decoded(key, photo);
}

} // namespace ombrix
