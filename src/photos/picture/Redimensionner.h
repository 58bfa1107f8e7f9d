#pragma once
// `Redimensionner`: turns one picture into a JPEG file of a given size in pixels and of at most a
// given weight in KB (1024 bytes). The picture is scaled to the target width (keepWidth) or height
// (keepHeight) with its proportions, or to both sides when neither flag is set; it is written as
// JPEG at the starting quality and, while heavier than the limit, at a quality lower by 5, down to
// the first quality of 10 or less.
//
// Nothing is written at the target until a pass meets the limit: each pass is encoded in memory and
// its length read there, and only the kept pass replaces the target (temporary file and
// rename; the replaced file's permissions and times kept). So a limit out of reach leaves the target
// as it was: the source itself when the target is the source, and any other file already there.
//
// The messages are shown through MsgBox as the batch processing and the retouch save show them:
// both flags set, "Impossible de respecter le Ratio par Rapport a X et Y en même temps !!!"; the
// limit out of reach, "Impossible d'atteindre le Poids désiré !"; any other failure, "Erreur dans la
// procédure Redimensionner du module modRedim_Image" with its number and description. A source
// that cannot be read shows nothing: the outcome says so and the caller reports it.
#include "photos/picture/PictureFile.h"

#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>

namespace ombrix::photo {

// The names of the measuring files that earlier versions wrote in the temporary folder
// ("ombrix-redim-XXXXXX.jpg"), for the clean-up of those a killed job left behind.
QRegularExpression redimWorkFileName();

struct RedimOutcome {
    enum Result {
        Written,            // the target holds the picture within the limit (or no limit was set)
        BothRatios,         // both proportion flags set: nothing read or written
        SourceUnreadable,   // the source could not be read as a picture: nothing written
        WeightUnreachable,  // no quality met the limit: the target was not written
        Failed,             // drawing or writing failed (message shown): the target as it was
    };
    Result result = Failed;
    QSize size;               // the JPEG's size in pixels (once computed)
    QList<int> qualities;     // the qualities tried, in order
    int quality = 0;          // the quality of the file written (0 when none)
    qint64 bytes = 0;         // the written file's length
    int errorNumber = 0;      // Failed / SourceUnreadable: the error's number (0 for an unreadable source)
    QString error;            // Failed / SourceUnreadable: the description

    bool written() const { return result == Written; }
};

// The size of the scaled picture for a source of `source` pixels (0 for width or height: the
// source's own; computed sides rounded to the nearest pixel, halves to even, at least 1).
QSize redimTargetSize(QSize source, int width, int height, bool keepWidth, bool keepHeight);

// The qualities tried from a starting one (clamped into 1..100) when each pass is too heavy:
// 40 gives 40, 35, ..., 10; 43 gives 43, 38, ..., 13, 8.
QList<int> redimQualityRun(int quality);

// The picture of a file as `Redimensionner` takes it: upright, and when it is written smaller than
// its own size, reduced to that size while decoding (a phone photo of 108 megapixels is never
// decoded whole to write 800 x 600 pixels); a null picture and the reason when it cannot be read.
LoadedPicture loadForRedim(const QString &source, int width, int height, bool keepWidth, bool keepHeight);

// From a file (read by its content). `maxKB` 0 or less: one write at the starting quality.
RedimOutcome Redimensionner(const QString &source, int width, int height, const QString &target, int quality,
                            bool keepWidth, bool keepHeight, qint32 maxKB);
// From a picture already in memory (the retouch save).
// `showMessages` false: nothing shown, the outcome alone tells (the batch lists its failures at the end).
RedimOutcome Redimensionner(const QImage &picture, int width, int height, const QString &target, int quality,
                            bool keepWidth, bool keepHeight, qint32 maxKB, bool showMessages = true);

} // namespace ombrix::photo
