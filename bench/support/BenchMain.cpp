/*
 * Prepares a benchmark process and decides whether it runs its own measure or a single phase.
 * `runMode` matches the first argument against the modes a main lists, such as the floors built
 * here. The phase ends in `printPhase`, whose line `runPhase` reads by position in the parent
 * process, so both must keep the same field order.
 */
#include "BenchMain.h"

#include "BenchPhotos.h"
#include "platform/boxes/MsgBox.h"

#include <cstdio>

namespace ombrix::bench {

// Call it before the application object is built, since Qt picks its platform then.
void offscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void answerBoxesByDefault()
{
    setMsgBoxHandler([](const QString &, int style, const QString &) { return defaultMsgBoxAnswer(style); });
}

bool checkRun()
{
    return !qEnvironmentVariableIsEmpty("OMBRIX_BENCH_CHECK");
}

int benchExit(bool workDone, bool targetsMet)
{
    return workDone && (targetsMet || checkRun()) ? 0 : 1;
}

int numberArg(const QStringList &args, int i, int fallback)
{
    return args.size() > i ? args[i].toInt() : fallback;
}

std::optional<int> runMode(const QStringList &args, const std::vector<PhaseMode> &modes)
{
    if (args.size() < 2)
        return std::nullopt;
    // The first match wins, so `floorMode` and `copyFloorMode`, sharing "--floor", can't both
    // serve one list. "--floor DIR" alone is one operand short and gives nothing.
    for (const PhaseMode &m : modes)
        if (args[1] == m.flag && args.size() >= 2 + m.operands)
            return m.run(args.mid(2));
    return std::nullopt;
}

PhaseMode floorMode()
{
    return {QStringLiteral("--floor"), 2, [](const QStringList &a) { return runFloor(a[0], a[1], false); }};
}

PhaseMode floorSyncMode()
{
    return {QStringLiteral("--floor-sync"), 2, [](const QStringList &a) { return runFloor(a[0], a[1], true); }};
}

PhaseMode copyFloorMode()
{
    return {QStringLiteral("--floor"), 2, [](const QStringList &a) { return runCopyFloor(a[0], a[1]); }};
}

int printPhase(qint64 microseconds, qint64 bytes, std::initializer_list<qint64> more)
{
    std::printf("%lld %ld %lld", (long long)microseconds, peakKb(), (long long)bytes);
    for (const qint64 m : more)
        std::printf(" %lld", (long long)m);
    std::printf("\n");
    return 0;
}

} // namespace ombrix::bench
