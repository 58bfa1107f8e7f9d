// The printed furniture on a CUPS queue (a private scheduler on 127.0.0.1), through the print job's
// furniture interface: a visagerie with a cover, comments, both indexes and a page list prints
// exactly the chosen pages, each with its own furniture.
#include "CupsScheduler.h"
#include "FurnitureFixture.h"
#include "PdfWords.h"

#include "print/PageSelection.h"
#include "print/PrintState.h"
#include "print/canvas/PrinterCanvas.h"
#include "printfurniture/BoardPrintFurniture.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

using namespace ombrix;
using testsupport::CupsScheduler;

namespace {

const QChar kList(0x0178);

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

TEST(PrintedFurnitureOnCups, OnlyTheChosenPagesArePrintedEachWithItsFurniture)
{
    if (!CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    auto printer = print::PrinterCanvas::forPrinter(QString(), &error);
    ASSERT_TRUE(printer) << error.toStdString();

    furniturefixture::Fixture f;
    auto &s = f.s;
    s.lblImprimante = CupsScheduler::queueName();
    s.chkOption[0] = 1; // cover
    s.chkOption[5] = 1; // category index
    s.chkOption[6] = 1; // names index
    s.txtTitrePageGarde = QStringLiteral("Annuaire");
    s.txtCommentaires = QStringLiteral("Bonne lecture");
    s.optComPos = 0;
    s.chkCartouche = {1, 1, 0};
    s.chkTitre = {0, 1};
    s.cboTri = {3, 0, 0, 0};
    s.optPages = 1;
    s.txtPages = QStringLiteral("2; 4-5; 7");

    print::PrintState state;
    state.Largeur_Papier = 210;
    state.Hauteur_Papier = 297;
    state.Largeur_Imprimable = printer->scaleWidth();
    const print::PrinterFontSet fonts = printfurniture::printerFontSet(s);
    printlayouts::PrintFurnitureContext job;
    job.canvas = printer.get();
    job.s = &s;
    job.fonts = &fonts;
    job.state = &state;
    job.allPages = false;
    job.pageList = buildPageList(s.txtPages);
    job.totalPages = 5;

    // Page 1 cover, 2 comments, 3-5 three pages of cells, 6 the category index, 7 the names index.
    printfurniture::BoardPrintFurniture &furniture = printfurniture::boardPrintFurniture();
    int page = 0;
    bool noPageYet = true;
    furniture.PRINT_Page_Garde(job, page, noPageYet);
    furniture.PRINT_Page_Commentaires(job, page, noPageYet);
    const QStringList groups = {QStringLiteral("Sixième"), QStringLiteral("Cinquième"), QStringLiteral("Quatrième")};
    QStringList categories, names;
    for (const QString &g : groups) {
        ++page;
        const bool printed = job.published(page);
        if (printed) // a page left out takes no sheet
            job.startSheet(noPageYet);
        double y = 10;
        furniture.PRINT_Entete_Page(job, g, y, 0, 0, printed);
        if (printed)
            furniture.PRINT_PiedPage(job, page, job.totalPages);
        categories.append(g + kList + QString::number(page));
        names.append(g.toUpper() + kList + g + QStringLiteral(" Élève") + kList + QString::number(page));
    }
    furniture.PRINT_Index_Categories(job, page, noPageYet, categories);
    furniture.PRINT_Index_Noms(job, page, noPageYet, names);
    EXPECT_EQ(page, 7);
    ASSERT_TRUE(printer->endDoc()) << printer->lastError().toStdString();
    printer.reset();

    ASSERT_TRUE(waitForOutput(cups.outputFile()));
    const QList<pdfwords::Word> words = pdfwords::readWords(cups.outputFile());
    int pages = 0;
    for (const auto &w : words)
        pages = std::max(pages, w.page);
    ASSERT_EQ(pages, 4); // pages 2, 4, 5 and 7
    const QStringList p1 = pdfwords::pageLines(words, 1), p2 = pdfwords::pageLines(words, 2),
                      p3 = pdfwords::pageLines(words, 3), p4 = pdfwords::pageLines(words, 4);
    EXPECT_TRUE(p1.contains(QStringLiteral("Page 2/5"))) << p1.join(u'|').toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("Bonne lecture")));
    EXPECT_TRUE(pdfwords::inOrder(p2, {QStringLiteral("Page 4/5"), QStringLiteral("Cinquième")}))
        << p2.join(u'|').toStdString();
    EXPECT_TRUE(pdfwords::inOrder(p3, {QStringLiteral("Page 5/5"), QStringLiteral("Quatrième")}))
        << p3.join(u'|').toStdString();
    EXPECT_TRUE(pdfwords::inOrder(p4, {QStringLiteral("Page 7"), QStringLiteral("INDEX des personnes"),
                                       QStringLiteral("C"), QStringLiteral("Cinquième Élève"), QStringLiteral("p.4")}))
        << p4.join(u'|').toStdString();
    // The cover (page 1) and the page of "Sixième" (3) were laid out, not printed.
    for (const QStringList &lines : {p1, p2, p3, p4}) {
        EXPECT_FALSE(lines.contains(QStringLiteral("Annuaire")));
        EXPECT_FALSE(lines.contains(QStringLiteral("Sixième")));
    }
    EXPECT_TRUE(p4.contains(QStringLiteral("Sixième Élève"))); // its index entry is printed
}
