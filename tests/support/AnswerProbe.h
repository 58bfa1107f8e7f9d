#pragma once
// Whether a job's window answers while the job's slow work goes on, seen from outside its thread,
// as a screen reader asks: the probe stands at the gate every work aside passes first
// (`setAsideGate`), on the work's own thread. There it posts an event to the window's thread (the
// thread that made the probe) and holds the work until that event was served, then a second one,
// or until `holdMs` ran out (for the whole hold). A work released by the answer shows that the
// window's thread ran its events while the work went on; one released by the clock, that it was waiting for the work. The tests check these
// counts, never a time, so a slow machine only makes them slower.
//
// `LoopingProgressWindow` is the progress window as the job sees it, paced as the live window is,
// the window's loop running its events at every turn of the job while it lives (WindowTurns.h).
// Header only.
#include "WindowTurns.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/WorkAside.h"

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace testsupport {

class LoopingProgressWindow : public ombrix::SilentProgressWindow {
public:
    LoopingProgressWindow() { paced = true; }
    void show() override
    {
        SilentProgressWindow::show();
        ombrix::windowTurn();
    }

private:
    RunningEvents m_loop;
};

class AnswerProbe {
public:
    explicit AnswerProbe(int holdMs = 10000) : m_holdMs(holdMs)
    {
        ombrix::setAsideGate([this] { gate(); });
    }
    ~AnswerProbe() { ombrix::setAsideGate({}); }
    AnswerProbe(const AnswerProbe &) = delete;
    AnswerProbe &operator=(const AnswerProbe &) = delete;

    int held() const { return m_held; }             // works that reached the gate
    int answered() const { return m_answered; }     // released by an answer of the window's thread
    int unanswered() const { return m_unanswered; } // released by the clock

    // Runs on the window's thread when it serves the probe's event (a click on "Annuler", say).
    std::function<void()> onAnswer;

private:
    // Holds the work until the window's thread has served two events of the probe, one after the
    // other: it answered, and once its caller had gone on from that answer, answered again (what the
    // first answer led to, such as a cancel request, is then in place before the work goes on). An
    // answer served within a turn of the window's loop (`windowTurn`) counts as gone on from once that
    // turn has ended: two events served by one turn are asked again until a later turn serves one.
    void gate()
    {
        ++m_held;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_holdMs);
        Served first = served(deadline), next;
        if (first.ok)
            for (next = served(deadline); next.ok && first.inTurn && next.turnsEnded == first.turnsEnded;
                 next = served(deadline))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (first.ok && next.ok)
            ++m_answered;
        else
            ++m_unanswered;
    }
    struct Served {
        bool ok = false;         // served before the deadline
        bool inTurn = false;     // within a turn of the window's loop
        unsigned turnsEnded = 0; // the turns ended before it was served
    };
    Served served(std::chrono::steady_clock::time_point deadline)
    {
        auto done = std::make_shared<std::promise<Served>>();
        std::future<Served> answer = done->get_future();
        QMetaObject::invokeMethod(
            &m_window,
            [this, done] {
                if (onAnswer)
                    onAnswer();
                done->set_value({true, ombrix::inWindowTurn(), ombrix::windowTurnsEnded()});
            },
            Qt::QueuedConnection);
        if (answer.wait_until(deadline) != std::future_status::ready)
            return {};
        return answer.get();
    }

    QObject m_window; // lives on the window's thread: the probe's events are served there
    int m_holdMs;
    std::atomic<int> m_held{0}, m_answered{0}, m_unanswered{0};
};

} // namespace testsupport
