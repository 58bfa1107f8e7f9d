// The threads of the process and the wait for their end, with which a failed scanner page waits for
// the backend's reader before the device is told: a thread started is seen, a wait on it lasts while
// it runs (up to the bound) and ends once it has ended, before anyone joins it.
#include "platform/capture/ThreadEnds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <unistd.h>

using namespace ombrix::capture;
using namespace std::chrono_literals;

namespace {
bool listed(pid_t tid)
{
    const std::vector<pid_t> now = processThreads();
    return std::find(now.begin(), now.end(), tid) != now.end();
}
} // namespace

TEST(ThreadEnds, AThreadStartedIsAwaitedUntilItHasEnded)
{
    const std::vector<pid_t> before = processThreads();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(std::is_sorted(before.begin(), before.end()));
    EXPECT_TRUE(listed(gettid()));

    std::promise<pid_t> id;
    std::promise<void> release;
    std::thread reader([&id, ended = release.get_future()]() mutable {
        id.set_value(gettid());
        ended.wait();
    });
    const pid_t tid = id.get_future().get();
    const std::vector<pid_t> started = threadsStartedBetween(before, processThreads());
    EXPECT_NE(std::find(started.begin(), started.end(), tid), started.end());
    EXPECT_TRUE(std::none_of(started.begin(), started.end(), [&](pid_t t) { return std::binary_search(before.begin(), before.end(), t); }));

    // Still running: the wait gives up at its bound.
    EXPECT_FALSE(waitThreadsEnded({tid}, 50ms));
    EXPECT_TRUE(listed(tid));

    // Ended but not yet joined (as a backend's reader is when the device is told): the wait sees it.
    release.set_value();
    EXPECT_TRUE(waitThreadsEnded({tid}, 10s));
    EXPECT_FALSE(listed(tid));
    reader.join();

    // Nothing to wait for, or a thread already gone: no wait.
    EXPECT_TRUE(waitThreadsEnded({}, 10s));
    EXPECT_TRUE(waitThreadsEnded({tid}, 10s));
    EXPECT_TRUE(threadsStartedBetween(before, before).empty());
}

// The acquisition worker names itself apart, takes the thread list, and lets the backend start its
// reader (which may start a thread of its own); meanwhile the program starts a thread of its own
// elsewhere. Only the reader and its thread are the backend's: the wait ends with them while the
// program's thread still runs, and never waits for it.
TEST(ThreadEnds, OnlyTheThreadsStartedFromTheNamedWorkerAreAwaited)
{
    std::promise<void> releaseReader, releaseOther, readerStarted, otherStarted;
    std::shared_future<void> readerGo = releaseReader.get_future().share();
    std::promise<pid_t> readerId, readerChildId, otherId;
    std::promise<std::pair<std::string, std::vector<pid_t>>> seen;

    std::thread worker([&] {
        const std::string name = nameThreadApart("ombrixscn");
        const std::vector<pid_t> before = processThreads();
        std::thread reader([&] {
            readerId.set_value(gettid());
            std::thread readerChild([&] {
                readerChildId.set_value(gettid());
                readerGo.wait();
            });
            readerStarted.set_value();
            readerGo.wait();
            readerChild.join();
        });
        otherStarted.get_future().wait(); // the program's thread has started during the page
        seen.set_value({name, threadsStartedFrom(before, name)});
        reader.join();
    });
    readerStarted.get_future().wait();
    std::thread other([&, go = releaseOther.get_future()] {
        otherId.set_value(gettid());
        go.wait();
    });
    const pid_t otherTid = otherId.get_future().get();
    otherStarted.set_value();

    const auto [name, backend] = seen.get_future().get();
    const pid_t readerTid = readerId.get_future().get();
    const pid_t readerChildTid = readerChildId.get_future().get();
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
    EXPECT_EQ(name.rfind("ombrixscn", 0), 0u);
    std::string second;
    std::thread([&second] { second = nameThreadApart("ombrixscn"); }).join();
    EXPECT_NE(second, name) << "each worker's name is its own";
    EXPECT_EQ(backend, (std::vector<pid_t>{std::min(readerTid, readerChildTid), std::max(readerTid, readerChildTid)}));

    // The backend's threads end while the program's thread runs on: the wait sees them end.
    releaseReader.set_value();
    EXPECT_TRUE(waitThreadsEnded(backend, 10s));
    EXPECT_TRUE(listed(otherTid));
    releaseOther.set_value();
    worker.join();
    other.join();
}
