#pragma once
// One acquisition of an open SANE device: the pages read by a worker thread (two pages at most ahead
// of the window; a feeder until it has no more documents) and handed to the window's thread one by
// one, which waits for them through the one wait of that thread (`waitAnsweringUntil`), running the
// installed answer of the scanner waits (`scannerWaits`) between its slices.
//
// No clock decides anything but a safety bound: a cancel is seen by the worker between two reads, and
// the page under way is read to its end and dropped before the device is told. A backend that reads
// through a thread of its own (SANE's "test" backend, and many others through sanei_thread) stops
// that thread wherever it stands when told, which can leave the thread's memory locks taken and hang
// the program; at the end of a page its reader has ended, and after a failure the worker waits for
// the end of the threads that the page's start began from the worker (`ThreadEnds`: those that carry
// the worker's name; a second at most, for a reader that only ends when told) before it tells the
// device. The worker alone calls the device while it runs.
#include "platform/capture/ScannerSource.h"
#include "platform/capture/SaneFrames.h"

#include <sane/sane.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace ombrix::capture {

class SaneAcquisition {
public:
    // Starts the worker on the device (started with sane_start by the worker for each page).
    SaneAcquisition(SANE_Handle handle, bool feeder);
    // Cancels and waits for the worker when it still runs.
    ~SaneAcquisition();
    SaneAcquisition(const SaneAcquisition &) = delete;
    SaneAcquisition &operator=(const SaneAcquisition &) = delete;

    enum class Next { Image, Ended, Cancelled };
    // Waits for the next page, the window answering meanwhile. `Image`: `image` holds it; `Ended`: no
    // page will come (`end` and `error` say why); `Cancelled`: a cancel came (perhaps during the wait).
    Next next(ScannedImage &image);
    // Asks the worker to stop (from the window's thread, a button's click during the wait).
    void cancel();
    bool cancelRequested() const { return m_cancelRequested; }
    // Waits for the worker's end, the window answering meanwhile, and joins it.
    void finish();

    ScanEnd end() const;
    QString error() const;

private:
    void work();
    SANE_Status readPage(QList<SaneFrame> &frames);

    SANE_Handle m_handle;
    bool m_feeder;
    std::thread m_worker;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<QImage> m_queue;
    bool m_workerDone = false;
    std::atomic<bool> m_cancelRequested{false};
    ScanEnd m_end = ScanEnd::None;
    QString m_error;
    int m_delivered = 0;
    std::vector<pid_t> m_threadsBeforeStart; // the worker's alone: the process's threads before sane_start
    std::string m_workerName;                // the worker's alone: its thread's name, which the backend's threads inherit
};

} // namespace ombrix::capture
