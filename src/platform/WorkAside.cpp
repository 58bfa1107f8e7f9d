/*
 * Keeps two pieces of state for the whole process: the gate's step, reached from several threads
 * under a lock, and the slice under way, which has none. Each `AnswerSlice` saves the slice around
 * it and puts it back, so that nested waits keep their own `waited`.
 */
#include "platform/WorkAside.h"

#include <mutex>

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
Slice &slice()
{
    static Slice s; // the window's thread alone runs the answers
    return s;
}
} // namespace

int answerSliceMs() { return slice().ms; }
void answeredBySlice() { slice().waited = true; }

AnswerSlice::AnswerSlice() : m_outer(slice().ms), m_outerWaited(slice().waited)
{
    slice().ms = kAnswerSliceMs;
    slice().waited = false;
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
    // Copied under the lock but run after it: a step that blocks would otherwise hold up
    // `setAsideGate`.
    std::function<void()> step;
    {
        const std::lock_guard<std::mutex> hold(gateLock());
        step = gateStep();
    }
    if (step)
        step();
}

} // namespace ombrix
