// The threads of the process and the wait for their end, with which a failed scanner page waits for
// the backend's reader before the device is told: a thread started is seen, a wait on it lasts while
// it runs (up to the bound) and ends once it has ended, before anyone joins it.
#include "platform/capture/ThreadEnds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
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
