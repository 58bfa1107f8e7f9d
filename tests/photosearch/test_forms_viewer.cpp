// The photo viewer and the missing-photo list window.
#include "PhotoFixture.h"

#include "photos/viewer/MissingPhotos.h"
#include "photos/viewer/forms/FrmListePhoto.h"
#include "photos/viewer/forms/FrmVisuPic.h"
#include "photos/viewer/VisuPicFit.h"
#include "platform/desktop/Shell.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ombrix::photos;
using fixture::u;

TEST(PhotoViewer, CaptionSizeAndPicture)
{
    QTemporaryDir d;
    const QString wide = d.filePath("wide.png");
    QImage img(100, 60, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(wide);
    // The last argument is the main window's size. A 100 x 60 picture is landscape, so the viewer
    // opens at half that width (1000 / 2 = 500) and at the design height.
    FrmVisuPic v(u("Moreau"), u("Luc"), wide, QSize(1000, 700));
    EXPECT_EQ(v.windowTitle(), u("MOREAU Luc"));
    EXPECT_EQ(v.size(), QSize(500, visuDesignSize().height()));
    v.show();
    QApplication::processEvents();
    // The expected place is computed from the window's size once shown and the picture's own 100 x
    // 60, so it holds whatever the design height is.
    EXPECT_EQ(v.picVisu()->geometry(), viewerPhotoPlace(v.size(), QSize(100, 60)));
    EXPECT_FALSE(v.picVisu()->pixmap().isNull());
    EXPECT_TRUE(v.windowFlags() & Qt::WindowStaysOnTopHint);
    ombrix::ShellResponder shell;
    QTest::keyClick(&v, Qt::Key_F1);
    ASSERT_EQ(shell.opened().size(), 1);
    EXPECT_TRUE(shell.opened()[0].toString().endsWith(u("3500.htm")));
    v.close();
}

TEST(PhotoViewer, MissingOrUnreadablePhotoShowsTheEmptyWhiteBox)
{
    QTemporaryDir d;
    // The file exists but holds the single byte "x", so decoding fails; the loop adds a path with
    // no file and an empty path.
    const QString broken = fixture::touch(d.filePath("broken.jpg")); // a file that is no picture
    for (const QString &path : {broken, d.filePath("absent.jpg"), QString()}) {
        FrmVisuPic v(u("Moreau"), u("Luc"), path, QSize(1000, 700));
        v.show();
        QApplication::processEvents();
        EXPECT_TRUE(v.picture().isNull());
        // A null picture is sized as a landscape one: half of 1000.
        EXPECT_EQ(v.width(), 500);
        EXPECT_TRUE(v.picVisu()->pixmap().isNull());
        EXPECT_TRUE(v.picVisu()->isVisible());
        v.close();
    }
}

TEST(MissingPhotoWindow, AnswersAndTexts)
{
    {
        FrmListePhoto w(u("/a.jpg\r\n/b.jpg\r\n"));
        EXPECT_EQ(w.windowTitle(), u("Erreur sur chemin d'accés à des photographies"));
        // The text box turns each CR LF into one line break, so the carriage returns are gone when
        // the text is read back.
        EXPECT_EQ(w.txtListePhoto()->toPlainText(), u("/a.jpg\n/b.jpg\n"));
        EXPECT_EQ(w.txtListePhoto()->lineWrapMode(), QPlainTextEdit::NoWrap);
        w.cmdChoix(1)->click();
        EXPECT_FALSE(w.Poursuivre_Sans_Photo());
    }
    {
        FrmListePhoto w(u("/a.jpg\r\n"));
        w.cmdChoix(0)->click();
        EXPECT_TRUE(w.Poursuivre_Sans_Photo());
    }
    // The installed window, closed by its close box, lets the output go on.
    installListePhotoWindow();
    // Queued before the call because the call returns only once the window is answered; the timer
    // fires in the event loop running meanwhile.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u("frmListePhoto") && w->isVisible())
                w->close();
    });
    EXPECT_TRUE(Lister_Photos_Absentes({u("/a.jpg")}));
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<FrmListePhoto *>(w); l && l->isVisible())
                l->cmdChoix(1)->click();
    });
    EXPECT_FALSE(Lister_Photos_Absentes({u("/a.jpg")}));
    // The installed window is shared state that outlives this test; clearing it restores the state
    // without a window.
    setListePhotoWindow({});
}
