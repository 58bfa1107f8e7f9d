// The print job with the printed furniture: on a CUPS queue (a private scheduler on 127.0.0.1) a
// visagerie with a cover, comments, both indexes and a page list prints exactly the chosen pages,
// each with its own furniture; on the recording canvas the bands and cells keep to the page.
#include "CupsScheduler.h"
#include "PdfWords.h"
#include "PrintJobFixture.h"

#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/furniture/BoardPrintFurniture.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

using namespace ombrix;
using printdialog::PrintJobOutcome;

namespace {

// Waits until the queue has written its whole job (the file no longer grows), 30 s at most.
bool waitForOutput(const QString &path)
{
    QDeadlineTimer deadline(30000);
    qint64 last = -1;
    while (!deadline.hasExpired()) {
        const QFileInfo info(path);
        if (info.exists() && info.size() > 0 && info.size() == last)
            return true;
        last = info.exists() ? info.size() : -1;
        QThread::msleep(200);
    }
    return false;
}

} // namespace

class JobWithFurniture : public ombrix::testsupport::PrintJobTest {};

TEST_F(JobWithFurniture, OnlyTheChosenPagesArePrintedEachWithItsFurniture)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    auto printer = print::PrinterCanvas::forPrinter(::testsupport::CupsScheduler::queueName(), &error);
    ASSERT_TRUE(printer) << error.toStdString();
    printer->setPaperCode(9);

    // Twelve persons in three services of four, 2 x 2 cells a page, a new page per service.
    QList<ombrix::testsupport::Person> persons;
    const QStringList services = {QStringLiteral("Accueil"), QStringLiteral("Direction"), QStringLiteral("Atelier")};
    for (int i = 0; i < 12; ++i)
        persons.append({QStringLiteral("Nom%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("Jean"),
                        services[i / 4], QStringLiteral("Agent"), QString()});
    setPersons(persons);
    s.vsbNbrEtq = {2, 2};
    s.cboTri = {3, 0, 0, 0};
    s.chkTri = {1, 0, 0, 0};
    s.chkTitre = {0, 1};
    s.chkOption[0] = 1; // cover
    s.chkOption[5] = 1; // category index
    s.chkOption[6] = 1; // names index
    s.txtTitrePageGarde = QStringLiteral("Annuaire");
    s.txtCommentaires = QStringLiteral("Bonne lecture");
    s.optComPos = 0;
    s.chkCartouche = {1, 1, 0};
    s.optPages = 1;
    s.txtPages = QStringLiteral("1; 3; 6-7");
    s.printableWidth = printer->scaleWidth();
    in.furniture = &printfurniture::boardPrintFurniture();

    // Page 1 cover, 2 comments, 3-5 one service each, 6 the category index, 7 the names index.
    const auto r = print(*printer, entries(true));
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed) << r.error.toStdString();
    EXPECT_EQ(r.totalPages, 5);
    EXPECT_EQ(r.lastPage, 7);
    EXPECT_EQ(r.sheets, 1); // board pages only: page 3
    printer.reset();

    ASSERT_TRUE(waitForOutput(cups.outputFile()));
    const QList<pdfwords::Word> words = pdfwords::readWords(cups.outputFile());
    int pages = 0;
    for (const auto &w : words)
        pages = std::max(pages, w.page);
    ASSERT_EQ(pages, 4);
    const QStringList p1 = pdfwords::pageLines(words, 1), p2 = pdfwords::pageLines(words, 2),
                      p3 = pdfwords::pageLines(words, 3), p4 = pdfwords::pageLines(words, 4);
    EXPECT_TRUE(pdfwords::inOrder(p1, {QStringLiteral("Page 1/5"), QStringLiteral("Annuaire")}))
        << p1.join(u'|').toStdString();
    EXPECT_TRUE(pdfwords::inOrder(p2, {QStringLiteral("Page 3/5"), QStringLiteral("Accueil")}))
        << p2.join(u'|').toStdString();
    EXPECT_TRUE(pdfwords::inOrder(p3, {QStringLiteral("Page 6"), QStringLiteral("INDEX Service"),
                                       QStringLiteral("Accueil"), QStringLiteral("p.3"), QStringLiteral("Direction"),
                                       QStringLiteral("p.4"), QStringLiteral("Atelier"), QStringLiteral("p.5")}))
        << p3.join(u'|').toStdString();
    EXPECT_TRUE(pdfwords::inOrder(p4, {QStringLiteral("Page 7"), QStringLiteral("INDEX des personnes"),
                                       QStringLiteral("N")}))
        << p4.join(u'|').toStdString();
    // The comments (page 2) and the pages of "Direction" and "Atelier" were laid out, not printed.
    for (const QStringList &lines : {p1, p2, p3, p4})
        EXPECT_FALSE(lines.contains(QStringLiteral("Bonne lecture")));
    const QString all = (p1 + p2).join(u'|');
    EXPECT_FALSE(all.contains(QStringLiteral("Direction")));
    EXPECT_FALSE(all.contains(QStringLiteral("Nom05")));
}

// The height each page keeps for its bands is the height the job's bands take: the cells of a
// page with bands in a font whose lines are not whole millimetres still end at the bottom margin.
TEST_F(JobWithFurniture, BandsAndCellsOfAPageStayAboveTheBottomMargin)
{
    QList<ombrix::testsupport::Person> persons;
    for (int i = 0; i < 11; ++i)
        persons.append({QStringLiteral("Nom%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("Jean"),
                        i < 1 ? QStringLiteral("Accueil") : i < 3 ? QStringLiteral("Direction\r\nGénérale")
                                                                : QStringLiteral("Atelier"),
                        QStringLiteral("Agent"), QString()});
    setPersons(persons);
    s.vsbNbrEtq = {2, 4};
    s.cboTri = {3, 0, 0, 0};
    s.chkTri = {0, 0, 0, 0};
    s.chkTitre = {1, 1};
    s.chkOption[4] = 1; // cell frames
    s.chkIMAGES_View = 0;
    s.fonts[4].size = QStringLiteral("11");
    in.furniture = &printfurniture::boardPrintFurniture();
    print::RecordingCanvas canvas(210, 297);
    const auto r = print(canvas, entries(true));
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed) << r.error.toStdString();
    int bands = 0;
    for (const print::CanvasOp &op : canvas.ops()) {
        if (op.kind == print::CanvasOp::Text && op.font.size == 11)
            ++bands;
        if (op.kind == print::CanvasOp::Rect || op.kind == print::CanvasOp::Text) {
            EXPECT_LE(op.rect.bottom(), 297 - 20 + 1e-6) << op.text.toStdString() << " page " << op.page;
        }
    }
    EXPECT_GE(bands, 4); // the page headers' and the bands' lines
}
