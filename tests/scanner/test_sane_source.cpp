// The SANE source on SANE's "test" backend: device list, open failures, single pages of every kind
// compared with scanimage's, the feeder's ten pages, the settings' "Annuler", cancel and close during
// the wait, and device errors told in French (a failure at each start, again and again, never hangs).
#include "SaneFixture.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/WorkAside.h"
#include "platform/capture/SaneAcquisition.h"
#include "platform/capture/SaneScannerSource.h"
#include "platform/jobs/widgets/JobHold.h"
#include "platform/boxes/widgets/ScannerDialogs.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <sane/sane.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

using namespace ombrix::capture;
using ombrix::test::SaneFixture;

namespace {

const QString kFeeder = QStringLiteral("Automatic Document Feeder");

// Opens, prepares and starts the current device with the settings shown (answered by `dialogs`).
void startScan(SaneScannerSource &source)
{
    ASSERT_TRUE(source.open()) << source.errorText().toStdString();
    ASSERT_TRUE(source.prepare()) << source.errorText().toStdString();
    ASSERT_EQ(source.start(true), StartResult::Started) << source.errorText().toStdString();
}

QList<ScannedImage> receiveAll(ScannerSource &source)
{
    QList<ScannedImage> images;
    ScannedImage image;
    while (source.nextImage(image))
        images << image;
    return images;
}

} // namespace

TEST(SaneSource, DeviceListOfTheTestBackendFirstDeviceByDefault)
{
    SaneFixture fixture;
    ASSERT_TRUE(fixture.ok());
    SaneScannerSource source;
    bool ok = false;
    const QList<ScannerDevice> devices = source.devices(&ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].name, "test:0");
    EXPECT_EQ(devices[1].name, "test:1");
    EXPECT_EQ(devices[0].vendor, "Noname");
    EXPECT_EQ(devices[0].label(), "Noname frontend-tester (test:0)");
    EXPECT_EQ(source.currentDevice(), "test:0");

    ScannerDialogResponder dialogs;
    dialogs.queueSourceChoice(1);
    EXPECT_EQ(source.chooseSource(), SourceChoice::Chosen);
    ASSERT_TRUE(source.open());
    EXPECT_EQ(source.currentSettings().deviceLabel, "test:1");
    source.close();
    EXPECT_FALSE(source.isOpen());
}

// Finding the devices and opening one run aside as every slow step of the program does (each passes
// the gate of the works aside, on a thread other than the window's), the window answering meanwhile:
// the gate holds each until a timer of the window's thread has fired.
namespace {

// The source's waits for the length of a test: `answer` runs between the slices of every wait,
// `hold` is taken while a device is searched for or opened.
class InstalledWaits {
public:
    explicit InstalledWaits(ScannerWaits waits) : m_previous(setScannerWaits(std::move(waits))) {}
    ~InstalledWaits() { setScannerWaits(std::move(m_previous)); }
    InstalledWaits(const InstalledWaits &) = delete;
    InstalledWaits &operator=(const InstalledWaits &) = delete;

private:
    ScannerWaits m_previous;
};

// The window's events as a test runs them between the slices of a wait.
ScannerWaits answeringWindow()
{
    return {[] { QCoreApplication::processEvents(); }, {}};
}

// Holds every work aside on its worker until the window's thread has answered once more (a tick of a
// 1 ms timer run by an answer), so that the wait shows whether the window answers meanwhile.
class AnsweredWhileAside {
public:
    AnsweredWhileAside()
    {
        ombrix::setAsideGate([this] {
            if (std::this_thread::get_id() == m_windowThread)
                aside = false;
            ++held;
            const int seen = answered;
            for (int i = 0; i < 2000 && answered == seen; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { ++answered; });
        m_tick.start();
    }
    ~AnsweredWhileAside()
    {
        m_tick.stop();
        ombrix::setAsideGate({});
    }

    std::atomic<int> held{0};
    std::atomic<int> answered{0};
    std::atomic<bool> aside{true};
    QTimer &tick() { return m_tick; }

private:
    const std::thread::id m_windowThread = std::this_thread::get_id();
    QTimer m_tick;
};

} // namespace

TEST(SaneSource, DeviceSearchAndOpenRunAsideWhileTheWindowAnswers)
{
    SaneFixture fixture;
    ASSERT_TRUE(fixture.ok());
    int holds = 0;
    int answersHeld = 0;
    int liveHolds = 0;
    ScannerWaits waits = answeringWindow();
    waits.answer = [&] {
        answersHeld += liveHolds > 0;
        QCoreApplication::processEvents();
    };
    waits.hold = [&] {
        ++holds;
        ++liveHolds;
        return std::shared_ptr<void>(nullptr, [&](void *) { --liveHolds; });
    };
    const InstalledWaits installed(waits);
    AnsweredWhileAside probe;
    SaneScannerSource source;
    bool ok = false;
    const QList<ScannerDevice> devices = source.devices(&ok);
    const int afterSearch = probe.answered;
    const int heldAfterSearch = liveHolds;
    const bool opened = source.open();
    const int afterOpen = probe.answered;
    ASSERT_TRUE(ok);
    EXPECT_EQ(devices.size(), 2);
    EXPECT_TRUE(opened) << source.errorText().toStdString();
    EXPECT_EQ(probe.held, 2);
    EXPECT_TRUE(probe.aside);
    EXPECT_GE(afterSearch, 1);
    EXPECT_GT(afterOpen, afterSearch);
    // The search and the opening each held the windows while they ran, and only then.
    EXPECT_EQ(holds, 2);
    EXPECT_EQ(heldAfterSearch, 0);
    EXPECT_EQ(liveHolds, 0);
    EXPECT_GE(answersHeld, 2);
}

// With no waits installed, the source runs none of the window's events of its own: not while it
// searches, opens or waits for a page (the windows answer through the installed waits only).
TEST(SaneSource, NoEventRunsOfItsOwnWithoutTheInstalledWaits)
{
    SaneFixture fixture({{"test-picture", "\"Grid\""}, {"resolution", "600.0"}});
    ASSERT_TRUE(fixture.ok());
    const InstalledWaits none({});
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start();
    std::atomic<int> gated{0};
    ombrix::setAsideGate([&] {
        ++gated;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    SaneScannerSource source;
    bool ok = false;
    source.devices(&ok);
    ScannerDialogResponder dialogs;
    startScan(source);
    ombrix::setAsideGate({});
    const QList<ScannedImage> images = receiveAll(source);
    tick.stop();
    EXPECT_TRUE(ok);
    EXPECT_EQ(gated, 2);
    EXPECT_EQ(images.size(), 1);
    EXPECT_EQ(source.endReason(), ScanEnd::Completed);
    EXPECT_EQ(ticks, 0);
    source.close();
}

TEST(SaneSource, MissingDeviceDoesNotOpenAndNothingFollows)
{
    SaneFixture fixture;
    ASSERT_TRUE(fixture.ok());
    SaneScannerSource source;
    source.setChosenDevice("test:7");
    EXPECT_FALSE(source.open());
    EXPECT_FALSE(source.errorText().isEmpty());
    EXPECT_FALSE(source.errorText().contains("SANE"));
    EXPECT_FALSE(source.isOpen());
    EXPECT_FALSE(source.prepare());
    EXPECT_EQ(source.start(true), StartResult::Failed);
    ScannedImage image;
    EXPECT_FALSE(source.nextImage(image));
    source.close(); // harmless

    source.setChosenDevice("nosuchbackend:0");
    EXPECT_FALSE(source.open());
    source.setChosenDevice("test:0");
    EXPECT_TRUE(source.open());
    EXPECT_FALSE(source.open()); // already open
    EXPECT_TRUE(source.prepare());
}

TEST(SaneSource, SinglePagesOfEveryKindMatchScanimage)
{
    struct Case {
        const char *name;
        QMap<QString, QString> conf;
        QImage::Format format;
        QSize size;
    };
    const QList<Case> cases{
        {"gray 8", {{"test-picture", "\"Grid\""}}, QImage::Format_Grayscale8, {157, 196}},
        {"gray 16", {{"test-picture", "\"Grid\""}, {"depth", "16"}}, QImage::Format_Grayscale16, {157, 196}},
        {"lineart", {{"test-picture", "\"Grid\""}, {"depth", "1"}}, QImage::Format_Grayscale8, {157, 196}},
        {"color 8", {{"test-picture", "\"Color pattern\""}, {"mode", "Color"}}, QImage::Format_RGB888, {157, 196}},
        {"color 16", {{"test-picture", "\"Color pattern\""}, {"mode", "Color"}, {"depth", "16"}}, QImage::Format_RGBX64, {157, 196}},
        {"three-pass", {{"test-picture", "\"Color pattern\""}, {"mode", "Color"}, {"three-pass", "true"}, {"three-pass-order", "GBR"}},
         QImage::Format_RGB888, {157, 196}},
        {"small reads", {{"test-picture", "\"Grid\""}, {"read-limit", "true"}, {"read-limit-size", "7"}}, QImage::Format_Grayscale8, {157, 196}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaneFixture fixture(c.conf);
        ASSERT_TRUE(fixture.ok());
        SaneScannerSource source;
        ScannerDialogResponder dialogs;
        startScan(source);
        const QList<ScannedImage> images = receiveAll(source);
        EXPECT_EQ(source.endReason(), ScanEnd::Completed);
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(images[0].received, 1);
        EXPECT_EQ(images[0].remaining, 0); // a flatbed gives one page
        const QImage &picture = images[0].picture;
        EXPECT_EQ(picture.format(), c.format);
        EXPECT_EQ(picture.size(), c.size);
        const SaneFixture::Page expected = fixture.scanimage({"-d", "test:0"});
        ASSERT_FALSE(expected.samples.isEmpty());
        const SaneFixture::Page got = ombrix::test::pageOf(picture);
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.height, expected.height);
        EXPECT_EQ(got.channels, expected.channels);
        EXPECT_EQ(got.maxValue, expected.maxValue);
        EXPECT_TRUE(got.samples == expected.samples);
        EXPECT_GT(QSet<int>(got.samples.begin(), got.samples.end()).size(), 1); // not a blank page
        source.close();
    }
}

TEST(SaneSource, HandScannerOfUnknownHeight)
{
    SaneFixture fixture({{"hand-scanner", "true"}, {"test-picture", "\"Grid\""}});
    ASSERT_TRUE(fixture.ok());
    SaneScannerSource source;
    startScan(source);
    const QList<ScannedImage> images = receiveAll(source);
    ASSERT_EQ(images.size(), 1);
    const SaneFixture::Page expected = fixture.scanimage({"-d", "test:0"});
    EXPECT_EQ(images[0].picture.size(), QSize(expected.width, expected.height));
    EXPECT_TRUE(ombrix::test::pageOf(images[0].picture).samples == expected.samples);
}

TEST(SaneSource, FeederGivesTenPagesThenNoMoreDocuments)
{
    SaneFixture fixture({{"test-picture", "\"Grid\""}});
    ASSERT_TRUE(fixture.ok());
    SaneScannerSource source;
    ScannerDialogResponder dialogs;
    dialogs.queueSettings({}, 0, kFeeder);
    startScan(source);
    ASSERT_EQ(dialogs.settingsShown().size(), 1);
    const ScanSettings shown = dialogs.settingsShown()[0];
    EXPECT_EQ(shown.modes, (QStringList{"Gray", "Color"}));
    EXPECT_EQ(shown.mode, "Gray");
    EXPECT_EQ(shown.resolution, 50);
    EXPECT_TRUE(shown.resolutions.contains(50) && shown.resolutions.contains(300) && shown.resolutions.contains(1200));
    EXPECT_EQ(shown.sources, (QStringList{"Flatbed", kFeeder}));
    EXPECT_EQ(shown.source, "Flatbed");
    EXPECT_EQ(shown.deviceLabel, "Noname frontend-tester (test:0)");

    const QList<ScannedImage> images = receiveAll(source);
    EXPECT_EQ(source.endReason(), ScanEnd::Completed);
    EXPECT_TRUE(source.errorText().isEmpty());
    ASSERT_EQ(images.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(images[i].received, i + 1);
        // A feeder does not say how many pages it holds; once it is empty the rest is known.
        EXPECT_TRUE(images[i].remaining == -1 || images[i].remaining == 9 - i) << i << " " << images[i].remaining;
        EXPECT_EQ(images[i].picture.size(), QSize(157, 196));
    }
    EXPECT_EQ(images[9].picture, images[0].picture);
    source.close();
}

TEST(SaneSource, SettingsChosenAreAppliedAndKeptForTheNextAcquisition)
{
    SaneFixture fixture({{"test-picture", "\"Color pattern\""}});
    ASSERT_TRUE(fixture.ok());
    SaneScannerSource source;
    ScannerDialogResponder dialogs;
    dialogs.queueSettings("Color", 75, {});
    startScan(source);
    QList<ScannedImage> images = receiveAll(source);
    ASSERT_EQ(images.size(), 1);
    const SaneFixture::Page expected = fixture.scanimage({"-d", "test:0", "--mode", "Color", "--resolution", "75"});
    EXPECT_EQ(images[0].picture.format(), QImage::Format_RGB888);
    EXPECT_EQ(images[0].picture.size(), QSize(expected.width, expected.height));
    EXPECT_TRUE(ombrix::test::pageOf(images[0].picture).samples == expected.samples);
    source.close();

    startScan(source); // the device opens with its defaults; the choice comes back
    ASSERT_EQ(dialogs.settingsShown().size(), 2);
    EXPECT_EQ(dialogs.settingsShown()[1].mode, "Color");
    EXPECT_EQ(dialogs.settingsShown()[1].resolution, 75);
    images = receiveAll(source);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].picture.size(), QSize(expected.width, expected.height));
    source.close();

    // A value the device refuses stops the start with a French text.
    ASSERT_TRUE(source.open() && source.prepare());
    dialogs.queueSettings("Sepia", 0, {});
    EXPECT_EQ(source.start(true), StartResult::Failed);
    EXPECT_EQ(source.errorText(), "Le périphérique refuse le réglage « Sepia ».");
    source.close();
}

TEST(SaneSource, AnnulerAtTheSettingsLeavesWithoutTransfer)
{
    SaneFixture fixture;
    ASSERT_TRUE(fixture.ok());
    SaneScannerSource source;
    ScannerDialogResponder dialogs;
    dialogs.queueSettingsCancel();
    ASSERT_TRUE(source.open() && source.prepare());
    EXPECT_EQ(source.start(true), StartResult::LeftWithoutTransfer);
    ScannedImage image;
    EXPECT_FALSE(source.nextImage(image));
    EXPECT_TRUE(source.errorText().isEmpty());
    source.close();
    // Without the settings shown the acquisition starts at once.
    ASSERT_TRUE(source.open() && source.prepare());
    EXPECT_EQ(source.start(false), StartResult::Started);
    EXPECT_EQ(receiveAll(source).size(), 1);
    EXPECT_EQ(dialogs.settingsShown().size(), 1);
    source.close();
}

// As the program installs them: while a device is searched for and opened the windows on screen
// refuse the user's input (the job hold), and the window's events run meanwhile; while the pages are
// awaited by the acquisition's job, the capture window, the job's own, takes its input (its
// "Annuler", its close) and the program's other windows refuse theirs.
TEST(SaneSource, TheLiveWaitsHoldTheWindowsOnlyWhileADeviceIsReached)
{
    SaneFixture fixture({{"test-picture", "\"Grid\""}, {"resolution", "600.0"}});
    ASSERT_TRUE(fixture.ok());
    const InstalledWaits live([] {
        const ScannerWaits previous = setScannerWaits({});
        installScannerWaits();
        return setScannerWaits(previous);
    }());
    QWidget window, other;
    window.show();
    other.show();
    QList<bool> heldWhileReached, otherHeldWhileReached;
    QList<bool> heldWhileAwaited, otherHeldWhileAwaited;
    QList<bool> *seen = &heldWhileReached, *otherSeen = &otherHeldWhileReached;
    AnsweredWhileAside probe;
    QObject::connect(&probe.tick(), &QTimer::timeout, [&] {
        seen->append(ombrix::JobHold::holds(&window));
        otherSeen->append(ombrix::JobHold::holds(&other));
    });
    SaneScannerSource source;
    bool ok = false;
    source.devices(&ok);
    ScannerDialogResponder dialogs;
    startScan(source);
    QList<ScannedImage> images;
    {
        const ombrix::ProgramJob acquisition(&window);
        ASSERT_TRUE(acquisition.started());
        seen = &heldWhileAwaited;
        otherSeen = &otherHeldWhileAwaited;
        images = receiveAll(source);
        seen = &heldWhileReached;
        otherSeen = &otherHeldWhileReached;
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(images.size(), 1);
    EXPECT_EQ(probe.held, 2);
    ASSERT_FALSE(heldWhileReached.isEmpty());
    EXPECT_FALSE(heldWhileReached.contains(false));
    EXPECT_FALSE(otherHeldWhileReached.contains(false));
    ASSERT_FALSE(heldWhileAwaited.isEmpty());
    EXPECT_FALSE(heldWhileAwaited.contains(true));
    EXPECT_FALSE(otherHeldWhileAwaited.contains(false));
    EXPECT_FALSE(ombrix::JobHold::active());
    source.close();
}

TEST(SaneSource, CancelOrCloseDuringTheWaitStopsTheFeeder)
{
    const InstalledWaits answering(answeringWindow());
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "close" : "cancel");
        // Large pages, so that the window waits for them.
        SaneFixture fixture({{"test-picture", "\"Grid\""}, {"resolution", "600.0"}});
        ASSERT_TRUE(fixture.ok());
        SaneScannerSource source;
        ScannerDialogResponder dialogs;
        dialogs.queueSettings({}, 0, kFeeder);
        startScan(source);
        // A button of the window, clicked while the source waits.
        int clicks = 0;
        QTimer::singleShot(0, [&] {
            ++clicks;
            closing ? source.close() : source.cancel();
        });
        const QList<ScannedImage> images = receiveAll(source);
        EXPECT_EQ(clicks, 1); // the wait processed the events
        EXPECT_LT(images.size(), 10);
        EXPECT_EQ(source.endReason(), ScanEnd::Cancelled);
        EXPECT_EQ(source.isOpen(), !closing);
        if (!closing) { // the device goes on with the pages left in the feeder
            ASSERT_TRUE(source.prepare());
            EXPECT_EQ(source.start(false), StartResult::Started);
            const qsizetype rest = receiveAll(source).size();
            EXPECT_GE(rest, 1);
            EXPECT_LE(images.size() + rest, 10);
            EXPECT_EQ(source.endReason(), ScanEnd::Completed);
        }
        source.close();
    }
}

TEST(SaneSource, DeviceErrorsDuringTheAcquisitionAreToldInFrench)
{
    struct Case {
        const char *code;
        const char *text;
    };
    const QList<Case> cases{
        {"SANE_STATUS_JAMMED", "Le papier est coincé dans le chargeur de documents."},
        {"SANE_STATUS_IO_ERROR", "Erreur de communication avec le périphérique."},
        {"SANE_STATUS_COVER_OPEN", "Le capot du scanner est ouvert."},
        {"SANE_STATUS_NO_MEM", "Mémoire insuffisante pour recevoir l'image."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        SaneFixture fixture({{"read-status-code", QStringLiteral("\"%1\"").arg(c.code)}});
        ASSERT_TRUE(fixture.ok());
        SaneScannerSource source;
        startScan(source);
        EXPECT_TRUE(receiveAll(source).isEmpty());
        EXPECT_EQ(source.endReason(), ScanEnd::DeviceError);
        EXPECT_EQ(source.errorText(), QString::fromUtf8(c.text));
        source.close();
    }
    // Every status the device may give has a French text of its own.
    QSet<QString> texts;
    for (int status = SANE_STATUS_UNSUPPORTED; status <= SANE_STATUS_ACCESS_DENIED; ++status) {
        const QString text = saneStatusText(status);
        EXPECT_FALSE(text.isEmpty()) << status;
        EXPECT_EQ(text, text.trimmed());
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), SANE_STATUS_ACCESS_DENIED);
    EXPECT_TRUE(saneStatusText(SANE_STATUS_GOOD).isEmpty());
    EXPECT_EQ(saneStatusText(99), "Erreur inconnue du périphérique (code 99).");
}

// A device failing at the first read, again and again: the backend's reader has just been started
// each time (and writes a small page whole at once), and telling the device while that reader is
// ending hangs the program now and then; each acquisition must end with the failure told. A hang
// fails the test through its time limit (CMakeLists.txt).
TEST(SaneSource, DeviceFailingAtEachStartEndsEveryAcquisition)
{
    SaneFixture fixture({{"read-status-code", "\"SANE_STATUS_JAMMED\""}});
    ASSERT_TRUE(fixture.ok());
    SaneScannerSource source;
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        startScan(source);
        ASSERT_TRUE(receiveAll(source).isEmpty());
        ASSERT_EQ(source.endReason(), ScanEnd::DeviceError);
        ASSERT_EQ(source.errorText(), "Le papier est coincé dans le chargeur de documents.");
        source.close();
    }
}

// The device is told only once every thread started with the last page has ended, whatever the
// acquisition's end (a page read whole, a device failing) and whatever the thread's name: here the
// "backend" starts, with each page, a thread that renames itself and ends a little after the page.
TEST(SaneSource, TheDeviceIsToldOnceEveryThreadOfThePageHasEnded)
{
    struct Case {
        const char *what;
        QMap<QString, QString> conf;
        ScanEnd end;
    };
    const QList<Case> cases{
        {"a page read whole", {{"test-picture", "\"Grid\""}}, ScanEnd::Completed},
        {"a device failing", {{"read-status-code", "\"SANE_STATUS_JAMMED\""}}, ScanEnd::DeviceError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SaneFixture fixture(c.conf);
        ASSERT_TRUE(fixture.ok());
        std::mutex mutex;
        std::vector<std::thread> lingering;
        std::atomic<int> running{0};
        std::atomic<int> runningAtCancel{-1};
        const SaneAcquisitionSeam seam([&](SaneAcquisitionSeam::Step step) {
            if (step == SaneAcquisitionSeam::Cancelling) {
                runningAtCancel = running.load();
                return;
            }
            ++running;
            const std::lock_guard lock(mutex);
            lingering.emplace_back([&running] {
                pthread_setname_np(pthread_self(), "lecteur");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                --running;
            });
        });
        SaneScannerSource source;
        startScan(source);
        receiveAll(source);
        EXPECT_EQ(source.endReason(), c.end);
        source.close();
        EXPECT_EQ(runningAtCancel, 0);
        const std::lock_guard lock(mutex);
        EXPECT_FALSE(lingering.empty());
        for (std::thread &t : lingering)
            t.join();
    }
}

TEST(SaneFrames, FramesThatDoNotMakeAPictureGiveNone)
{
    const QByteArray line(10, '\x55');
    EXPECT_TRUE(saneFramesToImage({}).isNull());
    EXPECT_TRUE(saneFramesToImage({{0, 8, 10, 10, QByteArray()}}).isNull());       // no line
    EXPECT_TRUE(saneFramesToImage({{0, 8, 11, 10, line}}).isNull());              // line too short
    EXPECT_TRUE(saneFramesToImage({{0, 12, 10, 10, line}}).isNull());             // depth
    EXPECT_TRUE(saneFramesToImage({{2, 8, 10, 10, line}, {3, 8, 10, 10, line}}).isNull()); // no blue
    EXPECT_TRUE(saneFramesToImage({{2, 8, 10, 10, line}, {2, 8, 10, 10, line}, {4, 8, 10, 10, line}}).isNull());
    // A last partial line is left out.
    const QImage two = saneFramesToImage({{0, 8, 4, 4, QByteArray("abcdefgh" "ij")}});
    EXPECT_EQ(two.size(), QSize(4, 2));
    EXPECT_EQ(two.constScanLine(1)[3], 'h');
}
