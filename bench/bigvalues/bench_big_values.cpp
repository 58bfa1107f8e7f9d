// Benchmark of a visagerie of 40 persons one of whose cells holds a value of 1, 5 or 20 MiB (a
// workbook's cell imported whole, a board received from outside), against the same board without
// it. Each round runs in a fresh process with a private home folder: the board is written there and
// named as the start-up board, then
// - open: the main window is built, loaded and shown, and its first picture drawn;
// - scroll: the grid is scrolled to its last row and back to its first, each drawn;
// - keys: Down and Up are pressed on the grid (the current cell moves onto the large value and back;
//   the preview follows), then a letter typed on the large cell opens the cell editor and Escape
//   closes it (the value put back whole), each key drawn before the next;
// - edit: F2 opens the cell editor on the large value itself, whole; while it is open a letter is
//   typed at the value's end, taken off again, the caret goes back 50 characters and to the end,
//   each key drawn; Escape closes it. The time from F2 to the editor closed and drawn, the longest
//   the window went without answering meanwhile, and the memory the editor took beyond what the
//   board held before F2 (the peak mark reset just before);
// - save: a letter typed into a plain cell of another person and Enter, which writes the board (its
//   large value included) to its file: the time until the grid is drawn again, and the longest the
//   window went without answering meanwhile (an event posted every 10 ms from a thread of its own);
// and the peak memory of the process is read. The figures are the best of the rounds. The large
// value stands in a free column (grid column 2), then in the name column (which the grid sorts on
// and formats at every load and edit); "class" or "name" as second argument runs one of the two.
// Run: bench_big_values [rounds] [class|name|both] [largest MiB: 1, 5 or 20]
#include "LargeValue.h"
#include "BenchMain.h"
#include "BenchBoardFile.h"
#include "BenchOutsideProber.h"
#include "BenchPhotos.h"
#include "BenchStartUp.h"
#include "core/board/BoardDocument.h"
#include "mainwindow/commands/CurrentPrinter.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonCellEditor.h"
#include "mainwindow/grid/PersonGridView.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/XmlDocument.h"
#include "platform/jobs/widgets/FrmWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace ombrix;

namespace {

constexpr int kPersons = 40;
constexpr int kLargeRow = 1; // the person of the large value: the first row, seen at the start
int largeColumn = 2;

bool writeBoard(const QString &path, qint64 largeChars)
{
    Board b;
    b.setFichier_Courant(path);
    NewBoardInputs in = newBoardInputs(QStringList(), 2);
    QDomDocument doc = buildBoardDocument(in);
    for (int i = 0; i < kPersons; ++i) {
        // Names sort in file order, so the large value's person is the grid's first row.
        QStringList cells = {QStringLiteral("Nom%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Prénom%1").arg(i),
                             QStringLiteral("Classe %1").arg(i / 10 + 1), QStringLiteral("Ville %1").arg(i % 7), QString()};
        // In the name column, the large value keeps the person first in the name order.
        if (i == kLargeRow - 1 && largeChars > 0)
            cells[largeColumn] = largeColumn == 0 ? QStringLiteral("Nom000 ") + largeValue(largeChars - 7) : largeValue(largeChars);
        bench::appendPerson(doc, cells);
    }
    return XmlDocument::save(doc, path);
}

long peakKb()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Lets the window's loop run dry, then draws the window whole, as the screen would show it.
void settleAndDraw(QWidget &w)
{
    QCoreApplication::processEvents();
    w.grab();
    QCoreApplication::processEvents();
}

void key(QWidget *target, int k, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// The grid's cell editor while it is open (the line edit, or the box of a long value).
QWidget *openEditor(MainWindow &window)
{
    QWidget *e = window.cellEditor()->box();
    return e && e->isVisible() ? e : nullptr;
}

// One round: prints "openUs scrollUs keysUs editUs peakKb saveUs saveGapUs editGapUs editKb".
int runRound(qint64 largeChars)
{
    bench::answerBoxesByDefault();
    const QString path = bench::startUpBoard([largeChars](const QString &p) { return writeBoard(p, largeChars); });
    if (path.isEmpty())
        return 1;
    installCurrentPrinterProvider();
    QElapsedTimer t;
    t.start();
    MainWindow window;
    if (!bench::showMainWindow(window))
        return 1;
    settleAndDraw(window);
    const qint64 open = t.nsecsElapsed() / 1000;
    if (window.grid().Rows() - 1 != kPersons) {
        std::fprintf(stderr, "the grid holds %d persons\n", window.grid().Rows() - 1);
        return 1;
    }
    if (largeChars > 0 && window.grid().TextMatrix(kLargeRow, largeColumn).size() != largeChars) {
        std::fprintf(stderr, "the large value was not kept whole\n");
        return 1;
    }

    PersonGridView *view = window.gridView();
    t.restart();
    for (int pass = 0; pass < 2; ++pass) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        settleAndDraw(window);
        view->verticalScrollBar()->setValue(0);
        settleAndDraw(window);
    }
    const qint64 scroll = t.nsecsElapsed() / 1000;

    view->setFocus();
    window.grid().setRow(kLargeRow + 1);
    window.grid().setCol(largeColumn);
    settleAndDraw(window);
    t.restart();
    key(view, Qt::Key_Up);
    settleAndDraw(window);
    key(view, Qt::Key_Down);
    settleAndDraw(window);
    key(view, Qt::Key_Up);
    settleAndDraw(window);
    // On the large cell: a letter opens the editor, Escape leaves it without a change.
    key(view, Qt::Key_A, QStringLiteral("a"));
    settleAndDraw(window);
    if (QWidget *typed = openEditor(window))
        key(typed, Qt::Key_Escape);
    settleAndDraw(window);
    const qint64 keys = t.nsecsElapsed() / 1000;
    view->setFocus();
    window.grid().setRow(kLargeRow);
    window.grid().setCol(largeColumn);
    settleAndDraw(window);
    const long keysPeakKb = peakKb();
    const long beforeEditKb = bench::resetPeakKb();
    bench::OutsideProber editProber;
    t.restart();
    editProber.start();
    key(view, Qt::Key_F2);
    settleAndDraw(window);
    QWidget *editor = openEditor(window);
    const QString value = window.grid().TextMatrix(kLargeRow, largeColumn).trimmed();
    if (!editor || window.cellEditor()->text() != value) {
        std::fprintf(stderr, "F2 did not open the editor on the whole value\n");
        return 1;
    }
    // The editor answers while it is open: keys at the value's end, each drawn.
    key(editor, Qt::Key_Z, QStringLiteral("z"));
    settleAndDraw(window);
    key(editor, Qt::Key_Backspace);
    settleAndDraw(window);
    for (int i = 0; i < 50; ++i)
        key(editor, Qt::Key_Left);
    settleAndDraw(window);
    key(editor, Qt::Key_End);
    settleAndDraw(window);
    if (window.cellEditor()->text() != value) {
        std::fprintf(stderr, "the keys in the editor changed the value\n");
        return 1;
    }
    key(editor, Qt::Key_Escape);
    settleAndDraw(window);
    const qint64 edit = t.nsecsElapsed() / 1000;
    const qint64 editGap = editProber.stop();
    const long editKb = std::max(0L, bench::peakKb() - beforeEditKb);
    if (largeChars > 0 && window.grid().TextMatrix(kLargeRow, largeColumn).size() != largeChars) {
        std::fprintf(stderr, "the large value changed\n");
        return 1;
    }
    // A plain cell of the next person typed and committed: the board is written to its file.
    constexpr int kTypedColumn = 3;
    view->setFocus();
    window.grid().setRow(kLargeRow + 1);
    window.grid().setCol(kTypedColumn);
    key(view, Qt::Key_X, QStringLiteral("x"));
    settleAndDraw(window);
    QWidget *typed = openEditor(window);
    if (!typed) {
        std::fprintf(stderr, "the typed letter opened no editor\n");
        return 1;
    }
    const int savesBefore = XmlDocument::savesWritten();
    bench::OutsideProber prober;
    t.restart();
    prober.start();
    key(typed, Qt::Key_Return);
    settleAndDraw(window);
    const qint64 save = t.nsecsElapsed() / 1000;
    const qint64 saveGap = prober.stop();
    if (XmlDocument::savesWritten() == savesBefore || window.grid().TextMatrix(kLargeRow + 1, kTypedColumn) != u"x") {
        std::fprintf(stderr, "the typed cell was not saved (it holds \"%s\")\n",
                     qPrintable(window.grid().TextMatrix(kLargeRow + 1, kTypedColumn).left(40)));
        return 1;
    }
    window.close();
    setProgressWindow(nullptr);
    std::printf("%lld %lld %lld %lld %ld %lld %lld %lld %ld\n", (long long)open, (long long)scroll, (long long)keys,
                (long long)edit, std::max(keysPeakKb, peakKb()), (long long)save, (long long)saveGap, (long long)editGap,
                editKb);
    return 0;
}

struct Figures {
    double open = 1e9, scroll = 1e9, keys = 1e9, edit = 1e9, save = 1e9, saveGap = 1e9, editGap = 1e9;
    long peakKb = 0, editKb = 0;
    bool ok = false;
};

Figures measure(qint64 largeChars, int rounds)
{
    Figures f;
    for (int r = 0; r < rounds; ++r) {
        const QList<QByteArray> v =
            bench::runRoundProcess({QString::number(largeChars), QString::number(largeColumn)}, 9);
        if (v.isEmpty())
            return f;
        f.open = std::min(f.open, v[0].toLongLong() / 1e6);
        f.scroll = std::min(f.scroll, v[1].toLongLong() / 1e6);
        f.keys = std::min(f.keys, v[2].toLongLong() / 1e6);
        f.edit = std::min(f.edit, v[3].toLongLong() / 1e6);
        f.peakKb = r == 0 ? v[4].toLong() : std::min(f.peakKb, v[4].toLong());
        f.save = std::min(f.save, v[5].toLongLong() / 1e6);
        f.saveGap = std::min(f.saveGap, v[6].toLongLong() / 1e6);
        f.editGap = std::min(f.editGap, v[7].toLongLong() / 1e6);
        f.editKb = r == 0 ? v[8].toLong() : std::min(f.editKb, v[8].toLong());
        f.ok = true;
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--round") {
        largeColumn = atoi(argv[3]);
        return bench::roundApplication(argc, argv, [&] { return runRound(QByteArray(argv[2]).toLongLong()); });
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    // Both columns unless one is named: a free column, then the name, which the grid also sorts on
    // and formats at every load and edit.
    QList<int> columns = {2, 0};
    if (argc > 2 && QByteArray(argv[2]) != "both")
        columns = {QByteArray(argv[2]) == "name" ? 0 : 2};
    // The largest value measured, in MiB (a check run takes the smallest alone).
    const int mostMib = argc > 3 ? std::max(1, atoi(argv[3])) : 20;
    for (const int column : columns) {
        largeColumn = column;
        std::printf("A visagerie of %d persons, the %s of its first person holding a large value (best of %d rounds)\n",
                    kPersons, largeColumn == 0 ? "name" : "class", rounds);
        std::printf("%-10s %10s %10s %10s %10s %10s %10s %10s %12s %12s\n", "value", "open (s)", "scroll (s)", "keys (s)",
                    "edit (s)", "edit gap", "edit (MB)", "save (s)", "gap (s)", "peak (MB)");
        const Figures plain = measure(0, rounds);
        if (!plain.ok)
            return 1;
        std::printf("%-10s %10.3f %10.3f %10.3f %10.3f %10.3f %10.1f %10.3f %12.3f %12.1f\n", "plain", plain.open,
                    plain.scroll, plain.keys, plain.edit, plain.editGap, plain.editKb / 1024.0, plain.save, plain.saveGap,
                    plain.peakKb / 1024.0);
        bool met = true, editMet = true;
        for (const int mib : {1, 5, 20}) {
            if (mib > mostMib)
                continue;
            const Figures f = measure(qint64(mib) * 1024 * 1024, rounds);
            if (!f.ok)
                return 1;
            const QByteArray name = QByteArray::number(mib) + " MiB";
            std::printf("%-10s %10.3f %10.3f %10.3f %10.3f %10.3f %10.1f %10.3f %12.3f %12.1f\n", name.constData(), f.open,
                        f.scroll, f.keys, f.edit, f.editGap, f.editKb / 1024.0, f.save, f.saveGap, f.peakKb / 1024.0);
            met = met && f.open < plain.open + 1 && f.scroll < plain.scroll + 1 && f.keys < plain.keys + 1
                  && f.saveGap < plain.saveGap + 0.1;
            editMet = editMet && f.edit < plain.edit + 0.5 && f.editGap < 0.5 && f.editKb < plain.editKb + 200 * 1024;
        }
        std::printf("Target (%s): open, scroll and keys within a second of the plain board's, the window held by the save "
                    "within 0.1 s of it: %s\n",
                    largeColumn == 0 ? "name" : "class", met ? "met" : "NOT met");
        std::printf("Target (%s): the editor on the large value opens, answers its keys and closes within 0.5 s of the "
                    "plain board's, never holding the window 0.5 s, on under 200 MB more than the plain board's editor: "
                    "%s\n\n",
                    largeColumn == 0 ? "name" : "class", editMet ? "met" : "NOT met");
    }
    return 0;
}
