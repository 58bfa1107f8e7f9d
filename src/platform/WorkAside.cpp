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
} // namespace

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
