// Tab switches of the largest dialog with the naming watcher of the keyboard access and without it:
// the controls are named once per window and control, so that switching the tabs back and forth
// costs about the same either way. Target: the steady switch within 1.2 times the one without.
#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "core/board/BoardDocument.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/access/KeyboardAccess.h"
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace ombrix;

namespace {

// Milliseconds per switch over `rounds` passes through every tab: the fastest pass (the machine's
// other work only ever adds to a pass).
double switchTabs(QTabWidget *tabs, int rounds)
{
    std::vector<double> perSwitch;
    QElapsedTimer t;
    for (int r = 0; r < rounds; ++r) {
        t.start();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex((tabs->currentIndex() + 1) % tabs->count());
            QApplication::processEvents();
        }
        perSwitch.push_back(t.nsecsElapsed() / 1e6 / tabs->count());
    }
    return *std::min_element(perSwitch.begin(), perSwitch.end());
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    bench::BuiltInBoard board;
    FlexGridModel grid;
    grid.setRows(201);
    grid.setCols(9);
    grid.setFixedRows(1);
    for (int i = 1; i <= 200; ++i) {
        grid.setTextMatrix(i, 0, QStringLiteral("Nom%1").arg(i));
        grid.setTextMatrix(i, 1, QStringLiteral("Prénom%1").arg(i));
        grid.setTextMatrix(i, 2, QStringLiteral("Classe %1").arg(i % 12));
    }
    print::RecordingCanvas printer(200, 287);
    printdialog::PrintBoardContext printCtx;
    bench::fillBoardContext(printCtx, board.doc, board.boardPath, board.in, &grid);
    printCtx.printer.canvas = &printer;
    printCtx.printer.paperCode = [] { return 9; };
    pdfdialog::PdfBoardContext pdfCtx;
    bench::fillBoardContext(pdfCtx, board.doc, board.boardPath, board.in, &grid);
    printCtx.save(nullptr);

    // The dialog with the more controls.
    auto makePrint = [&]() -> std::unique_ptr<QDialog> { return std::make_unique<printdialog::frmPrint>(printCtx); };
    auto makePdf = [&]() -> std::unique_ptr<QDialog> { return std::make_unique<pdfdialog::frmExportPDF>(pdfCtx); };
    const qsizetype printControls = makePrint()->findChildren<QWidget *>().size();
    const qsizetype pdfControls = makePdf()->findChildren<QWidget *>().size();
    const bool pdfLarger = pdfControls >= printControls;
    const std::function<std::unique_ptr<QDialog>()> make = pdfLarger ? std::function(makePdf) : std::function(makePrint);
    std::printf("widgets: print dialog %lld, PDF dialog %lld; measuring the %s dialog\n", (long long)printControls,
                (long long)pdfControls, pdfLarger ? "PDF" : "print");

    auto measure = [&](const char *what, double *firstPass) {
        std::unique_ptr<QDialog> d = make();
        d->resize(1024, 768);
        d->show();
        QApplication::processEvents();
        QTabWidget *tabs = d->findChild<QTabWidget *>(QStringLiteral("sstPrint"));
        if (!tabs)
            tabs = d->findChild<QTabWidget *>();
        if (!tabs) {
            std::printf("no tab control\n");
            return -1.0;
        }
        *firstPass = switchTabs(tabs, 1); // each page shown for the first time
        const double steady = switchTabs(tabs, rounds);
        std::printf("%s: %d tabs, first pass %.2f ms a switch, then %.2f ms a switch (fastest of %d passes)\n", what,
                    tabs->count(), *firstPass, steady, rounds);
        int unnamed = 0;
        for (QWidget *w : d->findChildren<QWidget *>())
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(d.get()) && !w->property("ombrixNamed").toBool())
                ++unnamed;
        std::printf("  shown focusable widgets not marked named: %d\n", unnamed);
        d->hide();
        return steady;
    };
    double firstOff = 0, firstOn = 0;
    const double off = measure("without the naming watcher", &firstOff);
    KeyboardAccess::install();
    const double on = measure("with the naming watcher", &firstOn);
    if (off <= 0 || on <= 0)
        return 1;
    std::printf("ratio with/without: %.2f (target 1.2); first pass ratio %.2f\n", on / off, firstOn / firstOff);
    return bench::benchExit(true, on <= 1.2 * off);
}
