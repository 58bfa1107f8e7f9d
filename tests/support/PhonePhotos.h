#pragma once
// The photos phones, cameras and print shops write, and the checks that an output or a view shows
// them as an image viewer does (link ombrix_test_phone_photos). The photos are written by
// phone_photos.py (next to this header, run with /usr/bin/python3 and PIL): the same upright portrait
// picture stored turned with EXIF orientations 1, 3, 6 and 8, as a CMYK JPEG with an Adobe marker, in
// greyscale and as a progressive JPEG, each with its upright reference (<name>.png).
//
// Two comparisons with the reference:
// - `matchPicture`, region by region (mean colours of 4 x 4 regions), for pictures that went
//   through a printer's or a PDF reader's rendering (poppler's own ink model shifts a CMYK photo);
// - `expectShownAsViewersShow`, pixel by pixel, for the screen and web views, which also checks
//   that the picture is far from the reference turned a quarter each way, upside down, mirrored
//   and as a negative, so that the check can tell those apart.
// Large stripes pictures (tagged or not) show smoothing: reduced smoothly they are an even grey.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ombrix::testsupport {

// The base names of the photos: "o1", "o3", "o6", "o8", "cmyk", "grey", "progressive".
QStringList phonePhotoNames();

// Writes <name>.jpg and <name>.png for every name into `folder`; an empty string when done, else
// what went wrong.
QString writePhonePhotos(const QString &folder);

// The folder of the photos written once per test program, on first use; "" when they could not be
// written (the reason in `*why`).
QString phonePhotosFolder(QString *why = nullptr);
// <name>.jpg of that folder, and its upright reference as RGB32.
QString phonePhoto(const QString &name);
QImage phoneReference(const QString &name);

// ---- Region by region ----

// How far a shown picture is from its reference: the mean colour of each of 4 x 4 regions of both
// (the shown picture scaled to the reference's size), compared channel by channel. `mean` is the
// mean difference over the regions, `worst` the largest (0 to 255).
// Close: a faithful output differs by a few levels, a CMYK photo shown through poppler's own ink
// model by about 26 in the mean and 40 at worst; the colour photo turned or mirrored any other way
// differs by 46 or more in the mean and 100 or more at worst, and its negative by about 170.
struct PictureMatch {
    double mean = 255;
    double worst = 255;
    bool close() const { return mean < 32 && worst < 50; }
};
PictureMatch matchPicture(const QImage &shown, const QImage &reference);

// ---- Pixel by pixel, with the wrong views ----

// The mean difference of two pictures of one size, per colour channel (0 to 255); -1 when the
// sizes differ or one is empty.
double meanDifference(const QImage &a, const QImage &b);
// The difference of a shown picture from a reference scaled (smoothly) to its size.
double differenceFromReference(const QImage &shown, const QImage &reference);
// A picture of the right orientation and colours stays below this; the wrong views of the fixture
// are far above it.
inline constexpr double kShownTolerance = 14.0;
// The reference as a wrong output would show it: turned either way, upside down, mirrored, negative.
QList<QPair<QString, QImage>> wrongViews(const QImage &reference);
// Checks (gtest) that `shown` is the picture `name` upright and in true colours: close to its
// reference, and far from each wrong view of it.
void expectShownAsViewersShow(const QImage &shown, const QString &name, const QString &where);

// ---- Pictures made for a test ----

// A JPEG `bytes` with an EXIF block saying orientation `tag` (1 to 8), placed after its JFIF
// header as cameras write it.
QByteArray withOrientationTag(const QByteArray &bytes, int tag);
// A large picture of one-pixel black and white stripes (columns), saved as `path` (JPEG, tagged
// with `orientation` when it is not 1, or PNG). Reduced smoothly it is an even grey; sampled, it
// keeps stripes or bands.
bool writeStripes(const QString &path, const QSize &size, int orientation = 1);
// The spread (standard deviation) of the grey levels of a picture: a few units for an even grey,
// near 128 for black and white stripes.
double greySpread(const QImage &image);

// ---- Photos of a phone's full size ----

// Writes `path`: the fixture's upright picture (the reference of "o1") enlarged to `upright`
// pixels, stored turned for the EXIF `orientation` (1 to 8) with that tag, as a colour JPEG or,
// with `cmyk`, as a CMYK JPEG with an Adobe marker (inverted inks, as Photoshop writes them).
// Written row by row with libjpeg from blocks of flat colour: a 12000 x 9000 photo is a few MB,
// quick to write and never held whole in memory. False when it could not be written.
bool writeLargePhonePhoto(const QString &path, const QSize &upright, int orientation = 1, bool cmyk = false);

// The photos of today's phones, written once per test program on first use (in a folder of their
// own): "48mp", stored 8000 x 6000, tagged 6 (turned a quarter clockwise to show), CMYK with an
// Adobe marker; and "108mp", stored 12000 x 9000, tagged 8 (a quarter anticlockwise), in colour.
// Both show upright 3 wide for 4 high, as the fixture's picture "o1", whose reference they match.
struct LargePhonePhoto {
    QString name;
    QString path; // "" when it could not be written
    QSize stored;
    QSize upright;
};
QList<LargePhonePhoto> largePhonePhotos();

// ---- PDF files ----

// Where a JPEG image lands on a page of a PDF file: the box (points, y down from the page's top)
// that its placement matrix maps the image's unit square to, read from the page's content streams
// as qpdf writes them out (in `scratch`).
struct ImagePlacement {
    int page = 0;  // from 1
    int image = 0; // n of the image resource /ImgJPEGn
    QRectF box;
};
QList<ImagePlacement> imagePlacements(const QString &pdf, const QString &scratch);

// A page of a PDF file (from 1) rendered by poppler's pdftoppm at `dpi` (the picture written in
// `scratch`); a null image when it fails.
QImage renderPage(const QString &pdf, int page, int dpi, const QString &scratch);

} // namespace ombrix::testsupport
