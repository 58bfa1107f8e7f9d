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
#include "BenchRuns.h"
#include "core/board/BoardDocument.h"
#include "outputtabs/ChoiceWindowList.h"
#include "persons/BoardPersons.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "print/RecordingCanvas.h"
#include "printdialog/forms/frmChoice.h"
#include "printdialog/forms/frmPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace ombrix;

namespace {

constexpr int kMissing = 100;

QDomDocument boardOf(const QString &folder, int persons)
{
    NewBoardInputs in;
    in.gridTitles = {QStringLiteral("Nom"),   QStringLiteral("Prénom"), QStringLiteral("Classe"), QStringLiteral("Ville"),
                     QStringLiteral("Photo"), QString(),                QStringLiteral("Email")};
    in.nbrColonnesLibres = 3;
    in.iniPath = folder + QStringLiteral("/Config_Ombrix.ini");
    in.dataFolder = folder + QLatin1Char('/');
    in.programFolder = folder;
    in.today = QDate::currentDate();
    QDomDocument doc = Construit_Document_XML(in);
    QDomElement root = doc.documentElement();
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
        const QStringList cells = {name, first, QStringLiteral("Classe %1").arg(i % 30), QStringLiteral("Ville %1").arg(i % 40),
                                   photo, QString(), QString()};
        QDomElement u = doc.createElement(persons::personTag());
        u.setAttribute(persons::keyAttribute(), name + QLatin1Char('*') + first);
        for (int g = 0; g < 7; ++g) {
            if (g == 5)
                continue;
            QDomElement c = doc.createElement(persons::colTag(g));
            c.appendChild(doc.createTextNode(cells[g]));
            u.appendChild(c);
        }
        root.appendChild(u);
    }
    return doc;
}

} // namespace

using ombrix::bench::best;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setMsgBoxHandler([](const QString &, int style, const QString &) { return defaultMsgBoxAnswer(style); });
    const int persons = argc > 1 ? std::max(kMissing, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("photos"));
    QDomDocument doc = boardOf(work.path(), persons);
    FlexGridModel grid;
    persons::gridFromBoard(doc, grid);
    print::RecordingCanvas printer(200.0, 287.0);
    printdialog::PrintBoardContext ctx;
    ctx.doc = &doc;
    ctx.save = [](QString *) { return true; };
    ctx.boardPath = work.filePath(QStringLiteral("bench.obz"));
    ctx.iniPath = work.filePath(QStringLiteral("Config_Ombrix.ini"));
    ctx.dataFolder = work.path() + QLatin1Char('/');
    ctx.persons = &grid;
    ctx.printer.canvas = &printer;
    ctx.printer.paperCode = [] { return 9; };
    ctx.printer.setPaperCode = [](int) { return true; };
    printdialog::frmPrint dialog(ctx);
    printdialog::PrintSettings s = dialog.snapshot();
    s.cboTri = {1, 0, 0, 0}; // "Nom"

    int entries = 0;
    const double fill = best([&] {
        QElapsedTimer t;
        t.start();
        printdialog::frmChoice window(dialog, s);
        const double ms = t.nsecsElapsed() / 1e6;
        entries = window.grille()->Rows() - 1;
        return ms;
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
            chosen += outputtabs::Personne_Choisie(list, ticked, grid, r) ? 1 : 0;
        return t.nsecsElapsed() / 1e6;
    });

    qsizetype missing = 0;
    const outputtabs::ChoiceWindowList all = printdialog::PRINT_Liste_Choix(s, &grid);
    const double photos = best([&] {
        QElapsedTimer t;
        t.start();
        missing = outputtabs::Photos_Absentes(all, grid).size();
        return t.nsecsElapsed() / 1e6;
    });

    const double total = fill + ticks + photos;
    std::printf("Print choice window, %d persons, level 1 on \"Nom\"\n", persons);
    std::printf("  fill: %d entries in %.1f ms\n", entries, fill);
    std::printf("  ticks: %d persons chosen out of %d in %.1f ms\n", chosen, persons, ticks);
    std::printf("  missing photos: %lld found in %.1f ms\n", static_cast<long long>(missing), photos);
    std::printf("  total %.1f ms (target under 300 ms: %s)\n", total, total < 300 ? "met" : "NOT met");
    return entries == persons && missing == kMissing ? 0 : 1;
}
