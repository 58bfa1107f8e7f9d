// A board of photos as phones, cameras and print shops write them (turned by their EXIF orientation,
// CMYK with an Adobe marker, grey, progressive) printed in every layout, on QPrinter's PDF output
// and on the private CUPS scheduler's test queue: poppler's render of each photo shows the picture
// as an image viewer shows it, fitted by the turned picture's proportions.
#include "CupsScheduler.h"
#include "PhonePhotos.h"
#include "PrintJobFixture.h"

#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/layouts/PrintPhoto.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

namespace {

// The box of the strongly coloured pixels of a page: the colour photo of a cell, whose four
// quadrants are red, green, blue and yellow (text, lines and the photo's black bar are not coloured).
QRect colouredBox(const QImage &page)
{
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 80) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class PrintPhonePhotos : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        folder = dir.filePath(QStringLiteral("phone"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(writePhonePhotos(folder), QString());
        QList<Person> list;
        for (int i = 0; i < names.size(); ++i)
            list.append({QStringLiteral("Nom%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("Jean"),
                         QStringLiteral("Accueil"), QStringLiteral("Agent"), folder + u'/' + names[i] + ".jpg"});
        setPersons(list);
        s.vsbNbrEtq = {1, 1}; // one cell a page: page i holds the photo of person i
    }

    // Page i of the printed file shows photo i upright in its true colours, fitted as shown.
    void expectUpright(const QString &pdf)
    {
        SCOPED_TRACE(pdf.toStdString());
        QRect uprightBox; // where the photo of the first page (o1) lies: the same cell on every page
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            const QImage page = renderPage(pdf, i + 1, 50, dir.path());
            ASSERT_FALSE(page.isNull());
            const QImage want(folder + u'/' + names[i] + ".png");
            // The grey photo has no colour to find it by: it stands where the first one does.
            QRect box = names[i] == u"grey" ? uprightBox : colouredBox(page);
            ASSERT_GT(box.height(), 40);
            if (i == 0)
                uprightBox = box;
            EXPECT_NEAR(double(box.width()) / box.height(), double(want.width()) / want.height(), 0.03)
                << box.width() << " x " << box.height();
            const auto m = matchPicture(page.copy(box.adjusted(1, 1, -1, -1)), want);
            EXPECT_TRUE(m.close()) << "mean " << m.mean << ", worst " << m.worst;
        }
    }

    QString folder;
    const QStringList names = phonePhotoNames();
};

} // namespace

TEST_F(PrintPhonePhotos, EveryLayoutPrintsThePhotosAsAViewerShowsThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are needed";
    const struct {
        const char *layout;
        int format;
    } layouts[] = {{"PORTRAIT", 0}, {"PAYSAGE", 2}, {"COLONNES", 4}, {"RANGEES", 5}};
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.layout);
        s.optFormat = l.format;
        const QString printed = dir.filePath(QStringLiteral("imprime%1.pdf").arg(l.format));
        auto canvas = print::PrinterCanvas::forPdfFile(printed, 9);
        ASSERT_EQ(print(*canvas, entries()).outcome, PrintJobOutcome::Printed);
        canvas.reset();
        expectUpright(printed);
    }
}

TEST_F(PrintPhonePhotos, TheTestQueuePrintsThePhotosAsAViewerShowsThem)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    QString why;
    auto printer = print::PrinterCanvas::forPrinter(::testsupport::CupsScheduler::queueName(), &why);
    ASSERT_TRUE(printer) << why.toStdString();
    printer->setPaperCode(9);
    const auto r = print(*printer, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
    printer.reset();
    ASSERT_FALSE(::testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
    expectUpright(cups.outputFile());
}

TEST_F(PrintPhonePhotos, APhotoDecodedSmallerThanItsFileIsShrunkThenTurned)
{
    // 15 x 30 mm at 300 dpi: the photo box is 15 x 20 mm, 178 x 237 pixels, less than the picture's
    // 240 x 320, so the reader shrinks the stored pixels before turning them.
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const printlayouts::PhotoReadAhead::Photo p =
            printlayouts::PhotoReadAhead::read(folder + u'/' + name + ".jpg", 15, 30, 300);
        EXPECT_EQ(p.picture.size, QSize(240, 320));
        EXPECT_NEAR(p.box.width(), 15, 1e-9);
        EXPECT_NEAR(p.box.height(), 20, 1e-9);
        EXPECT_EQ(p.image.size(), QSize(178, 237));
        const auto m = matchPicture(p.image, QImage(folder + u'/' + name + ".png"));
        EXPECT_TRUE(m.close()) << "mean " << m.mean << ", worst " << m.worst;
    }
}
