/*
 * Drives a SANE device from the search for devices to the last page. The calls follow one another:
 * `open`, `prepare`, `start`, then `nextImage` until it gives false, and `close`; `start` may be
 * called again on the same open device. The slow calls run aside while the window answers, so
 * other calls can arrive in the middle of a wait, and the `busy` flag and the shared pointer to
 * the acquisition exist for that. While an acquisition is held, the options are left alone,
 * because its worker is using the device.
 */
#include "platform/capture/SaneScannerSource.h"

#include "platform/jobs/WorkAside.h"
#include "platform/capture/SaneAcquisition.h"
#include "platform/capture/SaneLibrary.h"
#include "platform/capture/SaneOptions.h"

#include <QHash>
#include <QRegularExpression>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <utility>

namespace ombrix::capture {

namespace {

// A source that is a feeder gives pages until it is empty; any other gives one page an acquisition.
bool isFeeder(const QString &source)
{
    // Searched anywhere in the name, in any case: "ADF Duplex" is a feeder, "Flatbed" is not, nor
    // is the empty text of a device without a source option.
    static const QRegularExpression feeder(QStringLiteral("feeder|adf|duplex|automatic document"),
                                           QRegularExpression::CaseInsensitiveOption);
    return feeder.match(source).hasMatch();
}

} // namespace

struct SaneScannerSource::Private {
    // Declared first, so destroyed last: `sane_exit` must come after the acquisition below is
    // gone.
    SaneLibraryUse library;
    bool busy = false;                  // an open or a device search under way
    SANE_Handle handle = nullptr;
    QString deviceName;
    bool prepared = false;
    QHash<QString, ScanSettings> kept;  // per device: the settings the user left
    // The acquisition under way (shared: a close from the window's events may end it while its wait
    // for the next page is still on the stack).
    std::shared_ptr<SaneAcquisition> acquisition;

    SaneOptions options() const { return SaneOptions(handle); }

    // Ends the acquisition under way, its worker joined.
    void endAcquisition()
    {
        // The local copy keeps the acquisition alive through `finish`, during which the window
        // answers; a call that comes in meanwhile finds the member already empty.
        const std::shared_ptr<SaneAcquisition> ending = std::exchange(acquisition, nullptr);
        if (ending)
            ending->finish();
    }
};

SaneScannerSource::SaneScannerSource() : d(std::make_unique<Private>()) {}

SaneScannerSource::~SaneScannerSource()
{
    // The handle is closed here, before the members go, because the library may end with them.
    close();
}

// Finding the devices and opening one can take seconds (network scanners): both run aside through the
// one wait of the window's thread, the program's windows held meanwhile.
bool SaneScannerSource::readDevices(QList<ScannerDevice> &devices)
{
    // The wait below lets events run, and one of them could ask for another search or an opening;
    // the flag turns it away.
    if (d->busy || !d->library.acquire())
        return false;
    d->busy = true;
    const std::shared_ptr<void> hold = holdWhileDeviceIsReached();
    const auto [status, found] = runAside([] {
        const SANE_Device **list = nullptr;
        const SANE_Status got = sane_get_devices(&list, SANE_FALSE);
        QList<ScannerDevice> read;
        // The list ends with a null entry and belongs to SANE, which may replace it at the next
        // search, so its texts are copied before the work returns.
        for (int i = 0; got == SANE_STATUS_GOOD && list && list[i]; ++i)
            read.append({QString::fromUtf8(list[i]->name), QString::fromUtf8(list[i]->vendor),
                         QString::fromUtf8(list[i]->model), QString::fromUtf8(list[i]->type)});
        return std::pair{got, read};
    }, scannerWaits().answer);
    devices.append(found);
    d->busy = false;
    return status == SANE_STATUS_GOOD;
}

bool SaneScannerSource::open()
{
    setEnd(ScanEnd::None);
    setErrorText({});
    // Refused without an error text: a device is already open, or one is being reached.
    if (d->handle || d->busy)
        return false;
    if (!d->library.acquire()) {
        setErrorText(QStringLiteral("Le service des scanners n'a pas pu démarrer."));
        return false;
    }
    const QString device = currentDevice();
    if (device.isEmpty()) {
        setErrorText(QStringLiteral("Aucun scanner ni appareil photo n'a été trouvé."));
        return false;
    }
    d->busy = true;
    const std::shared_ptr<void> hold = holdWhileDeviceIsReached();
    const QByteArray name = device.toUtf8();
    const auto [status, handle] = runAside([name] {
        SANE_Handle opened = nullptr;
        const SANE_Status got = sane_open(name.constData(), &opened);
        return std::pair{got, opened};
    }, scannerWaits().answer);
    d->busy = false;
    if (status != SANE_STATUS_GOOD || !handle) {
        // A good status without a handle is told as an invalid request, since the text of a good
        // status is empty and the failure would go unexplained.
        setErrorText(saneStatusText(status == SANE_STATUS_GOOD ? SANE_STATUS_INVAL : status));
        return false;
    }
    d->handle = handle;
    d->deviceName = device;
    // Each opening needs its own `prepare` before `start` accepts the device.
    d->prepared = false;
    return true;
}

bool SaneScannerSource::isOpen() const
{
    return d->handle != nullptr;
}

bool SaneScannerSource::prepare()
{
    if (!d->handle || d->acquisition)
        return false;
    // The count includes option 0 itself, so a device whose options can be read gives at least 1.
    if (d->options().count() <= 0) {
        setErrorText(QStringLiteral("Les réglages du périphérique ne peuvent pas être lus."));
        return false;
    }
    SANE_Parameters p;
    // Asked only to see whether the device answers; the values are not kept.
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
    const SaneOptions options = d->options();
    // The SANE name stands in here; `start` replaces it with the device's label before the
    // settings are shown.
    s.deviceLabel = d->deviceName;
    s.mode = options.text(SANE_NAME_SCAN_MODE, &s.modes);
    s.resolution = options.resolution(&s.resolutions);
    s.source = options.text(SANE_NAME_SCAN_SOURCE, &s.sources);
    return s;
}

bool SaneScannerSource::setOption(const QString &name, const QString &value)
{
    return d->handle && !d->acquisition && d->options().set(name, value);
}

StartResult SaneScannerSource::start(bool showSettings)
{
    setEnd(ScanEnd::None);
    setErrorText({});
    if (!d->handle || !d->prepared || d->acquisition) {
        setErrorText(QStringLiteral("Le périphérique n'est pas prêt."));
        return StartResult::Failed;
    }
    const SaneOptions options = d->options();
    // What the user chose last time for this device, as far as it still holds.
    const auto kept = d->kept.constFind(d->deviceName);
    // The results are not looked at: a kept value that the device no longer takes is passed over,
    // and the device's own stays.
    if (kept != d->kept.constEnd()) {
        if (!kept->mode.isEmpty())
            options.set(QStringLiteral(SANE_NAME_SCAN_MODE), kept->mode);
        if (!kept->source.isEmpty())
            options.set(QStringLiteral(SANE_NAME_SCAN_SOURCE), kept->source);
        if (kept->resolution > 0)
            options.set(QStringLiteral(SANE_NAME_SCAN_RESOLUTION), QString::number(kept->resolution));
    }
    if (showSettings) {
        ScanSettings settings = currentSettings();
        for (const ScannerDevice &device : devices())
            if (device.name == d->deviceName)
                settings.deviceLabel = device.label();
        // Kept to send only what the user changed. A device without a resolution shows 0 and, left
        // as it is, is not asked to take 0.
        const ScanSettings shown = settings;
        // Leaving the settings starts nothing and remembers nothing, but the kept values applied
        // above stay on the device.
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
            if (change.changed && !options.set(QString::fromLatin1(change.option), change.value)) {
                setErrorText(QStringLiteral("Le périphérique refuse le réglage « %1 ».").arg(change.value));
                return StartResult::Failed;
            }
        // Reached once every change was accepted. When one is refused, those before it remain on
        // the device without being remembered here.
        d->kept.insert(d->deviceName, settings);
    }
    // Read back from the device, as the source may come from the kept settings, from the user or
    // from the device itself.
    const bool feeder = isFeeder(options.text(SANE_NAME_SCAN_SOURCE, nullptr));
    // The worker starts with this object, and the device is its own until `endAcquisition` has
    // joined it.
    d->acquisition = std::make_shared<SaneAcquisition>(d->handle, feeder);
    return StartResult::Started;
}

bool SaneScannerSource::nextImage(ScannedImage &image)
{
    // This copy keeps the object alive while `next` waits, even if an event calls `close` and
    // empties the member.
    const std::shared_ptr<SaneAcquisition> acquisition = d->acquisition;
    if (!acquisition)
        return false;
    const SaneAcquisition::Next next = acquisition->next(image);
    // `close` has already ended the acquisition and set the end to cancelled, which must not be
    // overwritten.
    if (d->acquisition != acquisition)
        return false; // closed from an event meanwhile
    switch (next) {
    case SaneAcquisition::Next::Image:
        // The acquisition stays in place, so that the next call waits for the page after this one.
        return true;
    case SaneAcquisition::Next::Cancelled:
        d->endAcquisition();
        setEnd(ScanEnd::Cancelled);
        return false;
    case SaneAcquisition::Next::Ended:
        break;
    }
    d->endAcquisition();
    // Still readable after `endAcquisition`, because the local pointer holds the object.
    setEnd(acquisition->end());
    setErrorText(acquisition->error());
    return false;
}

// Only asks: the worker is joined later, by `nextImage` when it learns of the cancel, or by
// `close`.
void SaneScannerSource::cancel()
{
    if (d->acquisition)
        d->acquisition->cancel();
}

// The order matters: the cancel keeps the worker from going on to further pages, the join ends its
// use of the device, and then the handle can be closed. A second call finds nothing left to end.
// The kept settings outlive the closing, and are applied again when the same device is next
// started.
void SaneScannerSource::close()
{
    if (d->acquisition) {
        d->acquisition->cancel();
        d->endAcquisition();
        setEnd(ScanEnd::Cancelled);
    }
    if (d->handle) {
        sane_close(d->handle);
        d->handle = nullptr;
    }
    d->prepared = false;
}

} // namespace ombrix::capture
