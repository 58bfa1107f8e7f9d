/*
 * Plays an acquisition as a small state machine driven by preset images and failure flags. The
 * calls go open(), prepare(), start(), then nextImage() until it returns false, then close();
 * prepare() and start() fail unless the steps before them succeeded. How a run ended and its error
 * text are recorded through setEnd() and setErrorText(), while counters keep what the caller did.
 */
#include "platform/capture/FakeScannerSource.h"
#include "platform/jobs/ProgramJob.h"

#include <QCoreApplication>

namespace ombrix::capture {

FakeScannerSource::FakeScannerSource()
{
    m_devices.append({QStringLiteral("fake:0"), QStringLiteral("Ombrix"), QStringLiteral("Scanner d'essai"),
                      QStringLiteral("flatbed scanner")});
}

bool FakeScannerSource::readDevices(QList<ScannerDevice> &devices)
{
    if (m_listFails)
        return false;
    devices = m_devices;
    return true;
}

void FakeScannerSource::setFailAfter(int images, const QString &errorText)
{
    m_failAfter = images;
    m_failText = errorText;
}

bool FakeScannerSource::open()
{
    if (m_open)
        return false;
    // Counted before the checks, so a refused device counts as an opening although close() will
    // not count it.
    ++m_openCount;
    setErrorText({});
    setEnd(ScanEnd::None);
    const QString device = currentDevice();
    bool known = false;
    for (const ScannerDevice &d : devices())
        known = known || d.name == device;
    if (m_openFails || !known) {
        setErrorText(QStringLiteral("Le périphérique est introuvable."));
        return false;
    }
    m_open = true;
    m_openedDevice = device;
    return true;
}

bool FakeScannerSource::prepare()
{
    if (!m_open || m_prepareFails) {
        setErrorText(QStringLiteral("Le périphérique ne peut pas préparer le transfert."));
        return false;
    }
    m_prepared = true;
    return true;
}

StartResult FakeScannerSource::start(bool showSettings)
{
    ++m_startCount;
    m_lastShowSettings = showSettings;
    if (!m_open || !m_prepared || m_startFails) {
        setErrorText(QStringLiteral("Le périphérique refuse de démarrer."));
        return StartResult::Failed;
    }
    if (showSettings) {
        ScanSettings settings;
        settings.deviceLabel = devices().isEmpty() ? m_openedDevice : devices().first().label();
        settings.modes = {QStringLiteral("Gray"), QStringLiteral("Color")};
        settings.mode = QStringLiteral("Color");
        settings.resolutions = {75, 150, 300, 600};
        settings.resolution = 150;
        settings.sources = {QStringLiteral("Flatbed")};
        settings.source = QStringLiteral("Flatbed");
        const bool accepted = askScanSettings(settings);
        // Kept before the answer is looked at, so refused settings are recorded too.
        m_lastSettings = settings;
        if (!accepted)
            return StartResult::LeftWithoutTransfer;
    }
    if (m_leftWithoutTransfer)
        return StartResult::LeftWithoutTransfer;
    m_running = true;
    m_cancelRequested = false;
    m_next = 0;
    setEnd(ScanEnd::None);
    setErrorText({});
    return StartResult::Started;
}

bool FakeScannerSource::nextImage(ScannedImage &image)
{
    if (!m_running)
        return false;
    // The window's turn and the test's action both come before the checks below, so a cancel()
    // made in either takes effect in this same call.
    windowTurn(); // the window's turn, as a device's wait takes it
    if (m_duringWait)
        m_duringWait();
    if (m_cancelRequested) {
        m_running = false;
        setEnd(ScanEnd::Cancelled);
        return false;
    }
    // A negative limit never fails. With 2, two images are served and the third call fails. This
    // comes before the end-of-list test, so a limit equal to the number of images ends in
    // DeviceError, not Completed.
    if (m_failAfter >= 0 && m_next >= m_failAfter) {
        m_running = false;
        setErrorText(m_failText);
        setEnd(ScanEnd::DeviceError);
        return false;
    }
    if (m_next >= m_images.size()) {
        m_running = false;
        setEnd(ScanEnd::Completed);
        return false;
    }
    image.picture = m_images[m_next];
    ++m_next;
    // m_next has already moved on: the first of three images says 1 received and 2 remaining, or
    // -1 when the count is not known.
    image.received = m_next;
    image.remaining = m_countKnown ? int(m_images.size()) - m_next : -1;
    return true;
}

void FakeScannerSource::cancel()
{
    // Only leaves a request; nextImage() ends the run when it sees it.
    if (m_running)
        m_cancelRequested = true;
}

void FakeScannerSource::close()
{
    // Closing during a run records it as cancelled; a run already over keeps its own end.
    if (m_running) {
        m_running = false;
        setEnd(ScanEnd::Cancelled);
    }
    if (m_open)
        ++m_closeCount;
    m_open = false;
    m_prepared = false;
}

} // namespace ombrix::capture
