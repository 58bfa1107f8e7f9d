// Imports a sheet of 10,000 persons and 12 columns into a new board (.xlsx and .xls), then as an
// update onto that 10,000-person board, and exports the resulting table to .xlsx, .docx and .ods.
// Prints each time and the peak memory.   bench_excel [rows]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "core/GridLayout.h"
#include "import/ExcelImport.h"
#include "export/GridExport.h"
#include "import/TextImport.h"
#include "persons/BoardPersons.h"
#include "platform/jobs/Progress.h"
#include "platform/office/Spreadsheet.h"

using namespace ombrix;
using namespace ombrix::import;

namespace {
// Takes the process's peak resident memory, in kB, from Linux's VmHWM line, or 0 when no such line
// is found. For "VmHWM:   204800 kB", mid(6) drops the label, trimming leaves "204800 kB", and the
// part before the space gives 204800.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OFFICE_TEST_SCRIPTS "/make_workbooks.py"), dir.path(),
                                                  QStringLiteral("--people"), QString::number(rows), QStringLiteral("12")});
    // -1 lifts QProcess's default 30-second limit, since a large row count can keep the script
    // busy for longer. As the script is a separate process, its memory stays out of peakKb().
    py.waitForFinished(-1);
    if (py.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", py.readAllStandardError().constData());
        return 1;
    }
    ExcelImportSpec spec;
    spec.columnCount = 12;
    // Sheet columns are mapped one to one, numbered from 1, under their default names.
    for (int r = 1; r <= 12; ++r) {
        spec.mapping << r;
        spec.labels << defaultColumnName(r);
    }
    NewBoardInputs in;
    in.today = QDate(2026, 9, 1);
    persons::NameFormatOptions names;
    SilentProgressWindow wait;
    QDomDocument made;
    // The order matters: after the loop, spec.path and made still hold the .xls pass, and the
    // update below reuses both.
    for (const char *ext : {".xlsx", ".xls"}) {
        spec.path = dir.path() + QStringLiteral("/people") + QLatin1String(ext);
        spec.mode = ExcelImportMode::Creation;
        QElapsedTimer t;
        t.start();
        const ExcelImportResult res = Import_Excel(spec, {}, in, wait, names);
        std::printf("create %-5s %6lld ms, %d persons\n", ext, t.elapsed(), res.added);
        made = res.document;
    }
    spec.mode = ExcelImportMode::MiseAJour;
    QElapsedTimer t;
    t.start();
    const ExcelImportResult upd = Import_Excel_MAJ(spec, made, wait, names);
    std::printf("update xls   %6lld ms, %d updated, %d added, %d deleted\n", t.elapsed(), upd.updated, upd.added, upd.deleted);

    GridSnapshot grid;
    grid.boardPath = dir.path() + QStringLiteral("/people.obz");
    QStringList titles;
    // Indexes 0 to 12 give 13 titles, one more than the 12 imported columns; each person's row
    // must have the same length.
    for (int g = 0; g <= 12; ++g)
        titles << QStringLiteral("Titre %1").arg(g);
    grid.cells << titles;
    const QDomElement root = upd.document.documentElement();
    for (QDomElement e = root.firstChildElement(persons::personTag()); !e.isNull(); e = e.nextSiblingElement(persons::personTag())) {
        QStringList row;
        // The sort key's cell is left empty rather than skipped, so that later cells stay under
        // their titles.
        for (int g = 0; g <= 12; ++g)
            row << (g == GridLayout::kColSortKey ? QString() : persons::personCell(e, g));
        grid.cells << row;
    }
    for (ExportTarget target : {ExportTarget::Excel, ExportTarget::Word, ExportTarget::Calc}) {
        // Restarting here leaves the building of the snapshot out of the first export's time;
        // exportTable() is counted along with the writing.
        t.restart();
        QString why;
        const bool ok = writeExport(exportTable(grid, {}, target), target, 2,
                                     dir.path() + QStringLiteral("/export") + suffixOf(target), &why);
        std::printf("export %-5s %6lld ms %s\n", qPrintable(suffixOf(target)), t.elapsed(), ok ? "" : qPrintable(why));
    }
    // The high-water mark never falls, so this one reading covers imports, update and exports
    // together.
    std::printf("peak memory %ld MB\n", peakKb() / 1024);
    return 0;
}
