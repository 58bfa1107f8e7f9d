// The capture windows' ways in: the Photos menu entries and the toolbar keys open the webcam window
// and the camera and scanner import window on the open board's persons.
#include "WindowFixture.h"

#include "photos/capture/forms/FrmAPN.h"
#include "photos/capture/forms/FrmWebcam.h"
#include "platform/capture/VideoCapture.h"

#include <QComboBox>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;

namespace {
// Runs `open` and returns the title and the person list of the modal window it shows (then closed).
template <class W>
QStringList shownBy(const std::function<void()> &open)
{
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!w && ++tries < 200)
            return;
        poll.stop();
        if (!w)
            return;
        seen << w->windowTitle();
        for (int i = 0; i < w->cboPersonne->count(); ++i)
            seen << w->cboPersonne->itemText(i);
        w->close();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}
} // namespace

TEST_F(WindowTest, PhotosMenuAndToolbarOpenTheCaptureWindows)
{
    startWith({{u("Lorem"), u("ébène")}, {u("Ipsum"), u("arc")}});
    capture::VideoCaptureResponder camera;
    const QString nb(QChar(0xA0));
    const QStringList webcam{u("Capture de photos à partir d'une webcam"), u("IPSUM") + nb + u("Arc"), u("LOREM") + nb + u("Ébène")};
    EXPECT_EQ(shownBy<photos::capture::FrmWebcam>([&] { trigger("Mnu_Webcam"); }), webcam);
    EXPECT_EQ(shownBy<photos::capture::FrmWebcam>([&] {
        window->menus().toolbarAction(u("WebCam"))->trigger();
        runQueuedCommand();
    }), webcam);
    const QString apn = u("Téléchargeur de photos à partir d'un appareil photo numérique");
    EXPECT_EQ(shownBy<photos::capture::FrmAPN>([&] { trigger("Mnu_APN"); }).value(0), apn);
    EXPECT_EQ(shownBy<photos::capture::FrmAPN>([&] {
        window->menus().toolbarAction(u("APN"))->trigger();
        runQueuedCommand();
    }).value(0), apn);
}
