// Printed furniture through QPrinter's PDF output, read back with pdftotext -bbox: the words, their
// pages and their boxes (points, from the top-left corner of the page).
#include "FurnitureFixture.h"
#include "PdfWords.h"

#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/toolkit/FurnitureText.h"
#include "outputs/print/furniture/PrintCoverPages.h"
#include "outputs/print/furniture/PrintIndexes.h"
#include "outputs/print/furniture/PrintPageHeader.h"
#include "outputs/print/furniture/PrintSortBands.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printfurniture;

namespace {

using namespace pdfwords;
const QChar kList(0x0178);
bool haveTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// A small printed job of its own: the cover, two pages of cells (header and cartouche only), the
// category index, the names index and the comments at the end, in the order the layouts call them.
struct PrintedBoard {
    furniturefixture::Fixture f;
    QString path;
    std::unique_ptr<print::PrinterCanvas> printer;

    PrintedBoard()
    {
        path = f.dir.filePath(QStringLiteral("visagerie.pdf"));
        printer = print::PrinterCanvas::forPdfFile(path, 9);
        f.c.canvas = printer.get();
        auto &s = f.s;
        s.printableWidth = printer->scaleWidth(); // a PDF file has no unprintable edge
        s.chkOption[0] = 1;
        s.chkOption[5] = 1;
        s.chkOption[6] = 1;
        s.optComPos = 2;
        s.txtTitrePageGarde = QStringLiteral("Annuaire de l'école");
        s.txtCommentaires = QStringLiteral("Bonne lecture");
        s.picAlign = 8;
        s.sldSizeFont_Comment = 12;
        s.chkCartouche = {1, 1, 1};
        s.txtCartouche = {QStringLiteral("4"), QStringLiteral("Secrétariat"), QStringLiteral("Tous")};
        s.chkTitre = {0, 1};
        s.cboTri = {3, 0, 0, 0};
        f.refresh();
    }

    void print(int total, const QStringList &names)
    {
        int page = 0;
        bool first = true;
        f.c.total = total;
        PRINT_Page_Garde(f.c, page, first);
        const QStringList groups = {QStringLiteral("Sixième"), QString()};
        QStringList categories;
        for (const QString &g : groups) {
            ++page;
            const bool pub = f.c.published(page);
            beginPrinterPage(f.c, pub, first);
            double y = f.c.topEdge();
            PRINT_Entete_Page(f.c, g, y, 0, 0, pub);
            if (pub)
                PRINT_PiedPage(f.c, page, total);
            categories.append(g + kList + QString::number(page));
        }
        PRINT_Index_Categories(f.c, page, first, categories);
        PRINT_Index_Noms(f.c, page, first, names);
        PRINT_Page_Commentaires(f.c, page, first);
        ASSERT_TRUE(printer->endDoc());
    }
};

} // namespace

TEST(PrintedFurniture, ReadBackFromThePrintersPdfOutput)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils is needed";
    PrintedBoard b;
    const QStringList names = {QStringLiteral("ÉMILE JEAN") + kList + QStringLiteral("Émile Jean") + kList + "2",
                               QStringLiteral("EVA PAUL") + kList + QStringLiteral("Eva Paul") + kList + "3",
                               QStringLiteral("ERIC LUC") + kList + QStringLiteral("eric Luc") + kList + "3"};
    b.print(3, names);
    const QList<Word> words = readWords(b.path);
    ASSERT_FALSE(words.isEmpty());

    // The cartouche of page 2: its lines in order, each ending at the printable width's right edge.
    const QString date = print::editionDate();
    const QStringList p2 = pageLines(words, 2);
    EXPECT_TRUE(inOrder(p2, {QStringLiteral("Page 2/3"), QStringLiteral("Date d'édition : ") + date,
                             QStringLiteral("Numéro d'édition : 4"), QStringLiteral("Emis par : Secrétariat"),
                             QStringLiteral("Diffusion : Tous")}))
        << p2.join(u'|').toStdString();
    for (const QString &last : {QStringLiteral("2/3"), date, QStringLiteral("Secrétariat"), QStringLiteral("Tous")}) {
        const Word *w = find(words, 2, last);
        ASSERT_TRUE(w) << last.toStdString();
        EXPECT_NEAR(w->xMax, 210 * kPt, 2.0) << last.toStdString();
    }
    // Past the count: "Page 4" without "/".
    const QStringList p4 = pageLines(words, 4);
    EXPECT_TRUE(p4.contains(QStringLiteral("Page 4"))) << p4.join(u'|').toStdString();

    // The page of the empty group shows "<Non classés>"; the category index and its references.
    EXPECT_TRUE(pageLines(words, 3).contains(QStringLiteral("<Non classés>")));
    EXPECT_TRUE(inOrder(p4, {QStringLiteral("INDEX Classe"), QStringLiteral("Sixième"), QStringLiteral("p.2"),
                             QStringLiteral("<Non classés>"), QStringLiteral("p.3")}))
        << p4.join(u'|').toStdString();
    // One heading "E" for "Émile", "Eva" and "eric", each with its page.
    const QStringList p5 = pageLines(words, 5);
    EXPECT_TRUE(inOrder(p5, {QStringLiteral("INDEX des personnes"), QStringLiteral("E"), QStringLiteral("Émile Jean"), QStringLiteral("p.2"),
                             QStringLiteral("eric Luc"), QStringLiteral("p.3"), QStringLiteral("Eva Paul"), QStringLiteral("p.3")}))
        << p5.join(u'|').toStdString();
    EXPECT_EQ(p5.count(QStringLiteral("E")), 1);

    // The cover title centred on the paper, larger than the furniture's other texts.
    const Word *cover = find(words, 1, QStringLiteral("Annuaire"));
    const Word *coverEnd = find(words, 1, QStringLiteral("l'école"));
    ASSERT_TRUE(cover && coverEnd);
    EXPECT_NEAR((cover->xMin + coverEnd->xMax) / 2, 105 * kPt, 2.0);
    EXPECT_GT(cover->yMax - cover->yMin, 20); // 24 points
    EXPECT_LT(cover->yMax, 148.5 * kPt);

    // The comments in zone "8": against the bottom and the right margins.
    const Word *end = find(words, 6, QStringLiteral("lecture"));
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->xMax, 200 * kPt, 2.0);
    EXPECT_LE(end->yMax, 287 * kPt + 1);
    EXPECT_GT(end->yMax, 280 * kPt);
}

TEST(PrintedFurniture, LongNamesIndexContinuesItsLetterAndPrintsOnlyChosenPages)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils is needed";
    PrintedBoard b;
    b.f.s.optPages = 1;
    b.f.s.txtPages = QStringLiteral("1; 5-6");
    b.f.c.allPages = false;
    b.f.c.pageList = {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6")};
    QStringList names;
    for (int i = 0; i < 90; ++i)
        names.append(QStringLiteral("MARTIN %1").arg(i, 2, 10, QChar(u'0')) + kList
                     + QStringLiteral("Martin %1").arg(i, 2, 10, QChar(u'0')) + kList + "2");
    b.print(3, names);
    const QList<Word> words = readWords(b.path);
    // Printed: the cover (1), the names index's pages 5 and 6; the rest was laid out, not printed.
    int pages = 0;
    for (const Word &w : words)
        pages = std::max(pages, w.page);
    ASSERT_EQ(pages, 3);
    EXPECT_TRUE(find(words, 1, QStringLiteral("Annuaire")));
    const QStringList first = pageLines(words, 2);
    const QStringList second = pageLines(words, 3);
    EXPECT_TRUE(inOrder(first, {QStringLiteral("Page 5"), QStringLiteral("INDEX des personnes"),
                                QStringLiteral("M"), QStringLiteral("Martin 00"), QStringLiteral("p.2")}))
        << first.join(u'|').toStdString();
    EXPECT_TRUE(inOrder(second, {QStringLiteral("Page 6"), QStringLiteral("INDEX des personnes"),
                                 QStringLiteral("M (suite)"), QStringLiteral("Martin 89"), QStringLiteral("p.2")}))
        << second.join(u'|').toStdString();
}
