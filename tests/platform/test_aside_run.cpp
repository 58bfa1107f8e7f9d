// A run of units on one worker: the caller goes on while they run, waits (answering) only when it
// has run too far ahead or at the end, the units' steps come back on its thread in order, and the
// first unit that fails ends the run.
#include "platform/jobs/AsideRun.h"
#include "platform/desktop/VbError.h"
#include "platform/jobs/WorkAside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace ombrix;

namespace {

// Waits (a few seconds at most) until `flag` is set; whether it was.
bool waitFor(const std::atomic<bool> &flag)
{
    for (int i = 0; i < 5000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

} // namespace

TEST(AsideRun, TheCallerGoesOnWhileOneWorkerRunsTheUnitsInOrderAndTheirStepsComeBackOnItsThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> callerWentOn{false};
    std::atomic<bool> released{false};
    std::mutex seenLock;
    std::vector<int> order;
    std::set<std::thread::id> workers;
    std::vector<int> steps;
    int answers = 0;
    {
        AsideRun run([&answers] { ++answers; });
        for (int k = 0; k < 5; ++k)
            run.add([&, k]() -> AsideRun::Then {
                // The first unit is held until the caller has queued all five: it never waited for it.
                if (k == 0)
                    released = waitFor(callerWentOn);
                {
                    const std::lock_guard<std::mutex> hold(seenLock);
                    order.push_back(k);
                    workers.insert(std::this_thread::get_id());
                }
                return [&steps, k, caller] {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                    steps.push_back(k);
                };
            });
        callerWentOn = true;
        run.finish();
        EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4}));
    }
    EXPECT_TRUE(released);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(workers.size(), 1u);
    EXPECT_NE(*workers.begin(), caller);
}

// The caller runs ahead by so many units or bytes at most: the unit that would go beyond waits,
// the caller answering meanwhile, until the worker has made room. A unit larger than the whole
// allowance is taken alone.
TEST(AsideRun, TheCallerWaitsAnsweringOnlyBeyondItsAllowance)
{
    struct Case {
        const char *what;
        int maxUnits;
        std::int64_t maxBytes;
        std::int64_t first, second; // bytes of the held unit and of the next one
        bool waits;
    };
    const Case cases[] = {
        {"within both", 4, 1000, 400, 500, false},
        {"one unit too many", 1, 1000, 10, 10, true},
        {"bytes beyond", 4, 1000, 600, 500, true},
        {"bytes to the limit", 4, 1000, 500, 500, false},
        {"a large unit alone", 4, 1000, 5000, 10, true},
    };
    for (const Case &c : cases) {
        std::atomic<bool> release{false}, firstDone{false};
        int answers = 0;
        bool firstDoneWhenAdded = false;
        AsideRun run(
            [&] {
                ++answers;
                release = true;
            },
            c.maxUnits, c.maxBytes);
        run.add(
            [&]() -> AsideRun::Then {
                waitFor(release);
                firstDone = true;
                return {};
            },
            c.first);
        run.add([]() -> AsideRun::Then { return {}; }, c.second);
        firstDoneWhenAdded = firstDone;
        const int answersWhileAdding = answers;
        release = true;
        run.finish();
        EXPECT_EQ(firstDoneWhenAdded, c.waits) << c.what;
        EXPECT_EQ(answersWhileAdding > 0, c.waits) << c.what;
    }
    // Nothing queued: the first unit is taken at once, however large.
    std::atomic<bool> ran{false};
    AsideRun run({}, 1, 10);
    run.add([&ran]() -> AsideRun::Then {
        ran = true;
        return {};
    }, 1 << 30);
    run.finish();
    EXPECT_TRUE(ran);
}

TEST(AsideRun, TheFirstFailureEndsTheRunAndIsThrownOnTheCallersThreadAfterTheStepsBeforeIt)
{
    std::atomic<bool> thirdRan{false};
    std::atomic<bool> queued{false};
    std::vector<int> steps;
    AsideRun run({});
    run.add([]() -> AsideRun::Then { return {}; });
    run.add([&]() -> AsideRun::Then { return [&steps] { steps.push_back(1); }; });
    run.add([&]() -> AsideRun::Then {
        waitFor(queued);
        throw VbError(75, QStringLiteral("disque plein"));
    });
    run.add([&]() -> AsideRun::Then {
        thirdRan = true;
        return {};
    });
    queued = true;
    try {
        run.finish();
        ADD_FAILURE() << "the failure was not thrown";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 75);
    }
    EXPECT_EQ(steps, std::vector<int>{1});
    EXPECT_FALSE(thirdRan);
    // The run stays ended: a later unit is refused with the same error, and never runs.
    std::atomic<bool> laterRan{false};
    EXPECT_THROW(run.add([&]() -> AsideRun::Then {
        laterRan = true;
        return {};
    }),
                 VbError);
    EXPECT_THROW(run.poll(), VbError);
    EXPECT_FALSE(laterRan);
}

// A step that throws (the board cannot take in a photo written, say) drops none of the steps after
// it: they take in what their units did, and the error is thrown on the caller's thread once they
// have run. The run goes on.
TEST(AsideRun, AStepThatThrowsLetsTheStepsAfterItRunThenItsErrorIsThrown)
{
    std::atomic<bool> queued{false};
    std::vector<int> steps;
    AsideRun run({});
    for (int k = 1; k <= 4; ++k) {
        run.add([&, k]() -> AsideRun::Then {
            if (k == 1)
                waitFor(queued); // the four units are done before the caller takes their steps
            return [&steps, k] {
                steps.push_back(k);
                if (k == 2 || k == 3)
                    throw VbError(61 + k, QStringLiteral("étape %1").arg(k));
            };
        });
    }
    queued = true;
    try {
        run.finish();
        ADD_FAILURE() << "the step's failure was not thrown";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 63); // the first one
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    // Nothing is left to throw, and the run takes further units.
    EXPECT_NO_THROW(run.poll());
    run.add([&]() -> AsideRun::Then { return [&steps] { steps.push_back(5); }; });
    EXPECT_NO_THROW(run.finish());
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(AsideRun, EndingTheRunDropsTheUnitsNotStartedAndWaitsForTheOneRunning)
{
    std::atomic<bool> started{false}, ended{false}, secondRan{false};
    {
        AsideRun run({});
        run.add([&]() -> AsideRun::Then {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ended = true;
            return {};
        });
        run.add([&]() -> AsideRun::Then {
            secondRan = true;
            return {};
        });
        ASSERT_TRUE(waitFor(started));
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(secondRan);
}

// The caller waits, answering, until the units not done hold so many bytes at most: the older
// units run, the newer may stay. While an `Answering` lives, the waits run its answer in place of
// the run's own (and the run's own again after it); an answer that throws ends the wait with its
// error, the units staying queued for a later wait.
TEST(AsideRun, TheCallerWaitsDownToSoManyBytesWithTheAnswerItGives)
{
    std::atomic<bool> givenAnswered{false}, ownAnswered{false};
    std::atomic<int> done{0};
    AsideRun run([&] { ownAnswered = true; }, 64, std::int64_t(1) << 30);
    for (int k = 0; k < 4; ++k)
        run.add(
            [&, k]() -> AsideRun::Then {
                // The third unit waits for the given answer, the last for the run's own.
                if (k == 2)
                    waitFor(givenAnswered);
                if (k == 3)
                    waitFor(ownAnswered);
                ++done;
                return {};
            },
            100);
    {
        const AsideRun::Answering scope(run, [&] { givenAnswered = true; });
        run.waitDownTo(100);
    }
    EXPECT_TRUE(givenAnswered);
    EXPECT_FALSE(ownAnswered);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(run.pendingBytes(), 100);
    {
        const AsideRun::Answering scope(run, [] { throw VbError(32755, QStringLiteral("annulé")); });
        EXPECT_THROW(run.waitDownTo(0), VbError);
    }
    EXPECT_FALSE(ownAnswered);
    EXPECT_EQ(run.pendingBytes(), 100);
    run.finish(); // the run's own answer lets the last unit go
    EXPECT_TRUE(ownAnswered);
    EXPECT_EQ(done, 4);
    EXPECT_EQ(run.pendingBytes(), 0);
}

// An answer that runs a slice as the live progress window does (the window's events for up to a
// slice) is ended by the unit that ends meanwhile: the caller looks again at once instead of waiting
// out each slice, which for many short units (photo copies) added up to seconds. The slice here
// would last seconds: every one of them must have been ended by a unit.
TEST(AsideRun, AUnitThatEndsEndsTheAnswersSliceAtOnce)
{
    int slices = 0, ended = 0;
    const auto answer = [&] {
        ++slices;
        answeredBySlice();
        std::mutex lock;
        std::condition_variable woken;
        bool end = false;
        const std::function<void()> outer = setAnswerSliceEnd([&] {
            const std::lock_guard<std::mutex> hold(lock);
            end = true;
            woken.notify_all();
        });
        {
            std::unique_lock<std::mutex> hold(lock);
            if (answerSliceEnded())
                end = true;
            woken.wait_for(hold, std::chrono::seconds(5), [&] { return end; });
        }
        setAnswerSliceEnd(outer);
        if (end)
            ++ended;
    };
    std::atomic<int> done{0};
    {
        AsideRun run(answer, 1); // the caller waits as soon as a unit is ahead of it
        for (int i = 0; i < 12; ++i)
            run.add([&done]() -> AsideRun::Then {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++done;
                return {};
            });
        run.finish();
    }
    EXPECT_EQ(done, 12);
    EXPECT_GE(slices, 1);
    EXPECT_EQ(ended, slices);
}

// The gate of the works aside holds every unit of a run, save those of a run made without it (the
// PDF writer's plain writes, which its caller waits for answering nothing).
TEST(AsideRun, OnlyAGatedRunsUnitsTakeTheGate)
{
    std::atomic<int> gated{0};
    setAsideGate([&gated] { ++gated; });
    for (const bool withGate : {true, false}) {
        gated = 0;
        std::atomic<int> ran{0};
        AsideRun run({}, 64, std::int64_t(8) << 20, withGate);
        for (int i = 0; i < 3; ++i)
            run.add([&ran]() -> AsideRun::Then {
                ++ran;
                return {};
            });
        run.finish();
        EXPECT_EQ(ran, 3);
        EXPECT_EQ(gated, withGate ? 3 : 0) << (withGate ? "gated" : "not gated");
    }
    setAsideGate({});
}
