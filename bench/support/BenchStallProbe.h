#pragma once
// A prober outside the window's event loop: a thread of its own watches a stamp that a timer of the
// window's loop renews every 5 ms; once the loop has not renewed it for `thresholdMs`, the prober
// takes the window thread's call stack (a signal to that thread, whose handler records the return
// addresses) every `everyMs` while the stall lasts, so that the step that held the loop is named
// where it held it, not after. The frames are printed to stderr at `stop` as "binary(+offset)"
// (`addr2line -f -C -e binary offset` names the function). Header only; Linux and glibc.
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ombrix::bench {

class StallProbe {
public:
    explicit StallProbe(int thresholdMs = 150, int everyMs = 50) : m_threshold(thresholdMs), m_every(everyMs)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_stamp.store(nowMs()); });
    }
    ~StallProbe() { stop(); }

    // Starts watching the calling thread (the window's).
    void start()
    {
        void *warm[4];
        backtrace(warm, 4); // loads the unwinder now: the signal handler must not
        m_target = pthread_self();
        struct sigaction sa {};
        sa.sa_handler = &StallProbe::onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGPROF, &sa, nullptr);
        m_stamp.store(nowMs());
        m_timer.start();
        m_running = true;
        m_thread = std::thread([this] { watch(); });
    }
    // Stops watching and prints the stacks taken.
    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        m_thread.join();
        m_timer.stop();
        for (const Sample &s : m_samples) {
            std::fprintf(stderr, "stall: the loop unserved for %lld ms, stack:\n", (long long)s.stalledMs);
            backtrace_symbols_fd(const_cast<void *const *>(s.frames.data()), int(s.frames.size()), STDERR_FILENO);
        }
        m_samples.clear();
    }

private:
    struct Sample {
        qint64 stalledMs;
        std::vector<void *> frames;
    };
    static qint64 nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    static std::atomic<int> &depth()
    {
        static std::atomic<int> d{-1};
        return d;
    }
    static void **frames()
    {
        static void *f[64];
        return f;
    }
    static void onSignal(int)
    {
        depth().store(backtrace(frames(), 64));
    }
    void watch()
    {
        qint64 lastSample = 0;
        while (m_running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const qint64 now = nowMs(), stalled = now - m_stamp.load();
            if (stalled < m_threshold || now - lastSample < m_every)
                continue;
            lastSample = now;
            depth().store(-1);
            pthread_kill(m_target, SIGPROF);
            for (int i = 0; i < 100 && depth().load() < 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const int n = depth().load();
            if (n > 0 && m_samples.size() < 200)
                m_samples.push_back({stalled, std::vector<void *>(frames(), frames() + n)});
        }
    }

    const int m_threshold, m_every;
    QTimer m_timer;
    std::atomic<qint64> m_stamp{0};
    std::atomic<bool> m_running{false};
    pthread_t m_target{};
    std::thread m_thread;
    std::vector<Sample> m_samples;
};

} // namespace ombrix::bench
