#pragma once
// The property of a picture file, whatever its bytes, through the readers the photo windows and the
// batch use: reading it never crashes and gives either a picture within the size limit or a reason;
// a picture read converts to GIF (the routine of the picture formats) and to the batch's JPEG, each
// read back at the same size; a failed conversion leaves no file behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "core/routines/ImageConvert.h"
#include "photos/picture/PictureFile.h"
#include "photos/picture/Redimensionner.h"

namespace phototest {

// Pictures larger than this are only sized, not decoded, by the property: decoding them is the
// image library's own work and would set the pace of a fuzzing run.
constexpr qint64 kDecodedPixels = 1'000'000;

// Returns false when the property is broken for a picture holding `bytes`, in the folder `dir`.
inline bool pictureProperty(const QByteArray &bytes, const QString &dir)
{
    const QString source = dir + QStringLiteral("/photo.jpg");
    const QString gif = dir + QStringLiteral("/photo.gif");
    const QString jpeg = dir + QStringLiteral("/photo-batch.jpg");
    QFile::remove(gif);
    QFile::remove(jpeg);
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return true; // nothing to check
        f.write(bytes);
    }
    const QSize size = ombrix::photo::pictureSize(source);
    if (size.isValid() && qint64(size.width()) * size.height() > kDecodedPixels)
        return true;
    const ombrix::photo::LoadedPicture loaded = ombrix::photo::loadPicture(source);
    if (loaded.picture.isNull())
        return !loaded.error.isEmpty();
    const QSize got = loaded.picture.size();
    if (!loaded.error.isEmpty() || qint64(got.width()) * got.height() > ombrix::photo::kMaxPicturePixels)
        return false;
    if (qint64(got.width()) * got.height() > kDecodedPixels)
        return true; // a header that gave a smaller size (a GIF's frame inside a larger screen)

    const int status = ombrix::Convert_Image_Defaut(source, gif);
    if (status == ombrix::ImageOk) {
        const ombrix::photo::LoadedPicture back = ombrix::photo::loadPicture(gif);
        if (back.picture.size() != got)
            return false;
    } else if (QFileInfo::exists(gif)) {
        return false;
    }

    const ombrix::photo::RedimOutcome redim =
        ombrix::photo::Redimensionner(loaded.picture, 0, 0, jpeg, 90, false, false, 0, false);
    if (redim.written())
        return ombrix::photo::loadPicture(jpeg).picture.size() == redim.size && redim.size == got;
    return !QFileInfo::exists(jpeg);
}

} // namespace phototest
