#pragma once
// The threads of this process as the system lists them, and a wait for the end of some of them.
// A SANE backend reads through a thread of its own that the frontend has no handle on; this is how
// the acquisition worker knows that such a reader has ended (Linux: /proc/self/task, and a pidfd of
// the thread to sleep until its end). The backend's threads are told from the program's others by
// their name: Linux gives a new thread the name of the thread that started it, so the threads that
// a worker of a name of its own starts, and theirs, carry that name until they rename themselves.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace ombrix::capture {

// The ids of this process's threads now, in increasing order (empty when they cannot be read).
std::vector<pid_t> processThreads();

// The ids in `now` that are not in `before` (both in increasing order).
std::vector<pid_t> threadsStartedBetween(const std::vector<pid_t> &before, const std::vector<pid_t> &now);

// Gives the calling thread a name that no other thread of the process was given here (a prefix of
// at most 9 characters and a number, 15 characters at most as Linux keeps them), and returns it;
// empty when the thread could not be named.
std::string nameThreadApart(const char *prefix);

// The threads of the process now that are not in `before` (increasing order) and carry `name`: those
// that the thread named `name` by nameThreadApart started since `before` was taken, theirs too. With
// an empty name (a thread that could not be named), every thread started since `before`.
std::vector<pid_t> threadsStartedFrom(const std::vector<pid_t> &before, const std::string &name);

// Waits until each thread of `threads` has ended, `bound` at most in all. True when all of them have
// ended (a thread that has already gone counts as ended), false when one still ran at the bound.
bool waitThreadsEnded(const std::vector<pid_t> &threads, std::chrono::milliseconds bound);

} // namespace ombrix::capture
