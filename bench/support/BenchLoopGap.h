#pragma once
// How long a job's window went without answering: a 5 ms timer of the window's event loop records
// each time the loop serves it, and the longest time between two services is the longest a click,
// a repaint or a screen reader's question would have waited. The job's progress window runs the
// loop whenever the job lets its events run (`LoopingProgressWindow` of the tests' support), as the
// live window does. Header only: the benchmarks that include it link the platform library.
#include "AnswerProbe.h"
#include "BenchPhotos.h"
#include "platform/jobs/Progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace ombrix::bench {

// The progress window as the job sees it (running the event loop whenever the job lets events run).
using testsupport::LoopingProgressWindow;

class LoopGap {
public:
    // `window`: whose text names the step where the longest gap began (none when null).
    explicit LoopGap(const SilentProgressWindow *window = nullptr) : m_window(window)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { served(m_window ? m_window->info : QString()); });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_endLongest = 0;
        m_timer.start();
    }
    // Ends the measure (the time since the last service counts too); the longest gap in microseconds.
    qint64 stop()
    {
        m_timer.stop();
        const qint64 now = m_clock.nsecsElapsed() / 1000;
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_after = QStringLiteral("(the end of the job)");
        }
        m_endLongest = std::max(m_endLongest, now - m_last);
        return m_longest;
    }
    qint64 elapsedMicroseconds() const { return m_clock.nsecsElapsed() / 1000; }
    // What the window showed when the longest gap began.
    const QString &after() const { return m_after; }
    // The longest gap at the job's end: begun once the window showed its last count ("900/900"),
    // or after its last service (call `stop` first).
    qint64 endGap() const { return m_endLongest; }

private:
    void served(const QString &info)
    {
        const qint64 now = m_clock.nsecsElapsed() / 1000;
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_after = m_step;
        }
        if (lastCount(m_step))
            m_endLongest = std::max(m_endLongest, now - m_last);
        m_last = now;
        m_step = info;
    }

    // Whether a progress text ends with its last count, "n/n".
    static bool lastCount(const QString &text)
    {
        const qsizetype slash = text.lastIndexOf(u'/');
        if (slash <= 0 || slash + 1 >= text.size())
            return false;
        qsizetype from = slash;
        while (from > 0 && text.at(from - 1).isDigit())
            --from;
        return from < slash && QStringView(text).mid(from, slash - from) == QStringView(text).mid(slash + 1);
    }

    const SilentProgressWindow *m_window;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_endLongest = 0;
    QString m_step = QStringLiteral("(the start of the job)");
    QString m_after;
};

// A job watched as the program runs it: its time, its processor time and the longest gap of the
// window's loop, with what the window showed when that gap began.
struct Watched {
    qint64 elapsed = 0;
    qint64 cpu = 0;
    qint64 longestGap = 0;
    qint64 endGap = 0; // the longest gap at the job's end
    QString after;
};

// Runs `job` with the looping progress window installed (as the live window lets events run; none
// for a job that has its own window) and watches it; no progress window is left installed.
inline Watched watchJob(const std::function<void()> &job, bool progressWindow = true)
{
    LoopingProgressWindow wait;
    if (progressWindow)
        setProgressWindow(&wait);
    LoopGap gap(progressWindow ? &wait : nullptr);
    const qint64 cpu0 = cpuMicroseconds();
    gap.start();
    job();
    Watched w;
    w.elapsed = gap.elapsedMicroseconds();
    w.longestGap = gap.stop();
    w.cpu = cpuMicroseconds() - cpu0;
    w.after = gap.after();
    w.endGap = gap.endGap();
    if (progressWindow)
        setProgressWindow(nullptr);
    return w;
}

} // namespace ombrix::bench
