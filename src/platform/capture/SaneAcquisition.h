#pragma once
// One acquisition of an open SANE device: the pages read by a worker thread (two pages at most ahead
// of the window; a feeder until it has no more documents) and handed to the window's thread one by
// one, which waits for them through the one wait of that thread (`waitAnsweringUntil`), running the
// installed answer of the scanner waits (`scannerWaits`) between its slices.
//
// No clock decides anything but a safety bound: a cancel is seen by the worker between two reads, and
// the page under way is read to its end and dropped before the device is told. The worker alone
// calls the device while it runs.
//
// Why the device is told only after a wait (`sane_cancel`, however the acquisition ends): a backend
// that reads through a thread of its own (SANE's "test" backend, and many others through
// sanei_thread) stops that thread wherever it stands when told, which can leave the thread's memory
// locks taken, and hang the program, when the thread is in the middle of its exit. So the worker
// first waits for every thread of the process started since the last page's start (`ThreadEnds`),
// a second at most. Why that is enough: a backend's page threads are started by `sane_start`, which
// runs after that list was taken, so each of them is among those awaited whatever it is named (a
// thread that renames itself included); a thread that ends does so within microseconds of leaving
// its work, so one still running at the bound is blocked (a reader waiting for a frontend that no
// longer reads), not exiting, and may be told; the program's own threads started meanwhile only
// lengthen the wait, up to the bound, and the window answers throughout. A backend that reads in a
// process of its own (sanei_thread without threads) shares no lock with the program.
// The acquisition is not moved to a child process: the device stays open in the program between
// acquisitions for its settings, and a USB device (libusb) can be used by one process only and does
// not survive a fork.
#include "platform/capture/ScannerSource.h"
#include "platform/capture/SaneFrames.h"

#include <sane/sane.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace ombrix::capture {

// For the tests: steps the worker runs on its thread just after each `sane_start` that succeeded
// (`Started`) and just before it tells the device (`Cancelling`). While one lives its steps hold;
// the ones before it come back when it goes. Make it while no acquisition runs.
class SaneAcquisitionSeam {
public:
    enum Step { Started, Cancelling };
    explicit SaneAcquisitionSeam(std::function<void(Step)> step);
    ~SaneAcquisitionSeam();
    SaneAcquisitionSeam(const SaneAcquisitionSeam &) = delete;
    SaneAcquisitionSeam &operator=(const SaneAcquisitionSeam &) = delete;

private:
    std::function<void(Step)> m_previous;
};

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
    std::vector<pid_t> m_threadsBeforeStart; // the worker's alone: the process's threads before the last sane_start
};

} // namespace ombrix::capture
