/*
 * Keeps the device list and the chosen device of a scanner source, and holds the process-wide
 * slots for the source, its waits and its two dialogs. A choice made through the source-choice
 * handler is stored by device name, and currentDevice() reads it back for the next opening.
 * Installing into a slot hands back what was there, which lets the scoped source and the dialog
 * responder restore it; nested ones must therefore end in reverse order. The slots have no lock,
 * so their users have to stay on one thread.
 */
#include "platform/capture/ScannerSource.h"

#include <QTransform>

namespace ombrix::capture {

QString ScannerDevice::label() const
{
    // Trimming drops the space left by an empty vendor or model: "" and "X1" with the name
    // "test:0" give "X1 (test:0)". With both empty, the name stands without brackets.
    QString text = QStringLiteral("%1 %2").arg(vendor, model).trimmed();
    if (text.isEmpty())
        return name;
    return QStringLiteral("%1 (%2)").arg(text, name);
}

ScannerSource::~ScannerSource() = default;

QList<ScannerDevice> ScannerSource::devices(bool *ok)
{
    if (!m_devicesRead) {
        QList<ScannerDevice> list;
        // The read fills a local list, so entries gathered before a failure do not reach the
        // cache.
        m_devicesOk = readDevices(list);
        m_devices = m_devicesOk ? list : QList<ScannerDevice>();
        // A list that could not be read is read again next time.
        m_devicesRead = m_devicesOk;
    }
    if (ok)
        *ok = m_devicesOk;
    return m_devices;
}

void ScannerSource::refreshDevices()
{
    // Nothing is read here; the next devices() call does it. The chosen name stays, even if its
    // device is no longer listed.
    m_devicesRead = false;
    m_devices.clear();
}

QString ScannerSource::currentDevice()
{
    // The chosen name is not looked up in the list, so it may name an absent device. Without one,
    // the call below may start a device read.
    if (!m_chosen.isEmpty())
        return m_chosen;
    const QList<ScannerDevice> list = devices();
    return list.isEmpty() ? QString() : list.first().name;
}

namespace {

SourceChoiceHandler &choiceHandler()
{
    // Created at first use, so it is ready even for a caller that runs during static
    // initialisation.
    static SourceChoiceHandler handler;
    return handler;
}

ScanSettingsHandler &settingsHandler()
{
    static ScanSettingsHandler handler;
    return handler;
}

ScannerWaits &waits()
{
    static ScannerWaits installedWaits;
    return installedWaits;
}

// The source of a program that has none installed: no device, nothing opens.
class NoScannerSource : public ScannerSource {
public:
    bool open() override
    {
        setErrorText(QStringLiteral("Aucun scanner ni appareil photo n'est disponible."));
        return false;
    }
    bool prepare() override { return false; }
    StartResult start(bool) override { return StartResult::Failed; }
    bool nextImage(ScannedImage &) override { return false; }
    void cancel() override {}
    void close() override {}
    bool isOpen() const override { return false; }

protected:
    // Reports success with the list left empty, so chooseSource() answers NoDevice and not Error.
    bool readDevices(QList<ScannerDevice> &) override { return true; }
};

std::shared_ptr<ScannerSource> &installed()
{
    static std::shared_ptr<ScannerSource> source;
    return source;
}

} // namespace

SourceChoice ScannerSource::chooseSource()
{
    bool ok = false;
    const QList<ScannerDevice> list = devices(&ok);
    if (!ok)
        return SourceChoice::Error;
    if (list.isEmpty())
        return SourceChoice::NoDevice;
    const QString current = currentDevice();
    int position = -1;
    // A current device that is not listed leaves the position at -1; if a name occurs twice, the
    // last one counts.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name == current)
            position = i;
    int answer = position;
    if (choiceHandler())
        answer = choiceHandler()(list, position);
    else
        return SourceChoice::Cancelled;
    // Covers -1 as well as a position past the end, and leaves the earlier choice in place.
    if (answer < 0 || answer >= list.size())
        return SourceChoice::Cancelled;
    m_chosen = list[answer].name;
    return SourceChoice::Chosen;
}

ScannerWaits setScannerWaits(ScannerWaits w)
{
    // A std::function that was moved from has an unspecified value, so the slot must be assigned
    // right after.
    ScannerWaits previous = std::move(waits());
    waits() = std::move(w);
    return previous;
}

const ScannerWaits &scannerWaits() { return waits(); }

std::shared_ptr<void> holdWhileDeviceIsReached() { return waits().hold ? waits().hold() : nullptr; }

ScannerSource &scannerSource()
{
    static NoScannerSource none;
    // The reference does not keep the source alive: it must not be used once that source is
    // replaced and its last owner lets go.
    return installed() ? *installed() : none;
}

std::shared_ptr<ScannerSource> installScannerSource(std::shared_ptr<ScannerSource> source)
{
    std::shared_ptr<ScannerSource> previous = std::move(installed());
    installed() = std::move(source);
    return previous;
}

ScopedScannerSource::ScopedScannerSource(std::shared_ptr<ScannerSource> source)
    : m_previous(installScannerSource(std::move(source)))
{
}

ScopedScannerSource::~ScopedScannerSource()
{
    // The pointer returned here is dropped at once, which destroys the replaced source if nothing
    // else owns it.
    installScannerSource(std::move(m_previous));
}

QImage turnQuarter(const QImage &image, QuarterTurn direction)
{
    if (image.isNull())
        return {};
    // A rotation by a multiple of 90 degrees moves the pixels exactly and keeps the format.
    QTransform turn;
    // The image's y axis points down, so +90 turns clockwise. A 640 x 480 image becomes 480 x 640
    // either way.
    turn.rotate(direction == QuarterTurn::Right ? 90 : -90);
    return image.transformed(turn, Qt::FastTransformation);
}

SourceChoiceHandler setSourceChoiceHandler(SourceChoiceHandler handler)
{
    SourceChoiceHandler previous = std::move(choiceHandler());
    choiceHandler() = std::move(handler);
    return previous;
}

ScanSettingsHandler setScanSettingsHandler(ScanSettingsHandler handler)
{
    ScanSettingsHandler previous = std::move(settingsHandler());
    settingsHandler() = std::move(handler);
    return previous;
}

bool askScanSettings(ScanSettings &settings)
{
    if (!settingsHandler())
        return true;
    return settingsHandler()(settings);
}

ScannerDialogResponder::ScannerDialogResponder()
{
    // Both handlers keep a pointer to this object, so it must stay at its address while they are
    // installed.
    m_previousChoice = setSourceChoiceHandler([this](const QList<ScannerDevice> &list, int current) {
        m_lists.append(list);
        // With no scripted answer and no current device this gives -1, which chooseSource() takes
        // as Cancelled.
        return m_choices.isEmpty() ? current : m_choices.takeFirst();
    });
    m_previousSettings = setScanSettingsHandler([this](ScanSettings &settings) {
        // Copied before the script edits anything, so settingsShown() gives the values as they
        // were offered.
        m_shown.append(settings);
        if (m_answers.isEmpty())
            return true;
        const SettingsAnswer answer = m_answers.takeFirst();
        if (!answer.accept)
            return false;
        if (!answer.mode.isEmpty())
            settings.mode = answer.mode;
        // Zero keeps the offered resolution. A scripted value is not checked against the list of
        // resolutions.
        if (answer.resolution > 0)
            settings.resolution = answer.resolution;
        if (!answer.source.isEmpty())
            settings.source = answer.source;
        return true;
    });
}

ScannerDialogResponder::~ScannerDialogResponder()
{
    setSourceChoiceHandler(std::move(m_previousChoice));
    setScanSettingsHandler(std::move(m_previousSettings));
}

void ScannerDialogResponder::queueSettings(const QString &mode, int resolution, const QString &source)
{
    m_answers.append({true, mode, resolution, source});
}

void ScannerDialogResponder::queueSettingsCancel()
{
    m_answers.append({false, {}, 0, {}});
}

} // namespace ombrix::capture
