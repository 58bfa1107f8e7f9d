// The print dialog on a real printing system: a private CUPS scheduler with one test queue gives
// the printer name, the paper and the printable area (the driver's own margins); with no
// scheduler there is no printer and the print command says so.
#include "CupsScheduler.h"
#include "PrintBoardFixture.h"

#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/job/PrintEntry.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;
using testsupport::CupsScheduler;

namespace {
constexpr double kA4Width = 210.0 - CupsScheduler::kMarginLeft - CupsScheduler::kMarginRight;
constexpr double kA4Height = 297.0 - CupsScheduler::kMarginTop - CupsScheduler::kMarginBottom;
// Turned sideways, each side keeps the larger of its two margins (the printing system checks the
// sheet upright): 18 points all round.
constexpr double kA4LandscapeWidth = 297.0 - 2 * CupsScheduler::kMarginTop;
constexpr double kA4LandscapeHeight = 210.0 - 2 * CupsScheduler::kMarginTop;
} // namespace

TEST(PrintDialogPrinter, HeaderAndPrintableAreaComeFromThePrinter)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    auto canvas = print::PrinterCanvas::forPrinter(QString(), &error);
    ASSERT_TRUE(canvas) << error.toStdString();
    EXPECT_EQ(canvas->deviceName(), CupsScheduler::queueName());
    EXPECT_EQ(canvas->paperCode(), 9);
    EXPECT_NEAR(canvas->scaleWidth(), kA4Width, 0.3);
    EXPECT_NEAR(canvas->scaleHeight(), kA4Height, 0.3);
    canvas->setOrientation(print::PageOrientation::Landscape);
    EXPECT_NEAR(canvas->scaleWidth(), kA4LandscapeWidth, 0.3);
    EXPECT_NEAR(canvas->scaleHeight(), kA4LandscapeHeight, 0.3);
    canvas->setOrientation(print::PageOrientation::Portrait);
    ASSERT_TRUE(canvas->setPaperCode(11)); // A5
    EXPECT_NEAR(canvas->scaleWidth(), 148.0 - CupsScheduler::kMarginLeft - CupsScheduler::kMarginRight, 0.5);
    ASSERT_TRUE(canvas->setPaperCode(9));

    printfixture::PrintBoard b;
    PrintBoardContext ctx = b.context();
    print::PrinterCanvas *printer = canvas.get();
    ctx.printer.canvas = printer;
    ctx.printer.paperCode = [printer] { return printer->paperCode(); };
    frmPrint d(ctx);
    ASSERT_TRUE(d.loaded()) << d.loadResult().message().toStdString();
    EXPECT_EQ(d.lblImprimante->text(), QStringLiteral("OmbrixTest"));
    EXPECT_EQ(d.lblFormat->text(), QStringLiteral("A4 (21 x 29,7 cm)"));
    EXPECT_EQ(d.lblDimPrint[0]->text(), QString::number(qRound(kA4Width)));
    EXPECT_EQ(d.lblDimPrint[1]->text(), QString::number(qRound(kA4Height)));
    d.optOrientation[1]->setChecked(true);
    EXPECT_EQ(d.lblDimPrint[0]->text(), QString::number(qRound(kA4LandscapeWidth)));
    EXPECT_EQ(d.lblDimPrint[1]->text(), QString::number(qRound(kA4LandscapeHeight)));
}

TEST(PrintDialogPrinter, NoPrinterSaysSoAndOpensNothing)
{
    CupsScheduler::pointAtClosedPort();
    FlexGridModel persons;
    MsgBoxResponder boxes;
    showPrintDialog(nullptr, &persons);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, print::PrinterCanvas::noPrinterMessage());
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmPrint *>(w), nullptr);
}
