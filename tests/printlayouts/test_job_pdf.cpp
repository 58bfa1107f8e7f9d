// The print job on QPrinter's PDF output, read back with poppler's tools: the same board printed
// and exported as PDF puts every person on the same page; bad input gives sound pages; a printer
// that cannot start is reported.
#include "PrintJobFixture.h"

#include "outputs/pdf/dialog/PdfExportSettings.h"
#include "outputs/pdf/furniture/BoardFurniture.h"
#include "outputs/pdf/layouts/PdfJob.h"
#include "platform/files/ProgramFolder.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/layouts/PrintOrderedList.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

namespace {
bool haveTools()
{
    for (const char *t : {"pdfinfo", "pdftotext", "pdfimages", "qpdf"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            return false;
    return true;
}

int pageCount(const QString &path)
{
    const Tool t = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(t.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The page (from 1) of every "NomNN" token of the file.
QMap<QString, int> namePages(const QString &path)
{
    QMap<QString, int> out;
    const int pages = pageCount(path);
    for (int p = 1; p <= pages; ++p) {
        const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                          QString::number(p), path, QStringLiteral("-")});
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Nom\\d\\d")).globalMatch(t.out);
        while (it.hasNext())
            out.insert(it.next().captured(0), p);
    }
    return out;
}
} // namespace

class JobPdf : public PrintJobTest {};

TEST_F(JobPdf, EveryLayoutPutsEachPersonOnTheSamePageAsThePdfExport)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils and qpdf are needed";
    setNumbered(23, {QStringLiteral("Accueil"), QStringLiteral("Accueil"), QStringLiteral("Bureau"),
                     QStringLiteral("Bureau"), QStringLiteral("Bureau"), QStringLiteral("Cuisine")});
    // Sorted by service, a new page at each service.
    QList<Person> sorted;
    for (int r = 1; r < grid.Rows(); ++r)
        sorted.append({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), grid.TextMatrix(r, 3), QString()});
    std::stable_sort(sorted.begin(), sorted.end(), [](const Person &a, const Person &b) { return a.service < b.service; });
    setPersons(sorted);
    s.cboTri = {3, 0, 0, 0};
    s.chkTri = {1, 0, 0, 0};
    s.vsbNbrEtq = {3, 2};

    pdfdialog::PdfExportSettings p;
    p.columnNames = s.columnNames;
    p.flgNameCol = {{3, QStringLiteral("Service"), QString(), QStringLiteral("q")},
                    {4, QStringLiteral("Fonction"), QString(), QStringLiteral("q")}};
    p.dibPDF = dir.path();
    p.chkShell = 0;
    p.chkSendEmail = 0;
    p.chkOption = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    p.chkTitre = {0, 0};
    p.chkTri = {1, 0, 0, 0};
    p.cboTri = {3, 0, 0, 0};
    p.chkCartouche = {0, 0, 0};
    p.chkEntete = 0;
    p.vsbNbrPicPDF = {3, 2};

    for (int format = 0; format <= 5; ++format) {
        SCOPED_TRACE(format);
        s.optFormat = format;
        p.optFormat = format;
        const QString printed = dir.filePath(QStringLiteral("imprime%1.pdf").arg(format));
        auto canvas = print::PrinterCanvas::forPdfFile(printed, 9);
        ASSERT_EQ(print(*canvas, entries(true)).outcome, PrintJobOutcome::Printed);
        canvas.reset();

        p.txtNamePDF = QStringLiteral("export%1").arg(format);
        pdflayouts::PdfJobInput pin;
        pin.settings = &p;
        pin.persons = &grid;
        pdffurniture::BoardFurniture furniture;
        pin.furniture = &furniture;
        pin.entries = entries(true);
        pin.fontsFolder = ProgramFolder::path() + QStringLiteral("Fonts");
        pin.names = in.names;
        ASSERT_EQ(pdflayouts::runPdfLayout(pin).status, pdflayouts::PdfJobResult::Written);

        const QMap<QString, int> a = namePages(printed);
        const QMap<QString, int> b = namePages(dir.filePath(p.txtNamePDF + QStringLiteral(".pdf")));
        EXPECT_EQ(a.size(), 23);
        EXPECT_EQ(a, b);
        // 8, 12 and 3 persons a service, each service from a new page: 6 cells a page, 2 lines a
        // page of COLONNES, 3 columns a page of RANGEES.
        EXPECT_EQ(pageCount(printed), format == 4 ? 12 : format == 5 ? 8 : 5);
    }
}

// Two pupils of one name and first name in two classes (a class list appended to the board):
// printed in name order to a PDF file, as every layout puts them, both are there with their own
// class and photo, in the order the sort gives.
TEST_F(JobPdf, TwoPupilsOfOneNameAreBothPrinted)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils and qpdf are needed";
    auto photo = [&](const QString &name, QColor colour) {
        QImage img(60, 80, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, "JPG"));
        return path;
    };
    setPersons({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6e B"), QStringLiteral("Rennes"),
                 photo(QStringLiteral("a.jpg"), Qt::red)},
                {QStringLiteral("Bernard"), QStringLiteral("Zoé"), QStringLiteral("5e A"), QStringLiteral("Nantes"),
                 photo(QStringLiteral("b.jpg"), Qt::green)},
                {QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("5e A"), QStringLiteral("Brest"),
                 photo(QStringLiteral("c.jpg"), Qt::blue)}});
    s.flgNameCol[0].shown = QStringLiteral("þ");
    s.flgNameCol[1].shown = QStringLiteral("þ");
    s.chkSousLabel = 1;
    s.cboTri = {1, 0, 0, 0}; // by name
    QString error;
    const QStringList list = printlayouts::printOrderedEntries(s, printlayouts::everyChoice(s, grid), grid, &error);
    ASSERT_EQ(list.size(), 3) << error.toStdString();
    for (int format = 0; format <= 5; ++format) {
        SCOPED_TRACE(format);
        s.optFormat = format;
        const QString path = dir.filePath(QStringLiteral("homonymes%1.pdf").arg(format));
        auto canvas = print::PrinterCanvas::forPdfFile(path, 9);
        ASSERT_EQ(print(*canvas, list).outcome, PrintJobOutcome::Printed);
        canvas.reset();
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}).out;
        EXPECT_EQ(text.count(QStringLiteral("Léa")), 2) << text.toStdString();
        // Bernard, then the Martin of 6e B (first in the grid), then the Martin of 5e A.
        const qsizetype rennes = text.indexOf(QStringLiteral("Rennes")), brest = text.indexOf(QStringLiteral("Brest"));
        EXPECT_GE(text.indexOf(QStringLiteral("Nantes")), 0) << text.toStdString();
        EXPECT_GT(rennes, text.indexOf(QStringLiteral("Nantes")));
        EXPECT_GT(brest, rennes);
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(images.size(), 2 + 3) << images.join(u'\n').toStdString();
    }
}

// Values that hold a line break or a tab (a class list imported from a file whose cells have
// them): printed and exported as PDF in every layout, the business cards included, no two words are
// glued. A line break breaks the label's line as a linked value's lines do; a tab is a blank.
TEST_F(JobPdf, ALineBreakOrATabInAValueNeverGluesTwoWords)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils and qpdf are needed";
    setPersons({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6e B\nSciences"), QStringLiteral("Rue des Lilas\tLyon"),
                 QString()},
                {QStringLiteral("Bernard\tDupuis"), QStringLiteral("Zoé"), QStringLiteral("Atelier\r\n\r\n  Théâtre"),
                 QStringLiteral("Brest"), QString()}});
    s.flgNameCol[0].shown = QStringLiteral("þ");
    s.flgNameCol[1].shown = QStringLiteral("þ");
    s.chkSousLabel = 1;
    pdfdialog::PdfExportSettings p;
    p.columnNames = s.columnNames;
    p.flgNameCol = {{3, QStringLiteral("Service"), QString(), QStringLiteral("þ")},
                    {4, QStringLiteral("Fonction"), QString(), QStringLiteral("þ")}};
    p.chkSousLabel = 1;
    p.dibPDF = dir.path();
    p.chkShell = 0;
    p.chkSendEmail = 0;
    p.chkOption = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    p.chkTitre = {0, 0};
    p.chkCartouche = {0, 0, 0};
    p.chkEntete = 0;
    p.vsbNbrPicPDF = {3, 2};

    // Each word stands alone: never glued to the word before it.
    auto expectWordsApart = [](const QString &text) {
        const QString flat = QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const char *words : {"6e B Sciences", "Rue des Lilas Lyon", "Atelier Théâtre", "BERNARD Dupuis", "Dupuis Zoé"})
            EXPECT_TRUE(flat.contains(QString::fromUtf8(words), Qt::CaseInsensitive)) << words << "\n" << text.toStdString();
    };
    for (int format = 0; format <= 7; ++format) {
        SCOPED_TRACE(format);
        if (format <= 5) {
            s.optFormat = format;
            const QString printed = dir.filePath(QStringLiteral("coupures%1.pdf").arg(format));
            auto canvas = print::PrinterCanvas::forPdfFile(printed, 9);
            ASSERT_EQ(print(*canvas, entries()).outcome, PrintJobOutcome::Printed);
            canvas.reset();
            expectWordsApart(run(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")}).out);
        }
        p.optFormat = format;
        const QString folder = dir.filePath(QStringLiteral("pdf%1").arg(format));
        ASSERT_TRUE(QDir().mkpath(folder));
        p.dibPDF = folder;
        p.txtNamePDF = QStringLiteral("coupures");
        pdflayouts::PdfJobInput pin;
        pin.settings = &p;
        pin.persons = &grid;
        pdffurniture::BoardFurniture furniture;
        pin.furniture = &furniture;
        pin.entries = entries();
        pin.fontsFolder = ProgramFolder::path() + QStringLiteral("Fonts");
        pin.names = in.names;
        ASSERT_EQ(pdflayouts::runPdfLayout(pin).status, pdflayouts::PdfJobResult::Written);
        QString text;
        for (const QString &f : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            text += run(QStringLiteral("pdftotext"), {QDir(folder).filePath(f), QStringLiteral("-")}).out + u'\n';
        expectWordsApart(text);
    }
}

TEST_F(JobPdf, BadInputGivesSoundPages)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils and qpdf are needed";
    // A PNG named .jpg, a folder as a photo path, a 2,000-character field, 15 x 15 cells.
    const QString png = dir.filePath(QStringLiteral("photo.jpg"));
    QImage img(300, 400, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(png, "PNG"));
    const QString folder = dir.filePath(QStringLiteral("dossier.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString longText = QStringLiteral("visagerie ").repeated(200);
    setPersons({{QStringLiteral("Nom01"), QStringLiteral("Ana"), longText, QStringLiteral("Agent"), png},
                {QStringLiteral("Nom02"), QStringLiteral("Bea"), QStringLiteral("Accueil"), longText, folder},
                {QStringLiteral("Nom03"), QStringLiteral("Cyd"), QStringLiteral("Accueil"), QStringLiteral("Agent"), QString()}});
    s.flgNameCol[0].shown = QStringLiteral("þ");
    s.flgNameCol[1].shown = QStringLiteral("þ");
    s.chkSousLabel = 1;
    s.vsbNbrEtq = {15, 15};
    s.vsbMarge = {10, 10, 10, 10, 1, 1};
    for (int format = 0; format <= 5; ++format) {
        SCOPED_TRACE(format);
        s.optFormat = format;
        boxes->clear();
        const QString path = dir.filePath(QStringLiteral("mauvais%1.pdf").arg(format));
        auto canvas = print::PrinterCanvas::forPdfFile(path, 9);
        const auto r = print(*canvas, entries());
        ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
        canvas.reset();
        EXPECT_GE(pageCount(path), 1);
        const Tool check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        EXPECT_EQ(check.code, 0) << check.out.toStdString();
        // The PNG photo printed once, decoded no finer than 300 dpi of its cell.
        const Tool images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
        const QStringList lines = images.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << images.out.toStdString(); // two header lines, one image
    }
}

TEST_F(JobPdf, APrinterThatCannotStartIsReported)
{
    setNumbered(3);
    auto canvas = print::PrinterCanvas::forPdfFile(dir.filePath(QStringLiteral("absent/planche.pdf")), 9);
    const auto r = print(*canvas, entries());
    EXPECT_EQ(r.outcome, PrintJobOutcome::Failed);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("L'impression n'a pas pu commencer")));
    EXPECT_NE(wait.info, QStringLiteral("Fin de l'impression du visagerie"));
}
