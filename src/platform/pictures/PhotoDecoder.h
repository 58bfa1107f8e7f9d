#pragma once
// Photos decoded on worker threads for a window that keeps answering while they decode (the page
// view, the org chart viewer). A camera photo of a few megabytes takes a tenth of a second or more
// to decode even reduced: a screen of them decoded on the window's thread would leave the window
// without an answer for seconds.
//
// The window asks for a photo under a key (what it finds the result by: a path, and the size it is
// drawn at) with the work that decodes it, which must touch nothing of the window. Worker threads
// run the requests in the order they came; each result comes back on the decoder's thread (the
// window's) through the signal `decoded`, between two of its events. A key asked for whose result
// has not come yet is not asked twice. `dropQueued` forgets the requests no worker has started (a
// page turned, a zoom): their results never come. Destroying the decoder forgets the requests not
// started and waits for the ones running (one photo each at most): no thread outlives it, and no
// result comes after it.
#include <QObject>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <mutex>

namespace ombrix {

struct DecodedPhoto {
    QImage image; // null when there is no picture to draw
    QSize size;   // the picture's upright size; invalid when the file is no picture
    QRectF rect;  // where the picture is drawn, as the work placed it
    QString note = {}; // why a picture is not drawn, to be shown in its place (too large), else empty
};

class PhotoDecoder : public QObject {
    Q_OBJECT
public:
    using Work = std::function<DecodedPhoto()>;

    // `threads` 0: the machine's processors less one for the window, from 1 to 8.
    explicit PhotoDecoder(int threads = 0, QObject *parent = nullptr);
    ~PhotoDecoder() override;
    PhotoDecoder(const PhotoDecoder &) = delete;
    PhotoDecoder &operator=(const PhotoDecoder &) = delete;

    // Queues `work` under `key`; false, and nothing queued, when the key is awaited already.
    bool request(const QString &key, Work work);
    // Forgets the requests that no worker has started.
    void dropQueued();
    // The requests whose result has not come yet, the running ones included.
    int pending() const { return int(m_pending.size()); }
    bool isPending(const QString &key) const { return m_pending.contains(key); }
    int threads() const { return m_threads; }

signals:
    // On the decoder's thread, once for each request that ran.
    void decoded(const QString &key, const ombrix::DecodedPhoto &photo);

private:
    struct Job {
        QString key;
        Work work;
    };
    void runJobs();
    void deliver(const QString &key, const DecodedPhoto &photo);

    int m_threads = 1;
    QSet<QString> m_pending; // the decoder's thread only
    std::mutex m_mutex;      // guards the two below
    std::deque<Job> m_queue;
    int m_workers = 0;       // workers started and not finished
    QThreadPool m_pool;
};

} // namespace ombrix
