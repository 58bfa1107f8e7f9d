#pragma once
// What the tests of the views that decode photos on worker threads share (header-only):
// - `DecodeGate`: holds every decode of the program's `PhotoDecoder`s until the test lets it go, and
//   notes the threads the decodes ran on;
// - `OutsideProber`: a thread of its own that keeps asking the window's thread, as a screen reader
//   asks over the accessibility bus, and counts the answers;
// - `spinUntil`: the window's loop run until a condition holds (bounded, so a hang fails);
// - `writeColourPhoto`: a plain photo of one colour, to tell each person's photo from the others.
#include "platform/pictures/PhotoDecoder.h"
#include "platform/jobs/WorkAside.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace ombrix::test {

// Runs the event loop until `done` holds; false after 20 s without it (a hang, not a slow machine).
inline bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The gate's state is shared with the hook each worker holds a copy of, so that a worker still
// leaving the gate when the gate goes touches nothing gone.
class DecodeGate {
public:
    DecodeGate()
    {
        ombrix::setAsideGate([s = m_s] {
            {
                const QMutexLocker lock(&s->mutex);
                s->threads.insert(QThread::currentThread());
            }
            ++s->held;
            while (!s->open.load() && !s->go.tryAcquire(1, 5)) {
            }
            --s->held;
            ++s->passed;
        });
    }
    ~DecodeGate()
    {
        openAll();
        ombrix::setAsideGate({});
    }
    DecodeGate(const DecodeGate &) = delete;
    DecodeGate &operator=(const DecodeGate &) = delete;

    // Lets `n` more decodes go.
    void let(int n) { m_s->go.release(n); }
    // Lets every decode go, now and from now on.
    void openAll() { m_s->open = true; }
    // Decodes waiting at the gate; decodes let through.
    int held() const { return m_s->held.load(); }
    int passed() const { return m_s->passed.load(); }
    // Whether a decode ran on `thread`.
    bool ranOn(QThread *thread) const
    {
        const QMutexLocker lock(&m_s->mutex);
        return m_s->threads.contains(thread);
    }
    int threadCount() const
    {
        const QMutexLocker lock(&m_s->mutex);
        return int(m_s->threads.size());
    }

private:
    struct State {
        QSemaphore go;
        std::atomic<bool> open{false};
        std::atomic<int> held{0}, passed{0};
        QMutex mutex;
        QSet<QThread *> threads;
    };
    std::shared_ptr<State> m_s = std::make_shared<State>();
};

// Asks the window's thread every 2 ms from a thread of its own and counts its answers; an answer is
// the window's loop running the call the prober posted. A question waits for its answer before the
// next is asked.
class OutsideProber {
public:
    // Made on the window's thread: its questions are answered there.
    OutsideProber()
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                const int asked = ++m_asked;
                QMetaObject::invokeMethod(m_receiver.get(), [this, asked] { m_answered = asked; },
                                          Qt::QueuedConnection);
                while (!m_stop.load() && m_answered.load() < asked)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~OutsideProber()
    {
        m_stop = true;
        m_thread.join();
        m_receiver.reset(); // a question still posted goes with it
    }
    OutsideProber(const OutsideProber &) = delete;
    OutsideProber &operator=(const OutsideProber &) = delete;

    int answers() const { return m_answered.load(); }
    // Runs the window's loop until `n` more questions than now have been answered.
    bool answersAgain(int n = 3)
    {
        const int from = answers();
        return spinUntil([&] { return answers() >= from + n; });
    }

private:
    std::unique_ptr<QObject> m_receiver = std::make_unique<QObject>();
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_asked{0}, m_answered{0};
};

// A w x h JPEG of one colour at `path`.
inline bool writeColourPhoto(const QString &path, const QColor &colour, QSize size = QSize(300, 400))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG", 95);
}

// Distinct colours, far apart: the n-th of `count`.
inline QColor distinctColour(int n, int count)
{
    return QColor::fromHsv(int(360.0 * n / count) % 360, 220, 210);
}

// Whether two colours are the same within a JPEG's error.
inline bool sameColour(const QColor &a, const QColor &b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace ombrix::test
