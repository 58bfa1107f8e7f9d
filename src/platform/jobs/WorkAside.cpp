#include "platform/jobs/WorkAside.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace ombrix {

namespace {
std::mutex &gateLock()
{
    static std::mutex m;
    return m;
}
std::function<void()> &gateStep()
{
    static std::function<void()> step;
    return step;
}
struct Slice {
    int ms = 0;
    bool waited = false;
};
// How the slice under way ends early; reached from the works' threads.
struct SliceEnd {
    std::mutex lock;
    bool ended = false;
    std::function<void()> end;
};
SliceEnd &sliceEnd()
{
    static SliceEnd e;
    return e;
}
Slice &slice()
{
    static Slice s; // the window's thread alone runs the answers
    return s;
}
} // namespace

namespace {
// The threads of the works left aside. Made before the first of them, it goes after them all: its
// end joins those still running, at the latest when the program's statics go.
class LeftAside {
public:
    ~LeftAside() { joinAll(); }
    void start(std::function<void()> work)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        // The threads that ended are joined now, so that the list stays short.
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (*it->done) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({std::thread([work = std::move(work), done] {
                                 work();
                                 *done = true;
                             }),
                             done});
    }
    void joinAll()
    {
        std::list<Running> running;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            running.swap(m_threads);
        }
        for (Running &r : running)
            r.thread.join();
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_lock;
    std::list<Running> m_threads;
};

LeftAside &leftAside()
{
    // The gate is made first, so that it outlives the works left aside that may pass it.
    gateLock();
    gateStep();
    static LeftAside threads;
    return threads;
}
} // namespace

void leaveAside(std::function<void()> work) { leftAside().start(std::move(work)); }

void joinLeftAside() { leftAside().joinAll(); }

int answerSliceMs() { return slice().ms; }
void answeredBySlice() { slice().waited = true; }

AnswerSlice::AnswerSlice() : m_outer(slice().ms), m_outerWaited(slice().waited)
{
    slice().ms = kAnswerSliceMs;
    slice().waited = false;
    SliceEnd &e = sliceEnd();
    const std::lock_guard<std::mutex> hold(e.lock);
    e.ended = false;
}

void endAnswerSlice()
{
    SliceEnd &e = sliceEnd();
    const std::lock_guard<std::mutex> hold(e.lock);
    e.ended = true;
    if (e.end)
        e.end();
}

bool answerSliceEnded()
{
    SliceEnd &e = sliceEnd();
    const std::lock_guard<std::mutex> hold(e.lock);
    return e.ended;
}

std::function<void()> setAnswerSliceEnd(std::function<void()> end)
{
    SliceEnd &e = sliceEnd();
    const std::lock_guard<std::mutex> hold(e.lock);
    std::swap(e.end, end);
    return end;
}

AnswerSlice::~AnswerSlice()
{
    slice().ms = m_outer;
    slice().waited = m_outerWaited;
}

bool AnswerSlice::waited() const { return slice().waited; }

void setAsideGate(std::function<void()> gate)
{
    const std::lock_guard<std::mutex> hold(gateLock());
    gateStep() = std::move(gate);
}

void passAsideGate()
{
    std::function<void()> step;
    {
        const std::lock_guard<std::mutex> hold(gateLock());
        step = gateStep();
    }
    if (step)
        step();
}

} // namespace ombrix
