// Generates a board of persons as the program makes it, with 12 columns (10,000 by default), and
// prints, measured in the same run: the board loaded into the person grid as the program opens it
// (the file read and parsed, then the grid load with the settings completion that every load runs),
// five times, each beside the floor of an open (the same file read and parsed by a plain XML reader,
// Qt's stream reader taking every token and keeping nothing); the floor of a save (the board file's
// bytes written to a new file and flushed to the disk); cell edits committed and saved as the in-cell
// editor commits them, and a rename.
//   bench_persons [persons] [folder] [edits]         (the board is left in the folder as bench.obz)
//   bench_persons --open|--parse|--floor FILE        one open, parse or floor of FILE, timed from outside
// Targets on 10,000 persons: the parse within 2 times the floor of an open (median of the rounds'
// ratios); the grid load under 0.25 s; an edit and its save at most 3 times the floor of a save. Run
// it under a profiler with many edits (say 100) to see where an edit's time goes. It exits with 1 when
// a target is missed (a check run, OMBRIX_BENCH_CHECK, only prints it) or a save failed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/xml/XmlDocument.h"
#include "persons/NameSearch.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"

using namespace ombrix;
using namespace ombrix::persons;

namespace {

// A board as the program makes it (its settings whole, before the persons), with 12 columns: name,
// first name, class, city, photo, then birth date, phone, e-mail, service, floor, remark, badge; each
// column from the class on offers its distinct values as its assisted input.
QByteArray generate(int n, const QString &folder)
{
    static const char *noms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                                 "Leroy", "Moreau", "Simon", "Laurent", "Lefebvre", "Michel", "Garcia", "David"};
    static const char *prenoms[] = {"Marie", "Jean", "Pierre", "Anne", "Luc", "Élodie", "Paul", "Claire",
                                    "Louis", "Emma", "Hugo", "Léa", "Jules", "Chloé", "Adam", "Inès"};
    static const char *villes[] = {"Paris", "Lyon", "Brest", "Rennes", "Nantes", "Lille", "Metz", "Pau"};
    const QStringList titles = {"Nom", "Prénom", "Classe", "Ville", "Répertoire photographie", "Naissance",
                                "Téléphone", "Courriel", "Service", "Étage", "Remarque", "Badge"};
    QVector<QStringList> rows;
    QVector<QSet<QString>> distinct(titles.size());
    QVector<QStringList> lists(titles.size());
    for (int i = 0; i < n; ++i) {
        QStringList r;
        r << QString("%1%2").arg(noms[i % 16]).arg(i / 16) << prenoms[(i / 3) % 16]
          << QString("Classe %1").arg(i % 40 + 1) << villes[i % 8]
          << QString("/home/photos/p%1.jpg").arg(i, 5, 10, QChar('0'))
          << QString("%1/%2/%3").arg(i % 28 + 1, 2, 10, QChar('0')).arg(i % 12 + 1, 2, 10, QChar('0')).arg(1950 + i % 60)
          << QString("01 23 %1").arg(i, 5, 10, QChar('0')) << QString("p%1@exemple.fr").arg(i)
          << QString("Service %1").arg(i % 25) << QString::number(i % 9) << (i % 7 ? "" : "À revoir")
          << QString("B%1").arg(i * 7919 % 100000);
        for (int k = 2; k < r.size(); ++k)
            if (!r[k].isEmpty() && !distinct[k].contains(r[k].toLower())) {
                distinct[k].insert(r[k].toLower());
                lists[k].append(r[k]);
            }
        rows.append(r);
    }
    // The grid's titles: the hidden key column stands after the photo.
    QStringList gridTitles = titles;
    gridTitles.insert(5, QString());
    QDomDocument doc = buildBoardDocument(bench::boardInputs(folder, gridTitles, int(titles.size()) - 3));
    for (int k = 2; k < titles.size(); ++k)
        bench::setAssistedInput(doc, k, lists[k]);
    for (QStringList r : rows) {
        r.insert(5, QString());
        bench::appendPerson(doc, r);
    }
    return XmlDocument::serialize(doc);
}

// Processor time of the process in milliseconds: on a busy machine it shows the work itself, while
// the elapsed times also hold the waits for a processor.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

long peakKilobytes()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The floor of an open: the file read and parsed by Qt's stream reader, every token taken and none
// kept. Milliseconds; -1 when the file cannot be read or is not well-formed.
double openFloorMs(const QString &path)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? -1 : t.nsecsElapsed() / 1e6;
}

// The floor of a save: the bytes written to a new file in the same folder and flushed to the disk.
double floorMs(const QByteArray &bytes, const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder + "/floor.tmp");
    QElapsedTimer t;
    t.start();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
    const double ms = t.nsecsElapsed() / 1e6;
    ::unlink(name.constData());
    return ms;
}

// Under `perf record -D -1 --control fifo:<fifo>,<ack>` with BENCH_PERF_FIFO=<fifo> and
// BENCH_PERF_ACK=<ack>: the profile covers the edits alone (each command waits for perf's answer).
void perfControl(const char *command)
{
    const QByteArray fifo = qgetenv("BENCH_PERF_FIFO");
    if (fifo.isEmpty())
        return;
    const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const ssize_t n = ::write(fd, command, strlen(command));
    (void)n;
    ::close(fd);
    const QByteArray ack = qgetenv("BENCH_PERF_ACK");
    if (ack.isEmpty())
        return;
    const int a = ::open(ack.constData(), O_RDONLY | O_CLOEXEC);
    if (a < 0)
        return;
    char answer[16];
    const ssize_t r = ::read(a, answer, sizeof answer);
    (void)r;
    ::close(a);
    ::usleep(300000); // perf may take the answered command in a little later
}

// The timed edits, in a routine of their own so that a profile can be read under it alone.
template <typename Edit>
__attribute__((noinline)) void runEdits(int edits, const Edit &editRow, QVector<double> &editMs)
{
    QElapsedTimer t;
    for (int i = 0; i < edits; ++i) {
        t.start();
        editRow(i);
        editMs.append(t.nsecsElapsed() / 1e6);
    }
}

double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
} // namespace

// One step in a process of its own, for an outside timer: "--open FILE" opens the board as the
// program does (read, parsed, the grid loaded), "--parse FILE" only reads and parses it, "--floor
// FILE" reads and parses it with the plain XML reader. Returns the exit code.
int runStep(const QString &step, const QString &path)
{
    if (step == u"--floor")
        return openFloorMs(path) > 0 ? 0 : 1;
    appState().Chemin_INI = QFileInfo(path).absolutePath() + "/Config_Ombrix.ini";
    appState().Largeur_Fenetre = 15000;
    MsgBoxResponder boxes;
    Board board;
    if (!board.loadFile(path))
        return 1;
    if (step == u"--open") {
        FlexGridModel model;
        PersonGrid grid(model, board);
        grid.Init_Grille();
        return model.Rows() > 1 ? 0 : 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && argv[1][0] == '-')
        return runStep(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const int n = argc > 1 ? atoi(argv[1]) : 10000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 && argv[2][0] ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    const int edits = argc > 3 ? std::max(1, atoi(argv[3])) : 25;
    appState().Chemin_INI = folder + "/Config_Ombrix.ini";
    appState().Largeur_Fenetre = 15000;
    const QString path = folder + "/bench.obz";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(generate(n, folder));
        std::printf("board: %d persons, 12 columns, %.1f MB\n", n, f.size() / 1048576.0);
    }
    MsgBoxResponder boxes; // no window: any box would be recorded here

    // A board opened as the program opens one: the file read and parsed, then the grid filled
    // (Init_Grille: the settings completion, the rows, the sort on the name, the widths).
    struct Load {
        double parse = -1, fill = 0; // milliseconds
        double fillCpu = 0, cpu = 0;
    };
    const auto open = [&path](Board &board, PersonGrid &grid) {
        Load l;
        QElapsedTimer timer;
        timer.start();
        const double c = cpuMs();
        if (!board.loadFile(path))
            return l;
        l.parse = timer.nsecsElapsed() / 1e6;
        timer.restart();
        const double cf = cpuMs();
        grid.Init_Grille();
        l.fill = timer.nsecsElapsed() / 1e6;
        l.fillCpu = cpuMs() - cf;
        l.cpu = cpuMs() - c;
        return l;
    };
    // The generated board lacks the settings a board made by the program holds: its first load
    // completes them and saves the board. The board is then opened again.
    {
        Board first;
        FlexGridModel firstModel;
        PersonGrid firstGrid(firstModel, first);
        const Load l = open(first, firstGrid);
        std::printf("first load (the settings completed and saved): parse %.0f ms, grid load %.0f ms\n", l.parse,
                    l.fill);
    }
    // The rounds, each an open beside its floor; the board of the last one takes the edits.
    constexpr int kLoads = 5;
    std::unique_ptr<Board> kept;
    std::unique_ptr<FlexGridModel> keptModel;
    std::unique_ptr<PersonGrid> keptGrid;
    QVector<double> parses, fills, fillCpus, cpus, openFloors, ratios;
    for (int round = 0; round < kLoads; ++round) {
        const double fl = openFloorMs(path);
        auto board = std::make_unique<Board>();
        auto roundModel = std::make_unique<FlexGridModel>();
        auto roundGrid = std::make_unique<PersonGrid>(*roundModel, *board);
        const Load l = open(*board, *roundGrid);
        if (l.parse < 0 || fl <= 0) {
            std::printf("cannot load %s\n", qPrintable(path));
            return 1;
        }
        parses.append(l.parse);
        fills.append(l.fill);
        fillCpus.append(l.fillCpu);
        cpus.append(l.cpu);
        openFloors.append(fl);
        ratios.append(l.parse / fl);
        keptGrid.reset();
        kept = std::move(board);
        keptModel = std::move(roundModel);
        keptGrid = std::move(roundGrid);
    }
    Board &b = *kept;
    FlexGridModel &model = *keptModel;
    PersonGrid &grid = *keptGrid;
    std::printf("load (median of %d): parse %.0f ms; grid load %.0f ms (target < 250 ms, processor time %.0f ms); "
                "total processor time %.0f ms\n",
                kLoads, median(parses), median(fills), median(fillCpus), median(cpus));
    std::printf("floor of an open (the file read and parsed by a plain XML reader): median %.1f ms; the parse "
                "%.2f x the floor (median of the rounds' ratios, from %.2f to %.2f; target < 2)\n",
                median(openFloors), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    QElapsedTimer t;
    double c0 = 0;

    QFile saved(path);
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    saved.close();

    // Cell edits as the in-cell editor commits them: a new text in the e-mail column (its list holds
    // a value per person, numbered values that the list sort orders by their numbers) on rows spread
    // over the grid, each written into the document and saved. The first edit after the load also sorts the
    // value lists and builds the person index once: it is timed apart. The floor is measured just
    // before the edits, as many times.
    QVector<double> editMs, floors;
    int failures = 0;
    const int col = 8; // "Courriel"
    const auto editRow = [&](int i) {
        const int row = 1 + int((qint64(i) * 7919 + model.Rows() / 2) % (model.Rows() - 1));
        const QString before = model.TextMatrix(row, col);
        const QString after = QString("06 99 %1").arg(i, 5, 10, QChar('0'));
        if (!grid.Modif_Cellule_BDD(row, col, before, after))
            ++failures;
    };
    t.restart();
    editRow(edits);
    std::printf("first edit after the load (value lists sorted, person index built): %.1f ms\n",
                t.nsecsElapsed() / 1e6);
    for (int i = 0; i < edits; ++i)
        floors.append(floorMs(bytes, folder));
    c0 = cpuMs();
    perfControl("enable\n");
    runEdits(edits, editRow, editMs);
    const double editCpu = (cpuMs() - c0) / edits;
    const double fl = median(floors), ed = median(editMs);
    std::printf("floor (the file's %.1f MB written to a new file and flushed): median %.1f ms over %d\n",
                bytes.size() / 1048576.0, fl, int(floors.size()));
    std::printf("edit committed and saved: median %.1f ms over %d (min %.1f, max %.1f), processor time %.1f ms "
                "each; %.2f x the floor (target <= 3)%s\n",
                ed, edits, *std::min_element(editMs.begin(), editMs.end()),
                *std::max_element(editMs.begin(), editMs.end()), editCpu, fl > 0 ? ed / fl : 0.0,
                failures ? " SAVE FAILED" : "");
    std::printf("persons at the last save: %d written anew, %d taken from the cache\n", b.personsWritten(),
                b.personsReused());

    // The document taken for changes elsewhere (a dialog, a command): the next commit builds the
    // person index again and writes every person.
    {
        (void)b.DocXML();
        const int r = model.Rows() / 3;
        t.restart();
        grid.Modif_Cellule_BDD(r, col, model.TextMatrix(r, col), "06 98 00000");
        std::printf("edit after the document was taken for other changes: %.1f ms (%d persons written anew)\n",
                    t.nsecsElapsed() / 1e6, b.personsWritten());
    }
    // A rename commits the key and every cell of the person.
    const int row = model.Rows() / 2;
    t.restart();
    const QString oldName = model.TextMatrix(row, 0);
    int answer = 0;
    Verif_Doublon_Personne(model, oldName + "x", model.TextMatrix(row, 1), answer, row);
    model.setTextMatrix(row, 0, oldName + "x");
    grid.Modif_Cellule_BDD(row, 0, oldName, oldName + "x");
    std::printf("rename commit (duplicate check included): %.1f ms\n", t.nsecsElapsed() / 1e6);
    // A save that trusts nothing kept: every person written anew.
    t.restart();
    c0 = cpuMs();
    b.saveFile();
    std::printf("board save writing every person anew: %.1f ms; processor time %.0f ms\n", t.nsecsElapsed() / 1e6,
                cpuMs() - c0);
    std::printf("message boxes: %lld\n", static_cast<long long>(boxes.boxes().size()));
    std::printf("peak memory: %.1f MB\n", peakKilobytes() / 1024.0);
    const bool met = median(ratios) < 2 && median(fills) < 250 && (fl <= 0 || ed / fl <= 3);
    std::printf("Targets (the parse within 2 x the floor, the grid load under 250 ms, an edit within 3 x the "
                "floor of a save): %s\n",
                met ? "met" : "NOT met");
    return bench::benchExit(failures == 0, met);
}
