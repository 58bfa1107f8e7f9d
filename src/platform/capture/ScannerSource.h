#pragma once
// Scanners and cameras as the camera and scanner import window uses them: a device list kept for the
// whole run, the device chosen for the next opening, then one acquisition at a time, whose images the
// window receives one by one while it keeps processing its events.
//
// Usage, on the user-interface thread:
//
//   using namespace ombrix::capture;
//   ScannerSource &source = scannerSource();          // SANE in the program, a fake in tests
//   // "Choix de la source Twain": the list shows, the choice is kept for the next opening
//   if (source.chooseSource() == SourceChoice::Error) MsgBox("Une erreur twain est survenue !");
//   (SourceChoice::NoDevice: no list shows; the window says that no device was found)
//   // "Charger une photo":
//   if (!source.open()) { /* "Impossible d'ouvrir la source de données. ..." */ return; }
//   if (!source.prepare()) { /* "Impossible d'initier le transfert. ..." */ source.close(); return; }
//   if (source.start(true) != StartResult::Started) { source.close(); return; }   // ends quietly
//   ScannedImage image;
//   while (source.nextImage(image)) {                  // waits, processing events
//       // image.picture, image.received (1, 2, ...), image.remaining (-1 while not known)
//       QImage turned = turnQuarter(image.picture, QuarterTurn::Right);
//   }
//   if (source.endReason() == ScanEnd::DeviceError) MsgBox(source.errorText());
//   source.close();
//
// A window button may call cancel() while nextImage() waits: nextImage() then returns false with
// ScanEnd::Cancelled. open() on a source already open returns false.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ombrix::capture {

// One device as the system names it.
struct ScannerDevice {
    QString name;    // the name that opens it ("test:0", "epson2:libusb:001:004")
    QString vendor;
    QString model;
    QString type;    // "flatbed scanner", "still camera", ...
    // What the source list shows: vendor and model, then the name in brackets.
    QString label() const;
};

enum class SourceChoice {
    Chosen,    // a device was chosen; it opens next time
    Cancelled, // the list was closed without a choice (the earlier choice stays)
    Error,     // the device list could not be read
    NoDevice,  // the system has no device: there is nothing to choose (no list shows)
};

enum class StartResult {
    Started,               // images are coming: call nextImage()
    LeftWithoutTransfer,   // the user left the settings with "Annuler"
    Failed,                // the device refused to start (errorText() says why)
};

enum class ScanEnd {
    None,             // the acquisition is still running (or none ran)
    Completed,        // every image came: a single page, or the feeder has no more documents
    Cancelled,        // cancel() during the acquisition
    DeviceError,      // the device failed in the middle: errorText() holds a French text
};

// One image received; `received` counts the images of this acquisition so far (1 for the first),
// `remaining` is how many are still to come when the device says so, else -1.
struct ScannedImage {
    QImage picture;
    int received = 0;
    int remaining = -1;
};

class ScannerSource {
public:
    virtual ~ScannerSource();

    // The devices, read at the first call and kept while the program runs (refreshDevices reads
    // them again). `ok`, when given, is false when the list could not be read.
    QList<ScannerDevice> devices(bool *ok = nullptr);
    void refreshDevices();

    // The device that opens next: the chosen one, else the first of the list ("" when none).
    QString currentDevice();
    void setChosenDevice(const QString &name) { m_chosen = name; }
    QString chosenDevice() const { return m_chosen; }

    // Shows the device list (through the source-choice handler below; none installed counts as
    // "Annuler") and keeps the choice; an empty list is not shown (NoDevice).
    SourceChoice chooseSource();

    // Opens the current device; false when it cannot be opened (errorText() says why).
    virtual bool open() = 0;
    // Makes the open device ready for a transfer; false when it cannot be.
    virtual bool prepare() = 0;
    // Shows the device's settings when `showSettings` (through the scan-settings handler below),
    // then starts the acquisition.
    virtual StartResult start(bool showSettings) = 0;
    // Waits for the next image, processing the window's events meanwhile; false when no image
    // will come any more (endReason() says why).
    virtual bool nextImage(ScannedImage &image) = 0;
    // Stops the acquisition under way (from a button, during nextImage()'s wait).
    virtual void cancel() = 0;
    // Stops any acquisition and closes the device; harmless when nothing is open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    ScanEnd endReason() const { return m_end; }
    // French text of the last failure ("" when none).
    QString errorText() const { return m_error; }

protected:
    // The device list from the system; false when it cannot be read.
    virtual bool readDevices(QList<ScannerDevice> &devices) = 0;
    void setEnd(ScanEnd end) { m_end = end; }
    void setErrorText(const QString &text) { m_error = text; }

private:
    QList<ScannerDevice> m_devices;
    bool m_devicesRead = false;
    bool m_devicesOk = false;
    QString m_chosen;
    ScanEnd m_end = ScanEnd::None;
    QString m_error;
};

// The program's source: the installed one, else a source without any device.
ScannerSource &scannerSource();
// Installs the program's source; returns the previous one (null when none was installed).
std::shared_ptr<ScannerSource> installScannerSource(std::shared_ptr<ScannerSource> source);

// Installs a source for the life of this object (the program's SANE source for the life of its main
// window, a test's fake for the test), then puts the previous one back.
class ScopedScannerSource {
public:
    explicit ScopedScannerSource(std::shared_ptr<ScannerSource> source);
    ~ScopedScannerSource();
    ScopedScannerSource(const ScopedScannerSource &) = delete;
    ScopedScannerSource &operator=(const ScopedScannerSource &) = delete;

private:
    std::shared_ptr<ScannerSource> m_previous;
};

// Quarter turns of a received image, numbered as the window's rotate buttons pass them.
enum class QuarterTurn { Right = 1, Left = 3 };
// The image turned a quarter (exact pixel moves, width and height exchanged); the image itself is
// left unchanged. A null image gives a null image (the window's "La rotation de l'image est
// impossible.").
QImage turnQuarter(const QImage &image, QuarterTurn direction);

// ---- How the window's thread waits on a device ----

// A source waits on the window's thread (a device search, an opening, the next page) through the one
// wait of that thread (`waitAnsweringUntil`), running `answer` between its slices: the window's turn
// (`windowTurn`, platform/ProgramJob.h), so that the capture window's "Annuler" and its close are heard (an
// acquisition runs as the program's job, the capture window its own). `hold` is taken for the length of a device
// search or an opening and kept until it ends: the program's windows then refuse the user's input
// (a `JobHold`), since nothing of them may start while a device is being reached. The widgets layer
// installs the live ones (`installScannerWaits`); with none installed a wait only waits, and no
// source runs the window's events of its own.
struct ScannerWaits {
    std::function<void()> answer;
    std::function<std::shared_ptr<void>()> hold;
};
// Installs the waits; returns the previous ones.
ScannerWaits setScannerWaits(ScannerWaits waits);
const ScannerWaits &scannerWaits();
// The hold of a device search or an opening (null when none is installed).
std::shared_ptr<void> holdWhileDeviceIsReached();

// ---- The two dialogs of a source, answered by a person or by a test ----

// The source list: the devices and the position of the current one; the answer is the position
// chosen, or -1 for "Annuler".
using SourceChoiceHandler = std::function<int(const QList<ScannerDevice> &devices, int current)>;
SourceChoiceHandler setSourceChoiceHandler(SourceChoiceHandler handler);

// The device's settings before an acquisition, as the device names them.
struct ScanSettings {
    QString deviceLabel;
    QStringList modes;          // "Gray", "Color", "Lineart", ... (empty: the device has no choice)
    QString mode;
    QList<int> resolutions;     // the values offered, in dpi, in ascending order (empty: none)
    int resolution = 0;
    QStringList sources;        // "Flatbed", "Automatic Document Feeder", ...
    QString source;
};
// Edits the settings in place; false for "Annuler".
using ScanSettingsHandler = std::function<bool(ScanSettings &settings)>;
ScanSettingsHandler setScanSettingsHandler(ScanSettingsHandler handler);
// Shows the settings (the installed handler; with none, the settings are accepted as they are).
bool askScanSettings(ScanSettings &settings);

// For tests: records every source list and settings request, answers from a script, and when the
// script is empty keeps the current choice (source list) and accepts the settings as they are.
class ScannerDialogResponder {
public:
    ScannerDialogResponder();
    ~ScannerDialogResponder();
    ScannerDialogResponder(const ScannerDialogResponder &) = delete;
    ScannerDialogResponder &operator=(const ScannerDialogResponder &) = delete;

    void queueSourceChoice(int position) { m_choices.append(position); }
    // Accepts the settings after setting what is not empty / not 0.
    void queueSettings(const QString &mode, int resolution, const QString &source);
    void queueSettingsCancel();

    const QList<QList<ScannerDevice>> &sourceLists() const { return m_lists; }
    const QList<ScanSettings> &settingsShown() const { return m_shown; }

private:
    struct SettingsAnswer {
        bool accept = true;
        QString mode;
        int resolution = 0;
        QString source;
    };
    QList<int> m_choices;
    QList<SettingsAnswer> m_answers;
    QList<QList<ScannerDevice>> m_lists;
    QList<ScanSettings> m_shown;
    SourceChoiceHandler m_previousChoice;
    ScanSettingsHandler m_previousSettings;
};

} // namespace ombrix::capture
