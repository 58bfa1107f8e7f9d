// Times the four-level sort of the person grid (two levels with custom value orders) and the
// ordered person list of an output over a board of 10,000 persons. Target: each under 200 ms.
#include "BenchMain.h"
#include "sort/GridSort.h"
#include "sort/OrderedPersonList.h"
#include "sort/OutputList.h"
#include "sort/SortKeys.h"
#include "platform/grid/FlexGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace ombrix;

namespace {

const QStringList kClasses = {"6e A", "6e B", "5e A", "5e B", "4e A", "4e B", "3e A", "3e B", "CM2", "Seconde"};
const QStringList kVilles = {"Paris", "Lyon", "Marseille", "Lille", "Nantes", "Rennes", "Brest", "Nice"};
const QStringList kPrenoms = {"Anne", "Élodie", "Paul", "Zoé", "Luc", "Inès", "Jean-Marc", "Chloé", "Noé", "Léa"};

void fillBoard(FlexGridModel &grid, int persons)
{
    // The fixed seed gives the same persons at each run, which keeps the times comparable. Adding,
    // removing or moving a draw changes the values that follow it.
    QRandomGenerator rng(42);
    grid.setCols(8);
    grid.setRows(persons + 1);
    grid.setFixedRows(1);
    const QStringList titles = {"Nom", "Prénom", "Classe", "Ville", "Photo", "", "Date", "Rang"};
    for (int c = 0; c < titles.size(); ++c)
        grid.setTextMatrix(0, c, titles[c]);
    for (int r = 1; r <= persons; ++r) {
        // At most 3000 different names, so a board of 10,000 persons holds many duplicates.
        grid.setTextMatrix(r, 0, QStringLiteral("Nom%1").arg(rng.bounded(3000)));
        grid.setTextMatrix(r, 1, kPrenoms[rng.bounded(int(kPrenoms.size()))]);
        QString classe = kClasses[rng.bounded(int(kClasses.size()))];
        // About one person in ten gets a second class, drawn from the same list, so it can equal
        // the first.
        if (rng.bounded(10) == 0) // some persons belong to two groups
            classe += QChar(kValueSeparator) + kClasses[rng.bounded(int(kClasses.size()))];
        grid.setTextMatrix(r, 2, classe);
        grid.setTextMatrix(r, 3, kVilles[rng.bounded(int(kVilles.size()))]);
        grid.setTextMatrix(r, 4, QStringLiteral("/photos/p%1.jpg").arg(r));
        // Days stop at 28 so that each date exists in its month; years run from 2000 to 2024.
        // Draws of 4, 8 and 7 give "05/09/2007". Column 5, which has no title, is left unfilled.
        grid.setTextMatrix(r, 6, QStringLiteral("%1/%2/20%3")
                                     .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                                     .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                                     .arg(rng.bounded(25), 2, 10, QLatin1Char('0')));
        // Ranks run from 0 to 499 without padding, so as plain text "10" would come before "9".
        grid.setTextMatrix(r, 7, QString::number(rng.bounded(500)));
    }
}

// The indexes count the titled columns from 1, passing over the untitled column 5: Classe, grid
// column 2, is 3 and Ville, column 3, is 4, but Date and Rang, columns 6 and 7, are 6 and 7.
OutputSortSpec fourLevels()
{
    OutputSortSpec spec;
    spec.levels[0].listIndex = 3; // Classe, custom order
    // Holds the same ten values as kClasses, with CM2 moved from ninth place to first.
    spec.levels[0].valueOrder = {"CM2", "6e A", "6e B", "5e A", "5e B", "4e A", "4e B", "3e A", "3e B", "Seconde"};
    spec.levels[1].listIndex = 4; // Ville, custom order, descending
    spec.levels[1].ascending = false;
    spec.levels[1].valueOrder = rowsOfValueOrder(kVilles, false);
    spec.levels[2].listIndex = 6; // Date
    spec.levels[3].listIndex = 7; // Rang (whole numbers)
    return spec;
}

// Processor time of this thread in milliseconds: on a busy machine the wall-clock time also counts
// the time spent waiting for a processor.
double cpuMs()
{
    // This clock counts the calling thread alone; work done on other threads would not show in it.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so the board has at least one
    // person.
    const int persons = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    FlexGridModel grid;
    fillBoard(grid, persons);
    const OutputSortSpec spec = fourLevels();
    GridSortState state;

    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    // The ordered list below is built from this same grid after the sort, so swapping the two
    // measures could change what the second one works on.
    PersonGridSort(grid, state).Tri_Complexe(spec, 3);
    const qint64 gridMs = t.elapsed();
    const double gridCpu = cpuMs() - cpu;

    OutputListRequest request;
    request.sort = spec;
    // Each class is paired with true except Seconde, which gets false.
    for (const QString &c : kClasses)
        request.choice.append({c, c != QStringLiteral("Seconde")});
    // Turns down the persons whose town, grid column 3, is Brest. The grid is captured by
    // reference, so it must live as long as the request is used.
    request.conditions = [&grid](int row, int, const QString &) {
        return grid.TextMatrix(row, 3) != QStringLiteral("Brest");
    };
    OrderedPersonList list;
    t.restart();
    cpu = cpuMs();
    const bool ok = TriBeforeCreate_Complexe(list, grid, request);
    const qint64 listMs = t.elapsed();
    const double listCpu = cpuMs() - cpu;

    std::printf("persons: %d\n", persons);
    std::printf("four-level grid sort (two value orders): %lld ms (processor %.0f ms)\n",
                static_cast<long long>(gridMs), gridCpu);
    std::printf("ordered list of an output: %lld ms (processor %.0f ms; %d entries%s)\n",
                static_cast<long long>(listMs), listCpu, list.count(), ok ? "" : ", FAILED");
    // Elapsed times are whole milliseconds: 199.8 reads as 199 and passes, while 200 fails. The
    // processor times are printed but do not count towards the target.
    const bool fast = gridMs < 200 && listMs < 200;
    std::printf("%s\n", fast ? "target met (each under 200 ms)" : "target missed");
    return bench::benchExit(ok, fast);
}
