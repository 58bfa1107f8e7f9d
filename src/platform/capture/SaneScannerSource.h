#pragma once
// The scanner source of the program on SANE: `sane_init` at the first use (once while any source
// has started it; `sane_exit` when the last such source goes, which must be before the program
// ends), the devices of `sane_get_devices`, the device's own mode, resolution and source shown before
// each acquisition, the pages read in a worker thread while the window keeps processing its events,
// and the SANE statuses told in French.
#include "platform/capture/ScannerSource.h"

#include <QByteArray>

namespace ombrix::capture {

// French text of a SANE status (SANE_Status value), for the messages of the window.
QString saneStatusText(int status);

// One page as SANE hands it over, frame by frame, made into a picture: grey frames of depth 1
// (1 is black) give Grayscale8 (0 or 255), of depth 8 Grayscale8, of depth 16 Grayscale16; RGB frames
// (one interleaved frame, or a red, a green and a blue frame) give RGB888 at depth 8, RGBX64 at
// depth 16 and full intensities at depth 1. Samples of 16 bits are in the machine's byte order.
// A null picture when the frames do not make one.
struct SaneFrame {
    int format = 0;        // SANE_Frame: 0 grey, 1 RGB, 2 red, 3 green, 4 blue
    int depth = 8;
    int pixelsPerLine = 0;
    int bytesPerLine = 0;
    QByteArray data;       // whole lines (a last partial line is ignored)
};
QImage saneFramesToImage(const QList<SaneFrame> &frames);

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
