#pragma once
// What a benchmark's main does besides its measure: the offscreen platform unless one is chosen,
// the message boxes answered with their default button, the number arguments, the phases it runs in
// a fresh process of itself ("--floor DIR OUT", "--export DIR OUT" ...) and the line such a phase
// prints for `runPhase` to read.
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace ombrix::bench {

// The offscreen platform, unless QT_QPA_PLATFORM already names one.
void offscreenUnlessChosen();
// Every message box answered at once with its default button.
void answerBoxesByDefault();

// A check run (OMBRIX_BENCH_CHECK set, as the benches' tests of CI set it): the bench runs a small
// case to its end to show that it still works, and fails only when its work fails; a speed or
// memory target missed is printed but fails nothing (the figures of a small case on a shared machine
// measure nothing).
bool checkRun();
// A bench's exit code: 1 when its work failed, or when a target was missed outside a check run.
int benchExit(bool workDone, bool targetsMet);

// The whole number of argument `i`, or `fallback` when there is none.
int numberArg(const QStringList &args, int i, int fallback);

// A phase of the benchmark named by its first argument: `flag` and at least `operands` arguments
// after it, which `run` receives (all that follow the flag).
struct PhaseMode {
    QString flag;
    int operands = 2;
    std::function<int(const QStringList &operands)> run;
};
// Runs the phase the arguments name and gives its exit code; nothing when they name none.
std::optional<int> runMode(const QStringList &args, const std::vector<PhaseMode> &modes);
// The floors of the photo benchmarks: "--floor DIR OUT" reads the photos and writes their bytes
// once (`runFloor`), "--floor-sync DIR OUT" then waits for the disk, "--floor DIR OUT" of
// `copyFloorMode` copies the folder (`runCopyFloor`).
PhaseMode floorMode();
PhaseMode floorSyncMode();
PhaseMode copyFloorMode();

// The line of a phase: "microseconds peakKb bytes", then the further figures given (processor
// microseconds, the longest gap of the window's loop ...). Returns 0, the phase's exit code.
int printPhase(qint64 microseconds, qint64 bytes, std::initializer_list<qint64> more = {});

} // namespace ombrix::bench
