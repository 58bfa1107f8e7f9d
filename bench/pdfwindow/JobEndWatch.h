#pragma once
// What the window jobs' benchmark sees of a job's end from outside the job: when the last file got
// its name (an inotify watch of the output folder, on a thread of its own), when the progress
// window went, an end box came up and the output dialog came back (an event filter of the
// application and the box handler, on the window's thread), and an "Annuler" clicked as a user
// clicks it (posted to the window's thread from a thread of its own at a moment of the job, so
// that a window that does not answer delays the click as it would a user's). Every time is read
// from one steady clock, in microseconds. Header only; Linux.
#include "platform/jobs/widgets/FrmWait.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace ombrix::bench {

inline qint64 steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The moments files of a folder got their names (created, linked or renamed there), for the names
// that `counts` takes.
class LastWriteWatch {
public:
    LastWriteWatch(const QString &folder, std::function<bool(const QString &name)> counts) : m_counts(std::move(counts))
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0 || ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO) < 0)
            return;
        m_thread = std::thread([this] { watch(); });
    }
    ~LastWriteWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LastWriteWatch(const LastWriteWatch &) = delete;
    LastWriteWatch &operator=(const LastWriteWatch &) = delete;

    // When the last file that counts got its name (0: none did), and how many did.
    qint64 last() const { return m_last; }
    int count() const { return m_count; }

private:
    void watch()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            const qint64 at = steadyMicroseconds();
            for (ssize_t i = 0; n > 0 && i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + i);
                if (e->len > 0 && m_counts(QFile::decodeName(e->name))) {
                    m_last = at;
                    ++m_count;
                }
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

    std::function<bool(const QString &)> m_counts;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_last{0};
    std::atomic<int> m_count{0};
    std::thread m_thread;
};

// The moments the progress window was hidden, a box came up and a window of `dialogClass` was shown.
class EndMoments : public QObject {
public:
    explicit EndMoments(const char *dialogClass) : m_dialogClass(dialogClass) { qApp->installEventFilter(this); }
    ~EndMoments() override { qApp->removeEventFilter(this); }

    void boxShown() { m_boxes.push_back(steadyMicroseconds()); }
    // The first moment of `list` at or after `from` (0: none).
    static qint64 firstFrom(const std::vector<qint64> &list, qint64 from)
    {
        for (const qint64 t : list)
            if (t >= from)
                return t;
        return 0;
    }
    // The end as the user sees it after `from`: the progress window gone, or a box up, whichever
    // came first (0: neither).
    qint64 endFrom(qint64 from) const
    {
        const qint64 hidden = firstFrom(m_progressHidden, from), box = firstFrom(m_boxes, from);
        if (!hidden || !box)
            return hidden ? hidden : box;
        return std::min(hidden, box);
    }
    // The dialog back after `from` (0: it did not come back).
    qint64 dialogFrom(qint64 from) const { return firstFrom(m_dialogShown, from); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<FrmWait *>(watched))
            m_progressHidden.push_back(steadyMicroseconds());
        else if (event->type() == QEvent::Show && watched->isWidgetType()
                 && static_cast<QWidget *>(watched)->isWindow() && watched->inherits(m_dialogClass))
            m_dialogShown.push_back(steadyMicroseconds());
        return false;
    }

private:
    const char *m_dialogClass;
    std::vector<qint64> m_progressHidden, m_boxes, m_dialogShown;
};

// "Annuler" of the progress window clicked `afterMs` after `start`, as a user clicks it: the click
// is posted to the window's thread then, and again every 5 ms until the button is there.
class CancelClicker {
public:
    void start(int afterMs)
    {
        m_thread = std::thread([this, afterMs] {
            const qint64 at = steadyMicroseconds() + qint64(afterMs) * 1000;
            while (!m_stop && steadyMicroseconds() < at)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (!m_stop && !m_clicked) {
                const qint64 posted = steadyMicroseconds();
                if (!m_asking.exchange(true)) {
                    QMetaObject::invokeMethod(qApp, [this, posted] { click(posted); }, Qt::QueuedConnection);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~CancelClicker() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    }
    // When the click was posted (0: never made) and the progress text when it was made.
    qint64 clickedAt() const { return m_clicked; }
    QString stage() const
    {
        const std::lock_guard<std::mutex> g(m_lock);
        return m_stage;
    }

private:
    void click(qint64 posted)
    {
        m_asking = false;
        if (m_clicked || m_stop)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *wait = qobject_cast<FrmWait *>(w);
            if (!wait || !wait->isVisible() || !wait->cmdCancel() || !wait->cmdCancel()->isVisible())
                continue;
            {
                const std::lock_guard<std::mutex> g(m_lock);
                m_stage = wait->lblInfo()->text();
            }
            m_clicked = posted;
            wait->cmdCancel()->click();
            return;
        }
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false}, m_asking{false};
    std::atomic<qint64> m_clicked{0};
    mutable std::mutex m_lock;
    QString m_stage;
};

} // namespace ombrix::bench
