// Saves pictures of the photo dialog (both tabs, a photo loaded, cropped and turned) and of the
// large-photo notice. Usage: photos_screenshot <folder>  (run on a display, e.g. under Xvfb)
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "persons/PersonGrid.h"
#include "photos/forms/FrmDrive.h"
#include "photos/forms/FrmInfoRedim.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/SpecialFolders.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/boxes/widgets/Translations.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace ombrix;

// Stages a one-person board inside a temporary home, then drives the photo dialog by calling its
// handlers directly and grabs each window to a PNG. The grid, the person grid and the photo path
// are locals handed to the dialog by address, so they are declared before it and destroyed after
// it.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Set before the application and the data folder lookup, so that whatever reads HOME finds the
    // temporary folder, deleted when main returns.
    qputenv("HOME", home.path().toUtf8());
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    QApplication app(argc, argv);
    installQtFrenchTranslations();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString folder = SpecialFolders::dataFolder();
    SpecialFolders::createPath(folder);
    // The name is appended without a separator: the data folder's path has to end with "/".
    appState().Chemin_INI = folder + QStringLiteral("Config_Ombrix.ini");
    appState().Dossier_Donnees = folder;
    const QString photos = home.path() + QStringLiteral("/Photos");
    QDir().mkpath(photos);
    QImage img(1200, 900, QImage::Format_RGB32);
    img.fill(QColor(120, 160, 200));
    {
        QPainter p(&img);
        p.setBrush(QColor(250, 225, 200));
        // Centred across the picture: 400 + 400 / 2 = 600, half of 1200.
        p.drawEllipse(QRect(400, 150, 400, 550));
    }
    img.save(photos + QStringLiteral("/martin_paul.jpg"));
    // The same picture under a second name, which no person's row points at.
    img.save(photos + QStringLiteral("/durand_anne.jpg"));

    Board board;
    board.setFichier_Courant(folder + QStringLiteral("Classe.obz"));
    board.Creation_XML(QStringList(), 2);
    FlexGridModel grid;
    persons::PersonGrid pg(grid, board);
    pg.Init_Grille();
    // Row 0 is the heading, so two rows make one person.
    grid.setRows(2);
    grid.setTextMatrix(1, 0, QStringLiteral("Martin"));
    grid.setTextMatrix(1, 1, QStringLiteral("Paul"));
    grid.setTextMatrix(1, 4, photos + QStringLiteral("/martin_paul.jpg"));
    grid.setRow(1);
    QString photo = grid.TextMatrix(1, 4);
    photos::PhotoDialogContext c;
    c.persons = &pg;
    c.currentPhoto = &photo;
    c.dataDir = folder;
    photos::FrmDrive d(c);
    d.Form_Load();
    d.show();
    // Shown without a modal loop; the pending events are handled here, before the grab.
    app.processEvents();
    d.grab().save(out + QStringLiteral("/frmDrive-0.png"));
    d.sstRedrawPic->setCurrentIndex(1);
    // A drag of 2400 by 2200 in the handler's units, ended before the turn so the second picture
    // shows both.
    d.picPhoto_MouseDown(Qt::LeftButton, {600, 300});
    d.picPhoto_MouseUp(Qt::LeftButton, {3000, 2500});
    d.cmdRotDroite_Click();
    app.processEvents();
    d.grab().save(out + QStringLiteral("/frmDrive-1.png"));
    photos::FrmInfoRedim n(pg);
    n.show();
    app.processEvents();
    n.grab().save(out + QStringLiteral("/frmInfoRedim.png"));
    return 0;
}
