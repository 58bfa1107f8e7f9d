// A board of 10,000 persons with distinct photos of about 80 KB: draws page view pages at 5 x 4 and
// at 10 x 10, walks the person card with "Fiche suivante" and commits card edits (save included),
// and prints each time against its target.
//   bench_views [persons] [photo folder]   (photos are made in the folder when it has too few)
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <tuple>
#include <cstdio>

#include "BenchBoardXml.h"
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "sort/GridSort.h"
#include "sort/OneColumnList.h"
#include "sort/OrderedPersonList.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/views/PageView.h"
#include "outputs/views/PersonCard.h"

using namespace ombrix;

namespace {

// Builds the board's XML text for n persons. Photos are handed out in turn with i % photos.size(),
// so the list must not be empty when n is above 0; with fewer photos than persons they repeat.
QString boardXml(const QStringList &photos, int n)
{
    static const char *villes[] = {"Paris", "Lyon", "Brest", "Rennes", "Nantes", "Lille", "Metz", "Pau"};
    // s159 joins the entries of a column's list of values; s164 joins the several values one
    // person has in a single cell.
    const QChar s159(0x0178), s164(0x00A4);
    QStringList classes, cities;
    for (int k = 1; k <= 40; ++k)
        classes << QString("Classe %1").arg(k);
    for (const char *v : villes)
        cities << v;
    QString persons;
    for (int i = 0; i < n; ++i) {
        const QString nom = QString("Nom%1").arg(i, 5, 10, QChar('0')), prenom = QString("Prénom%1").arg(i % 97);
        // Every fifth person is in two classes.
        QString classe = classes[i % 40];
        // The second class lies 7 places further round the 40, so it never equals the first:
        // person 35 gets Classe 36 and, as 42 % 40 is 2, Classe 3.
        if (i % 5 == 0)
            classe += s164 + classes[(i + 7) % 40];
        persons += bench::sixColumnPersonXml(i, nom, prenom, classe, cities[i % 8], photos[i % photos.size()]);
    }
    return bench::sixColumnBoardXml({"", "", classes.join(s159), cities.join(s159)}, persons);
}

double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Takes its own copy of the times to sort, and needs at least one. For an even count the median is
// the upper middle one (index 6 of 12). The verdict compares the worst time with the target, so
// one slow run is enough for OVER.
void report(const char *what, QVector<double> times, double target)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2], worst = times.last();
    std::printf("%-46s median %7.1f ms  worst %7.1f ms  target %5.0f ms  %s\n", what, median, worst, target,
                worst < target ? "ok" : "OVER");
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when it is built.
    bench::offscreenUnlessChosen(); // no window is shown
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? QString(argv[1]).toInt() : 10000;
    QTemporaryDir scratch;
    const QString photoDir = argc > 2 ? QString(argv[2]) : scratch.filePath("photos");
    QDir().mkpath(photoDir);
    QStringList photos = bench::photoFiles(photoDir);
    // Too few photos means all n are written, not just the missing ones, and the folder is listed
    // again. A folder given as argument outlives the run and can serve the next one; the default
    // one goes with the scratch folder.
    if (photos.size() < n) {
        std::printf("writing %d photos of about 80 KB in %s\n", n, qPrintable(photoDir));
        bench::writePhotos(photoDir, n, 80);
        photos = bench::photoFiles(photoDir);
    }
    for (QString &p : photos)
        p = photoDir + "/" + QFileInfo(p).fileName();

    appState().Chemin_INI = scratch.filePath("Config_Ombrix.ini");
    const QString path = scratch.filePath("board.obz");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(boardXml(photos, n).toUtf8());
    // Closing flushes the buffered text, so that loadFile reads the whole board.
    f.close();
    Board board;
    if (!board.loadFile(path)) {
        std::fprintf(stderr, "board not loaded\n");
        return 1;
    }
    // Answers each box with its default button and logs its text, so that no box waits for a user.
    setMsgBoxHandler([](const QString &text, int style, const QString &) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return defaultMsgBoxAnswer(style);
    });
    FlexGridModel grid;
    GridSortState sort;
    persons::PersonGrid pg(grid, board, &sort);
    OrderedPersonList list;
    pg.setOrderedList(&list);
    QElapsedTimer t;
    // The clock starts after loadFile, so the figure covers Init_Grille alone.
    t.start();
    pg.Init_Grille();
    std::printf("board of %d persons loaded in %.0f ms\n", n, ms(t));

    // Page view on the class column (one entry per class of a person).
    views::PageView view(grid, list, sort);
    view.load();
    view.chooseColumn(board.DocXML(), 2);
    const QSize size(1240, 860);
    const views::FontMeasure measure;
    for (auto [across, down, target] : {std::tuple{5, 4, 150.0}, std::tuple{10, 10, 600.0}}) {
        view.setCellCount(0, across);
        view.setCellCount(1, down);
        QVector<double> times;
        for (int i = 0; i < 12; ++i) {
            // Two steps forward, then a jump with "Fin", and so on; the move itself stays outside
            // the clock, which times layout and drawing.
            view.toolbar(i % 3 == 2 ? "Fin" : "Next");
            t.restart();
            const views::PageLayout l = view.layout(QSizeF(size), measure);
            const QImage page = views::drawPage(l, size, Qt::white, Qt::black);
            times << ms(t);
            // An empty page would be quick to draw, so it ends the run instead of passing as a
            // good time.
            if (page.isNull() || l.cells.isEmpty())
                return 1;
        }
        report(across == 5 ? "page view page at 5 x 4" : "page view page at 10 x 10", times, target);
    }

    // The person card: "Fiche suivante" (write-back, move, refill, photo), then edits.
    list.resetBrowsing(grid, 1);
    views::PersonCard card(pg, list);
    card.load();
    QVector<double> next;
    for (int i = 0; i < 50; ++i) {
        t.restart();
        card.nextPerson();
        QRect place;
        // The photo is loaded inside the timed part, as showing the next person includes it.
        const QImage photo = views::cardPhoto(card.photoPath(), &place);
        next << ms(t);
        if (photo.isNull())
            return 1;
    }
    report("person card \"Fiche suivante\"", next, 50);
    QVector<double> edits;
    for (int i = 0; i < 10; ++i) {
        t.restart();
        // Even rounds write a new text ("Ville 0", "Ville 2") and odd ones "Brest", so consecutive
        // edits never commit the same value.
        const bool saved = card.Enregistre_Donnee_Fiche(2, i % 2 ? "Brest" : QString("Ville %1").arg(i));
        edits << ms(t);
        if (!saved)
            return 1;
        // Moves on untimed, so that the next edit starts from another move of the card.
        card.nextPerson();
    }
    report("person card edit committed (save included)", edits, 150);
    // A missed target still exits with 0; only a step that failed gives 1.
    return 0;
}
