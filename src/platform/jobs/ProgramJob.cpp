/*
 * Lets one job run at a time, and none start inside a window turn, by a running flag and a count
 * of turns under way. A job takes its hold before it sets the flag, and releases it before
 * clearing the flag. No lock guards this state, so it belongs to one thread.
 */
#include "platform/jobs/ProgramJob.h"

#include <utility>

namespace ombrix {

namespace {
WindowLoop &installed()
{
    static WindowLoop loop;
    return loop;
}
bool &jobRuns()
{
    static bool runs = false;
    return runs;
}
int &turnDepth()
{
    static int depth = 0;
    return depth;
}
unsigned &turnsEnded()
{
    static unsigned ended = 0;
    return ended;
}
} // namespace

WindowLoop setWindowLoop(WindowLoop loop)
{
    std::swap(installed(), loop);
    return loop;
}

void windowTurn()
{
    if (!installed().turn)
        return;
    // The destructor counts the turn out even if it throws; a depth left above 0 would refuse
    // every later job.
    struct Depth {
        Depth() { ++turnDepth(); }
        ~Depth()
        {
            --turnDepth();
            ++turnsEnded();
        }
    } const inTurn;
    installed().turn();
}

unsigned windowTurnsEnded() { return turnsEnded(); }
bool inWindowTurn() { return turnDepth() > 0; }

ProgramJob::ProgramJob(QObject *ownWindow)
{
    if (busy())
        return;
    if (installed().hold)
        m_hold = installed().hold(ownWindow);
    jobRuns() = true;
    m_started = true;
}

ProgramJob::~ProgramJob()
{
    if (!m_started)
        return;
    m_hold.reset();
    jobRuns() = false;
}

bool ProgramJob::busy() { return jobRuns() || turnDepth() > 0; }

bool runJob(const std::function<void()> &job)
{
    const ProgramJob running;
    if (!running.started())
        return false;
    job();
    return true;
}

} // namespace ombrix
