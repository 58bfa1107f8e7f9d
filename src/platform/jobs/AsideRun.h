#pragma once
// Many small units of a job (a photo copied, say) handed to one worker thread that runs them in
// the order they came, while the caller's thread goes on with its own part (the pages written) and
// answers the window as it always does. Handing each unit over and waiting for it (`runAside`)
// costs a thread and a wait for every unit, more than a small photo's copy; here the worker lives
// for the whole run and the caller waits only when it has run too far ahead (more than `maxUnits`
// units or `maxBytes` bytes not done yet), or at the end (`finish`). While it waits, it runs the
// window's events (`answer`) every kAnswerSliceMs.
//
// A unit runs on the worker and may give back a step (`Then`) that runs on the caller's thread,
// in the order of the units, at the caller's next `add`, `poll` or `finish`: what touches the
// board, the grid or the window goes there. A step that throws does not drop the steps after it:
// they run, and its error is thrown once they have. A unit that throws ends the run: the units after it
// are dropped, and the error is thrown again on the caller's thread (by `add`, `poll` or
// `finish`) once the steps of the units before it have run. Every unit first passes the gate of
// the works aside (`passAsideGate`), on the worker, unless the run was made without it.
//
// An `answer` that throws ends the wait it ran in: the error goes to the caller of `add`,
// `waitDownTo` or `finish`, the units queued stay as they were (the caller may wait again, or
// drop the run).
//
// The destructor drops the units not started and waits for the one running: no thread outlives the
// run, and nothing the units use may go before it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace ombrix {

class AsideRun {
public:
    using Then = std::function<void()>;
    using Unit = std::function<Then()>;

    // A run that is not `gated` lets its units pass the works' gate without taking it: units the
    // caller waits for answering nothing, as it would if it ran them itself (the PDF writer's plain
    // writes), are no wait of the window's to be shown answering.
    explicit AsideRun(std::function<void()> answer, int maxUnits = 64, std::int64_t maxBytes = std::int64_t(8) << 20,
                      bool gated = true);
    ~AsideRun();
    AsideRun(const AsideRun &) = delete;
    AsideRun &operator=(const AsideRun &) = delete;

    // Queues a unit of about `bytes` bytes (what bounds how far the caller runs ahead), after
    // waiting, answering, until the units not done leave room for it; runs the steps of the units
    // done. Throws the error of a unit that failed.
    void add(Unit unit, std::int64_t bytes = 0);
    // Runs the steps of the units done, without waiting. Throws the error of a unit that failed.
    void poll();
    // Waits, answering, until the units not done hold `bytes` bytes at most, and runs the steps of
    // the units done. Throws the error of a unit that failed.
    void waitDownTo(std::int64_t bytes);
    // The bytes of the units queued or running.
    std::int64_t pendingBytes() const;

    // While it lives, the waits of `run` (on the caller's thread) run `answer` in place of the run's
    // own: a caller whose turn differs from one wait to the next (none in the middle of a write,
    // say) gives it here.
    class Answering {
    public:
        Answering(AsideRun &run, std::function<void()> answer)
            : m_run(run), m_saved(std::exchange(run.m_answer, std::move(answer)))
        {
        }
        ~Answering() { m_run.m_answer = std::move(m_saved); }
        Answering(const Answering &) = delete;
        Answering &operator=(const Answering &) = delete;

    private:
        AsideRun &m_run;
        std::function<void()> m_saved;
    };
    // Waits, answering, until every unit queued has run, and runs their steps. Throws the error of
    // a unit that failed.
    void finish();

private:
    void work();
    // Runs the steps gathered so far (the lock not held) and throws a unit's error.
    void takeDone(std::unique_lock<std::mutex> &lock);
    // Waits, answering, until `ready` holds (the lock held, and held again on return).
    template <class Ready>
    void waitAnswering(std::unique_lock<std::mutex> &lock, Ready ready);

    std::function<void()> m_answer;
    const int m_maxUnits;
    const std::int64_t m_maxBytes;
    const bool m_gated;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    struct Queued {
        Unit unit;
        std::int64_t bytes;
    };
    std::deque<Queued> m_queue;      // waiting for the worker
    std::deque<Then> m_done;         // the steps of the units done, not yet run
    int m_pendingUnits = 0;          // queued or running
    std::int64_t m_pendingBytes = 0;
    std::exception_ptr m_error;      // what a unit threw: the run has ended
    bool m_stop = false;
    std::thread m_worker;            // started with the first unit
};

} // namespace ombrix
