// Benchmark of the PDF export of a visagerie along the user's path. A board document of N persons
// (name, first name, class, number and a distinct JPEG photo each) is the open board; the PDF
// settings are read from it as the dialog reads them, then set to PORTRAIT 4 x 5, sort level 1 on
// "Nom", category images and both indexes; the choice list is ticked as the choice window ticks it
// (every entry). The measured part is what "Créer le fichier" runs: the missing-photo check of the
// chosen persons, then the export installed as the choice window's runner, with the live progress
// window connected.
//
// For each N it prints the wall time, the time per person, the peak memory and the floor measured
// in the same run: copying the photo bytes once into one file, and the same with a final fsync
// (the export also makes its file safe before it replaces an older one). Each phase runs in a
// fresh process of this program, so its peak memory (VmHWM) is its own; the best of the rounds is
// kept, the machine being shared, and the export's processor time is printed beside its wall time.
#include "BenchBoardFile.h"
#include "BenchLoopGap.h"
#include "BenchMain.h"
#include "BenchPhotos.h"

#include "core/board/BoardDocument.h"
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/dialog/PdfSettingsLoad.h"
#include "outputs/tabs/CategoryImages.h"
#include "outputs/pdf/export/PdfExport.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"
#include "platform/jobs/widgets/FrmWait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

const char *const kSyllables[] = {"Ar", "Be", "Ca", "Da", "El", "Fa", "Ga", "Ho", "Is", "Jo", "Ka", "Lu", "Ma",
                                  "No", "Ol", "Pa", "Qu", "Ro", "Sa", "Th", "Ul", "Va", "Wi", "Xa", "Yo", "Za"};

// A name spread over the alphabet, distinct for every i.
QString nameOf(int i)
{
    return QString::fromLatin1(kSyllables[i % 26]) + QString::fromLatin1(kSyllables[(i / 26) % 26]).toLower()
           + QStringLiteral("ri%1").arg(i / 676);
}

// The board document of the persons of `photos` (one each), 30 to a class; every class has its
// category image, and the class list is the column's assisted input.
QDomDocument boardOf(const QStringList &photos, const QString &folder)
{
    QDomDocument doc = buildBoardDocument(boardInputs(folder, {"Nom", "Prénom", "Classe", "Numéro", "Photo"}, 2));
    QStringList classes;
    for (int i = 0; i < photos.size(); ++i) {
        const QString classe = QStringLiteral("Classe %1").arg(i / 30 + 1);
        if (classes.isEmpty() || classes.last() != classe)
            classes << classe;
        appendPerson(doc, {nameOf(i), QStringLiteral("Prénom%1").arg(i % 97), classe, QStringLiteral("élève n° %1").arg(i),
                           photos[i]});
    }
    setAssistedInput(doc, 2, classes);
    QImage picture(120, 90, QImage::Format_RGB32);
    for (int k = 0; k < classes.size(); ++k) {
        picture.fill(QColor::fromHsv((k * 37) % 360, 160, 220));
        const QString path = folder + QStringLiteral("/classe%1.png").arg(k);
        picture.save(path, "PNG");
        outputtabs::assignCategoryImage(doc, QStringLiteral("Classe"), classes[k], path);
    }
    return doc;
}

int runExport(const QString &dir, int count, const QString &out)
{
    answerBoxesByDefault();
    installLiveProgressWindow(nullptr);

    // The board as it stands while the choice window is open (not measured).
    QTemporaryDir work(dir + QStringLiteral("/board-XXXXXX"));
    QDomDocument doc = boardOf(photoFiles(dir, count), work.path());
    board().DocXML() = doc;
    board().setFichier_Courant(work.filePath(QStringLiteral("bench.obz")));
    FlexGridModel grid;
    pdflayouts::gridFromBoard(doc, grid);
    pdfdialog::PdfBoardContext ctx;
    fillUnsavedBoardContext(ctx, board().DocXML(), work.path(), QStringLiteral("absent.ini"), &grid);
    const pdfdialog::PdfLoadResult loaded = pdfdialog::PDF_LoadForm(ctx);
    if (!loaded.ok) {
        std::fprintf(stderr, "settings: %s\n", qPrintable(loaded.message()));
        return 1;
    }
    pdfdialog::PdfExportSettings s = loaded.settings;
    s.optFormat = 0;
    s.vsbNbrPicPDF = {4, 5};
    s.cboTri = {1, 0, 0, 0};
    s.optTri = {0, 0, 0, 0};
    s.chkOption[5] = 1; // index of the categories
    s.chkOption[6] = 1; // index of the names
    s.chkIMAGES_View = 1;
    s.chkShell = 0;
    s.chkSendEmail = 0;
    s.dibPDF = QFileInfo(out).absolutePath();
    s.txtNamePDF = QFileInfo(out).fileName();
    const pdfdialog::PdfChoiceList choice = pdfdialog::buildPdfChoiceList(s, &grid);
    pdflayouts::installPdfExport([&grid] { return &grid; });

    // "Créer le fichier", the window's event loop watched meanwhile.
    QElapsedTimer t;
    LoopGap gap;
    t.start();
    gap.start();
    const qint64 cpu0 = cpuMicroseconds();
    const QStringList missing = pdfdialog::pdfMissingPhotoPaths(choice, grid);
    pdfdialog::pdfExportRunner()(s, choice);
    const qint64 us = t.nsecsElapsed() / 1000;
    const qint64 cpu = cpuMicroseconds() - cpu0;
    const qint64 longest = gap.stop();
    if (!missing.isEmpty() || !QFile::exists(out)) {
        std::fprintf(stderr, "export failed (%lld photos missing)\n", (long long)missing.size());
        return 1;
    }
    return printPhase(us, QFile(out).size(), {cpu, longest});
}

struct Figures {
    Phase floor, floorSync, job;
    qint64 photoBytes = 0;
    std::vector<double> ratios; // the export against the floor with fsync run beside it, round by round
    qint64 longestGap = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // "--floor DIR N OUT SYNC" over the first N photos; "--export DIR N OUT".
    const std::optional<int> phase = runMode(
        args, {{"--floor", 4, [](const QStringList &a) { return runFloor(a[0], a[2], a[3] == "1", a[1].toInt()); }},
               {"--export", 3, [](const QStringList &a) { return runExport(a[0], a[1].toInt(), a[2]); }}});
    if (phase)
        return *phase;

    const int targetKb = numberArg(args, 1, 80);
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;
    QList<int> counts;
    for (int i = 3; i < args.size(); ++i)
        counts << args[i].toInt();
    if (counts.isEmpty())
        counts = {1000, 4000, 10000};
    const int most = *std::max_element(counts.begin(), counts.end());

    QTemporaryDir dir(QDir::tempPath() + "/bench_pdfexport-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    writePhotos(dir.path(), most, targetKb);
    const QString floorOut = dir.filePath("floor.bin"), pdfOut = dir.filePath("visagerie.pdf");

    std::map<int, Figures> figures;
    for (int n : counts) {
        Figures &f = figures[n];
        for (const QString &p : photoFiles(dir.path(), n))
            f.photoBytes += QFileInfo(p).size();
        for (int r = 0; r < rounds; ++r) {
            const QString nText = QString::number(n);
            best(f.floor, runPhase({"--floor", dir.path(), nText, floorOut, "0"}));
            QFile::remove(floorOut);
            const Phase floorSync = runPhase({"--floor", dir.path(), nText, floorOut, "1"});
            best(f.floorSync, floorSync);
            QFile::remove(floorOut);
            const Phase job = runPhase({"--export", dir.path(), nText, pdfOut});
            best(f.job, job);
            QFile::remove(pdfOut);
            if (job.ok && floorSync.ok)
                f.ratios.push_back(job.seconds / floorSync.seconds);
            f.longestGap = std::max(f.longestGap, job.gapMicroseconds);
        }
        if (!f.job.ok || !f.floorSync.ok)
            return 1;
        const double mb = f.photoBytes / 1048576.0;
        std::printf("%5d persons: export %.3f s, %.3f ms a person (processor time %.3f ms a person), peak %.1f MB (%.2fx the %.1f MB of photos), "
                    "file %.1f MB\n",
                    n, f.job.seconds, 1000 * f.job.seconds / n, 1000 * f.job.cpuSeconds / n, f.job.peakKb / 1024.0, f.job.peakKb / 1024.0 / mb, mb,
                    f.job.bytes / 1048576.0);
        std::printf("%5s          floor: copy %.3f s, copy and fsync %.3f s; the export takes %.2fx the floor with "
                    "fsync\n",
                    "", f.floor.seconds, f.floorSync.seconds, f.job.seconds / f.floorSync.seconds);
        std::printf("%5s          median ratio to the floor with fsync run beside it %.2fx; longest gap of the window's "
                    "event loop %.3f s (target under 0.5 s: %s)\n",
                    "", median(f.ratios), f.longestGap / 1e6, f.longestGap < 500000 ? "met" : "NOT met");
        std::fflush(stdout);
    }

    std::printf("Targets:\n");
    if (figures.count(1000)) {
        const Figures &f = figures[1000];
        std::printf("  1,000 persons under 2x the floor with fsync: %.2fx, %s\n", f.job.seconds / f.floorSync.seconds,
                    f.job.seconds < 2 * f.floorSync.seconds ? "met" : "NOT met");
    }
    if (figures.count(1000) && figures.count(10000)) {
        const double a = figures[1000].job.seconds / 1000, b = figures[10000].job.seconds / 10000;
        std::printf("  time a person at 10,000 within 20%% of that at 1,000: %+.1f%%, %s\n", 100 * (b / a - 1),
                    b <= 1.2 * a ? "met" : "NOT met");
        const double ca = figures[1000].job.cpuSeconds / 1000, cb = figures[10000].job.cpuSeconds / 10000;
        std::printf("  (processor time a person at 10,000 against 1,000: %+.1f%%)\n", 100 * (cb / ca - 1));
    }
    for (const auto &[n, f] : figures) {
        const double ratio = f.job.peakKb * 1024.0 / double(f.photoBytes);
        std::printf("  %d persons: peak memory under 1.5x the photo bytes: %.2fx, %s\n", n, ratio,
                    ratio < 1.5 ? "met" : "NOT met");
    }
    return 0;
}
