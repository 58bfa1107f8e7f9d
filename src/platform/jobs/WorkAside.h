#pragma once
// Work that would hold the window's thread for a while (a message's transfer, a document handed to
// the printer, a disk sync, a photo decoded and written) runs on a worker thread while the window's
// thread keeps answering: `runAside` starts the work, runs the caller's `answer` (the progress
// window's events) every `kAnswerSliceMs` until the work ends, then gives the work's result, or
// throws again what the work threw. The worker has always ended when `runAside` returns (also when
// `answer` throws): no thread outlives the job that started it.
//
// The work must not touch the windows, the board or anything else the window's thread may use while
// it answers; it takes copies of what it reads, and what it gives back is used once it has ended.
#include <chrono>
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

namespace ombrix {

// How often the window's events run while the work goes on.
inline constexpr int kAnswerSliceMs = 20;

// For the tests: a step that every work aside takes first, on its worker thread (none when empty).
// A test holds the work there until the window's thread has answered, which shows that it answers
// while the work goes on. Set it while no work runs.
void setAsideGate(std::function<void()> gate);
// Takes the gate's step (the works aside call it first; the photo readers of the print job too).
void passAsideGate();

// Work that ends on a thread of its own, nobody waiting for it (the closing of a large file given
// up, say). The program does not end under it: every such thread is joined before the program ends
// (`joinLeftAside`, which the end of the program runs by itself too), so that none is cut off halfway
// nor runs while the program's statics go.
void leaveAside(std::function<void()> work);
// Waits for every work left aside so far.
void joinLeftAside();

// While a wait of the window's thread runs, each call of its `answer` is a slice of kAnswerSliceMs:
// an answer that can (the live progress window) runs the window's events as they come for that
// long, so that a click or a screen reader's request on the accessibility bus is answered at once,
// not at the slice's end; it says so by `answeredBySlice`. Outside a slice, `answerSliceMs` is 0.
int answerSliceMs();
void answeredBySlice();
// A slice ends before its time once what the wait is for may have come: a work aside that ends
// says so by `endAnswerSlice` (from its own thread), and the wait looks again at once. Without it a
// job of many short units (photo copies of a few milliseconds) would wait a whole slice for each.
// The answer that runs a slice names how to end it (`setAnswerSliceEnd`, called on the window's
// thread, which gives back the one it replaces) and asks `answerSliceEnded` before it starts.
void endAnswerSlice();
bool answerSliceEnded();
std::function<void()> setAnswerSliceEnd(std::function<void()> end);
class AnswerSlice {
public:
    AnswerSlice();
    ~AnswerSlice();
    AnswerSlice(const AnswerSlice &) = delete;
    AnswerSlice &operator=(const AnswerSlice &) = delete;
    bool waited() const;

private:
    int m_outer;
    bool m_outerWaited;
};

// The one way the window's thread waits for what another thread brings while the window answers:
// `arrived(wait)` waits at most `wait` for it and tells whether it is there. It is asked first without
// waiting; until it is there, `answer` (when given) runs as a slice, then `arrived` is asked again,
// waiting a slice of kAnswerSliceMs when the answer only let the pending events run. So what is there
// already is taken without an answer, and what an answer brought about (a cancel, a close) ends the
// wait at once when `arrived` looks at it. An answer that throws ends the wait.
inline void waitAnsweringUntil(const std::function<bool(std::chrono::milliseconds)> &arrived,
                               const std::function<void()> &answer)
{
    if (arrived(std::chrono::milliseconds(0)))
        return;
    for (;;) {
        bool waited = false;
        if (answer) {
            const AnswerSlice slice;
            // Asked again once the slice may be ended: what came before it is taken here.
            if (arrived(std::chrono::milliseconds(0)))
                return;
            answer();
            waited = slice.waited();
        }
        if (arrived(std::chrono::milliseconds(waited ? 0 : kAnswerSliceMs)))
            return;
    }
}

// Waits for a result, running `answer` (when given) as above until it is ready.
template <class T>
void waitAnswering(const std::future<T> &result, const std::function<void()> &answer)
{
    waitAnsweringUntil(
        [&result](std::chrono::milliseconds wait) { return result.wait_for(wait) == std::future_status::ready; },
        answer);
}

template <class Work>
std::invoke_result_t<std::decay_t<Work>> runAside(Work &&work, const std::function<void()> &answer)
{
    // A future of std::async waits for its thread when it is destroyed, whatever happens here.
    std::future<std::invoke_result_t<std::decay_t<Work>>> result =
        std::async(std::launch::async, [w = std::forward<Work>(work)]() mutable {
            passAsideGate();
            return w();
        });
    waitAnswering(result, answer);
    return result.get();
}

} // namespace ombrix
