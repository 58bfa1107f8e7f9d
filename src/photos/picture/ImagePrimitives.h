#pragma once
// Grey levels and quarter turns of pictures, and where the photo dialog places a turned picture.
// Pictures are QImage values; colours are colour numbers &H00BBGGRR (red in the low byte).
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace ombrix::photo {

// The grey of a colour number: v = (150 G + 77 R + 28 B) \ 256 + 1, returned as v * &H10101
// (red, green and blue all v). Black gives &H010101, white &HFFFFFF; a grey keeps its value.
quint32 Niveau_Gris(quint32 colour);

// Colour number of red, green, blue bytes, and back.
inline quint32 colourNumber(int red, int green, int blue)
{
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

// The picture turned grey pixel by pixel with Niveau_Gris (RGB32 result). `progress`, when given,
// is called with each column number before that column is done (the dialog's progress bar); the
// picture's width is the last value + 1. A null picture gives a null picture.
QImage greyPicture(const QImage &picture, const std::function<void(int column)> &progress = {});

// The picture turned clockwise by `angle` degrees, a multiple of 90 (negative and above 360 taken
// modulo 360): exact pixel moves, a quarter turn exchanging width and height. A null picture, or a
// picture that cannot be allocated, gives a null picture.
QImage quarterTurn(const QImage &picture, int angle);

// The dialog's photo frames, in twips (15 twips a pixel).
constexpr int kPreviewSide = 3780;          // side of the square of each preview
constexpr int kLeftPreviewLeft = 120;       // the left preview's square
constexpr int kRightPreviewLeft = 4140;     // the right preview's square
constexpr int kPreviewTop = 600;
constexpr int kPhotoFrameWidth = 8055;      // width of the frame "Visualisation des photographies : "
constexpr int kTwipsPerPixel = 15;

// Nearest integer, a half going to the even neighbour.
qint64 roundHalfEven(double value);

// Where a picture of w x h pixels stands in its 3780-twip square (whole picture, long side 3780):
// size and top-left corner in twips, for the square whose corner is (squareLeft, kPreviewTop).
struct PreviewPlace {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
PreviewPlace fitInSquare(double width, double height, double squareLeft);

// One turn of the working copy of the modified photo (`Rotate_Picture`): the picture turned by
// `angle` degrees (multiples of 90), and the preview box that shows it.
struct TurnedPicture {
    QImage picture;            // the turned picture at the preview's size; null when it could not be made
    int workBoxSide = 0;       // side in pixels of the square work box: the rounded diagonal
    QPoint workBoxOrigin;      // where the unturned picture stands centred in the work box (pixels)
    QSize previewTwips;        // the preview's size in twips
    QPoint previewPosTwips;    // its top-left corner in the dialog's photo frame (right square)
    bool tooLarge = false;     // "Image trop grande. Réduisez ses dimensions."
};
// `keepSize` true keeps the turned picture at full size (the save); false fits it into the photo
// frame (previews): not wider than the frame less 120 twips, not higher than 3780 twips, proportions
// kept. A null source gives a result with a null picture and tooLarge false (nothing to turn).
TurnedPicture Rotate_Picture(const QImage &source, double angle, bool keepSize,
                             int frameWidthTwips = kPhotoFrameWidth);

// The message of a turn that cannot be made.
QString imageTooLargeMessage();

} // namespace ombrix::photo
