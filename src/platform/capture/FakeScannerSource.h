#pragma once
// A scanner without hardware, for the tests of the windows that acquire images: it serves a list of
// images and can be told to fail at each step. Each acquisition serves the whole list again.
//
//   auto fake = std::make_shared<ombrix::capture::FakeScannerSource>();
//   fake->setImages({img1, img2, img3});
//   fake->setCountKnown(true);              // image.remaining says how many are left
//   ombrix::capture::ScopedScannerSource use(fake);
//   ... drive the window; then fake->openCount(), fake->closeCount(), fake->isOpen() ...
#include "platform/capture/ScannerSource.h"

namespace ombrix::capture {

class FakeScannerSource : public ScannerSource {
public:
    // One device "fake:0" ("Ombrix Scanner d'essai") unless told otherwise.
    FakeScannerSource();

    void setDevices(const QList<ScannerDevice> &devices) { m_devices = devices; refreshDevices(); }
    void setDeviceListFails(bool fails) { m_listFails = fails; refreshDevices(); }
    void setImages(const QList<QImage> &images) { m_images = images; }
    // Whether each image says how many are still to come (a camera does, a feeder does not).
    void setCountKnown(bool known) { m_countKnown = known; }

    void setOpenFails(bool fails) { m_openFails = fails; }
    void setPrepareFails(bool fails) { m_prepareFails = fails; }
    void setStartFails(bool fails) { m_startFails = fails; }
    // The user leaves the device's settings with "Annuler" (whatever the settings handler says).
    void setLeftWithoutTransfer(bool left) { m_leftWithoutTransfer = left; }
    // After `images` images the device fails with this French text.
    void setFailAfter(int images, const QString &errorText);

    // Called during each wait of nextImage(), after the events were processed (a test clicks there).
    void setDuringWait(std::function<void()> action) { m_duringWait = std::move(action); }

    bool open() override;
    bool prepare() override;
    StartResult start(bool showSettings) override;
    bool nextImage(ScannedImage &image) override;
    void cancel() override;
    void close() override;
    bool isOpen() const override { return m_open; }

    // What the window did.
    int openCount() const { return m_openCount; }
    int closeCount() const { return m_closeCount; }
    int startCount() const { return m_startCount; }
    bool lastShowSettings() const { return m_lastShowSettings; }
    QString openedDevice() const { return m_openedDevice; }
    // The settings the handler left at the last start with settings shown.
    const ScanSettings &lastSettings() const { return m_lastSettings; }

protected:
    bool readDevices(QList<ScannerDevice> &devices) override;

private:
    QList<ScannerDevice> m_devices;
    bool m_listFails = false;
    QList<QImage> m_images;
    bool m_countKnown = true;
    bool m_openFails = false;
    bool m_prepareFails = false;
    bool m_startFails = false;
    bool m_leftWithoutTransfer = false;
    int m_failAfter = -1;
    QString m_failText;
    std::function<void()> m_duringWait;

    bool m_open = false;
    bool m_prepared = false;
    bool m_running = false;
    bool m_cancelRequested = false;
    int m_next = 0;
    int m_openCount = 0;
    int m_closeCount = 0;
    int m_startCount = 0;
    bool m_lastShowSettings = false;
    QString m_openedDevice;
    ScanSettings m_lastSettings;
};

} // namespace ombrix::capture
