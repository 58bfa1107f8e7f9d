// Screenshot helper (not a test): the photo search dialog on a visagerie where three pupils share one
// name and first name and one photo file fits them all, started as a user does; the box that ends the
// search (it names the file and the three) is pictured over the main window's place, saved as the
// given file. Usage: photosearch_screenshot <end.png> (run on a display, e.g. under Xvfb).
#include "PhotoFixture.h"

#include "photos/search/SearchPicSettings.h"
#include "photos/search/forms/FrmSearchPic.h"
#include "platform/boxes/widgets/LiveHandlers.h"
#include "platform/boxes/widgets/Translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::photos;
using fixture::PhotoBoard;
using fixture::u;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installQtFrenchTranslations();
    installLiveHandlers();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u("photosearch-end.png");
    PhotoBoard b({{u("Martin"), u("Léa"), u("6A")}, {u("Bernard"), u("Zoé"), u("5A")}, {u("Martin"), u("Léa"), u("5B")},
                  {u("Martin"), u("Léa"), u("4C")}, {u("Durand"), u("Hugo"), u("4C")}});
    fixture::touch(b.photoFolder() + u("Martin_Lea.jpg"), true);
    fixture::touch(b.photoFolder() + u("Bernard_Zoe.jpg"), true);
    fixture::touch(b.photoFolder() + u("Durand_Hugo.jpg"), true);
    writeSearchPic(b.board.DocXML(), SearchPic::DrivePicDefault, b.photoFolder());
    writeSearchPic(b.board.DocXML(), SearchPic::CarSeparation, u("_"));
    SearchPicContext c;
    c.board = &b.board;
    c.iniPath = b.iniPath();
    c.dataFolder = b.dataFolder();
    c.programFolder = b.programFolder();
    c.target = b.target();
    FrmSearchPic d(c);
    d.show();
    // The end box, once it is up: pictured, then closed.
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(30);
        }
        QApplication::primaryScreen()->grabWindow(0).save(out);
        box->accept();
    });
    poll.start();
    QTimer::singleShot(500, [&] { d.cmdStart()->click(); });
    QTimer::singleShot(15000, &app, &QApplication::quit); // never left waiting
    QObject::connect(&d, &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
