#pragma once
// How long the window went without answering, asked from outside its thread as a screen reader or
// an impatient user does: a thread of its own posts an event to the window's thread every
// `periodMs` and times the answer; the longest wait is the longest gap. Unlike a timer of the loop
// it needs nothing from the program to see a gap (a step that runs no events at all, a modal
// dialog's own loop, a paint).
//
// With `stacksAfterMs` > 0 it also tells where the window's thread was: while an answer is late by
// more than that, it samples the window thread's stack every `stacksAfterMs` (a signal whose handler
// takes a backtrace), and `printLongest` writes the samples of the longest gap to stderr, the
// innermost frame first (the benchmark links with its symbols exported, ENABLE_EXPORTS, so that the
// frames have names; pipe through c++filt). For finding a gap's step, not for measuring: the
// samples cost the window's thread a little. Header only; Linux.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <execinfo.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ombrix::bench {

class OutsideProber {
public:
    explicit OutsideProber(int periodMs = 10, int stacksAfterMs = 0)
        : m_periodMs(periodMs), m_stacksAfterMs(stacksAfterMs), m_window(pthread_self())
    {
        if (m_stacksAfterMs > 0) {
            struct sigaction sa {};
            sa.sa_handler = &OutsideProber::sample;
            sa.sa_flags = SA_RESTART;
            sigemptyset(&sa.sa_mask);
            sigaction(SIGUSR2, &sa, nullptr);
        }
    }
    ~OutsideProber()
    {
        stop();
        QCoreApplication::removePostedEvents(&m_target);
    }
    OutsideProber(const OutsideProber &) = delete;
    OutsideProber &operator=(const OutsideProber &) = delete;

    void start()
    {
        m_clock.start();
        m_longest = 0;
        m_running = true;
        m_thread = std::thread([this] { probe(); });
    }
    // Ends the probing; the longest wait for an answer, in microseconds.
    qint64 stop()
    {
        if (m_thread.joinable()) {
            // A probe still waiting is answered now, as the loop would have answered it next: the
            // time the window's thread spent before this call counts.
            QCoreApplication::sendPostedEvents(&m_target, QEvent::User);
            {
                const std::lock_guard<std::mutex> g(m_target.lock);
                m_running = false;
                m_target.cv.notify_all();
            }
            m_thread.join();
        }
        return m_longest;
    }
    qint64 longest() const { return m_longest; }
    // When the longest gap began, in microseconds from `start`.
    qint64 longestAt() const { return m_longestAt; }

    // Every answer late by more than `stacksAfterMs`: when it was asked, how long it waited, and the
    // program's three innermost frames of each sample, on stderr.
    void printLate() const
    {
        for (const Late &l : m_late)
            std::fprintf(stderr, "late answer at %.3f s: %.3f s%s\n", l.at / 1e6, l.waited / 1e6, l.where.c_str());
    }

    // The stack samples of the longest gap, on stderr.
    void printLongest() const
    {
        std::fprintf(stderr, "longest gap %.3f s, begun %.3f s after the start; %zu samples of the window's thread:\n",
                     m_longest / 1e6, m_longestAt / 1e6, m_longestSamples.size());
        int k = 0;
        for (const std::vector<void *> &s : m_longestSamples) {
            std::fprintf(stderr, "-- sample %d\n", ++k);
            backtrace_symbols_fd(const_cast<void *const *>(s.data()), int(s.size()), 2);
        }
    }

private:
    // Lives on the window's thread: the probe's events are served there.
    struct Answered : QObject {
        std::mutex lock;
        std::condition_variable cv;
        quint64 served = 0;
        bool event(QEvent *e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            const std::lock_guard<std::mutex> g(lock);
            ++served;
            cv.notify_all();
            return true;
        }
    };

    void probe()
    {
        quint64 asked = 0;
        while (m_running) {
            const qint64 sent = m_clock.nsecsElapsed() / 1000;
            std::vector<std::vector<void *>> samples;
            ++asked;
            QCoreApplication::postEvent(&m_target, new QEvent(QEvent::User));
            {
                std::unique_lock<std::mutex> g(m_target.lock);
                for (;;) {
                    const int wait = m_stacksAfterMs > 0 ? m_stacksAfterMs : 1000;
                    if (m_target.cv.wait_for(g, std::chrono::milliseconds(wait), [&] { return m_target.served >= asked || !m_running; }))
                        break;
                    if (m_stacksAfterMs > 0) {
                        g.unlock();
                        samples.push_back(takeSample());
                        g.lock();
                    }
                }
                if (m_target.served < asked)
                    return; // stopped: the window's thread is joining this one
            }
            const qint64 waited = m_clock.nsecsElapsed() / 1000 - sent;
            if (!samples.empty())
                m_late.push_back({sent, waited, where(samples)});
            if (waited > m_longest) {
                m_longest = waited;
                m_longestAt = sent;
                m_longestSamples = std::move(samples);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(m_periodMs));
        }
    }

    // The program's innermost frames of each sample, the outermost of the distinct ones kept apart.
    static std::string where(const std::vector<std::vector<void *>> &samples)
    {
        std::string out;
        for (const std::vector<void *> &s : samples) {
            if (s.empty())
                continue;
            char **names = backtrace_symbols(const_cast<void *const *>(s.data()), int(s.size()));
            int shown = 0;
            out += "\n     ";
            for (size_t k = 2; k < s.size() && shown < 3; ++k) {
                const std::string n = names[k];
                if (n.find("(_ZN6ombrix") == std::string::npos || n.find("OutsideProber") != std::string::npos)
                    continue;
                out += ' ' + n.substr(n.find('(') + 1, n.find('+') - n.find('(') - 1);
                ++shown;
            }
            std::free(names);
        }
        return out;
    }

    std::vector<void *> takeSample()
    {
        s_ready = false;
        pthread_kill(m_window, SIGUSR2);
        for (int i = 0; i < 200 && !s_ready; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (!s_ready)
            return {};
        return std::vector<void *>(s_frames, s_frames + s_depth);
    }
    static void sample(int)
    {
        s_depth = backtrace(s_frames, kDepth);
        s_ready = true;
    }

    static constexpr int kDepth = 48;
    static inline void *s_frames[kDepth];
    static inline int s_depth = 0;
    static inline std::atomic<bool> s_ready{false};

    const int m_periodMs;
    const int m_stacksAfterMs;
    const pthread_t m_window;
    QElapsedTimer m_clock;
    std::atomic<bool> m_running{false};
    Answered m_target;
    std::thread m_thread;
    std::atomic<qint64> m_longest{0};
    qint64 m_longestAt = 0;
    std::vector<std::vector<void *>> m_longestSamples;
    struct Late {
        qint64 at, waited;
        std::string where;
    };
    std::vector<Late> m_late;
};

} // namespace ombrix::bench
