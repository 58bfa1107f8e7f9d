#pragma once
// The scanner source of the program on SANE: `sane_init` at the first use (once while any source
// has started it; `sane_exit` when the last such source goes, which must be before the program
// ends), the devices of `sane_get_devices`, the device's own mode, resolution and source shown before
// each acquisition, the pages read in a worker thread (SaneAcquisition) while the window's thread
// waits for them through its one wait, and the SANE statuses told in French. Its parts: the pages
// made into pictures (SaneFrames), the library's start and end (SaneLibrary), the device's options
// (SaneOptions) and the acquisition's worker (SaneAcquisition).
#include "platform/capture/SaneFrames.h"
#include "platform/capture/SaneLibrary.h"
#include "platform/capture/ScannerSource.h"

namespace ombrix::capture {

class SaneScannerSource : public ScannerSource {
public:
    SaneScannerSource();
    ~SaneScannerSource() override;

    bool open() override;
    bool prepare() override;
    StartResult start(bool showSettings) override;
    bool nextImage(ScannedImage &image) override;
    void cancel() override;
    void close() override;
    bool isOpen() const override;

    // The device's current mode, resolution and source (what the settings show).
    ScanSettings currentSettings() const;
    // Sets an option of the open device by its SANE name, from text ("Color", "300", "yes");
    // false when the device has no such option or refuses the value.
    bool setOption(const QString &name, const QString &value);

protected:
    bool readDevices(QList<ScannerDevice> &devices) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ombrix::capture
