/*
 * Scales a picture, then encodes it in memory at falling qualities until one result fits the
 * weight limit, and writes that one. The file overload loads the source, already reduced where
 * possible, and hands it to the in-memory overload, which does the remaining work. The DIB section
 * is shared by all calls, so a mutex covers it from filling to the last encoding. Errors thrown as
 * VbError on the way end in one handler that turns them into a Failed outcome.
 */
#include "photos/picture/Redimensionner.h"

#include "photos/picture/DIBSection.h"
#include "photos/picture/ImagePrimitives.h"
#include "photos/picture/JpegWriter.h"
#include "photos/picture/PictureFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

#include <QFileInfo>
#include <QPainter>

#include <mutex>

namespace ombrix::photo {

namespace {
QString crlf() { return QStringLiteral("\r\n"); }

// The one section of the run, refilled for every picture; the batch uses it from its worker thread,
// the retouch save from the window's, one at a time.
cDIBSection &section()
{
    static cDIBSection s;
    return s;
}
std::mutex &sectionInUse()
{
    static std::mutex m;
    return m;
}

} // namespace

QRegularExpression redimWorkFileName()
{
    return QRegularExpression(QStringLiteral("^ombrix-redim-[A-Za-z0-9]{6}\\.jpg$"));
}

namespace {

// Takes the outcome by value, so the size and the qualities noted before the error still reach the
// caller.
RedimOutcome failure(RedimOutcome out, const VbError &e, bool show)
{
    out.result = RedimOutcome::Failed;
    out.errorNumber = e.number();
    out.error = e.description();
    if (show)
        MsgBox(QStringLiteral("Erreur dans la procédure Redimensionner du module modRedim_Image") + crlf()
               + QStringLiteral("Erreur n°") + QString::number(e.number()) + QStringLiteral(" : ") + e.description(),
           vbOKOnly);
    return out;
}
} // namespace

// A source of 4000 x 3000 with width 800 and keepWidth gives 3000 * 800 / 4000 = 600, hence 800 x
// 600. keepWidth is tested first and wins if both flags are set. An empty source gives an invalid
// size, which also avoids dividing by zero.
QSize redimTargetSize(QSize source, int width, int height, bool keepWidth, bool keepHeight)
{
    const int w0 = source.width(), h0 = source.height();
    if (w0 <= 0 || h0 <= 0)
        return {};
    const int w = width == 0 ? w0 : width;
    const int h = height == 0 ? h0 : height;
    // Halves go to the even side: a 4 x 5 source at width 2 computes 2.5 and gets height 2. The
    // floor of 1 keeps a very thin picture from losing a side.
    auto side = [](double v) { return int(std::max<qint64>(1, roundHalfEven(v))); };
    if (keepWidth)
        return QSize(std::max(1, w), side(double(h0) * w / w0));
    if (keepHeight)
        return QSize(side(double(w0) * h / h0), std::max(1, h));
    return QSize(std::max(1, w), std::max(1, h));
}

QList<int> redimQualityRun(int quality)
{
    int q = std::clamp(quality, 1, 100);
    QList<int> run{q};
    // The test comes before the subtraction, so the smallest value reached from above is 11 - 5 =
    // 6, and a start of 10 or less is tried alone.
    while (q > 10) {
        q -= 5;
        run.append(q);
    }
    return run;
}

LoadedPicture loadForRedim(const QString &source, int width, int height, bool keepWidth, bool keepHeight)
{
    // The size it is written at, from the header; the scaling below then finds the picture at it.
    const QSize own = pictureSize(source);
    return loadPicture(source, own.isValid() ? redimTargetSize(own, width, height, keepWidth, keepHeight) : QSize());
}

RedimOutcome Redimensionner(const QString &source, int width, int height, const QString &target, int quality,
                            bool keepWidth, bool keepHeight, qint32 maxKB)
{
    // The other overload tests the flags before the null picture, so this shows the message for
    // both ratios without opening the source.
    if (keepWidth && keepHeight)
        return Redimensionner(QImage(), width, height, target, quality, true, true, maxKB);
    const LoadedPicture loaded = loadForRedim(source, width, height, keepWidth, keepHeight);
    if (loaded.picture.isNull()) {
        RedimOutcome out;
        out.result = RedimOutcome::SourceUnreadable;
        out.error = loaded.error;
        return out;
    }
    return Redimensionner(loaded.picture, width, height, target, quality, keepWidth, keepHeight, maxKB);
}

RedimOutcome Redimensionner(const QImage &picture, int width, int height, const QString &target, int quality,
                            bool keepWidth, bool keepHeight, qint32 maxKB, bool showMessages)
{
    RedimOutcome out;
    if (keepWidth && keepHeight) {
        if (showMessages)
            MsgBox(QStringLiteral("Impossible de respecter le Ratio par Rapport a X et Y en même temps !!!"), vbInformation);
        out.result = RedimOutcome::BothRatios;
        return out;
    }
    if (picture.isNull()) {
        out.result = RedimOutcome::SourceUnreadable;
        out.error = QStringLiteral("Aucune image à redimensionner.");
        return out;
    }
    try {
        out.size = redimTargetSize(picture.size(), width, height, keepWidth, keepHeight);
        // Checked before scaling, so an oversized request fails before its pixels are allocated.
        // The product needs 64 bits: 50000 x 50000 is 2500000000, beyond an int.
        if (qint64(out.size.width()) * out.size.height() > kMaxPicturePixels || out.size.width() > 65535
            || out.size.height() > 65535)
            throw VbError(7, QStringLiteral("Mémoire insuffisante : l'image demandée est trop grande."));
        // A picture that was reduced while decoding already has this size and is not resampled a
        // second time.
        QImage canvas = picture.size() == out.size
                            ? picture
                            : picture.scaled(out.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (canvas.isNull())
            throw VbError(7, QStringLiteral("Mémoire insuffisante."));
        if (canvas.hasAlphaChannel()) {
            // Transparent parts are laid on the canvas's white.
            QImage white(canvas.size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            // The painter is a temporary that ends with this statement, so drawing is finished
            // before the image is assigned to the canvas.
            QPainter(&white).drawImage(0, 0, canvas);
            canvas = white;
        }
        // Held to the end of the try block, because each pass below reads the shared section;
        // another call refilling it would mix two pictures. An exception releases it before the
        // handler runs.
        const std::lock_guard<std::mutex> inUse(sectionInUse());
        cDIBSection &dib = section();
        dib.CreateFromPicture(canvas);
        if (!dib.DIBSectionBitsPtr())
            throw VbError(7, QStringLiteral("Mémoire insuffisante."));
        // The passes read only the section, so this hold on the pixels is dropped before encoding
        // starts.
        canvas = QImage();
        const QList<int> run = redimQualityRun(quality);
        QByteArray kept;
        for (int q : run) {
            out.qualities.append(q);
            QByteArray bytes = encodeJpeg(dib, q);
            // Compared as doubles so that a fraction of a KB counts: with a limit of 100, 102400
            // bytes pass and 102401 do not.
            if (maxKB <= 0 || double(bytes.size()) / 1024.0 <= double(maxKB)) {
                kept = std::move(bytes);
                out.quality = q;
                break;
            }
        }
        // Empty means that no pass met the limit, since encodeJpeg throws when it fails.
        if (kept.isEmpty()) {
            if (showMessages)
                MsgBox(QStringLiteral("Impossible d'atteindre le Poids désiré !"), vbInformation);
            out.result = RedimOutcome::WeightUnreachable;
            return out;
        }
        writeJpegFile(kept, target);
        out.bytes = QFileInfo(target).size();
        out.result = RedimOutcome::Written;
        return out;
    } catch (const VbError &e) {
        // The quality was set when a pass was kept, before the write; it is cleared because a
        // failed write leaves no file of that quality.
        out.quality = 0;
        return failure(out, e, showMessages);
    }
}

} // namespace ombrix::photo
