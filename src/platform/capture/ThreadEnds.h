#pragma once
// The threads of this process as the system lists them, and a wait for the end of some of them.
// A SANE backend reads through a thread of its own that the frontend has no handle on; this is how
// the acquisition worker knows that such a reader has ended (Linux: /proc/self/task, and a pidfd of
// the thread to sleep until its end). The threads awaited are all those started since a moment, by
// whatever thread and under whatever name: no mark a thread carries tells a backend's threads from
// the program's others for sure (a name is inherited, but a thread may rename itself).
#include <sys/types.h>

#include <chrono>
#include <vector>

namespace ombrix::capture {

// The ids of this process's threads now, in increasing order (empty when they cannot be read).
std::vector<pid_t> processThreads();

// The ids in `now` that are not in `before` (both in increasing order).
std::vector<pid_t> threadsStartedBetween(const std::vector<pid_t> &before, const std::vector<pid_t> &now);

// Waits until each thread of `threads` has ended, `bound` at most in all. True when all of them have
// ended (a thread that has already gone counts as ended), false when one still ran at the bound.
bool waitThreadsEnded(const std::vector<pid_t> &threads, std::chrono::milliseconds bound);

} // namespace ombrix::capture
