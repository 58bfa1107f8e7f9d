// "Annuler" of the progress window clicked with the mouse while a long job runs, the job started as
// the program starts it: from its modal dialog (print or PDF), through its modal choice window, with
// the live progress window. The click goes through the window system's path (QTest's clicks on a
// window), where a window blocked by a modal dialog never receives it. The job stops after the
// cell under way, what it wrote so far is kept as the job says; the dialog is off the screen while
// its job runs, and answers again once it is back.
#include "CupsScheduler.h"
#include "PrintBoardFixture.h"
#include "../pdfdialog/BoardFixture.h"

#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/dialog/forms/frmChoicePDF.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "outputs/pdf/export/PdfExport.h"
#include "photos/viewer/MissingPhotos.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SafeFileSeams.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/dialog/PrintJobRunner.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/print/job/PrintJobEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace ombrix;

namespace {

// `n` pupils of a sixth-form class, Eleve01 Jean, Eleve02 Jean ..., each with `photo` (may be empty),
// under the titles the card jobs read.
void fillPupils(FlexGridModel &grid, int n, const QString &photo)
{
    grid.setCols(7);
    grid.setRows(n + 1);
    const QStringList titles = {"Nom", "Prénom", "Classe", "Ville", "Photo", QString(), "Email"};
    for (int c = 0; c < 7; ++c)
        grid.setTextMatrix(0, c, titles[c]);
    for (int i = 1; i <= n; ++i) {
        grid.setTextMatrix(i, 0, QStringLiteral("Eleve%1").arg(i, 2, 10, QLatin1Char('0')));
        grid.setTextMatrix(i, 1, QStringLiteral("Jean"));
        grid.setTextMatrix(i, 2, QStringLiteral("Sixième"));
        if (!photo.isEmpty())
            grid.setTextMatrix(i, 4, photo);
    }
}

// A click of the left button in the middle of `w`, delivered to its window as the window system
// delivers it: a window that a modal dialog blocks drops it.
void clickThroughTheWindow(QWidget *w)
{
    QWidget *top = w->window();
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

// Runs `step` in the event loop, again and again, until it returns true.
void whenReady(QTimer &timer, std::function<bool()> step)
{
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&timer, step] {
        if (step())
            timer.stop();
    });
    timer.start();
}

// The program's main window stand-in, the live progress window above it, and a repeating check
// that runs whenever the event loop runs.
struct LiveJob {
    QWidget main;
    FrmWait wait{&main};
    MsgBoxResponder boxes;
    photos::ListePhotoResponder missingPhotos;
    int clickedAt = -1;         // the count the progress text showed when Annuler was clicked
    int clicks = 0;
    bool dialogAnsweredAfter = false;
    QWidget *dialog = nullptr;          // the output's dialog, off the screen while its job runs
    bool dialogShownDuringJob = true;
    bool dialogModalDuringJob = false;  // the dialog shown modal while its choice window was up
    bool byCloseBox = false;            // the window's close box (Alt+F4) in place of its "Annuler"
    bool shownAfterClose = false;       // the progress window still on screen just after its close

    LiveJob()
    {
        main.resize(800, 600);
        main.show();
        setProgressWindow(&wait);
        Annulation_Demandee() = false;
    }
    ~LiveJob()
    {
        setProgressWindow(nullptr);
        Annulation_Demandee() = false;
    }

    // Clicks "Annuler" once the progress text reads `prefix` followed by a count of `at` or more.
    void clickAnnulerAt(QTimer &timer, const QString &prefix, int at)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, prefix, at, &timer] {
            if (!wait.isVisible() || !wait.lblInfo()->text().startsWith(prefix))
                return;
            const int count = wait.lblInfo()->text().mid(prefix.size()).section(u'/', 0, 0).trimmed().toInt();
            if (count < at)
                return;
            timer.stop();
            clickedAt = count;
            ++clicks;
            dialogShownDuringJob = dialog && dialog->isVisible();
            if (byCloseBox) {
                QCloseEvent close; // as the window system asks it: to the window's native handle
                QApplication::sendEvent(wait.windowHandle(), &close);
                shownAfterClose = wait.isVisible();
            } else {
                clickThroughTheWindow(wait.cmdCancel());
            }
        });
        timer.start();
    }

    // Runs the output's job as a user does: `start` clicked in the dialog `d`, then "cmdPrint" of the
    // choice window as it comes (the job runs in it), "Annuler" once the progress text reads
    // `progress` with a count of `at` or more; once the job is over, whether the dialog answers, then
    // the dialog closed.
    template <class ChoiceWindow, class Dialog>
    void runAndCancel(Dialog &d, QAbstractButton *start, const QString &progress, int at)
    {
        QTimer choice, annuler;
        dialog = &d;
        clickAnnulerAt(annuler, progress, at);
        whenReady(choice, [&] {
            auto *w = qobject_cast<ChoiceWindow *>(QApplication::activeModalWidget());
            if (!w)
                return false;
            dialogModalDuringJob = d.isVisible() && d.isModal();
            QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
            return true;
        });
        QTimer::singleShot(0, &d, [&] {
            QTest::mouseClick(start, Qt::LeftButton);
            dialogAnsweredAfter = d.isVisible() && d.isEnabled() && !wait.isVisible();
            d.reject();
        });
        d.exec();
    }
};

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Fichier > Impression du visagerie > Imprimer > Lancer l'impression, 40 pupils on the private CUPS
// queue: Annuler clicked once "Elaboration du visagerie ... k/40" shows k of 10 or more. The sheets
// drawn so far come out: the first k pupils and nobody after them; the print dialog is back and
// answers.
TEST(JobCancel, AnnulerStopsAPrintJobStartedFromThePrintDialog)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();

    printfixture::PrintBoard b;
    // A photo in every cell: each cell takes a few milliseconds, so that the progress text moves on
    // a few times during the job, as it does with real photos.
    const QString photo = b.dir.filePath(QStringLiteral("photo.jpg"));
    QImage picture(900, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255));
    ASSERT_TRUE(picture.save(photo, "JPG", 90));
    constexpr int n = 40;
    b.persons.setRows(n + 1);
    for (int i = 1; i <= n; ++i) {
        b.persons.setTextMatrix(i, 0, QStringLiteral("Eleve%1").arg(i, 2, 10, QLatin1Char('0')));
        b.persons.setTextMatrix(i, 1, QStringLiteral("Jean"));
        b.persons.setTextMatrix(i, 2, QStringLiteral("Sixième"));
        b.persons.setTextMatrix(i, 4, photo);
    }
    LiveJob job;
    printlayouts::installPrintJob([&b] { return &b.persons; });
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow);
    // The dialog on the system's printer, as the program opens it: the test queue.
    std::unique_ptr<print::PrinterCanvas> printer = print::CurrentPrinter::open(&error);
    ASSERT_NE(printer, nullptr) << error.toStdString();
    printdialog::PrintBoardContext ctx = b.context(false);
    ctx.printer.canvas = printer.get();
    ctx.printer.paperCode = [&printer] { return printer->paperCode(); };
    ctx.printer.setPaperCode = [&printer](int code) { return printer->setPaperCode(code); };
    printdialog::frmPrint d(ctx, &job.main);
    ASSERT_TRUE(d.loaded());
    printdialog::connectChoiceWindow(d);
    d.cboTri[0]->setCurrentIndex(1); // Nom

    // "Imprimer": the choice window, then "Lancer l'impression", the job running in it.
    job.runAndCancel<printdialog::frmChoice>(d, d.cmdPrint, QStringLiteral("Elaboration du visagerie ... "), 10);
    printdialog::installPrintChoiceWindow({});
    printdialog::setPrintJobRunner({});

    EXPECT_TRUE(job.boxes.boxes().isEmpty()) << job.boxes.boxes().value(0).text.toStdString();
    EXPECT_TRUE(job.dialogModalDuringJob);
    ASSERT_EQ(job.clicks, 1);
    EXPECT_GE(job.clickedAt, 10);
    EXPECT_LT(job.clickedAt, n);
    EXPECT_FALSE(job.dialogShownDuringJob);
    EXPECT_TRUE(job.dialogAnsweredAfter);
    ASSERT_FALSE(::testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
    const QString text = pdfText(cups.outputFile());
    // The cell under way when Annuler was clicked is the last one (the progress text names it).
    for (int i = 1; i <= n; ++i) {
        const QString name = QStringLiteral("Jean ELEVE%1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(text.contains(name), i <= job.clickedAt) << name.toStdString();
    }
}

// Business cards from the PDF dialog ("CARTE DE VISITE"), 40 pupils: Annuler clicked once
// "Elaboration du fichier PDF ...k/40" shows k of 10 or more. The k cards written so far stay (the
// text names the card under way whenever the window's events run), no other card is written, and
// the PDF dialog is back and answers.
TEST(JobCancel, AnnulerStopsTheBusinessCardsStartedFromThePdfDialog)
{
    fixture::Board b;
    constexpr int n = 40;
    FlexGridModel grid;
    fillPupils(grid, n, QString());
    const QString out = b.dir.filePath(QStringLiteral("cartes"));
    ASSERT_TRUE(QDir().mkpath(out));

    LiveJob job;
    pdflayouts::installPdfExport([&grid] { return &grid; });
    pdfdialog::PdfBoardContext ctx = b.context();
    ctx.persons = &grid;
    pdfdialog::frmExportPDF d(ctx, &job.main);
    d.optFormat[6]->setChecked(true); // CARTE DE VISITE (85x55) - Photo à droite
    d.chkShell->setChecked(false);
    d.setPdfFolder(out);
    d.txtNamePDF->setText(QStringLiteral("Cartes"));
    d.cboTri[0]->setCurrentIndex(1); // Nom

    // Each card takes a few milliseconds, as a card of a camera photo does, so that the text, brought
    // up to date every 50 ms, moves on a few times during the job.
    const SafeFileDiskSeam slowCards([](SafeFileDiskSeam::Step step) {
        if (step == SafeFileDiskSeam::Write)
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
    });
    // "Créer": the choice window, then "Créer le fichier", the job running in it.
    job.runAndCancel<pdfdialog::frmChoicePDF>(d, d.cmdCreate, QStringLiteral("Elaboration du fichier PDF ..."), 10);
    pdfdialog::setPdfExportRunner({});

    EXPECT_TRUE(job.boxes.boxes().isEmpty()) << job.boxes.boxes().value(0).text.toStdString();
    EXPECT_TRUE(job.dialogModalDuringJob);
    ASSERT_EQ(job.clicks, 1);
    EXPECT_GE(job.clickedAt, 10);
    EXPECT_LT(job.clickedAt, n);
    EXPECT_FALSE(job.dialogShownDuringJob);
    EXPECT_TRUE(job.dialogAnsweredAfter);
    QStringList expected;
    for (int i = 1; i <= job.clickedAt; ++i)
        expected << QStringLiteral("Eleve%1 Jean.pdf").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(QDir(out).entryList({"*.pdf"}, QDir::Files, QDir::Name).join(u", ").toStdString(),
              expected.join(u", ").toStdString());
    for (const QString &card : expected) {
        QFile f(QDir(out).filePath(card));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().endsWith("%%EOF\r\n")) << card.toStdString(); // every card kept is whole
    }
}

// A PORTRAIT export from the PDF dialog over an older file, 12 pupils with photos: Annuler clicked,
// or the progress window closed by its close box or Alt+F4 (its close is its "Annuler": the window
// stays on screen), once the photos are being copied into the file ("Ecriture des photos dans le
// fichier PDF ..."). No file is written (the older one stays whole), a box says so, and the PDF
// dialog is back and answers, as after any job.
TEST(JobCancel, AnnulerOrTheCloseBoxWhileThePdfWritesItsPhotosLeavesTheOlderFileAndSaysSo)
{
    for (const bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "the close box" : "Annuler");
        fixture::Board b;
        const QString photo = b.dir.filePath(QStringLiteral("photo.jpg"));
        QImage picture(600, 800, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255));
        ASSERT_TRUE(picture.save(photo, "JPG", 90));
        constexpr int n = 12;
        FlexGridModel grid;
        fillPupils(grid, n, photo);
        const QString out = b.dir.filePath(QStringLiteral("pdf"));
        ASSERT_TRUE(QDir().mkpath(out));
        const QString target = QDir(out).filePath(QStringLiteral("Classe.pdf"));
        {
            QFile older(target);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older board");
        }

        LiveJob job;
        job.byCloseBox = byCloseBox;
        pdflayouts::installPdfExport([&grid] { return &grid; });
        pdfdialog::PdfBoardContext ctx = b.context();
        ctx.persons = &grid;
        pdfdialog::frmExportPDF d(ctx, &job.main);
        d.optFormat[0]->setChecked(true); // PORTRAIT
        d.chkShell->setChecked(false);
        d.setPdfFolder(out);
        d.txtNamePDF->setText(QStringLiteral("Classe"));
        d.cboTri[0]->setCurrentIndex(1); // Nom
        job.boxes.queue(vbYes); // "Voulez-vous remplacer ...", when the dialog asks

        job.runAndCancel<pdfdialog::frmChoicePDF>(d, d.cmdCreate,
                                                  QStringLiteral("Ecriture des photos dans le fichier PDF ..."), 0);
        pdfdialog::setPdfExportRunner({});

        ASSERT_EQ(job.clicks, 1);
        EXPECT_EQ(job.shownAfterClose, byCloseBox) << "the progress window went while its job ran";
        const QString cancelled =
            QStringLiteral("La création du fichier PDF a été annulée : le fichier Classe.pdf n'a pas été écrit.");
        bool told = false;
        for (const MsgBoxResponder::Box &box : job.boxes.boxes())
            if (box.text == cancelled) {
                told = true;
                EXPECT_EQ(box.title, QStringLiteral("OMBRIX - Création PDF"));
                EXPECT_EQ(box.style, vbInformation);
            }
        EXPECT_TRUE(told) << job.boxes.boxes().value(0).text.toStdString();
        EXPECT_TRUE(job.dialogAnsweredAfter);
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), QByteArray("older board"));
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Classe.pdf")});
    }
}
