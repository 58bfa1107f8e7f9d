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

// While `waitAnswering` waits, each call of its `answer` is a slice of kAnswerSliceMs: an answer
// that can (the live progress window) runs the window's events as they come for that long, so that
// a click or a screen reader's request on the accessibility bus is answered at once, not at the
// slice's end; it says so by `answeredBySlice`. Outside a slice, `answerSliceMs` is 0.
int answerSliceMs();
void answeredBySlice();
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

// Waits for a result, running `answer` (when given) until it is ready: each call a slice, or, for an
// answer that only lets the pending events run, once every kAnswerSliceMs.
template <class T>
void waitAnswering(const std::future<T> &result, const std::function<void()> &answer)
{
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        bool waited = false;
        if (answer) {
            const AnswerSlice slice;
            answer();
            waited = slice.waited();
        }
        if (!waited)
            result.wait_for(std::chrono::milliseconds(kAnswerSliceMs));
    }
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
