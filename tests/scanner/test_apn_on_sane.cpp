// The camera and scanner import window on SANE's test backend, the paths beside the feeder's walk:
// a flatbed page in manual mode turned with the buttons and saved (pixels checked against
// scanimage's page), the source chosen with "Choix de la source Twain", a device that cannot be
// opened, "Annuler" in the device's settings, a device failing during the acquisition, and the
// window closed while it waits for the pages.
#include "CaptureWindowFixture.h"
#include "SaneFixture.h"

#include "photos/capture/forms/FrmAPN.h"
#include "platform/capture/SaneScannerSource.h"
#include "platform/boxes/widgets/ScannerDialogs.h"

#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::test;
using namespace ombrix::photos::capture;

namespace {

class APNSaneTest : public CaptureWindowTest {
public:
    void start(const QMap<QString, QString> &conf)
    {
        fixture = std::make_unique<SaneFixture>(conf);
        ASSERT_TRUE(fixture->ok());
        EcrireINI(context.iniPath, u("File"), u("Path APN Save"), photos);
        sane = std::make_shared<capture::SaneScannerSource>();
        use = std::make_unique<capture::ScopedScannerSource>(sane);
        // As the program's start installs them: the window answers while the source waits.
        previousWaits = capture::setScannerWaits({});
        capture::installScannerWaits();
    }
    void TearDown() override
    {
        use.reset();
        sane.reset();
        capture::setScannerWaits(std::move(previousWaits));
    }

    std::unique_ptr<SaneFixture> fixture;
    std::shared_ptr<capture::SaneScannerSource> sane;
    std::unique_ptr<capture::ScopedScannerSource> use;
    capture::ScannerDialogResponder dialogs;
    capture::ScannerWaits previousWaits;
};

} // namespace

TEST_F(APNSaneTest, ManualFlatbedPageTurnedAHalfWithTheButtonsAndSaved)
{
    start({{"test-picture", "\"Grid\""}});
    FrmAPN window(context);
    window.show();
    window.optSave[0]->click(); // "Manuel"
    window.cboPersonne_Click(1);
    QList<QPair<int, int>> progress; // (maximum, value) while images come
    QObject::connect(window.pgbAPN, &QProgressBar::valueChanged, [&](int value) {
        if (value > 0)
            progress.append({window.pgbAPN->maximum(), value});
    });
    boxes.queue(vbNo);
    window.cmdTakePicture->click();
    EXPECT_EQ(texts(boxes.boxes()),
              QStringList{u("Le chargement des photos sélectionnées est terminé.\nVoulez-vous retoucher les images chargées ?")});
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{1, 1}})); // a flatbed says at once that one page comes
    EXPECT_FALSE(sane->isOpen());

    const SaneFixture::Page page = fixture->scanimage({"-d", "test:0"});
    ASSERT_EQ(page.channels, 1);
    ASSERT_EQ(window.currentImage().size(), QSize(page.width, page.height));
    window.cmdRotDroite->click();
    window.cmdRotDroite->click();
    const QImage half = window.shownImage().convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(half.size(), QSize(page.width, page.height));
    bool same = true;
    for (int y = 0; y < page.height && same; ++y)
        for (int x = 0; x < page.width && same; ++x)
            same = half.constScanLine(page.height - 1 - y)[page.width - 1 - x] == page.samples[y * page.width + x];
    EXPECT_TRUE(same) << "the half turn moves every pixel of the page";

    window.cmdSave->click();
    const QImage saved(photo(u("IPSUM Arc.jpg")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(page.width, page.height));
    window.close();
}

TEST_F(APNSaneTest, SourceChosenInTheListIsTheOneOpened)
{
    start({});
    FrmAPN window(context);
    window.show();
    dialogs.queueSourceChoice(1);
    window.cmdSource->click();
    ASSERT_EQ(dialogs.sourceLists().size(), 1);
    EXPECT_EQ(dialogs.sourceLists()[0].size(), 2);
    EXPECT_EQ(sane->chosenDevice(), u("test:1"));
    boxes.queue(vbNo);
    window.cmdTakePicture->click();
    ASSERT_EQ(dialogs.settingsShown().size(), 1);
    EXPECT_EQ(dialogs.settingsShown()[0].deviceLabel, u("Noname frontend-tester (test:1)"));
    EXPECT_EQ(texts(boxes.boxes()).size(), 1); // the closing question
    window.close();
}

TEST_F(APNSaneTest, DeviceThatCannotBeOpenedOrIsLeftWithAnnuler)
{
    start({});
    FrmAPN window(context);
    window.show();
    sane->setChosenDevice(u("test:9"));
    window.cmdTakePicture->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Impossible d'ouvrir la source de données.\n"
                                                  "Vérifiez que celle-ci est bien connectée et sous tension,\n"
                                                  "et que vous avez bien sélectionné la source adéquate.")));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Source TWAIN"));
    EXPECT_TRUE(dialogs.settingsShown().isEmpty());

    // "Annuler" in the device's settings: the window ends quietly.
    sane->setChosenDevice(u("test:0"));
    boxes.clear();
    dialogs.queueSettingsCancel();
    window.cmdTakePicture->click();
    EXPECT_EQ(dialogs.settingsShown().size(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(sane->isOpen());
    EXPECT_TRUE(window.cmdTakePicture->isEnabled());
    EXPECT_TRUE(QDir(photos).entryList(QDir::Files).isEmpty());
    window.close();
}

TEST_F(APNSaneTest, DeviceFailingDuringTheAcquisitionIsToldThenTheQuestion)
{
    start({{"read-status-code", "\"SANE_STATUS_JAMMED\""}});
    FrmAPN window(context);
    window.show();
    boxes.queue(vbOK);
    boxes.queue(vbNo);
    window.cmdTakePicture->click();
    const QStringList t = texts(boxes.boxes());
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[0].contains(u("Le papier est coincé dans le chargeur de documents."))) << t[0].toStdString();
    EXPECT_TRUE(t[1].startsWith(u("Le chargement et la sauvegarde des photos sélectionnées sont terminés.")));
    EXPECT_FALSE(sane->isOpen());
    EXPECT_TRUE(QDir(photos).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(window.cmdTakePicture->isEnabled());
    window.close();
}

TEST_F(APNSaneTest, ClosingTheWindowDuringTheWaitStopsTheFeeder)
{
    // Large pages, so that the window waits for each.
    start({{"test-picture", "\"Grid\""}, {"resolution", "600.0"}});
    FrmAPN window(context);
    window.show();
    window.optSave[1]->click();
    // The feeder chosen in the settings; the window's close box clicked once the pages come.
    const capture::ScanSettingsHandler previous = capture::setScanSettingsHandler([&window](capture::ScanSettings &s) {
        s.source = u("Automatic Document Feeder");
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        return true;
    });
    window.cmdTakePicture->click();
    capture::setScanSettingsHandler(previous);
    EXPECT_FALSE(sane->isOpen());
    EXPECT_EQ(sane->endReason(), capture::ScanEnd::Cancelled);
    // No closing question; at most the pages received before the close were saved.
    for (const auto &b : boxes.boxes())
        EXPECT_FALSE(b.text.contains(u("Voulez-vous retoucher"))) << b.text.toStdString();
    EXPECT_LE(QDir(photos).entryList(QDir::Files).size(), 3);
}
