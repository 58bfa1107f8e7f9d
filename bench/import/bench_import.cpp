// Imports a text file of 10,000 lines of 8 fields into a new board, as "Lancer l'importation" does:
// reading the file, the persons and their assisted-input lists, writing the board, opening it and
// loading the person grid (sorted on the name), and fitting the columns. Prints the times, the peak
// memory, the number of board-file writes and the longest gap of the window's event loop (a 5 ms
// timer, the progress window letting the events run whenever the import does), with the progress
// text the window showed when it began (target under 0.5 s).
//   bench_import [lines] [folder]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchLoopGap.h"
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "editing/table/ColumnWidths.h"
#include "import/NewBoardOpening.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/XmlDocument.h"

using namespace ombrix;

namespace {
// 8 fields: name, first name, class, town, photo, birth date, phone, e-mail; Windows-1252 bytes.
QByteArray generate(int n)
{
    static const char *noms[] = {"martin", "bernard", "dubois", "thomas", "robert", "richard", "petit", "durand",
                                 "leroy", "moreau", "simon", "laurent", "lefebvre", "michel", "garcia", "de la tour"};
    static const char *prenoms[] = {"marie", "jean", "pierre", "anne", "luc", "\xe9lodie", "paul", "claire",
                                    "louis", "emma", "hugo", "l\xe9" "a", "jules", "chlo\xe9", "adam", "in\xe8s"};
    static const char *villes[] = {"Paris", "Lyon", "Brest", "Rennes", "Nantes", "Lille", "Metz", "Pau"};
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        out += QByteArray(noms[i % 16]) + QByteArray::number(i / 16) + '*' + prenoms[(i / 3) % 16] + '*' + "Classe "
               + QByteArray::number(i % 40 + 1) + '*' + villes[i % 8] + '*'
               + QString("photos/p%1.jpg").arg(i, 5, 10, QChar('0')).toLatin1() + '*'
               + QString("%1/%2/%3").arg(i % 28 + 1, 2, 10, QChar('0')).arg(i % 12 + 1, 2, 10, QChar('0')).arg(1950 + i % 60).toLatin1()
               + '*' + QString("01 23 %1").arg(i, 5, 10, QChar('0')).toLatin1() + '*'
               + QString("p%1@exemple.fr").arg(i).toLatin1() + "\r\n";
        if (i % 500 == 499)
            out += "\r\n";
    }
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 10000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    appState().Chemin_INI = folder + "/Config_Ombrix.ini";
    appState().Dossier_Donnees = folder + "/";
    appState().Largeur_Fenetre = 15000;
    const QString textPath = folder + "/bench.txt";
    {
        QFile f(textPath);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(generate(n));
        std::printf("text file: %d lines of 8 fields, %.1f MB\n", n, f.size() / 1048576.0);
    }
    MsgBoxResponder boxes; // no window: any box would be recorded here

    FlexGridModel model;
    persons::PersonGrid grid(model, board());
    import::NewBoardWindow window;
    QElapsedTimer phase;
    qint64 loadMs = 0, fitMs = 0;
    int loadWrites = 0, fitWrites = 0;
    window.rebuildGrid = [&] {
        phase.restart();
        const int before = XmlDocument::savesWritten();
        grid.Init_Grille();
        loadWrites += XmlDocument::savesWritten() - before;
        loadMs = phase.elapsed();
    };
    window.autoSizeAll = [&] {
        phase.restart();
        const int before = XmlDocument::savesWritten();
        table::AutoSizeInputs in;
        in.first = 0;
        in.last = model.Cols() - 1;
        in.freeCount = grid.Nbr_Colonnes_Libres();
        in.windowWidthTwips = appState().Largeur_Fenetre;
        in.measure = [](const QString &t) { return int(t.size()) * 7; };
        table::AutoSize_Colonnes(board().DocXML(), model, in);
        board().saveFile();
        fitWrites += XmlDocument::savesWritten() - before;
        fitMs = phase.elapsed();
    };

    import::TextImportSpec spec;
    spec.textPath = textPath;
    spec.separator = "*";
    spec.columnCount = 8;
    for (int j = 1; j <= 8; ++j) {
        spec.mapping << j;
        spec.mappingNames << import::defaultColumnName(j);
    }
    const int writesBefore = XmlDocument::savesWritten();
    QElapsedTimer total;
    total.start();
    bench::LoopingProgressWindow wait;
    setProgressWindow(&wait);
    bench::LoopGap gap(&wait);
    gap.start();
    const import::TextImportResult res = import::importToBoard(spec, folder + "/bench.obz", window);
    const qint64 longest = gap.stop();
    setProgressWindow(nullptr);
    const qint64 all = total.elapsed();
    const int writes = XmlDocument::savesWritten() - writesBefore;
    if (res.end != import::TextImportEnd::Termine || !boxes.boxes().isEmpty()) {
        std::printf("import did not end normally: %s\n", qPrintable(boxes.boxes().value(0).text));
        return 1;
    }
    std::printf("persons: %d, grid rows: %d\n", res.persons, model.Rows() - 1);
    std::printf("import: read and build %lld ms, grid load %lld ms, column fitting %lld ms, total %lld ms "
                "(target < 3000 ms)\n",
                all - loadMs - fitMs, loadMs, fitMs, all);
    std::printf("peak memory: %.1f MB (target < 300 MB)\n", bench::peakKb() / 1024.0);
    std::printf("longest gap of the window's event loop: %.3f s, begun after \"%s\" (target under 0.5 s: %s)\n",
                longest / 1e6, qPrintable(gap.after()), longest < 500000 ? "met" : "NOT met");
    // Each part counted as it writes: the grid load writes only when it had to add to the board.
    std::printf("board-file writes: %d (import %d, grid load %d, column fitting %d)\n", writes,
                writes - loadWrites - fitWrites, loadWrites, fitWrites);
    return bench::benchExit(true, all < 3000 && bench::peakKb() < 300 * 1024 && longest < 500000);
}
