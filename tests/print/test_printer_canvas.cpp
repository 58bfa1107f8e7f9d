/*
 * Drives PrinterCanvas end to end: a canvas is made for a PDF path and a paper code, text and
 * shapes are placed in millimetres, and endDoc finishes the file or killDoc drops it. The finished
 * PDF is then read back with the command line tools pdfinfo, pdftotext and qpdf, and tests that
 * need them are skipped where they are not installed. Other tests cover orientation, label
 * fitting, a missing printer, an unwritable path and the preview frame's geometry.
 */
#include "outputs/toolkit/LabelFitting.h"
#include "outputs/toolkit/PaperSizes.h"
#include "outputs/toolkit/canvas/PreviewFrame.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix::print;

namespace {
// Waits at most 30 seconds for the tool and returns its standard output alone. The arguments go as
// a list without a shell, so a path needs no quoting.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool haveTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
}
} // namespace

TEST(PrinterCanvas, WritesAPdfFileOfTwoPages)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils and qpdf are needed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("planche.pdf"));
    {
        QFile old(path); // an older file of that name is replaced whole
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    auto canvas = PrinterCanvas::forPdfFile(path, 9);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->paperCode(), 9);
    EXPECT_NEAR(canvas->scaleWidth(), 210, 0.5);
    EXPECT_NEAR(canvas->scaleHeight(), 297, 0.5);

    canvas->setFont(CanvasFont{QStringLiteral("Arial"), 12, true, false});
    const double w = canvas->textWidth(QStringLiteral("Bonjour visagerie"));
    EXPECT_GT(w, 20); // about 3 mm a character at 12 points
    EXPECT_LT(w, 60);
    // 12 points are 12 * 25.4 / 72 = 4.23 mm; the 2.5 mm tolerance allows for fonts of different
    // line height.
    EXPECT_NEAR(canvas->textHeight(QStringLiteral("Ag")), 12 * 25.4 / 72, 2.5);

    canvas->setCurrentPosition(20, 20);
    canvas->printText(QStringLiteral("Bonjour visagerie"));
    // Printing ends the line: x goes to 0, not back to the 20 it started from, so a caller sets
    // the position again before each indented line.
    EXPECT_DOUBLE_EQ(canvas->currentX(), 0);
    EXPECT_GT(canvas->currentY(), 20);
    canvas->drawRect(QRectF(20, 40, 50, 30), Qt::black);
    canvas->fillRect(QRectF(80, 40, 20, 10), QColor(0, 0, 255));
    canvas->newPage();
    canvas->setCurrentPosition(20, 20);
    canvas->printText(QStringLiteral("Élève Hélène"));
    ASSERT_TRUE(canvas->endDoc()) << canvas->lastError().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".planche.pdf.part"))));

    int code = -1;
    const QString info = run(QStringLiteral("pdfinfo"), {path}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << info.toStdString();
    // A4 in points: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9, which may be shown as 841
    // or 842.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)?")))) << info.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Bonjour visagerie"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Élève Hélène"))) << text.toStdString();
    run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &code);
    EXPECT_EQ(code, 0);
}

TEST(PrinterCanvas, LandscapeSwapsThePrintableArea)
{
    QTemporaryDir dir;
    auto canvas = PrinterCanvas::forPdfFile(dir.filePath(QStringLiteral("p.pdf")), 11);
    PrintState state;
    QString label;
    PRINT_Format_Papier(state, canvas->paperCode(), label);
    EXPECT_EQ(label, QStringLiteral("A5 (14,8 x 21 cm)"));
    // The false asks for landscape, so the 148 x 210 mm of A5 turn into a printable area of 210 x
    // 148.
    PRINT_Zone_Imprimable(state, canvas.get(), false);
    EXPECT_EQ(canvas->orientation(), PageOrientation::Landscape);
    EXPECT_NEAR(state.Largeur_Imprimable, 210, 0.5);
    EXPECT_NEAR(state.Hauteur_Imprimable, 148, 0.5);
    EXPECT_DOUBLE_EQ(state.Largeur_Papier, 210);
    // Nothing drawn: ending the document writes no file.
    EXPECT_TRUE(canvas->endDoc());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("p.pdf"))));
}

TEST(PrinterCanvas, FittedLabelsReachThePage)
{
    if (!haveTools())
        GTEST_SKIP() << "poppler-utils are needed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    auto canvas = PrinterCanvas::forPdfFile(path, 9);
    PrinterFontRecord name;
    name.name = QStringLiteral("Tahoma");
    name.size = 10;
    name.bold = true;
    const PrinterFontSet fonts{name, name};
    PrintState state;
    LabelFitContext ctx{*canvas, fonts, state};
    const QString text = QStringLiteral("Marie-Christine Dupont-Lagarde");
    QString wrapped = PRINT_Ajuste_Texte(ctx, 1, 0, 30, text);
    EXPECT_TRUE(wrapped.contains(QChar(0x00A0))); // 30 mm is too narrow for one line at 10 points
    double y = 30;
    // The fitted text of the first call goes into the second, which draws it and moves y, passed
    // by reference, down from 30.
    PRINT_Verif_Libelles(ctx, 1, text, wrapped, 0, 30, 40, 20, y);
    EXPECT_GT(y, 30);
    ASSERT_TRUE(canvas->endDoc());
    const QString out = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The name may be split over two lines on the page, so its parts are searched for separately.
    EXPECT_TRUE(out.contains(QStringLiteral("Marie"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Dupont"))) << out.toStdString();
}

TEST(PrinterCanvas, NoPrinterInstalledIsSaid)
{
    if (PrinterCanvas::printerInstalled())
        GTEST_SKIP() << "a printer is installed here";
    QString error;
    EXPECT_EQ(PrinterCanvas::forPrinter(QString(), &error), nullptr);
    EXPECT_EQ(error, PrinterCanvas::noPrinterMessage());
    EXPECT_TRUE(error.contains(QStringLiteral("Aucune imprimante")));
}

TEST(PrinterCanvas, UnwritablePdfIsAFailure)
{
    // The missing folder is expected to show at endDoc, with the reason in lastError; the canvas
    // is still created and drawn on before that.
    auto canvas = PrinterCanvas::forPdfFile(QStringLiteral("/nonexistent-folder/x/planche.pdf"), 9);
    canvas->setCurrentPosition(10, 10);
    canvas->printText(QStringLiteral("Texte"));
    EXPECT_FALSE(canvas->endDoc());
    EXPECT_FALSE(canvas->lastError().isEmpty());
}

TEST(PrinterCanvas, CancelledDocumentLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("annule.pdf"));
    auto canvas = PrinterCanvas::forPdfFile(path, 9);
    canvas->setCurrentPosition(10, 10);
    canvas->printText(QStringLiteral("Texte"));
    canvas->killDoc();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".annule.pdf.part"))));
}

TEST(PreviewFrame, PictureCentredWithAShadow)
{
    PreviewFrame frame;
    frame.resize(200, 200);
    QImage picture(100, 140, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    frame.setPicture(picture);
    // Centred: (200 - 100) / 2 = 50 and (200 - 140) / 2 = 30. The shadow has the same size, moved
    // by 4 pixels each way.
    EXPECT_EQ(frame.pictureRect(), QRect(50, 30, 100, 140));
    EXPECT_EQ(frame.shadowRect(), QRect(54, 34, 100, 140));
    const QImage shown = frame.grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(0, 0, 255));
    // The picture ends at x 149 and y 169 and the shadow at 153 and 173, so this pixel belongs to
    // the shadow alone.
    EXPECT_EQ(shown.pixelColor(152, 172), QColor(128, 128, 128)); // shadow below the right edge
}
