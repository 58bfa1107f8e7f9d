/*
 * Holds a picture as bottom-up rows of blue, green and red bytes and moves pixels between that
 * memory and QImage. Create allocates the buffer, and loading, painting and noise do nothing while
 * it is empty. Methods that exchange pixels with a QImage flip the row order; resampling and noise
 * work directly on memory rows.
 */
#include "photos/picture/DIBSection.h"

#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <cmath>
#include <new>

namespace ombrix::photo {

namespace {
// Row r of the memory holds picture row (height - 1 - r).
inline int memoryRow(int pictureRow, int height) { return height - 1 - pictureRow; }

// Stands for an array subscript error; the resampling raises it when it needs a byte outside the
// source grid.
[[noreturn]] void indexOutOfRange()
{
    throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("L'indice n'appartient pas à la sélection."));
}
} // namespace

bool cDIBSection::Create(qint32 lWidth, qint32 lHeight)
{
    // The old memory is released before the new block is requested, so the two never coexist; a
    // failed call therefore also loses the previous picture.
    ClearUp();
    m_width = lWidth;
    m_height = lHeight;
    if (lWidth <= 0 || lHeight <= 0 || lWidth > 65535 || lHeight > 65535)
        return false;
    try {
        // The product is computed in size_t because it can exceed 32 bits: the largest accepted
        // size takes 196608 bytes a row times 65535 rows.
        m_bits.assign(size_t(bytesPerScanLine(lWidth)) * size_t(lHeight), 0);
    } catch (const std::bad_alloc &) {
        m_bits.clear();
        return false;
    }
    return true;
}

void cDIBSection::CreateFromPicture(const QImage &picThis)
{
    if (picThis.isNull()) {
        // This call returns false but does the needed work: it frees the old section and records a
        // size of 0 x 0.
        Create(0, 0);
        return;
    }
    if (!Create(picThis.width(), picThis.height()))
        return;
    LoadPictureBlt(picThis, 0, 0, -1, -1);
}

void cDIBSection::LoadPictureBlt(const QImage &source, qint32 lSrcLeft, qint32 lSrcTop, qint32 lSrcWidth,
                                 qint32 lSrcHeight)
{
    if (m_bits.empty() || source.isNull())
        return;
    // The loop reads each pixel as a 32-bit QRgb, so other formats are converted first. ARGB32
    // passes as it is, since only the three colour bytes are read and alpha is dropped.
    const QImage src = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    const int w = lSrcWidth < 0 ? m_width : lSrcWidth;
    const int h = lSrcHeight < 0 ? m_height : lSrcHeight;
    const int bpl = BytesPerScanLine();
    for (int y = 0; y < h && y < m_height; ++y) {
        const int sy = lSrcTop + y;
        if (sy < 0 || sy >= src.height())
            continue;
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
        // Picture rows count from the top and memory rows from the bottom: with a height of 4,
        // picture row 0 goes to memory row 3.
        quint8 *row = m_bits.data() + size_t(memoryRow(y, m_height)) * size_t(bpl);
        for (int x = 0; x < w && x < m_width; ++x) {
            const int sx = lSrcLeft + x;
            if (sx < 0 || sx >= src.width())
                continue;
            const QRgb p = line[sx];
            row[3 * x] = quint8(qBlue(p));
            row[3 * x + 1] = quint8(qGreen(p));
            row[3 * x + 2] = quint8(qRed(p));
        }
    }
}

void cDIBSection::PaintPicture(QImage &target, qint32 lDestLeft, qint32 lDestTop, qint32 lDestWidth,
                               qint32 lDestHeight, qint32 lSrcLeft, qint32 lSrcTop) const
{
    if (m_bits.empty() || target.isNull())
        return;
    // The caller's own image is replaced here, so its format may have changed on return.
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    const int w = lDestWidth < 0 ? m_width : lDestWidth;
    const int h = lDestHeight < 0 ? m_height : lDestHeight;
    const int bpl = BytesPerScanLine();
    for (int y = 0; y < h; ++y) {
        const int sy = lSrcTop + y, ty = lDestTop + y;
        if (sy < 0 || sy >= m_height || ty < 0 || ty >= target.height())
            continue;
        const quint8 *row = m_bits.data() + size_t(memoryRow(sy, m_height)) * size_t(bpl);
        QRgb *line = reinterpret_cast<QRgb *>(target.scanLine(ty));
        for (int x = 0; x < w; ++x) {
            const int sx = lSrcLeft + x, tx = lDestLeft + x;
            if (sx < 0 || sx >= m_width || tx < 0 || tx >= target.width())
                continue;
            // qRgb sets alpha to 255, so painted pixels become opaque in an ARGB32 target too.
            line[tx] = qRgb(row[3 * sx + 2], row[3 * sx + 1], row[3 * sx]);
        }
    }
}

void cDIBSection::RandomiseBits(bool bGray)
{
    if (m_bits.empty())
        return;
    QRandomGenerator rng(quint32(QDateTime::currentMSecsSinceEpoch() & 0xffffffff));
    // Rounding to nearest gives the end values 0 and 255 about half the chance of the others.
    auto draw = [&rng] { return quint8(std::nearbyint(rng.generateDouble() * 255.0)); };
    const int bpl = BytesPerScanLine();
    for (int r = 0; r < m_height; ++r) {
        quint8 *row = m_bits.data() + size_t(r) * size_t(bpl);
        for (int x = 0; x < m_width; ++x) {
            if (bGray) {
                const quint8 v = draw();
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
            } else {
                row[3 * x] = 0;
                row[3 * x + 1] = draw();
                row[3 * x + 2] = draw();
            }
        }
    }
}

std::unique_ptr<cDIBSection> cDIBSection::Resample(qint32 lNewHeight, qint32 lNewWidth) const
{
    auto out = std::make_unique<cDIBSection>();
    if (!out->Create(lNewWidth, lNewHeight))
        return nullptr;
    if (lNewWidth == m_width && lNewHeight == m_height) {
        // Assigning an empty vector would take away the memory Create just gave the result; with a
        // cleared source of the same recorded size the result stays zero-filled.
        if (!m_bits.empty())
            out->m_bits = m_bits;
        return out;
    }
    Resample_Bilineaire(*out);
    return out;
}

// Each destination pixel is mapped back to a fractional source position, and its four neighbours
// are blended, first between the two rows, then between the two columns. Source and destination
// are both bottom-up, so no row is flipped.
void cDIBSection::Resample_Bilineaire(cDIBSection &dest) const
{
    const int W = m_width, H = m_height;
    const int w = dest.m_width, h = dest.m_height;
    const int sbpl = BytesPerScanLine();
    const int dbpl = dest.BytesPerScanLine();
    // Dividing W - 1 by w keeps the position below the last column, so the right neighbour exists
    // when W is at least 2. With W = 5 and w = 8 the step is 0.5; the last x, 7, gives 3.5, which
    // blends columns 3 and 4.
    const float xs = float(double(W - 1) / double(w));
    const float ys = float(double(H - 1) / double(h));
    // Each byte read is checked against the grid (BytesPerScanLine x Height) of the source.
    auto at = [&](int column, int row) -> quint8 {
        // The column limit is the row's byte length, padding included. For a source 1 pixel wide a
        // row has 4 bytes: the blue neighbour at byte 3 passes, the green one at byte 4 throws.
        if (m_bits.empty() || column < 0 || column >= sbpl || row < 0 || row >= H)
            indexOutOfRange();
        return m_bits[size_t(row) * size_t(sbpl) + size_t(column)];
    };
    auto round8 = [](float v) {
        const long r = std::lrintf(v); // nearest, halves to even (the default rounding mode)
        return quint8(r < 0 ? 0 : r > 255 ? 255 : r);
    };
    for (int y = 0; y < h; ++y) {
        const float sy = float(y) * ys;
        const int y0 = int(std::floor(sy));
        const float fy = sy - float(y0);
        quint8 *drow = dest.m_bits.data() + size_t(y) * size_t(dbpl);
        for (int x = 0; x < w; ++x) {
            const float sx = float(x) * xs;
            const int x0 = int(std::floor(sx));
            const float fx = sx - float(x0);
            for (int c = 0; c < 3; ++c) {
                const quint8 a0 = at(3 * x0 + c, y0), a1 = at(3 * x0 + 3 + c, y0);
                const quint8 b0 = at(3 * x0 + c, y0 + 1), b1 = at(3 * x0 + 3 + c, y0 + 1);
                // The vertical blends are rounded to whole bytes before the horizontal one, which
                // affects the result. With both fractions 0.5, a0 = 10, b0 = 21, a1 = 20 and b1 =
                // 31 give 15.5 and 25.5, rounded to 16 and 26, then 21; unrounded blends would
                // give 20.5 and so 20.
                const float v0 = float(round8((1.0f - fy) * float(a0) + fy * float(b0)));
                const float v1 = float(round8((1.0f - fy) * float(a1) + fy * float(b1)));
                drow[3 * x + c] = round8((1.0f - fx) * v0 + fx * v1);
            }
        }
    }
}

bool cDIBSection::CopyToClipboard(bool bAsDIB) const
{
    if (bAsDIB) {
        MsgBox(QStringLiteral("I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!"), vbOKOnly);
        return false;
    }
    // The clipboard belongs to the GUI application object, so a process running only a
    // QCoreApplication gets false.
    if (m_bits.empty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QClipboard *clip = QGuiApplication::clipboard();
    if (!clip)
        return false;
    clip->setImage(toImage());
    return true;
}

void cDIBSection::ClearUp()
{
    // Swapping with a temporary vector gives the memory back at once; clear() would keep the
    // capacity allocated.
    std::vector<quint8>().swap(m_bits);
}

QImage cDIBSection::toImage() const
{
    if (m_bits.empty())
        return {};
    QImage out(m_width, m_height, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    // The new QImage starts uninitialised; painting the whole section writes each of its pixels.
    PaintPicture(out, 0, 0, -1, -1, 0, 0);
    return out;
}

} // namespace ombrix::photo
