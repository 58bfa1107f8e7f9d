// Shows the person card (its current cell two fields down, as the arrows leave it), then the page
// view, over the main window on a board of a class, and saves a picture of the screen for each.
// Usage: views_screenshot <card.png> <pageview.png> [photo folder]  (run on a display, e.g. under
// Xvfb); with a folder, the persons' photos are its JPEG files in name order (large phone photos,
// for instance), one after the other.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "sort/OrderedPersonList.h"
#include "mainwindow/MainWindow.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SpecialFolders.h"
#include "outputs/views/forms/FrmDiapo.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using namespace ombrix;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

QString portrait(const QString &path, const QColor &back, int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 220, 195));
    p.drawEllipse(QRectF(width * 0.28, height * 0.16, width * 0.44, height * 0.46));
    p.drawRoundedRect(QRectF(width * 0.12, height * 0.68, width * 0.76, height * 0.5), width * 0.25, width * 0.25);
    p.end();
    img.save(path);
    return path;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + u("/.config")).toUtf8());
    QDir().mkpath(home.path() + u("/Documents"));
    QApplication app(argc, argv);
    const QString cardShot = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u("card.png");
    const QString viewShot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : u("pageview.png");
    QStringList given;
    if (argc > 3) {
        const QDir photos(QString::fromLocal8Bit(argv[3]));
        for (const QString &f : photos.entryList({u("*.jpg"), u("*.JPG")}, QDir::Files, QDir::Name))
            given << photos.filePath(f);
    }

    const QString folder = SpecialFolders::dataFolder();
    SpecialFolders::createPath(folder);
    appState().Chemin_INI = folder + u("Config_Ombrix.ini");
    appState().Dossier_Donnees = folder;
    Board b;
    b.setFichier_Courant(folder + u("Classe 5B.obz"));
    b.Creation_XML(QStringList(), 2);
    const QStringList names = {u("Martin Paul"),    u("Durand Anne"),  u("Lefèvre Chloé"), u("Bernard Hugo"),
                               u("Petit Léa"),      u("Moreau Lucas"), u("Roux Inès"),     u("Fournier Tom"),
                               u("Girard Emma"),    u("Bonnet Jules"), u("Mercier Zoé"),   u("Lambert-Duchêne Maximilien")};
    const QStringList colours = {u("#c98d6b"), u("#8d6bc9"), u("#6bc98d"), u("#6b9dc9")};
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i].section(u' ', 0, 0), first = names[i].section(u' ', 1);
        const QString photo = !given.isEmpty() ? given[i % given.size()]
                                               : portrait(folder + u("photo%1.jpg").arg(i), QColor(colours[i % 4]),
                                                          i % 3 ? 240 : 320, 300);
        QDomElement e = b.DocXML().createElement(u("UTILISATEUR"));
        e.setAttribute(u("NOM_COMPLET"), name + QLatin1Char('*') + first);
        const QStringList cells = {name, first, i % 2 ? u("Théâtre") : u("Football") + QChar(0x00A4) + u("Chorale"),
                                   i % 3 ? u("Lyon") : u("Villeurbanne"), photo, QString(), QString()};
        for (int c = 0; c <= 6; ++c) {
            if (c == 5)
                continue;
            QDomElement col = b.DocXML().createElement(u("Col%1").arg(c));
            if (!cells[c].isEmpty())
                col.appendChild(b.DocXML().createTextNode(cells[c]));
            e.appendChild(col);
        }
        b.DocXML().documentElement().appendChild(e);
    }
    b.saveFile();
    EcrireINI(appState().Chemin_INI, u("File"), u("StartUpFile"), b.Fichier_Courant());
    setMsgBoxHandler([](const QString &text, int style, const QString &) {
        qInfo("box: %s", qPrintable(text));
        return defaultMsgBoxAnswer(style);
    });

    // Large photos bring up the resize notice once: it is closed, so that the views show.
    QTimer notice;
    QObject::connect(&notice, &QTimer::timeout, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == u("frmInfoRedim") && top->isVisible())
                top->close();
    });
    notice.start(200);
    MainWindow w;
    w.Form_Load();
    w.showMaximized();
    w.grid().setRow(3);
    w.Affiche_Personne_Sel();
    auto grab = [](const QString &path) { QGuiApplication::primaryScreen()->grabWindow(0).save(path); };

    // The card, then the page view, each shown the way the menus show them (the card is modal).
    QTimer::singleShot(800, [&] {
        QAction *fiche = w.menus().action(u("Mnu_Fiche"));
        QTimer::singleShot(1200, [&] {
            // Two steps down the fields, as a keyboard user walks them: the current cell is drawn.
            for (int i = 0; i < 2; ++i)
                if (QWidget *focused = QApplication::focusWidget()) {
                    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                    QApplication::sendEvent(focused, &down);
                }
            QApplication::processEvents();
            grab(cardShot);
            if (QWidget *card = QApplication::activeModalWidget())
                card->close();
            QTimer::singleShot(300, [&] {
                QTimer::singleShot(1500, [&] {
                    grab(viewShot);
                    app.quit();
                });
                w.menus().action(u("Mnu_Diapo"))->trigger();
            });
        });
        fiche->trigger();
    });
    return app.exec();
}
