#include "platform/jobs/AsideRun.h"

#include "platform/jobs/WorkAside.h"

#include <chrono>
#include <utility>

namespace ombrix {

AsideRun::AsideRun(std::function<void()> answer, int maxUnits, std::int64_t maxBytes, bool gated)
    : m_answer(std::move(answer)), m_maxUnits(maxUnits > 0 ? maxUnits : 1), m_maxBytes(maxBytes), m_gated(gated)
{
}

AsideRun::~AsideRun()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

template <class Ready>
void AsideRun::waitAnswering(std::unique_lock<std::mutex> &lock, Ready ready)
{
    waitAnsweringUntil(
        [&](std::chrono::milliseconds slice) { return m_changed.wait_for(lock, slice, [&] { return ready() || m_error; }); },
        [&] {
            if (m_answer) {
                lock.unlock();
                m_answer();
                lock.lock();
            }
        });
}

void AsideRun::takeDone(std::unique_lock<std::mutex> &lock)
{
    if (m_done.empty() && !m_error)
        return;
    std::deque<Then> done;
    done.swap(m_done);
    const std::exception_ptr error = m_error;
    lock.unlock();
    // The steps of the units that ran before a failure come first. A step that throws does not drop
    // the steps after it (each takes in what its unit did, a file written say): they run, and the
    // first error is thrown once they all have.
    std::exception_ptr stepError;
    for (Then &then : done) {
        try {
            then();
        } catch (...) {
            if (!stepError)
                stepError = std::current_exception();
        }
    }
    if (stepError)
        std::rethrow_exception(stepError);
    if (error)
        std::rethrow_exception(error);
    lock.lock();
}

void AsideRun::add(Unit unit, std::int64_t bytes)
{
    std::unique_lock<std::mutex> lock(m_lock);
    takeDone(lock);
    // A unit larger than the whole allowance runs alone.
    waitAnswering(lock, [&] {
        return m_pendingUnits == 0 || (m_pendingUnits < m_maxUnits && m_pendingBytes + bytes <= m_maxBytes);
    });
    takeDone(lock);
    m_queue.push_back({std::move(unit), bytes});
    ++m_pendingUnits;
    m_pendingBytes += bytes;
    if (!m_worker.joinable())
        m_worker = std::thread([this] { work(); });
    else
        m_changed.notify_all();
}

void AsideRun::poll()
{
    std::unique_lock<std::mutex> lock(m_lock);
    takeDone(lock);
}

void AsideRun::waitDownTo(std::int64_t bytes)
{
    std::unique_lock<std::mutex> lock(m_lock);
    waitAnswering(lock, [&] { return m_pendingBytes <= bytes; });
    takeDone(lock);
}

std::int64_t AsideRun::pendingBytes() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_pendingBytes;
}

void AsideRun::finish()
{
    std::unique_lock<std::mutex> lock(m_lock);
    waitAnswering(lock, [&] { return m_pendingUnits == 0; });
    takeDone(lock);
}

void AsideRun::work()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (true) {
        m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        Then then;
        std::exception_ptr error;
        try {
            if (m_gated)
                passAsideGate();
            then = next.unit();
        } catch (...) {
            error = std::current_exception();
        }
        next.unit = nullptr; // what the unit held goes before the caller hears it is done
        lock.lock();
        --m_pendingUnits;
        m_pendingBytes -= next.bytes;
        if (error) {
            // The run ends: the units after it are dropped.
            m_error = error;
            m_pendingUnits -= int(m_queue.size());
            for (const Queued &q : m_queue)
                m_pendingBytes -= q.bytes;
            m_queue.clear();
        } else if (then) {
            m_done.push_back(std::move(then));
        }
        m_changed.notify_all();
        endAnswerSlice(); // a wait answering the window looks again now, not at its slice's end
    }
}

} // namespace ombrix
