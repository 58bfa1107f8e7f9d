// Screenshot helper (not a test): the webcam window after a photo and the import window after an
// acquisition, each shown on the screen as a user meets it, saved as <prefix>-webcam.png and
// <prefix>-apn.png.
#include "photos/capture/forms/FrmAPN.h"
#include "photos/capture/forms/FrmWebcam.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/capture/FakeScannerSource.h"
#include "platform/capture/VideoCapture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

using namespace ombrix;
using namespace ombrix::photos::capture;

namespace {
// Twenty rounds of 20 ms give about 400 ms in all: processEvents() returns once nothing is
// pending, so the sleeps leave time for late paints and timers to be handled by the next round.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}
// Window id 0 grabs the whole primary screen, so whatever else is on it shows in the picture too.
void shoot(const QString &path)
{
    settle();
    QApplication::primaryScreen()->grabWindow(0).save(path);
}
QImage portrait()
{
    QImage img(480, 640, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 640);
    g.setColorAt(0, QColor(120, 170, 220));
    g.setColorAt(1, QColor(240, 220, 190));
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(200, 150, 120));
    // The two last numbers are radii: the oval spans x 130 to 350 and y 120 to 400.
    p.drawEllipse(QPoint(240, 260), 110, 140);
    return img;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("capture");
    MsgBoxResponder boxes; // nobody answers: the first button
    QTemporaryDir dir;
    FlexGridModel grid;
    grid.setCols(6);
    const QStringList names{QStringLiteral("Dolor"), QStringLiteral("Ipsum"), QStringLiteral("Lorem")};
    const QStringList firsts{QStringLiteral("sit"), QStringLiteral("arc"), QString::fromUtf8("ébène")};
    // Row 0 is left for the headings, so three persons need four rows and person i goes to row i +
    // 1.
    grid.setRows(4);
    for (int i = 0; i < 3; ++i) {
        grid.setTextMatrix(i + 1, 0, names[i]);
        grid.setTextMatrix(i + 1, 1, firsts[i]);
    }
    QDomDocument doc;
    doc.setContent(QStringLiteral("<DONNEES/>"));
    CaptureContext c;
    c.grid = &grid;
    c.doc = &doc;
    c.dataFolder = dir.path();
    QDir(dir.path()).mkdir(QStringLiteral("Photos de classe"));
    {
        // Declared before the window, so it is destroyed after it, and gone before the import
        // window's block.
        capture::VideoCaptureResponder camera;
        FrmWebcam w(c);
        w.show();
        settle();
        w.cmdTakePicture_Click();
        shoot(prefix + QStringLiteral("-webcam.png"));
        boxes.queue(vbNo);
        w.close();
    }
    {
        auto fake = std::make_shared<capture::FakeScannerSource>();
        fake->setImages({portrait()});
        capture::ScopedScannerSource use(fake);
        FrmAPN w(c);
        w.show();
        // Manual mode: the acquired page stays in the preview and no photo is written without
        // cmdSave.
        w.optSave[0]->click();
        settle();
        // Queued before the click, which asks the retouch question before it returns; a yes would
        // close the window before the shot.
        boxes.queue(vbNo);
        w.cmdTakePicture_Click();
        shoot(prefix + QStringLiteral("-apn.png"));
        w.close();
    }
    return 0;
}
