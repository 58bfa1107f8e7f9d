// Benchmark of the print choice window (not a test). A board of 5,000 persons (bin/bench_printchoice
// [persons]) whose photo files exist but for 100; level 1 on "Nom". Three measures, each the best of
// five runs:
//  - fill: the window "Sélectionner les données à imprimer" opened (the persons in level-1 order,
//    one entry each, shown in its grid);
//  - ticks: every other entry unticked, the marks read back and every person tested against them,
//    as the print job's selection does;
//  - photos: the missing-photo check over the chosen persons (every entry ticked), which finds the
//    100 missing files.
// Target: the three together under 300 ms.
#include "BenchBoardFile.h"
#include "BenchRuns.h"
#include "BenchWindowsApp.h"
#include "core/board/BoardDocument.h"
#include "outputs/tabs/ChoiceWindowList.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace ombrix;

namespace {

constexpr int kMissing = 100;

QDomDocument boardOf(const QString &folder, int persons)
{
    QDomDocument doc = buildBoardDocument(bench::boardInputs(
        folder, {"Nom", "Prénom", "Classe", "Ville", "Photo", QString(), "Email"}, 3, QStringLiteral("Config_Ombrix.ini")));
    for (int i = 0; i < persons; ++i) {
        // Names out of order, some shared, so that the sort has work to do.
        const QString name = QStringLiteral("Nom%1").arg((i * 7919) % persons / 2, 5, 10, QLatin1Char('0'));
        const QString first = QStringLiteral("Prénom%1").arg(i % 97);
        const QString photo = folder + QStringLiteral("/photos/p%1.jpg").arg(i);
        if (i % (persons / kMissing) != 0) {
            QFile f(photo);
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
        bench::appendPerson(doc, {name, first, QStringLiteral("Classe %1").arg(i % 30), QStringLiteral("Ville %1").arg(i % 40),
                                  photo, QString(), QString()});
    }
    return doc;
}

} // namespace

using ombrix::bench::best;
using ombrix::bench::bestMs;

int main(int argc, char **argv)
{
    bench::WindowsApplication app(argc, argv);
    const int persons = argc > 1 ? std::max(kMissing, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    bench::UnsavedBoard<printdialog::PrintBoardContext> board(
        [persons](const QString &folder) {
            QDir(folder).mkpath(QStringLiteral("photos"));
            return boardOf(folder, persons);
        },
        QStringLiteral("Config_Ombrix.ini"));
    FlexGridModel &grid = board.grid;
    printdialog::PrintBoardContext &ctx = board.ctx;
    print::RecordingCanvas printer(200.0, 287.0);
    ctx.printer.canvas = &printer;
    ctx.printer.paperCode = [] { return 9; };
    ctx.printer.setPaperCode = [](int) { return true; };
    printdialog::frmPrint dialog(ctx);
    printdialog::PrintSettings s = dialog.snapshot();
    s.cboTri = {1, 0, 0, 0}; // "Nom"

    int entries = 0;
    std::optional<printdialog::frmChoice> opened;
    const double fill = bestMs([&] { opened.emplace(dialog, s); },
                               [&] {
                                   entries = opened->grille()->Rows() - 1;
                                   opened.reset();
                               });

    printdialog::frmChoice window(dialog, s);
    for (int r = 2; r < window.grille()->Rows(); r += 2)
        window.HfgdSelect_MouseDown(Qt::LeftButton, r, 1);
    int chosen = 0;
    const double ticks = best([&] {
        QElapsedTimer t;
        t.start();
        outputtabs::ChoiceWindowList list = window.choix();
        const QList<bool> marks = [&] {
            QList<bool> m;
            for (int r = 1; r < window.grille()->Rows(); ++r)
                m << (window.grille()->TextMatrix(r, 1) == QStringLiteral("þ"));
            return m;
        }();
        list.setTicks(marks);
        const TickedValues ticked = list.ticked();
        chosen = 0;
        for (int r = 1; r < grid.Rows(); ++r)
            chosen += outputtabs::isPersonChosen(list, ticked, grid, r) ? 1 : 0;
        return t.nsecsElapsed() / 1e6;
    });

    qsizetype missing = 0;
    const outputtabs::ChoiceWindowList all = printdialog::buildPrintChoiceList(s, &grid);
    const double photos = bestMs([&] { missing = outputtabs::missingPhotoPaths(all, grid).size(); });

    const double total = fill + ticks + photos;
    std::printf("Print choice window, %d persons, level 1 on \"Nom\"\n", persons);
    std::printf("  fill: %d entries in %.1f ms\n", entries, fill);
    std::printf("  ticks: %d persons chosen out of %d in %.1f ms\n", chosen, persons, ticks);
    std::printf("  missing photos: %lld found in %.1f ms\n", static_cast<long long>(missing), photos);
    std::printf("  total %.1f ms (target under 300 ms: %s)\n", total, total < 300 ? "met" : "NOT met");
    return entries == persons && missing == kMissing ? 0 : 1;
}
