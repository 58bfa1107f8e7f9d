// The scanner's settings dialog: it shows the device's own choices in French and hands the device's
// names back; as the live handler, answered here by closing the modal dialog; its texts whole on a
// small screen.
#include "LayoutChecks.h"
#include "SaneFixture.h"
#include "platform/capture/SaneScannerSource.h"
#include "platform/boxes/widgets/ScannerDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ombrix::capture;

namespace {

ScanSettings sample()
{
    ScanSettings s;
    s.deviceLabel = "Noname frontend-tester (test:0)";
    s.modes = {"Lineart", "Gray", "Color"};
    s.mode = "Gray";
    s.resolutions = {75, 150, 300, 600};
    s.resolution = 150;
    s.sources = {"Flatbed", "Automatic Document Feeder"};
    s.source = "Flatbed";
    return s;
}

// Answers the next modal dialog with `answer` once it shows (the source processes events before).
void answerNextDialog(std::function<void(QDialog *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// Saves a picture of the widget when OMBRIX_SCREENSHOT_DIR names a folder (a look under Xvfb).
void keepScreenshot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("OMBRIX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w.grab().save(QDir(dir).filePath(name));
    // The whole screen too, with the window where the system placed it.
    QApplication::processEvents();
    if (QScreen *screen = w.screen())
        screen->grabWindow(0).save(QDir(dir).filePath(QStringLiteral("screen-") + name));
}

} // namespace

TEST(ScannerDialogs, SettingsShowTheDeviceChoicesInFrenchAndGiveBackItsNames)
{
    ScanSettingsDialog dialog(sample());
    EXPECT_EQ(dialog.windowTitle(), "OMBRIX - Réglages de l'acquisition");
    QStringList modes, sources, resolutions;
    for (int i = 0; i < dialog.modeBox()->count(); ++i)
        modes << dialog.modeBox()->itemText(i);
    for (int i = 0; i < dialog.sourceBox()->count(); ++i)
        sources << dialog.sourceBox()->itemText(i);
    for (int i = 0; i < dialog.resolutionBox()->count(); ++i)
        resolutions << dialog.resolutionBox()->itemText(i);
    EXPECT_EQ(modes, (QStringList{"Noir et blanc", "Niveaux de gris", "Couleur"}));
    EXPECT_EQ(sources, (QStringList{"Vitre d'exposition", "Chargeur automatique de documents"}));
    EXPECT_EQ(resolutions, (QStringList{"75 ppp", "150 ppp", "300 ppp", "600 ppp"}));
    EXPECT_EQ(dialog.modeBox()->currentText(), "Niveaux de gris");
    EXPECT_EQ(dialog.resolutionBox()->currentText(), "150 ppp");
    EXPECT_EQ(dialog.settings().mode, "Gray");

    dialog.modeBox()->setCurrentIndex(2);
    dialog.resolutionBox()->setCurrentIndex(2);
    dialog.sourceBox()->setCurrentIndex(1);
    const ScanSettings chosen = dialog.settings();
    EXPECT_EQ(chosen.mode, "Color");
    EXPECT_EQ(chosen.resolution, 300);
    EXPECT_EQ(chosen.source, "Automatic Document Feeder");
    EXPECT_EQ(chosen.deviceLabel, sample().deviceLabel);

    // A name of the device's own, and a setting the device lacks.
    ScanSettings odd = sample();
    odd.modes = {"Infrarouge"};
    odd.mode = "Infrarouge";
    odd.sources.clear();
    odd.source.clear();
    ScanSettingsDialog other(odd);
    EXPECT_EQ(other.modeBox()->currentText(), "Infrarouge");
    other.show();
    EXPECT_FALSE(other.sourceBox()->isVisible());
    EXPECT_TRUE(other.settings().source.isEmpty());
}

TEST(ScannerDialogs, TextsWholeOnASmallScreen)
{
    for (const QSize screen : {QSize(1280, 1024), ombrix::test::smallScreen()}) {
        ScanSettingsDialog dialog(sample());
        dialog.show();
        QApplication::processEvents();
        EXPECT_LE(dialog.frameGeometry().width(), screen.width());
        EXPECT_LE(dialog.frameGeometry().height(), screen.height());
        EXPECT_TRUE(ombrix::test::cutTexts(&dialog).isEmpty()) << ombrix::test::cutTexts(&dialog).join("; ").toStdString();
        keepScreenshot(dialog, QStringLiteral("scan-settings-%1.png").arg(screen.width()));
    }
}

TEST(ScannerDialogs, LiveSettingsDialogDrivesTheSaneSource)
{
    ombrix::test::SaneFixture fixture({{"test-picture", "\"Color pattern\""}});
    ASSERT_TRUE(fixture.ok());
    installScanSettingsDialog();
    SaneScannerSource source;

    // The settings: "Annuler", then Colour chosen.
    ASSERT_TRUE(source.open() && source.prepare());
    answerNextDialog([](QDialog *d) { d->reject(); });
    EXPECT_EQ(source.start(true), StartResult::LeftWithoutTransfer);
    answerNextDialog([](QDialog *d) {
        auto *mode = d->findChild<QComboBox *>("cboMode");
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->currentText(), "Niveaux de gris");
        mode->setCurrentIndex(mode->findData("Color"));
        d->accept();
    });
    ASSERT_EQ(source.start(true), StartResult::Started);
    ScannedImage image;
    ASSERT_TRUE(source.nextImage(image));
    EXPECT_EQ(image.picture.format(), QImage::Format_RGB888);
    EXPECT_FALSE(source.nextImage(image));
    source.close();
    setScanSettingsHandler({});
}
