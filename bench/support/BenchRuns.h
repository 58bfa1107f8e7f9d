#pragma once
// How the benches time a step: the best of a few runs, the others being the machine's noise.
// Header only, so that a bench that links nothing else of the support library can use it.
#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace ombrix::bench {

// The shortest of `rounds` runs of `run`, each returning its own time.
inline double best(const std::function<double()> &run, int rounds = 5)
{
    double b = 1e9;
    for (int k = 0; k < rounds; ++k)
        b = std::min(b, run());
    return b;
}

// The milliseconds `step` takes, the shortest of `rounds` runs; `after`, untimed, follows each run
// (to read what the step made, or to undo it).
inline double bestMs(const std::function<void()> &step, const std::function<void()> &after = {}, int rounds = 5)
{
    return best(
        [&] {
            QElapsedTimer t;
            t.start();
            step();
            const double ms = t.nsecsElapsed() / 1e6;
            if (after)
                after();
            return ms;
        },
        rounds);
}

} // namespace ombrix::bench
