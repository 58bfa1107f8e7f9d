#pragma once
// The retouch operations that make pictures (`modDrive`): the modified preview of the crop, and the
// retouched photo built from the full-size loaded photo and written as a file (`Enregistrer_Photo`).
// Everything happens in memory: no bitmap is written beside the photo or anywhere else.
#include "photos/picture/ImagePrimitives.h"
#include "photos/picture/Redimensionner.h"
#include "photos/RetouchState.h"

#include <QImage>
#include <QString>
#include <functional>

namespace ombrix::photos {

// The crop of the full-size picture, in its pixels (clipped to the picture; at least 1 x 1).
QRect cropPixels(const RetouchState &s, QSize picture);

// `Afficher_Couleur`: the crop of `fullPhoto` fitted into the 3780-twip square, turned by
// Angle_Cumule and fitted into the photo frame. Null when nothing can be shown.
photo::TurnedPicture colourPreview(const QImage &fullPhoto, const RetouchState &s);

// The format options "*.bmp", "*.jpg", "*.gif" (0, 1, 2; -1 none ticked) and their extensions.
QString formatExtension(int format);
// The option a file name's last three characters choose (trimmed, lower case): 0 bmp, 1 jpg,
// 2 gif, -1 anything else (the options stay as they are).
int formatOfName(const QString &name);

struct RetouchSaveRequest {
    QImage fullPhoto;        // the loaded photo at full size
    RetouchState state;      // crop and total turn
    bool grey = false;       // "en niveau de gris"
    int slider = 100;        // sldDimPic, 10 ... 100
    int format = -1;         // ticked format option
    QString folder;          // the folder list's folder
    QString nameBox;         // txtDir
    std::function<void(int column, int columns)> progress; // the grey pass, column by column
};

struct RetouchSaveResult {
    QString target;              // the file written (or that would have been)
    photo::RedimOutcome redim;   // the final resize's outcome
    QString refusal;             // why nothing was tried (no name, no picture, too large), in French
    bool written() const { return refusal.isEmpty() && redim.written(); }
};

// The retouched picture: the crop at k x slider per cent (k brings a photo wider than 1500 pixels
// to 1500), grey when asked, turned by Angle_Cumule. Null when it cannot be made.
QImage buildRetouchedPicture(const RetouchSaveRequest &r);

// `Enregistrer_Photo`: builds the picture and writes it under the name box's name (without its
// extension) in the folder, with the format's extension, brought by Redimensionner to 800 pixels
// wide (wider than high) or 600 high (otherwise), quality 100 lowered by 5 until at most 500 KB.
// The file is JPEG data whatever the extension. The final resize shows its own messages; a refusal
// is returned for the caller to show.
RetouchSaveResult Enregistrer_Photo(const RetouchSaveRequest &r);

} // namespace ombrix::photos
