#include "platform/capture/SaneScannerSource.h"

#include "platform/WorkAside.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace ombrix::capture {

QString saneStatusText(int status)
{
    switch (status) {
    case SANE_STATUS_GOOD: return {};
    case SANE_STATUS_UNSUPPORTED: return QStringLiteral("Le périphérique ne prend pas en charge cette opération.");
    case SANE_STATUS_CANCELLED: return QStringLiteral("L'acquisition a été annulée.");
    case SANE_STATUS_DEVICE_BUSY: return QStringLiteral("Le périphérique est occupé.");
    case SANE_STATUS_INVAL: return QStringLiteral("Le périphérique a refusé un réglage ou une demande.");
    case SANE_STATUS_EOF: return QStringLiteral("Le périphérique n'a plus de données à envoyer.");
    case SANE_STATUS_JAMMED: return QStringLiteral("Le papier est coincé dans le chargeur de documents.");
    case SANE_STATUS_NO_DOCS: return QStringLiteral("Le chargeur de documents est vide.");
    case SANE_STATUS_COVER_OPEN: return QStringLiteral("Le capot du scanner est ouvert.");
    case SANE_STATUS_IO_ERROR: return QStringLiteral("Erreur de communication avec le périphérique.");
    case SANE_STATUS_NO_MEM: return QStringLiteral("Mémoire insuffisante pour recevoir l'image.");
    case SANE_STATUS_ACCESS_DENIED: return QStringLiteral("L'accès au périphérique est refusé.");
    default: return QStringLiteral("Erreur inconnue du périphérique (code %1).").arg(status);
    }
}

// ---- Pages made into pictures ----

namespace {

bool bitAt(const uchar *line, int index)
{
    return (line[index / 8] >> (7 - index % 8)) & 1;
}

quint16 sample16(const uchar *line, int index)
{
    quint16 v;
    std::memcpy(&v, line + 2 * index, 2);
    return v;
}

// Bytes a line needs at least for `samples` samples of `depth` bits.
qint64 lineBytes(qint64 samples, int depth)
{
    return (samples * depth + 7) / 8;
}

} // namespace

QImage saneFramesToImage(const QList<SaneFrame> &frames)
{
    if (frames.isEmpty())
        return {};
    const SaneFrame &first = frames.first();
    const int depth = first.depth;
    const int ppl = first.pixelsPerLine;
    const int bpl = first.bytesPerLine;
    if (ppl <= 0 || bpl <= 0 || (depth != 1 && depth != 8 && depth != 16))
        return {};
    const int lines = int(first.data.size() / bpl);
    if (lines <= 0)
        return {};

    if (frames.size() == 1 && first.format == SANE_FRAME_GRAY) {
        if (bpl < lineBytes(ppl, depth))
            return {};
        QImage image(ppl, lines, depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
        if (image.isNull())
            return {};
        for (int y = 0; y < lines; ++y) {
            const uchar *in = reinterpret_cast<const uchar *>(first.data.constData()) + qint64(y) * bpl;
            uchar *out = image.scanLine(y);
            if (depth == 1) {
                for (int x = 0; x < ppl; ++x)
                    out[x] = bitAt(in, x) ? 0 : 255;   // lineart: 1 is black
            } else {
                std::memcpy(out, in, size_t(lineBytes(ppl, depth)));
            }
        }
        return image;
    }

    // Colour: one interleaved frame, or one frame per channel.
    const uchar *channelData[3] = {nullptr, nullptr, nullptr};
    int channelStride = 0;   // samples between two pixels of a channel
    int channelOffset[3] = {0, 0, 0};
    int channelBpl[3] = {bpl, bpl, bpl};
    if (frames.size() == 1 && first.format == SANE_FRAME_RGB) {
        if (bpl < lineBytes(qint64(ppl) * 3, depth))
            return {};
        for (int c = 0; c < 3; ++c) {
            channelData[c] = reinterpret_cast<const uchar *>(first.data.constData());
            channelOffset[c] = c;
        }
        channelStride = 3;
    } else {
        for (const SaneFrame &f : frames) {
            const int c = f.format - SANE_FRAME_RED;
            if (c < 0 || c > 2 || channelData[c] || f.depth != depth || f.pixelsPerLine != ppl || f.bytesPerLine <= 0
                || f.bytesPerLine < lineBytes(ppl, depth) || f.data.size() / f.bytesPerLine < lines)
                return {};
            channelData[c] = reinterpret_cast<const uchar *>(f.data.constData());
            channelBpl[c] = f.bytesPerLine;
        }
        if (!channelData[0] || !channelData[1] || !channelData[2])
            return {};
        channelStride = 1;
    }
    QImage image(ppl, lines, depth == 16 ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    for (int y = 0; y < lines; ++y) {
        const uchar *in[3];
        for (int c = 0; c < 3; ++c)
            in[c] = channelData[c] + qint64(y) * channelBpl[c];
        uchar *out = image.scanLine(y);
        for (int x = 0; x < ppl; ++x) {
            if (depth == 16) {
                quint16 v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = sample16(in[c], x * channelStride + channelOffset[c]);
                reinterpret_cast<QRgba64 *>(out)[x] = QRgba64::fromRgba64(v[0], v[1], v[2], 0xFFFF);
            } else {
                for (int c = 0; c < 3; ++c) {
                    const int index = x * channelStride + channelOffset[c];
                    out[3 * x + c] = depth == 8 ? in[c][index] : (bitAt(in[c], index) ? 255 : 0);
                }
            }
        }
    }
    return image;
}

// ---- SANE itself: started once while any source uses it ----

namespace {

std::mutex g_saneMutex;
int g_saneUsers = 0;

bool saneAcquire()
{
    std::lock_guard lock(g_saneMutex);
    if (g_saneUsers == 0) {
        SANE_Int version = 0;
        if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
            return false;
    }
    ++g_saneUsers;
    return true;
}

void saneRelease()
{
    std::lock_guard lock(g_saneMutex);
    if (--g_saneUsers == 0)
        sane_exit();
}

// What the window does while a device search or an open runs aside (finding the devices and opening
// one can take seconds: network scanners) and while a page is awaited.
void answerWindow()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A source that is a feeder gives pages until it is empty; any other gives one page an acquisition.
bool isFeeder(const QString &source)
{
    static const QRegularExpression feeder(QStringLiteral("feeder|adf|duplex|automatic document"),
                                           QRegularExpression::CaseInsensitiveOption);
    return feeder.match(source).hasMatch();
}

constexpr qint64 kMaxPageBytes = qint64(1) << 30; // a page larger than 1 GiB is refused
constexpr size_t kQueuedPages = 2;                 // pages read ahead of the window

const QList<int> kUsualResolutions{50, 75, 100, 150, 200, 240, 300, 400, 600, 1200, 2400, 4800};

} // namespace

struct SaneScannerSource::Private {
    bool saneReady = false;
    bool busy = false;                  // an open or a device search under way
    SANE_Handle handle = nullptr;
    QString deviceName;
    bool prepared = false;
    QHash<QString, ScanSettings> kept;  // per device: the settings the user left

    // The acquisition.
    bool running = false;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<QImage> queue;
    bool workerDone = true;
    std::atomic<bool> cancelRequested{false};
    ScanEnd workerEnd = ScanEnd::None;
    QString workerError;
    int delivered = 0;
    int expected = -1;

    bool ensureSane()
    {
        if (!saneReady)
            saneReady = saneAcquire();
        return saneReady;
    }

    int optionCount() const
    {
        if (!handle)
            return 0;
        const SANE_Option_Descriptor *zero = sane_get_option_descriptor(handle, 0);
        if (!zero || zero->type != SANE_TYPE_INT)
            return 0;
        SANE_Int count = 0;
        if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return 0;
        return count;
    }

    int findOption(const char *name, const SANE_Option_Descriptor **descriptor) const
    {
        const int count = optionCount();
        for (int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, i);
            if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) {
                *descriptor = d;
                return i;
            }
        }
        return -1;
    }

    QString stringOption(const char *name, QStringList *choices) const
    {
        const SANE_Option_Descriptor *d = nullptr;
        const int i = findOption(name, &d);
        if (i < 0 || d->type != SANE_TYPE_STRING || d->size <= 0)
            return {};
        QByteArray value(d->size + 1, '\0');
        if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
            return {};
        if (choices && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const *s = d->constraint.string_list; s && *s; ++s)
                choices->append(QString::fromUtf8(*s));
        return QString::fromUtf8(value.constData());
    }

    int resolutionOption(QList<int> *choices) const
    {
        const SANE_Option_Descriptor *d = nullptr;
        const int i = findOption(SANE_NAME_SCAN_RESOLUTION, &d);
        if (i < 0 || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size < int(sizeof(SANE_Word)))
            return 0;
        QByteArray buffer(d->size, '\0');
        if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) != SANE_STATUS_GOOD)
            return 0;
        SANE_Word word;
        std::memcpy(&word, buffer.constData(), sizeof word);
        const bool fixed = d->type == SANE_TYPE_FIXED;
        auto toDpi = [fixed](SANE_Word w) { return fixed ? int(SANE_UNFIX(w) + 0.5) : int(w); };
        const int current = toDpi(word);
        if (choices) {
            if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
                for (int k = 1; k <= d->constraint.word_list[0]; ++k)
                    choices->append(toDpi(d->constraint.word_list[k]));
            } else if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
                const int lo = toDpi(d->constraint.range->min);
                const int hi = toDpi(d->constraint.range->max);
                const int quant = std::max(1, toDpi(d->constraint.range->quant));
                for (int v : kUsualResolutions)
                    if (v >= lo && v <= hi && (v - lo) % quant == 0)
                        choices->append(v);
            }
            if (current > 0 && !choices->contains(current))
                choices->append(current);
            std::sort(choices->begin(), choices->end());
            choices->erase(std::unique(choices->begin(), choices->end()), choices->end());
        }
        return current;
    }

    bool setOptionText(const QString &name, const QString &value)
    {
        const QByteArray key = name.toUtf8();
        const SANE_Option_Descriptor *d = nullptr;
        const int i = findOption(key.constData(), &d);
        if (i < 0 || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size <= 0)
            return false;
        QByteArray buffer(std::max<int>(d->size, int(sizeof(SANE_Word))), '\0');
        switch (d->type) {
        case SANE_TYPE_STRING: {
            const QByteArray text = value.toUtf8();
            if (text.size() >= d->size)
                return false;
            std::memcpy(buffer.data(), text.constData(), size_t(text.size()));
            break;
        }
        case SANE_TYPE_BOOL:
        case SANE_TYPE_INT:
        case SANE_TYPE_FIXED: {
            SANE_Word word = 0;
            bool ok = true;
            if (d->type == SANE_TYPE_BOOL) {
                const QString v = value.trimmed().toLower();
                word = (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) ? SANE_TRUE : SANE_FALSE;
            } else if (d->type == SANE_TYPE_INT) {
                word = value.trimmed().toInt(&ok);
            } else {
                word = SANE_FIX(value.trimmed().toDouble(&ok));
            }
            if (!ok)
                return false;
            std::memcpy(buffer.data(), &word, sizeof word);
            break;
        }
        default:
            return false;
        }
        SANE_Int info = 0;
        return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, buffer.data(), &info) == SANE_STATUS_GOOD;
    }

    // One page: every frame from sane_start to its end of file.
    SANE_Status readPage(QList<SaneFrame> &frames)
    {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            SANE_Status status = sane_start(handle);
            if (status != SANE_STATUS_GOOD)
                return status;
            SANE_Parameters p;
            status = sane_get_parameters(handle, &p);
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
            // A cancel lets the page run out for a moment before sane_cancel: some backends read
            // through a thread of their own that sane_cancel stops wherever it stands.
            std::chrono::steady_clock::time_point drainUntil{};
            for (;;) {
                if (cancelRequested) {
                    const auto now = std::chrono::steady_clock::now();
                    if (drainUntil == std::chrono::steady_clock::time_point{})
                        drainUntil = now + std::chrono::seconds(1);
                    else if (now > drainUntil)
                        return SANE_STATUS_CANCELLED;
                }
                SANE_Int length = 0;
                status = sane_read(handle, reinterpret_cast<SANE_Byte *>(buffer.data()), SANE_Int(buffer.size()), &length);
                if (status == SANE_STATUS_EOF && cancelRequested)
                    return SANE_STATUS_CANCELLED;
                if (status == SANE_STATUS_EOF)
                    break;
                if (status != SANE_STATUS_GOOD)
                    return status;
                if (cancelRequested)
                    continue; // the rest of a cancelled page is not kept
                if (frame.data.size() + length > kMaxPageBytes)
                    return SANE_STATUS_NO_MEM;
                frame.data.append(buffer.data(), length);
            }
            frames.append(frame);
            if (p.last_frame)
                return SANE_STATUS_GOOD;
        }
    }

    void work(bool feeder)
    {
        ScanEnd end = ScanEnd::Completed;
        QString error;
        for (int page = 0;; ++page) {
            QList<SaneFrame> frames;
            const SANE_Status status = readPage(frames);
            if (cancelRequested || status == SANE_STATUS_CANCELLED) {
                end = ScanEnd::Cancelled;
                break;
            }
            if (status == SANE_STATUS_NO_DOCS && page > 0)
                break;                                  // the feeder is empty: every page came
            if (status != SANE_STATUS_GOOD) {
                end = ScanEnd::DeviceError;
                error = saneStatusText(status);
                // A backend that reads through a thread of its own may still be writing the page
                // it failed to hand over; sane_cancel stops that thread wherever it stands, which
                // can leave the thread's memory locks taken and hang the cancel. Let it finish first.
                std::this_thread::sleep_for(std::chrono::seconds(1));
                break;
            }
            QImage image = saneFramesToImage(frames);
            if (image.isNull()) {
                end = ScanEnd::DeviceError;
                error = QStringLiteral("Le périphérique a envoyé une image illisible.");
                break;
            }
            {
                std::unique_lock lock(mutex);
                cv.wait(lock, [this] { return queue.size() < kQueuedPages || cancelRequested; });
                if (cancelRequested) {
                    end = ScanEnd::Cancelled;
                    break;
                }
                queue.push_back(std::move(image));
            }
            cv.notify_all();
            if (!feeder)
                break;
        }
        sane_cancel(handle);
        {
            std::lock_guard lock(mutex);
            workerDone = true;
            workerEnd = end;
            workerError = error;
        }
        cv.notify_all();
    }

    // Waits for the worker's end and forgets the acquisition. A cancelled worker stops at the next
    // piece of data; one that waits on the device longer is interrupted by sane_cancel. (That call
    // from this thread comes last only: a backend reading through a thread of its own may be stopped
    // in the middle of its work by it.)
    void finish()
    {
        if (cancelRequested) {
            std::unique_lock lock(mutex);
            if (!cv.wait_for(lock, std::chrono::seconds(2), [this] { return workerDone; })) {
                lock.unlock();
                sane_cancel(handle);
            }
        }
        if (worker.joinable())
            worker.join();
        std::lock_guard lock(mutex);
        queue.clear();
        running = false;
    }
};

SaneScannerSource::SaneScannerSource() : d(std::make_unique<Private>()) {}

SaneScannerSource::~SaneScannerSource()
{
    close();
    if (d->saneReady)
        saneRelease();
}

bool SaneScannerSource::readDevices(QList<ScannerDevice> &devices)
{
    if (d->busy || !d->ensureSane())
        return false;
    d->busy = true;
    const auto [status, found] = runAside([] {
        const SANE_Device **list = nullptr;
        const SANE_Status got = sane_get_devices(&list, SANE_FALSE);
        QList<ScannerDevice> read;
        for (int i = 0; got == SANE_STATUS_GOOD && list && list[i]; ++i)
            read.append({QString::fromUtf8(list[i]->name), QString::fromUtf8(list[i]->vendor),
                         QString::fromUtf8(list[i]->model), QString::fromUtf8(list[i]->type)});
        return std::pair{got, read};
    }, answerWindow);
    devices.append(found);
    d->busy = false;
    return status == SANE_STATUS_GOOD;
}

bool SaneScannerSource::open()
{
    setEnd(ScanEnd::None);
    setErrorText({});
    if (d->handle || d->busy)
        return false;
    if (!d->ensureSane()) {
        setErrorText(QStringLiteral("Le service des scanners n'a pas pu démarrer."));
        return false;
    }
    const QString device = currentDevice();
    if (device.isEmpty()) {
        setErrorText(QStringLiteral("Aucun scanner ni appareil photo n'a été trouvé."));
        return false;
    }
    d->busy = true;
    const QByteArray name = device.toUtf8();
    const auto [status, handle] = runAside([name] {
        SANE_Handle opened = nullptr;
        const SANE_Status got = sane_open(name.constData(), &opened);
        return std::pair{got, opened};
    }, answerWindow);
    d->busy = false;
    if (status != SANE_STATUS_GOOD || !handle) {
        setErrorText(saneStatusText(status == SANE_STATUS_GOOD ? SANE_STATUS_INVAL : status));
        return false;
    }
    d->handle = handle;
    d->deviceName = device;
    d->prepared = false;
    return true;
}

bool SaneScannerSource::isOpen() const
{
    return d->handle != nullptr;
}

bool SaneScannerSource::prepare()
{
    if (!d->handle || d->running)
        return false;
    if (d->optionCount() <= 0) {
        setErrorText(QStringLiteral("Les réglages du périphérique ne peuvent pas être lus."));
        return false;
    }
    SANE_Parameters p;
    const SANE_Status status = sane_get_parameters(d->handle, &p);
    if (status != SANE_STATUS_GOOD) {
        setErrorText(saneStatusText(status));
        return false;
    }
    d->prepared = true;
    return true;
}

ScanSettings SaneScannerSource::currentSettings() const
{
    ScanSettings s;
    if (!d->handle)
        return s;
    s.deviceLabel = d->deviceName;
    s.mode = d->stringOption(SANE_NAME_SCAN_MODE, &s.modes);
    s.resolution = d->resolutionOption(&s.resolutions);
    s.source = d->stringOption(SANE_NAME_SCAN_SOURCE, &s.sources);
    return s;
}

bool SaneScannerSource::setOption(const QString &name, const QString &value)
{
    return d->handle && !d->running && d->setOptionText(name, value);
}

StartResult SaneScannerSource::start(bool showSettings)
{
    setEnd(ScanEnd::None);
    setErrorText({});
    if (!d->handle || !d->prepared || d->running) {
        setErrorText(QStringLiteral("Le périphérique n'est pas prêt."));
        return StartResult::Failed;
    }
    // What the user chose last time for this device, as far as it still holds.
    const auto kept = d->kept.constFind(d->deviceName);
    if (kept != d->kept.constEnd()) {
        if (!kept->mode.isEmpty())
            d->setOptionText(QStringLiteral(SANE_NAME_SCAN_MODE), kept->mode);
        if (!kept->source.isEmpty())
            d->setOptionText(QStringLiteral(SANE_NAME_SCAN_SOURCE), kept->source);
        if (kept->resolution > 0)
            d->setOptionText(QStringLiteral(SANE_NAME_SCAN_RESOLUTION), QString::number(kept->resolution));
    }
    if (showSettings) {
        ScanSettings settings = currentSettings();
        for (const ScannerDevice &device : devices())
            if (device.name == d->deviceName)
                settings.deviceLabel = device.label();
        const ScanSettings shown = settings;
        if (!askScanSettings(settings))
            return StartResult::LeftWithoutTransfer;
        // The mode first: it may change what the other two offer.
        struct Change {
            const char *option;
            QString value;
            bool changed;
        };
        const Change changes[] = {
            {SANE_NAME_SCAN_MODE, settings.mode, settings.mode != shown.mode},
            {SANE_NAME_SCAN_SOURCE, settings.source, settings.source != shown.source},
            {SANE_NAME_SCAN_RESOLUTION, QString::number(settings.resolution), settings.resolution != shown.resolution},
        };
        for (const Change &change : changes)
            if (change.changed && !d->setOptionText(QString::fromLatin1(change.option), change.value)) {
                setErrorText(QStringLiteral("Le périphérique refuse le réglage « %1 ».").arg(change.value));
                return StartResult::Failed;
            }
        d->kept.insert(d->deviceName, settings);
    }
    const bool feeder = isFeeder(d->stringOption(SANE_NAME_SCAN_SOURCE, nullptr));
    d->cancelRequested = false;
    d->workerDone = false;
    d->workerEnd = ScanEnd::None;
    d->workerError.clear();
    d->queue.clear();
    d->delivered = 0;
    d->expected = feeder ? -1 : 1;
    d->running = true;
    d->worker = std::thread([this, feeder] { d->work(feeder); });
    return StartResult::Started;
}

bool SaneScannerSource::nextImage(ScannedImage &image)
{
    if (!d->running)
        return false;
    // The window answers while the page is awaited (its "Annuler" cancels, a close ends the source),
    // and what an answer did is seen before the next slice of the wait.
    std::unique_lock lock(d->mutex);
    waitAnsweringUntil(
        [&](std::chrono::milliseconds slice) {
            return d->cv.wait_for(lock, slice, [&] {
                return !d->running || !d->queue.empty() || d->workerDone || d->cancelRequested;
            });
        },
        [&] {
            lock.unlock();
            answerWindow();
            lock.lock();
        });
    if (!d->running)
        return false; // closed from an event meanwhile
    if (d->cancelRequested) {
        lock.unlock();
        d->finish();
        setEnd(ScanEnd::Cancelled);
        return false;
    }
    if (!d->queue.empty()) {
        image.picture = std::move(d->queue.front());
        d->queue.pop_front();
        image.received = ++d->delivered;
        if (d->expected > 0)
            image.remaining = d->expected - d->delivered;
        else if (d->workerDone && d->workerEnd == ScanEnd::Completed)
            image.remaining = int(d->queue.size());
        else
            image.remaining = -1;
        lock.unlock();
        d->cv.notify_all(); // room for the next page
        return true;
    }
    const ScanEnd end = d->workerEnd;
    const QString error = d->workerError;
    lock.unlock();
    d->finish();
    setEnd(end);
    setErrorText(error);
    return false;
}

void SaneScannerSource::cancel()
{
    if (!d->running || d->cancelRequested)
        return;
    d->cancelRequested = true;
    d->cv.notify_all();
}

void SaneScannerSource::close()
{
    if (d->running) {
        cancel();
        d->finish();
        setEnd(ScanEnd::Cancelled);
    }
    if (d->handle) {
        sane_close(d->handle);
        d->handle = nullptr;
    }
    d->prepared = false;
}

} // namespace ombrix::capture
