// A board of photos as phones, cameras and print shops write them (turned by their EXIF orientation,
// CMYK with an Adobe marker, grey, progressive) exported in every layout: poppler's render of each
// photo cell shows the picture as an image viewer shows it, fitted by the turned picture's
// proportions, and the file holds each photo's bytes unchanged.
#include "Fixture.h"
#include "PhonePhotos.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace pltest;
using namespace ombrix;
using ombrix::testsupport::matchPicture;
using pdflayouts::PdfJobResult;

namespace {

class PhonePhotos : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        folder = dir.filePath(QStringLiteral("phone"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(testsupport::writePhonePhotos(folder), QString());
        QList<Person> people;
        const QStringList noms = {"Arnaud", "Bertin", "Chevalier", "Dumont", "Estienne", "Fabre", "Garnier"};
        for (int i = 0; i < names.size(); ++i)
            people.append({noms[i], QStringLiteral("Léa"), QStringLiteral("Service"), QStringLiteral("Fonction"),
                           jpg(names[i])});
        setPersons(people);
    }
    QString jpg(const QString &name) const { return folder + u'/' + name + QStringLiteral(".jpg"); }

    // Every photo of the file, the n-th placed image being the photo of the n-th person in
    // `order`, shows upright in its true colours at the turned picture's proportions.
    void expectUpright(const QString &pdf, const QStringList &order)
    {
        SCOPED_TRACE(pdf.toStdString());
        QString report;
        EXPECT_TRUE(qpdfClean(pdf, &report)) << report.toStdString();
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QString &name : order) {
            QFile photo(jpg(name));
            ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
            EXPECT_TRUE(bytes.contains(photo.readAll())) << name.toStdString(); // embedded unchanged
        }
        const QList<testsupport::ImagePlacement> placed = testsupport::imagePlacements(pdf, dir.path());
        ASSERT_EQ(placed.size(), order.size());
        QMap<int, QImage> pages;
        constexpr double scale = 2; // rendered at 144 dpi
        for (const testsupport::ImagePlacement &p : placed) {
            const QString name = order.value(p.image - 1);
            SCOPED_TRACE(name.toStdString());
            const QImage want(folder + u'/' + name + QStringLiteral(".png"));
            ASSERT_FALSE(want.isNull());
            // Fitted by the picture as shown: portrait, 3 wide for 4 high.
            EXPECT_NEAR(p.box.width() / p.box.height(), double(want.width()) / want.height(), 0.02) << p.box.width()
                                                                                                  << " x " << p.box.height();
            if (!pages.contains(p.page))
                pages.insert(p.page, testsupport::renderPage(pdf, p.page, 144, dir.path()));
            const QImage &page = pages[p.page];
            ASSERT_FALSE(page.isNull());
            // The cell's picture, less a pixel at each edge where it blends with the page.
            const QRect cell = QRectF(p.box.left() * scale, p.box.top() * scale, p.box.width() * scale,
                                      p.box.height() * scale)
                                   .toAlignedRect()
                                   .adjusted(1, 1, -1, -1);
            ASSERT_GT(cell.height(), 40);
            const auto m = matchPicture(page.copy(cell), want);
            EXPECT_TRUE(m.close()) << "mean " << m.mean << ", worst " << m.worst;
        }
    }

    QString folder;
    const QStringList names = testsupport::phonePhotoNames();
};

} // namespace

TEST_F(PhonePhotos, EveryPageLayoutShowsThePhotosAsAViewerDoes)
{
    const struct {
        const char *layout;
        int format;
        std::array<int, 2> cells;
    } layouts[] = {{"PORTRAIT", 0, {4, 2}}, {"PAYSAGE", 2, {2, 4}}, {"COLONNES", 4, {3, 4}}, {"RANGEES", 5, {4, 2}}};
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.layout);
        settings.optFormat = l.format;
        settings.vsbNbrPicPDF = l.cells;
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
        EXPECT_TRUE(boxes->boxes().isEmpty());
        expectUpright(pdfPath(), names);
    }
}

TEST_F(PhonePhotos, BusinessCardsShowThePhotosAsAViewerDoes)
{
    settings.optFormat = 6;
    settings.optOrientation = 1;
    settings.vsbMarge = {4, 4, 4, 4, 0, 0};
    settings.cboLargPic = 6;
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    ASSERT_EQ(r.files.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        expectUpright(r.files[i], {names[i]});
}

// Phone photos of today's sizes (48 megapixels turned by its tag and CMYK with an Adobe marker, 108
// megapixels turned the other way): the writer reads their headers and places their bytes, as
// stored, turned upright by the placement.
TEST_F(PhonePhotos, PhotosOfTodaysPhonesArePlacedAsAViewerShowsThem)
{
    QStringList large;
    QList<Person> people;
    for (const testsupport::LargePhonePhoto &p : testsupport::largePhonePhotos()) {
        ASSERT_FALSE(p.path.isEmpty()) << p.name.toStdString();
        // Beside the fixture's photos, with the reference they show as.
        ASSERT_TRUE(QFile::copy(p.path, jpg(p.name)));
        ASSERT_TRUE(QImage(folder + QStringLiteral("/o1.png")).save(folder + u'/' + p.name + QStringLiteral(".png")));
        large << p.name;
        people.append({p.name, QStringLiteral("Léa"), QStringLiteral("Service"), QStringLiteral("Fonction"), jpg(p.name)});
    }
    setPersons(people);
    settings.optFormat = 0;
    settings.vsbNbrPicPDF = {2, 1};
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    EXPECT_TRUE(boxes->boxes().isEmpty());
    expectUpright(pdfPath(), large);
    // pdfimages lists them at their stored size and colour model.
    const testsupport::Tool list = testsupport::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath()});
    ASSERT_EQ(list.code, 0);
    const QStringList rows = list.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 2) << list.out.toStdString();
    const QStringList first = rows[0].simplified().split(u' '), second = rows[1].simplified().split(u' ');
    EXPECT_EQ(first.mid(2, 3), QStringList({"image", "8000", "6000"})) << rows[0].toStdString();
    EXPECT_EQ(first.value(5), QStringLiteral("cmyk"));
    EXPECT_EQ(second.mid(2, 3), QStringList({"image", "12000", "9000"})) << rows[1].toStdString();
    EXPECT_EQ(second.value(5), QStringLiteral("rgb"));
}
