// The spreadsheet update's plan for a sheet of many rows of one name against as many rows of as
// many names (the plan's cost must grow with the rows, not their square), then the whole update of
// a 450-pupil board from workbooks of those rows.   bench_update_plan [rows] [--plan-only]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "import/AssistedInputBatch.h"
#include "boardfiles/EmptyBoard.h"
#include "import/ExcelImport.h"
#include "import/PersonRows.h"
#include "import/TextImport.h"
#include "import/UpdatePlan.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/Utf8.h"
#include "platform/office/Spreadsheet.h"

using namespace ombrix;
using namespace ombrix::import;

namespace {
// Row i of a sheet: one name for all rows, or a name of its own; the class differs from row to row.
QStringList sheetRow(int i, bool oneName)
{
    return {oneName ? u("Martin") : u("Nom%1").arg(i), oneName ? u("Léa") : u("Prénom%1").arg(i),
            u("C%1").arg(i), u("")};
}

double planMs(int rows, bool oneName)
{
    QVector<PlanPerson> persons;
    for (int i = 0; i < 450; ++i)
        persons.append({u("eleve%1*x").arg(i), u("Eleve%1 X").arg(i)});
    QVector<PlanRow> sheet;
    for (int i = 0; i < rows; ++i) {
        QStringList cells = sheetRow(i, oneName);
        cells.insert(4, QString()); // the photo path
        sheet.append({(cells[0] + u("*") + cells[1]).toLower(), cells[0] + u(" ") + cells[1], cells});
    }
    QElapsedTimer t;
    t.start();
    const UpdatePlan plan = planUpdate(persons, sheet);
    const double ms = t.nsecsElapsed() / 1e6;
    if (plan.deletions.size() != 450 || plan.additions.size() != rows) {
        std::fprintf(stderr, "unexpected plan: %d deletions, %d additions\n", int(plan.deletions.size()),
                     int(plan.additions.size()));
        std::exit(1);
    }
    return ms;
}

QString writeWorkbook(const QString &folder, const QString &name, int rows, bool oneName)
{
    QJsonArray sheet{QJsonArray{u("Nom"), u("Prénom"), u("Classe"), u("Note")}};
    for (int i = 0; i < rows; ++i)
        sheet.append(QJsonArray::fromStringList(sheetRow(i, oneName)));
    // The rows go through a file: they are larger than one argument may be.
    QFile json(folder + u("/") + name + u(".json"));
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(QJsonArray{sheet}).toJson(QJsonDocument::Compact)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(json.fileName()));
        std::exit(1);
    }
    json.close();
    QProcess py;
    py.start(u("/usr/bin/python3"), {u(OFFICE_TEST_SCRIPTS "/make_workbooks.py"), folder, u("--json"), name,
                                     u("@") + json.fileName()});
    py.waitForFinished(-1);
    if (py.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", py.readAllStandardError().constData());
        std::exit(1);
    }
    return folder + u("/") + name + u(".xlsx");
}

double updateMs(const QString &book, int rows)
{
    NewBoardInputs in;
    in.today = QDate(2026, 9, 1);
    in.freeColumnCount = 2;
    QDomDocument board = buildBoardDocument(in);
    AssistedInputBatch lists;
    for (int i = 0; i < 450; ++i)
        addPersonRow(board, {u("Eleve%1").arg(i), u("X"), u("6A"), u("note"), u(""), u("")}, lists);
    lists.store(board);
    ExcelImportSpec spec;
    spec.path = book;
    spec.mode = ExcelImportMode::MiseAJour;
    spec.columnCount = 5;
    for (int r = 1; r <= 5; ++r) {
        spec.mapping << r;
        spec.labels << defaultColumnName(r);
    }
    SilentProgressWindow wait;
    QElapsedTimer t;
    t.start();
    const ExcelImportResult res = Import_Excel_MAJ(spec, board, wait, persons::NameFormatOptions());
    const double ms = t.nsecsElapsed() / 1e6;
    if (res.end != ExcelImportEnd::Termine || res.added != rows) {
        std::fprintf(stderr, "unexpected update: %d added\n", res.added);
        std::exit(1);
    }
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 && argv[1][0] != '-' ? atoi(argv[1]) : 60000;
    const bool planOnly = app.arguments().contains(u("--plan-only"));
    std::printf("plan, %d rows of one name:   %8.1f ms\n", rows, planMs(rows, true));
    std::printf("plan, %d rows of %d names:  %8.1f ms\n", rows, rows, planMs(rows, false));
    if (planOnly)
        return 0;
    QTemporaryDir dir;
    const QString one = writeWorkbook(dir.path(), u("un_nom"), rows, true);
    const QString many = writeWorkbook(dir.path(), u("noms"), rows, false);
    // Each update twice, the first run of the process also paying for the heap's growth: the
    // shorter time of each is given.
    const double oneFirst = updateMs(one, rows), manyFirst = updateMs(many, rows);
    const double oneTime = std::min(oneFirst, updateMs(one, rows)), manyTime = std::min(manyFirst, updateMs(many, rows));
    std::printf("update of 450 pupils, %d rows of one name:  %8.1f ms\n", rows, oneTime);
    std::printf("update of 450 pupils, %d rows of %d names: %8.1f ms\n", rows, rows, manyTime);
    return 0;
}
