// The scanner source interface: the device list kept for the run, the source choice, the fake's
// acquisitions and failures, and the quarter turns.
#include "platform/capture/FakeScannerSource.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace ombrix::capture;

namespace {

// Fills an image so that a pixel put in the wrong place shows up in a comparison. The value steps
// by 7 in row order and wraps at 256; as 7 and 256 have no common factor, it repeats only after
// 256 pixels, more than these small images hold.
QImage numbered(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For example, x = 1, y = 1 in an image 3 wide is pixel 4, so v = 28 and the colour is
            // (28, 227, 84).
            const int v = (y * w + x) * 7 % 256;
            image.setPixelColor(x, y, QColor(v, 255 - v, (v * 3) % 256));
        }
    return image;
}

// Counts how often the device list is really read, as opposed to served from the kept list. The
// count goes up before the base class answers, so a reading that fails is counted too.
class CountingSource : public FakeScannerSource {
public:
    int reads = 0;

protected:
    bool readDevices(QList<ScannerDevice> &devices) override
    {
        ++reads;
        return FakeScannerSource::readDevices(devices);
    }
};

} // namespace

TEST(ScannerSource, DeviceListReadOnceAndChoiceKeptForTheNextOpening)
{
    auto fake = std::make_shared<CountingSource>();
    fake->setDevices({{"a:0", "Acme", "Flat", "flatbed scanner"}, {"b:1", "Bolt", "Cam", "still camera"}});
    ScopedScannerSource use(fake);
    ScannerDialogResponder dialogs;

    EXPECT_EQ(scannerSource().currentDevice(), "a:0"); // the first by default
    // Indexes count from 0 in the list shown, so 1 picks "b:1" and not the default.
    dialogs.queueSourceChoice(1);
    EXPECT_EQ(scannerSource().chooseSource(), SourceChoice::Chosen);
    ASSERT_EQ(dialogs.sourceLists().size(), 1);
    EXPECT_EQ(dialogs.sourceLists()[0].size(), 2);
    EXPECT_EQ(dialogs.sourceLists()[0][1].label(), "Bolt Cam (b:1)");
    // currentDevice() and chooseSource() together cost one reading: the second call is served from
    // the list kept by the first.
    EXPECT_EQ(fake->reads, 1);

    dialogs.queueSourceChoice(-1); // "Annuler" keeps the earlier choice
    EXPECT_EQ(scannerSource().chooseSource(), SourceChoice::Cancelled);
    EXPECT_EQ(fake->reads, 1);
    ASSERT_TRUE(scannerSource().open());
    EXPECT_EQ(fake->openedDevice(), "b:1");
    scannerSource().close();

    // A refresh followed by a request for the list must add exactly one reading, not one for each
    // call.
    fake->refreshDevices();
    fake->devices();
    EXPECT_EQ(fake->reads, 2);
}

TEST(ScannerSource, DeviceListThatCannotBeReadIsAnErrorAndIsReadAgain)
{
    auto fake = std::make_shared<CountingSource>();
    fake->setDeviceListFails(true);
    ScopedScannerSource use(fake);
    ScannerDialogResponder dialogs;
    EXPECT_EQ(scannerSource().chooseSource(), SourceChoice::Error);
    // On a failed reading the user gets no list at all, not an empty one.
    EXPECT_TRUE(dialogs.sourceLists().isEmpty());
    fake->setDeviceListFails(false);
    EXPECT_EQ(scannerSource().chooseSource(), SourceChoice::Chosen);
    // One failed reading and one good one: a failure is not kept as if it were an empty list.
    EXPECT_EQ(fake->reads, 2);
}

TEST(ScannerSource, WithoutAnInstalledSourceNothingOpens)
{
    // Starts at false so that the true expected below can only come from the call. An empty list
    // with ok true means no device, which differs from a list that could not be read.
    bool ok = false;
    EXPECT_TRUE(scannerSource().devices(&ok).isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_FALSE(scannerSource().open());
    EXPECT_FALSE(scannerSource().errorText().isEmpty());
}

TEST(FakeScannerSource, ServesItsImagesWithTheCounts)
{
    auto fake = std::make_shared<FakeScannerSource>();
    // The three sizes differ, so an image served out of turn cannot equal the expected one.
    const QList<QImage> images{numbered(3, 2, QImage::Format_RGB32), numbered(4, 4, QImage::Format_RGB32),
                               numbered(2, 5, QImage::Format_RGB32)};
    fake->setImages(images);
    ScopedScannerSource use(fake);
    ScannerSource &source = scannerSource();
    ASSERT_TRUE(source.open());
    ASSERT_TRUE(source.prepare());
    ASSERT_EQ(source.start(true), StartResult::Started);
    ScannedImage image;
    QList<int> received, remaining;
    while (source.nextImage(image)) {
        // received counts from 1 and includes the image just handed over, hence the - 1: the first
        // image has received 1 and is images[0].
        EXPECT_EQ(image.picture, images[image.received - 1]);
        received << image.received;
        remaining << image.remaining;
    }
    EXPECT_EQ(received, (QList<int>{1, 2, 3}));
    EXPECT_EQ(remaining, (QList<int>{2, 1, 0}));
    EXPECT_EQ(source.endReason(), ScanEnd::Completed);
    // Running out of images does not close the source; a new open() is refused until close() is
    // called.
    EXPECT_FALSE(source.open()); // already open
    source.close();
    EXPECT_EQ(fake->closeCount(), 1);
    EXPECT_FALSE(fake->isOpen());
}

TEST(FakeScannerSource, FailuresAtEachStep)
{
    // One row for each way an acquisition can go wrong: what setUp breaks, what each call must
    // then return, how many images still arrive and the reason given at the end.
    struct Case {
        const char *name;
        std::function<void(FakeScannerSource &)> setUp;
        bool opens, prepares;
        StartResult start;
        int images;
        ScanEnd end;
    };
    const QImage img = numbered(2, 2, QImage::Format_RGB32);
    // A failed step makes the later ones fail as well, and the end reason stays None as long as no
    // transfer has started. "mid" delivers one of its three images before the device error;
    // "cancel" is called from within the wait, before the first image is handed over.
    const QList<Case> cases{
        {"open", [](FakeScannerSource &f) { f.setOpenFails(true); }, false, false, StartResult::Failed, 0, ScanEnd::None},
        {"prepare", [](FakeScannerSource &f) { f.setPrepareFails(true); }, true, false, StartResult::Failed, 0, ScanEnd::None},
        {"start", [](FakeScannerSource &f) { f.setStartFails(true); }, true, true, StartResult::Failed, 0, ScanEnd::None},
        {"left", [](FakeScannerSource &f) { f.setLeftWithoutTransfer(true); }, true, true, StartResult::LeftWithoutTransfer, 0, ScanEnd::None},
        {"mid", [](FakeScannerSource &f) { f.setFailAfter(1, "Bourrage papier."); }, true, true, StartResult::Started, 1, ScanEnd::DeviceError},
        {"cancel", [](FakeScannerSource &f) { f.setDuringWait([&f] { f.cancel(); }); }, true, true, StartResult::Started, 0, ScanEnd::Cancelled},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = std::make_shared<FakeScannerSource>();
        fake->setImages({img, img, img});
        c.setUp(*fake);
        ScopedScannerSource use(fake);
        ScannerSource &source = scannerSource();
        EXPECT_EQ(source.open(), c.opens);
        // The calls go on after a failed step on purpose, to show that the later ones refuse by
        // themselves.
        EXPECT_EQ(source.prepare(), c.prepares);
        EXPECT_EQ(source.start(false), c.start);
        ScannedImage image;
        int n = 0;
        // Where start() did not return Started, the very first call must return false, or this
        // loop would count images that should not come.
        while (source.nextImage(image))
            ++n;
        EXPECT_EQ(n, c.images);
        EXPECT_EQ(source.endReason(), c.end);
        if (c.end == ScanEnd::DeviceError) {
            EXPECT_EQ(source.errorText(), "Bourrage papier.");
        }
        // Also called where open() failed, so close() has to accept a source that is not open.
        source.close();
        EXPECT_FALSE(source.isOpen());
    }
}

TEST(FakeScannerSource, SettingsAnnulerLeavesWithoutTransfer)
{
    auto fake = std::make_shared<FakeScannerSource>();
    fake->setImages({numbered(2, 2, QImage::Format_RGB32)});
    ScopedScannerSource use(fake);
    ScannerDialogResponder dialogs;
    dialogs.queueSettingsCancel();
    ASSERT_TRUE(fake->open() && fake->prepare());
    EXPECT_EQ(fake->start(true), StartResult::LeftWithoutTransfer);
    ASSERT_EQ(dialogs.settingsShown().size(), 1);
    EXPECT_EQ(dialogs.settingsShown()[0].mode, "Color");
    // No new open() or prepare() is needed: leaving the settings keeps the source ready for
    // another start().
    dialogs.queueSettings("Gray", 300, {});
    EXPECT_EQ(fake->start(true), StartResult::Started);
    EXPECT_EQ(fake->lastSettings().mode, "Gray");
    EXPECT_EQ(fake->lastSettings().resolution, 300);
    EXPECT_EQ(fake->lastSettings().source, "Flatbed");
}

TEST(ScannerSource, QuarterTurnsMoveEveryPixelExactly)
{
    // The formats take 4, 3, 1 and 2 bytes a pixel. QImage pads each row to a multiple of 4 bytes,
    // so in RGB888 a row of 5 pixels takes 16 bytes and a turned row of 3 takes 12; a turn that
    // ignored the padding would shift pixels.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Grayscale8,
                                  QImage::Format_Grayscale16}) {
        SCOPED_TRACE(int(format));
        const QImage image = numbered(5, 3, format);
        const QImage right = turnQuarter(image, QuarterTurn::Right);
        const QImage left = turnQuarter(image, QuarterTurn::Left);
        ASSERT_EQ(right.size(), QSize(3, 5));
        ASSERT_EQ(left.size(), QSize(3, 5));
        EXPECT_EQ(right.format(), format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // clockwise: the top-left pixel goes to the top right
                EXPECT_EQ(right.pixel(2 - y, x), image.pixel(x, y));
                // Counter-clockwise: the top-left pixel (0, 0) goes to the bottom left (0, 4), and
                // (4, 0) goes to (0, 0).
                EXPECT_EQ(left.pixel(y, 4 - x), image.pixel(x, y));
            }
        // Compares whole images, which also covers what pixel() cannot show: it gives 8 bits a
        // channel, fewer than Grayscale16 holds.
        EXPECT_EQ(turnQuarter(turnQuarter(image, QuarterTurn::Right), QuarterTurn::Left), image);
    }
    EXPECT_TRUE(turnQuarter(QImage(), QuarterTurn::Right).isNull());
}
