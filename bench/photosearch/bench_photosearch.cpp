// Benchmark of the automatic photo search on a visagerie of N persons (2,000 by default) and a
// photo folder tree of F files (5,000) in D folders (50). The persons share twenty family names, so
// that many files hold each name; one photo file per person, the others named after nobody. The
// listing must take under 1 s, the search by name with its board save under 2 s; the program ends
// non-zero when either is slower or when a person did not get its own file. The longest gap of the
// window's event loop (a 5 ms timer, the progress window letting the events run whenever the
// search does) over the listing and the search is printed with the step it began at.
#include "BenchLoopGap.h"
#include "BenchMain.h"
#include "core/board/BoardDocument.h"
#include "persons/BoardPersons.h"
#include "photos/search/PhotoListing.h"
#include "photos/search/PhotoSearch.h"
#include "platform/grid/FlexGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace ombrix;
using namespace ombrix::photos;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? atoi(argv[1]) : 2000;
    const int files = argc > 2 ? atoi(argv[2]) : 5000;
    const int folders = argc > 3 ? atoi(argv[3]) : 50;
    static const char *families[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit",
                                     "Durand", "Leroy", "Moreau", "Simon", "Laurent", "Lefebvre", "Michel",
                                     "Garcia", "David", "Bertrand", "Roux", "Vincent", "Fournier"};
    QTemporaryDir dir;
    const QString root = dir.filePath("photos");
    for (int f = 0; f < folders; ++f)
        QDir().mkpath(QStringLiteral("%1/classe%2").arg(root).arg(f));
    for (int i = 0; i < files; ++i) {
        const QString name = i < persons ? QStringLiteral("%1_prenom%2.jpg").arg(QLatin1String(families[i % 20])).arg(i)
                                         : QStringLiteral("inconnu_%1.jpg").arg(i);
        QFile f(QStringLiteral("%1/classe%2/%3").arg(root).arg(i % folders).arg(name));
        f.open(QIODevice::WriteOnly);
    }

    NewBoardInputs in;
    in.programFolder = dir.path();
    in.dataFolder = dir.path() + QLatin1Char('/');
    in.today = QDate(2026, 1, 1);
    Board board;
    board.DocXML() = buildBoardDocument(in);
    QDomElement rootElement = board.DocXML().documentElement();
    // Persons in reverse order, so that the first files tried are not theirs.
    for (int i = persons - 1; i >= 0; --i) {
        QDomElement e = board.DocXML().createElement(QStringLiteral("UTILISATEUR"));
        const QString nom = QLatin1String(families[i % 20]), prenom = QStringLiteral("Prenom%1").arg(i);
        e.setAttribute(QStringLiteral("NOM_COMPLET"), nom + QLatin1Char('*') + prenom);
        for (int c = 0; c < 5; ++c) {
            QDomElement col = board.DocXML().createElement(QStringLiteral("Col%1").arg(c));
            if (c < 2)
                col.appendChild(board.DocXML().createTextNode(c == 0 ? nom : prenom));
            e.appendChild(col);
        }
        rootElement.appendChild(e);
    }
    board.setFichier_Courant(dir.filePath("bench.obz"));
    board.saveFile();
    FlexGridModel grid;
    persons::gridFromBoard(board.DocXML(), grid);
    grid.setRow(1);

    bench::LoopingProgressWindow wait;
    setProgressWindow(&wait);
    bench::LoopGap gap(&wait);
    gap.start();
    QElapsedTimer t;
    t.start();
    ListingOptions lo;
    lo.folder = root;
    const PhotoListing listing = SearchFiles_in_DIR_and_SubDIRde(lo);
    const qint64 listingMs = t.elapsed();

    SearchPicOptions o;
    o.files = listing.found;
    o.separator = QStringLiteral("_");
    SearchPicBoard target;
    target.grid = &grid;
    target.doc = &board.DocXML();
    target.programFolder = dir.path() + QLatin1Char('/');
    int saves = 0;
    target.save = [&] {
        ++saves;
        return board.saveFile();
    };
    t.restart();
    SearchPic_with_Name(o, target);
    const qint64 searchMs = t.elapsed();
    const qint64 longest = gap.stop();
    setProgressWindow(nullptr);
    std::printf("longest gap of the window's event loop: %.3f s, begun after \"%s\" (target under 0.5 s: %s)\n",
                longest / 1e6, qPrintable(gap.after()), longest < 500000 ? "met" : "NOT met");

    int wrong = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString expected = grid.TextMatrix(r, 0).toLower() + QLatin1Char('_') + grid.TextMatrix(r, 1).toLower()
                                 + QStringLiteral(".jpg");
        if (!grid.TextMatrix(r, 4).endsWith(QLatin1Char('/') + expected, Qt::CaseInsensitive))
            ++wrong;
    }
    std::printf("listing: %d files in %d folders, %lld ms (limit 1000)\n", int(listing.found.size()), folders,
                listingMs);
    std::printf("search by name: %d persons, %lld ms with %d save(s) (limit 2000); %d without their own file\n",
                grid.Rows() - 1, searchMs, saves, wrong);
    const bool right = wrong == 0 && saves == 1, fast = listingMs < 1000 && searchMs < 2000;
    std::printf("%s\n", right && fast ? "OK" : right ? "TOO SLOW" : "WRONG");
    return bench::benchExit(right, fast);
}
