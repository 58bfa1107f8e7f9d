// Shows the org chart editor (a person selected) and the viewer (fitted, then zoomed in) on a small
// board with photos, and saves a picture of each.
// Usage: orgchart_screenshot <folder>  (run on a display, e.g. under Xvfb)
#include "core/board/BoardDocument.h"
#include "outputs/views/orgchart/forms/FrmOrgaView.h"
#include "outputs/views/orgchart/forms/FrmOrganigramme.h"
#include "outputs/views/orgchart/forms/OrgTreeWidget.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>

using namespace ombrix;
using namespace ombrix::orgchart;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir dir;
    Board b;
    QDomDocument &doc = b.DocXML();
    QDomElement root = doc.createElement("DONNEES");
    doc.appendChild(root);
    QDomElement cols = appendElement(root, "COLONNES");
    const QStringList titles{"Nom", "Prénom", "Service", "Bureau", "Photo", "Téléphone"};
    const QString services = QStringList{"Direction", "Accueil", "Comptabilité"}.join(QChar(0x0178));
    for (int c = 0; c < titles.size(); ++c)
        appendElement(appendElementWithAttribute(cols, "COL", "NameCOL", titles[c]), "SaisieCOL", c == 2 ? services : QString());
    const char *people[][3] = {{"Martin", "claire", "Direction"}, {"Durand", "Paul", "Accueil"},
                               {"Petit", "Léa", "Accueil"}, {"Moreau", "hugo", "Comptabilité"},
                               {"Simon", "Inès", "Direction"}};
    int i = 0;
    for (auto &p : people) {
        QImage photo(90, 120, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 60, 120, 220));
        QPainter pp(&photo);
        pp.setBrush(QColor(90, 70, 60));
        pp.drawEllipse(25, 20, 40, 50);
        pp.end();
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        photo.save(path);
        QDomElement u = appendElementWithAttribute(root, "UTILISATEUR", "NOM_COMPLET", QString::fromUtf8(p[0]) + "*" + QString::fromUtf8(p[1]));
        appendElement(u, "Col0", QString::fromUtf8(p[0]));
        appendElement(u, "Col1", QString::fromUtf8(p[1]));
        appendElement(u, "Col2", QString::fromUtf8(p[2]));
        appendElement(u, "Col3", QStringLiteral("Bureau %1").arg(100 + i));
        appendElement(u, "Col4", path);
        appendElement(u, "Col6", QStringLiteral("01 23 45 67 %1").arg(10 + i));
        ++i;
    }
    b.setFichier_Courant(dir.filePath("Equipe 2026.obz"));
    b.saveFile();

    FrmOrganigramme editor(b);
    editor.show();
    editor.tree()->expandAll();
    editor.tree()->setCurrentItem(editor.tree()->topLevelItem(0)->child(0)->child(0));
    QApplication::processEvents();
    editor.grab().save(out + "/orgchart_editor.png");

    FrmOrgaView view(b, 2);
    // The photos are decoded on worker threads: each picture is taken once they have come.
    const auto settle = [&view] {
        QApplication::processEvents();
        while (view.photosPending() > 0)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // It shows at its restored size, then is maximised as a window manager does once it is shown
    // (by hand: under Xvfb no window manager maximises it).
    view.setWindowState(Qt::WindowNoState);
    view.show();
    QApplication::processEvents();
    view.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    settle();
    view.grab().save(out + "/orgchart_view_fit.png");
    view.zoomChart(2.0);
    settle();
    view.grab().save(out + "/orgchart_view_zoom.png");
    // Five more zooms: the view draws only the part of the chart it shows.
    for (int i = 0; i < 5; ++i)
        view.zoomChart(2.0);
    settle();
    view.grab().save(out + "/orgchart_view_zoom6.png");
    view.hBar()->setValue(0);
    view.vBar()->setValue(0);
    settle();
    view.grab().save(out + "/orgchart_view_zoom6_top_left.png");
    return 0;
}
