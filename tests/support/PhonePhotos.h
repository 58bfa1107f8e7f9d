#pragma once
// The photos phones, cameras and print shops write (phone_photos.py): the same upright portrait
// picture stored turned with EXIF orientations 1, 3, 6 and 8, as a CMYK JPEG with an Adobe marker, in
// greyscale and as a progressive JPEG, each with its reference as an image viewer shows it. An
// output is checked by comparing the picture it shows with the reference, region by region.
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace ombrix::testsupport {

// The base names of the photos: "o1", "o3", "o6", "o8", "cmyk", "grey", "progressive".
QStringList phonePhotoNames();

// Writes <name>.jpg and <name>.png for every name into `folder`; an empty string when done, else
// what went wrong.
QString writePhonePhotos(const QString &folder);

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
