#include "platform/capture/SaneAcquisition.h"

#include "platform/jobs/WorkAside.h"
#include "platform/capture/SaneLibrary.h"
#include "platform/capture/ThreadEnds.h"

#include <utility>
#include <vector>

namespace ombrix::capture {

namespace {
constexpr qint64 kMaxPageBytes = qint64(1) << 30; // a page larger than 1 GiB is refused
constexpr size_t kQueuedPages = 2;                 // pages read ahead of the window
// How long the worker waits at most for the backend's threads to end before it tells the device: a
// reader that waits for a frontend that no longer reads (its pipe full) ends only when told.
constexpr std::chrono::milliseconds kReaderEndBound{1000};

std::function<void(SaneAcquisitionSeam::Step)> &seamStep()
{
    static std::function<void(SaneAcquisitionSeam::Step)> step;
    return step;
}

void runSeam(SaneAcquisitionSeam::Step step)
{
    if (seamStep())
        seamStep()(step);
}

// The installed answer of the scanner waits, run with the acquisition's lock let go (none when no
// answer is installed: the wait only waits).
std::function<void()> answerUnlocked(std::unique_lock<std::mutex> &lock)
{
    if (!scannerWaits().answer)
        return {};
    return [&lock] {
        lock.unlock();
        scannerWaits().answer();
        lock.lock();
    };
}
} // namespace

SaneAcquisitionSeam::SaneAcquisitionSeam(std::function<void(Step)> step)
    : m_previous(std::exchange(seamStep(), std::move(step)))
{
}

SaneAcquisitionSeam::~SaneAcquisitionSeam() { seamStep() = std::move(m_previous); }

SaneAcquisition::SaneAcquisition(SANE_Handle handle, bool feeder) : m_handle(handle), m_feeder(feeder)
{
    m_worker = std::thread([this] { work(); });
}

SaneAcquisition::~SaneAcquisition()
{
    cancel();
    if (m_worker.joinable())
        m_worker.join();
}

// One page: every frame from sane_start to its end of file. A cancel is looked at between two
// frames (the reader of the frame before has ended) and makes the rest of the frame under way be read
// and dropped.
SANE_Status SaneAcquisition::readPage(QList<SaneFrame> &frames)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        if (m_cancelRequested)
            return SANE_STATUS_CANCELLED;
        m_threadsBeforeStart = processThreads();
        SANE_Status status = sane_start(m_handle);
        if (status != SANE_STATUS_GOOD)
            return status;
        runSeam(SaneAcquisitionSeam::Started);
        SANE_Parameters p;
        status = sane_get_parameters(m_handle, &p);
        if (status != SANE_STATUS_GOOD)
            return status;
        SaneFrame frame;
        frame.format = p.format;
        frame.depth = p.depth;
        frame.pixelsPerLine = p.pixels_per_line;
        frame.bytesPerLine = p.bytes_per_line;
        if (p.lines > 0 && p.bytes_per_line > 0) {
            const qint64 expectedBytes = qint64(p.lines) * p.bytes_per_line;
            if (expectedBytes > kMaxPageBytes)
                return SANE_STATUS_NO_MEM;
            frame.data.reserve(expectedBytes);
        }
        for (;;) {
            SANE_Int length = 0;
            status = sane_read(m_handle, reinterpret_cast<SANE_Byte *>(buffer.data()), SANE_Int(buffer.size()), &length);
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return status;
            if (m_cancelRequested) {
                frame.data.clear();
                continue;
            }
            if (frame.data.size() + length > kMaxPageBytes)
                return SANE_STATUS_NO_MEM;
            frame.data.append(buffer.data(), length);
        }
        if (m_cancelRequested)
            return SANE_STATUS_CANCELLED;
        frames.append(frame);
        if (p.last_frame)
            return SANE_STATUS_GOOD;
    }
}

void SaneAcquisition::work()
{
    m_threadsBeforeStart = processThreads();
    ScanEnd end = ScanEnd::Completed;
    QString error;
    for (int page = 0;; ++page) {
        QList<SaneFrame> frames;
        const SANE_Status status = readPage(frames);
        if (m_cancelRequested || status == SANE_STATUS_CANCELLED) {
            end = ScanEnd::Cancelled;
            break;
        }
        if (status == SANE_STATUS_NO_DOCS && page > 0)
            break; // the feeder is empty: every page came
        if (status != SANE_STATUS_GOOD) {
            end = ScanEnd::DeviceError;
            error = saneStatusText(status);
            break;
        }
        QImage image = saneFramesToImage(frames);
        if (image.isNull()) {
            end = ScanEnd::DeviceError;
            error = QStringLiteral("Le périphérique a envoyé une image illisible.");
            break;
        }
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_queue.size() < kQueuedPages || m_cancelRequested; });
            if (m_cancelRequested) {
                end = ScanEnd::Cancelled;
                break;
            }
            m_queue.push_back(std::move(image));
        }
        m_cv.notify_all();
        if (!m_feeder)
            break;
    }
    // The backend's threads of the last page first (see SaneAcquisition.h): the window answers
    // meanwhile through its wait.
    waitThreadsEnded(threadsStartedBetween(m_threadsBeforeStart, processThreads()), kReaderEndBound);
    runSeam(SaneAcquisitionSeam::Cancelling);
    sane_cancel(m_handle);
    {
        std::lock_guard lock(m_mutex);
        m_workerDone = true;
        m_end = end;
        m_error = error;
    }
    m_cv.notify_all();
}

SaneAcquisition::Next SaneAcquisition::next(ScannedImage &image)
{
    // The window answers while the page is awaited (its "Annuler" cancels, a close ends the source),
    // and what an answer did is seen before the next slice of the wait.
    std::unique_lock lock(m_mutex);
    waitAnsweringUntil(
        [&](std::chrono::milliseconds slice) {
            return m_cv.wait_for(lock, slice, [&] { return !m_queue.empty() || m_workerDone || m_cancelRequested; });
        },
        answerUnlocked(lock));
    if (m_cancelRequested)
        return Next::Cancelled;
    if (m_queue.empty())
        return Next::Ended;
    image.picture = std::move(m_queue.front());
    m_queue.pop_front();
    image.received = ++m_delivered;
    if (!m_feeder)
        image.remaining = 1 - m_delivered;
    else if (m_workerDone && m_end == ScanEnd::Completed)
        image.remaining = int(m_queue.size());
    else
        image.remaining = -1;
    lock.unlock();
    m_cv.notify_all(); // room for the next page
    return Next::Image;
}

void SaneAcquisition::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelRequested)
            return;
        m_cancelRequested = true;
    }
    m_cv.notify_all();
}

void SaneAcquisition::finish()
{
    {
        std::unique_lock lock(m_mutex);
        waitAnsweringUntil([&](std::chrono::milliseconds slice) { return m_cv.wait_for(lock, slice, [&] { return m_workerDone; }); },
                           answerUnlocked(lock));
        m_queue.clear();
    }
    if (m_worker.joinable())
        m_worker.join();
}

ScanEnd SaneAcquisition::end() const
{
    std::lock_guard lock(m_mutex);
    return m_end;
}

QString SaneAcquisition::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

} // namespace ombrix::capture
