// The routines around the writer: page selection, label fitting, layout helpers.
#include "LabelTexts.h"
#include "TestUtil.h"

#include "outputs/toolkit/PageSelection.h"
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/PdfText.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ombrix;
using namespace pdftest;

namespace {
// What the label fitting gave back to tell (`PdfLabelJob::tell`): the texts, whether each was a
// question, and the answers given in turn ("Oui" once they run out).
struct Told {
    QStringList texts;
    QList<bool> questions;
    QList<bool> answers;
    std::function<bool(const QString &, bool)> teller()
    {
        return [this](const QString &text, bool question) {
            texts << text;
            questions << question;
            return answers.isEmpty() || answers.takeFirst();
        };
    }
};
} // namespace

TEST(PageSelection, PrintAndPdfTests)
{
    const QStringList list = buildPageList(QStringLiteral(" 5; 8; 13-19; 21 ;;"));
    EXPECT_EQ(list, QStringList({"5", "8", "13", "14", "15", "16", "17", "18", "19", "21"}));
    // "Tout" with even pages.
    EXPECT_FALSE(PRINT_Page_A_Publier(true, 2, {}, 1));
    EXPECT_TRUE(PRINT_Page_A_Publier(true, 2, {}, 2));
    // 13-19 with odd pages: 13, 15, 17, 19.
    const QStringList r = buildPageList(QStringLiteral("13-19"));
    QList<int> printed;
    for (int p = 1; p <= 25; ++p)
        if (PRINT_Page_A_Publier(false, 1, r, p))
            printed.append(p);
    EXPECT_EQ(printed, QList<int>({13, 15, 17, 19}));
    EXPECT_FALSE(PRINT_Page_A_Publier(false, 0, {QStringLiteral("abc")}, 1));
    EXPECT_TRUE(PRINT_Page_A_Publier(false, 0, {QStringLiteral(" 7xyz")}, 7));
    EXPECT_FALSE(PRINT_Page_A_Publier(true, 3, {}, 2));
    EXPECT_FALSE(PRINT_Page_A_Publier(false, 5, list, 5));
    // Page 7 with 5, 7-9: not with even pages, yes with odd pages.
    const QStringList l2 = buildPageList(QStringLiteral("5; 7-9"));
    EXPECT_FALSE(PDF_Page_Publiee(l2, 7, false, 2));
    EXPECT_TRUE(PDF_Page_Publiee(l2, 7, false, 1));
    for (int p = 1; p <= 30; ++p)
        for (int parity = -1; parity <= 3; ++parity)
            for (bool all : {true, false})
                EXPECT_EQ(PDF_Page_Publiee(list, p, all, parity), PRINT_Page_A_Publier(all, parity, list, p));
    EXPECT_EQ(buildPageList(QStringLiteral("1-999999999")).size(), 32767); // no runaway list
}

TEST(PdfLabels, PositionCoupure)
{
    int start = 1;
    EXPECT_EQ(Position_Coupure(QStringLiteral("Marie-Claire Petit"), start), 6);
    start = 7;
    EXPECT_EQ(Position_Coupure(QStringLiteral("Marie-Claire Petit"), start), 13);
    start = 1;
    EXPECT_EQ(Position_Coupure(QStringLiteral("M. Durand"), start), 2);
    start = 1;
    EXPECT_EQ(Position_Coupure(QStringLiteral("3.5"), start), 0);
    start = 1;
    EXPECT_EQ(Position_Coupure(QStringLiteral("jean.dupont@ecole.fr x"), start), 0);
    start = 1;
    EXPECT_EQ(Position_Coupure(QStringLiteral("voir WWW.ecole.fr"), start), 0);
    start = 1;
    EXPECT_EQ(Position_Coupure(QStringLiteral("-Claire"), start), 0);
    EXPECT_EQ(start, 2);
}

TEST(PdfLabels, AjusteTexte)
{
    ZeltPDF pdf;
    pdf.PDFSetUnit(0);
    PdfLabelJob job; // Arial
    const QString fits = QStringLiteral("Ana\r\nB") + Win1252::sepCell() + QStringLiteral("C");
    EXPECT_EQ(PDF_Ajuste_Texte(pdf, job, 10, 0, 0, 200, fits), fits);
    EXPECT_EQ(pdf.fontName(), "Helvetica");
    const QString nb = Win1252::sepCondition();
    const double w = pdf.PDFGetStringWidth(QStringLiteral("Marie-Claire"), QStringLiteral("Helvetica"), 10);
    EXPECT_EQ(PDF_Ajuste_Texte(pdf, job, 10, 0, 0, w - 1, QStringLiteral("Marie-Claire")),
              QStringLiteral("Marie") + nb + QStringLiteral("-Claire"));
    // Never broken: addresses.
    EXPECT_EQ(PDF_Ajuste_Texte(pdf, job, 10, 0, 0, 10, QStringLiteral("jean@ecole.fr")), QStringLiteral("jean@ecole.fr"));
    // The font in use is measured: Courier's wider letters break where Helvetica's fit.
    job.fontPosition = 1;
    const QString text = QStringLiteral("Jean Dupont");
    const double helvetica = pdf.PDFGetStringWidth(text, QStringLiteral("Helvetica"), 10);
    EXPECT_EQ(PDF_Ajuste_Texte(pdf, job, 10, 0, 0, helvetica + 1, text), QStringLiteral("Jean") + nb + QStringLiteral("Dupont"));
    // Odd inputs end (no hang).
    for (const QString &odd : {QStringLiteral(". . . ."), QStringLiteral("- - -"), QStringLiteral(" / x"), QString(40, u'-')})
        PDF_Ajuste_Texte(pdf, job, 10, 0, 0, 3, odd);
}

// The label fitting measures a line's head by what it gained since the last one: the very figure
// of the whole head, in each font, for heads cut before every break or blank of texts mixing accents
// written both ways, marks after a break, characters with no base letter and pairs of surrogates.
TEST(PdfLabels, AHeadMeasuredByWhatItGainsMeasuresAsTheWholeHead)
{
    ZeltPDF pdf;
    pdf.PDFSetUnit(0);
    const QStringList pieces = {QStringLiteral("Jean"), QStringLiteral("é"), QStringLiteral("e\u0301"), QStringLiteral("-\u0301"),
                                QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("/"), QStringLiteral(". "),
                                QStringLiteral("\u00A0"), QString(Win1252::sepList()), QStringLiteral("\u4E2D"),
                                QStringLiteral("\U0001F600"), QStringLiteral("\u1100\u1161"), QStringLiteral("ŒW")};
    const auto breakOrBlank = [](QChar c) {
        return c == u' ' || c == u'-' || c == u'/' || c == u'.' || c == u'\t' || c == QChar(0x00A0) || c == Win1252::sepList();
    };
    quint32 seed = 7;
    const auto next = [&seed](int n) { return int(((seed = seed * 1103515245 + 12345) >> 16) % quint32(n)); };
    for (const int font : {0, 1, 3}) {
        PDF_Police_Choisie(pdf, font, 10, 0);
        for (int round = 0; round < 300; ++round) {
            QString text;
            for (int k = 1 + next(30); k > 0; --k)
                text += pieces[next(int(pieces.size()))];
            const int size = 1 + next(20);
            GrowingWidth grown(pdf, size);
            const QStringView all(text);
            for (qsizetype p = 1; p < text.size(); ++p) {
                if (!breakOrBlank(text[p]))
                    continue;
                ASSERT_EQ(grown.of(all.first(p)), pdf.PDFGetStringWidth(text.left(p), QString(), size))
                    << text.toStdString() << " cut at " << p;
            }
            // A head from elsewhere is measured anew.
            if (text.size() > 2) {
                ASSERT_EQ(grown.of(all.sliced(1)), pdf.PDFGetStringWidth(text.mid(1), QString(), size));
            }
        }
    }
}

// A wrapping stopped once enough lines are made (a size whose lines cannot fit the height) gives the
// start of the whole wrapping, holding at least that many lines; the whole one when it has fewer.
TEST(PdfLabels, AWrappingStoppedAtEnoughLinesIsTheStartOfTheWholeOne)
{
    ZeltPDF pdf;
    pdf.PDFSetUnit(0);
    PdfLabelJob job;
    const QString nb = Win1252::sepCondition();
    testsupport::LabelTexts texts(11);
    int stopped = 0;
    for (int round = 0; round < 200; ++round) {
        const QString text = texts.text(59);
        const int size = 4 + texts.next(8);
        const double right = 20 + texts.next(150);
        const QStringList whole = pdf::splitNonEmpty(PDF_Ajuste_Texte(pdf, job, size, 0, 0, right, text), nb);
        for (int enough = 1; enough <= whole.size() + 1; ++enough) {
            const QString part = PDF_Ajuste_Texte(pdf, job, size, 0, 0, right, text, enough);
            const QStringList lines = pdf::splitNonEmpty(part, nb);
            if (whole.size() < enough) {
                ASSERT_EQ(lines, whole) << text.toStdString();
                continue;
            }
            ASSERT_GE(lines.size(), enough) << text.toStdString();
            ASSERT_LE(lines.size(), whole.size()) << text.toStdString();
            ASSERT_EQ(lines, whole.first(lines.size())) << text.toStdString() << " stopped at " << enough;
            stopped += int(lines.size() < whole.size());
        }
    }
    EXPECT_GT(stopped, 100); // the wrappings did stop early
}

TEST(PdfLabels, VerifLibellesShrinksAndWarnsOnce)
{
    QTemporaryDir dir;
    MsgBoxResponder boxes;
    ZeltPDF pdf;
    pdf.PDFFileName(dir.filePath("l.pdf"));
    pdf.PDFSetUnit(0);
    pdf.PDFBeginDoc();
    PdfLabelJob job;
    Told told;
    job.tell = told.teller();
    job.orderedPersonCount = 3;
    int hide = 0, show = 0;
    job.hideProgress = [&] { ++hide; };
    job.showProgress = [&] { ++show; };
    const QString nb = Win1252::sepCondition();
    const QString three = QStringLiteral("Un") + nb + QStringLiteral("Deux") + nb + QStringLiteral("Trois");
    // Three lines at 10 in 30 points: 33 > 29.85; at 9 still 30 > 29.85; at 8, 27: written 9 apart.
    QString label = three;
    double y = 100;
    PDF_Verif_Libelles(pdf, job, 10, 0, three, label, 0, 100, 30, 10, y);
    EXPECT_DOUBLE_EQ(y, 100 + 3 * 9);
    EXPECT_EQ(pdf.fontSize(), 8);
    EXPECT_EQ(pdf.pageContent().count("%DEBUT_TEXT/%"), 3);
    EXPECT_TRUE(told.texts.isEmpty());
    // Blanks only: nothing, y unchanged.
    QString blanks = QStringLiteral("   ");
    PDF_Verif_Libelles(pdf, job, 10, 0, blanks, blanks, 0, 100, 30, 10, y);
    EXPECT_DOUBLE_EQ(y, 127);
    // Too tall even at size 1: nothing written, one question; No cancels the job.
    told.answers << false;
    label = three;
    PDF_Verif_Libelles(pdf, job, 10, 0, three, label, 0, 100, 4, 10, y);
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_TRUE(told.texts[0].startsWith(QStringLiteral("La hauteur réservée aux libellés")));
    EXPECT_TRUE(told.questions[0]);
    EXPECT_TRUE(job.Annulation_Demandee);
    EXPECT_EQ(hide, 1);
    EXPECT_EQ(show, 1);
    label = three;
    PDF_Verif_Libelles(pdf, job, 10, 0, three, label, 0, 100, 4, 10, y);
    EXPECT_EQ(told.texts.size(), 1); // a second cell: no second question
    // A word too wide even at size 1: written at size 1, told once.
    QString wide = QString(60, u'W');
    PDF_Verif_Libelles(pdf, job, 10, 0, wide, wide, 0, 20, 30, 10, y);
    ASSERT_EQ(told.texts.size(), 2);
    EXPECT_TRUE(told.texts[1].startsWith(QStringLiteral("Certains éléments de phrase sont trop longs")));
    EXPECT_FALSE(told.questions[1]);
    EXPECT_EQ(pdf.fontSize(), 1);
    // Centred: a line of width 40 in a cell with right 100 starts at x + 30.
    pdf.PDFNewPage();
    pdf.PDFSetMargins(0, 0, -1, -1);
    job.fontPosition = 1; // Courier, 6 points a letter at 10
    QString label40 = QStringLiteral("abcdefg"); // 42 points; plain letters measured
    y = 0;
    PDF_Verif_Libelles(pdf, job, 10, 0, label40, label40, 0, 100, 30, 50, y);
    EXPECT_TRUE(pdf.pageContent().contains("79.00 ")) << pdf.pageContent().toStdString();
    EXPECT_TRUE(boxes.boxes().isEmpty()); // told back to the caller, never shown by the fitting
}

TEST(PdfHelpers, PoliceChoisie)
{
    ZeltPDF pdf;
    PDF_Police_Choisie(pdf, 3, 10, 0);
    EXPECT_EQ(pdf.fontName(), "Times-Roman");
    PDF_Police_Choisie(pdf, 2, 10, 2);
    EXPECT_EQ(pdf.fontName(), "Helvetica-Bold");
    PDF_Police_Choisie(pdf, 0, 11, 0);
    EXPECT_EQ(pdf.fontName(), "Helvetica");
    PDF_Police_Choisie(pdf, -1, 30, 0);
    EXPECT_EQ(pdf.fontSize(), 11);
}

TEST(PdfHelpers, VerifPhotosJpeg)
{
    QStringList asked;
    bool answer = true;
    const auto ask = [&](const QString &question) {
        asked << question;
        return answer;
    };
    EXPECT_TRUE(PDF_Verif_Photos_JPEG({"a.jpg", "b.JPEG", "", "sans", "x.jpeg2"}, ask));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(PDF_Verif_Photos_JPEG({"a.png", "b.bmp"}, ask));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Un de vos fichiers porte l'extension : png\r\n")));
    asked.clear();
    answer = false;
    EXPECT_FALSE(PDF_Verif_Photos_JPEG({"a.png", "b.bmp"}, ask));
    EXPECT_EQ(asked.size(), 1);
}

TEST(PdfHelpers, FinPageSignets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.pdf");
    ZeltPDF pdf;
    pdf.PDFFileName(path);
    pdf.PDFSetUnit(0);
    pdf.PDFUseOutlines(true);
    pdf.PDFBeginDoc();
    PDF_FinPage_Signets(pdf, 0, {"", "", ""}, {"DUPONT Jean", "", "MARTIN Léa"}, {10, 200, 400});
    EXPECT_EQ(pdf.sizeIndex(), 2);
    pdf.PDFNewPage();
    PDF_FinPage_Signets(pdf, 3, {"6e A", "6e A"}, {"A", "B"}, {10, 200});
    pdf.PDFNewPage();
    PDF_FinPage_Signets(pdf, 1, {"", ""}, {"X", "Y"}, {10, 200});
    pdf.PDFEndDoc();
    Document doc;
    QString error;
    ASSERT_TRUE(doc.load(readFile(path), &error)) << error.toStdString();
    QList<QByteArray> titles;
    for (const Object &o : doc.objects())
        if (o.value.has("Title") && o.value.has("Dest"))
            titles.append(o.value["Title"].text);
    EXPECT_EQ(titles, QList<QByteArray>({"De DUPONT Jean \xE0 MARTIN L\xE9" "a", "DUPONT Jean", "MARTIN L\xE9" "a",
                                         "6e A", "A", "B", "<sans pr\xE9nom>", "X", "Y"}));
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
}

// A block wrapped no further than the first line too many for its height writes as the whole
// wrapping does: the same page content, the same advance.
TEST(PdfLabels, ABlockWrappedForItsHeightWritesAsTheWholeWrapping)
{
    QTemporaryDir dir;
    const QString nb = Win1252::sepCondition();
    testsupport::LabelTexts texts(23);
    ZeltPDF whole, block;
    for (ZeltPDF *pdf : {&whole, &block}) {
        pdf->PDFFileName(dir.filePath(pdf == &whole ? "whole.pdf" : "block.pdf"));
        pdf->PDFSetUnit(0);
        pdf->PDFBeginDoc();
    }
    // Each warning taken as already told: the blocks write what fits, no box is asked.
    PdfLabelJob wholeJob, blockJob;
    wholeJob.Alerte_Hauteur_Libelles = blockJob.Alerte_Hauteur_Libelles = true;
    wholeJob.Alerte_Mots_Longs = blockJob.Alerte_Mots_Longs = true;
    int cut = 0;
    for (int round = 0; round < 300; ++round) {
        const QString text = texts.text(80);
        const int size = 4 + texts.next(10), style = texts.next(3);
        const double width = 20 + texts.next(150), height = texts.next(120);
        QString wrappedWhole = PDF_Ajuste_Texte(whole, wholeJob, size, style, 0, width, text);
        QString wrappedBlock = fitPdfLabelBlock(block, blockJob, size, style, 0, width, text, height);
        const QStringList wholeLines = pdf::splitNonEmpty(wrappedWhole, nb);
        const QStringList blockLines = pdf::splitNonEmpty(wrappedBlock, nb);
        if (blockLines.size() < wholeLines.size()) {
            ASSERT_EQ(blockLines, wholeLines.first(blockLines.size())) << text.toStdString();
            ++cut;
        } else {
            ASSERT_EQ(wrappedBlock, wrappedWhole) << text.toStdString();
        }
        double yWhole = 700, yBlock = 700;
        PDF_Verif_Libelles(whole, wholeJob, size, style, text, wrappedWhole, 0, width, height, 10, yWhole);
        PDF_Verif_Libelles(block, blockJob, size, style, text, wrappedBlock, 0, width, height, 10, yBlock);
        ASSERT_EQ(yBlock, yWhole) << text.toStdString();
        ASSERT_EQ(block.pageContent(), whole.pageContent()) << text.toStdString();
    }
    EXPECT_GT(cut, 50); // many blocks were wrapped no further than their height
}

TEST(PdfLabels, BlockTooTallEvenAtSizeOneIsWrittenCutAndCounted)
{
    // A comment of 1,500 characters, then the class, in a cell 40 points wide and 20 high: even at
    // size 1 the comment takes more lines than the cell holds. It is cut to them, ending with "…",
    // the class keeps its line after it, the block is counted, and the question comes once.
    QTemporaryDir dir;
    ZeltPDF pdf;
    pdf.PDFFileName(dir.filePath("cut.pdf"));
    pdf.PDFSetUnit(0);
    pdf.PDFBeginDoc();
    PdfLabelJob job;
    Told told;
    job.tell = told.teller();
    const QString nb = Win1252::sepCondition();
    QString comment;
    for (int k = 1; comment.size() < 1500; ++k)
        comment += QStringLiteral("mot%1 ").arg(k);
    comment = comment.left(1500).trimmed();
    const QString text = comment + nb + QStringLiteral("6A");
    QString label = fitPdfLabelBlock(pdf, job, 9, 0, 0, 38, text, 20);
    double y = 100;
    PDF_Verif_Libelles(pdf, job, 9, 0, text, label, 0, 40, 20, 10, y);
    EXPECT_EQ(job.blocksCut, 1);
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_TRUE(told.texts[0].startsWith(QStringLiteral("La hauteur réservée aux libellés")));
    EXPECT_FALSE(job.Annulation_Demandee);
    const QByteArray content = pdf.pageContent();
    const qsizetype written = content.count("%DEBUT_TEXT/%");
    EXPECT_GE(written, 3) << content.toStdString();
    EXPECT_LE(100 + written * 2.0, 120.0 + 1e-9); // the lines within the height, two points each at least
    EXPECT_GT(y, 100);
    EXPECT_LE(y, 120);
    EXPECT_TRUE(content.contains("(mot1 mot2 mot3")) << content.left(2000).toStdString();
    EXPECT_TRUE(content.contains("(6A)")) << content.toStdString();
    EXPECT_LT(content.indexOf("(mot1 "), content.indexOf("(6A)")); // the class after the comment
    EXPECT_TRUE(content.contains("\\205)") || content.contains("\x85)")) << content.toStdString(); // "…"
    EXPECT_FALSE(content.contains("mot200 ")); // cut, far before its end

    // Another such block: cut again without a second question.
    QString again = text;
    PDF_Verif_Libelles(pdf, job, 9, 0, text, again, 0, 40, 20, 10, y);
    EXPECT_EQ(job.blocksCut, 2);
    EXPECT_EQ(told.texts.size(), 1);
    EXPECT_EQ(pdf.pageContent().count("(6A)"), 2);
}
