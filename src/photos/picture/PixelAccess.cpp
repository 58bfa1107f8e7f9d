/*
 * Holds a flat byte copy of a picture between an attach and a write-back. The setters change that
 * copy alone, so the picture shows nothing new until Refresh runs, and attaching again before then
 * drops the pending edits once the new pixels are read. The pixel accessors share one bounds test
 * and one offset formula.
 */
#include "photos/picture/PixelAccess.h"

#include <cstring>
#include <new>

namespace ombrix::photo {

void CLS_GESTION_IMAGE::setPictureBox(QImage *picture)
{
    m_picture = picture;
    if (!picture || picture->isNull())
        return;
    const QImage rgb = picture->convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return;
    const int w = rgb.width();
    const int h = rgb.height();
    std::vector<quint8> store;
    try {
        store.resize(size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc &) {
        return; // the former store stays, and the copy does not run
    }
    // RGB32 holds 0xffRRGGBB per pixel: in memory blue, green, red, 0xff, as the store wants it.
    for (int y = 0; y < h; ++y)
        std::memcpy(store.data() + size_t(y) * size_t(w) * 4, rgb.constScanLine(y), size_t(w) * 4);
    // Swapped in only after every row is copied, and the sizes change with it, so the store's
    // length stays width * height * 4.
    m_store.swap(store);
    m_width = w;
    m_height = h;
}

void CLS_GESTION_IMAGE::Refresh()
{
    // The length test also guards the row loop below against reading past the store.
    if (!m_picture || m_width == 0 || m_height == 0 || m_store.size() != size_t(m_width) * size_t(m_height) * 4)
        return;
    QImage out(m_width, m_height, QImage::Format_RGB32);
    if (out.isNull())
        return;
    for (int y = 0; y < m_height; ++y) {
        const quint8 *src = m_store.data() + size_t(y) * size_t(m_width) * 4;
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        // qRgb sets the alpha byte to 0xff itself, so the store's fourth byte is not read.
        for (int x = 0; x < m_width; ++x)
            line[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
    }
    *m_picture = out;
}

bool CLS_GESTION_IMAGE::inside(qint32 x, qint32 y) const
{
    return m_width > 0 && m_height > 0 && x >= 0 && y >= 0 && x < m_width && y < m_height;
}

qint32 CLS_GESTION_IMAGE::GetPixel(qint32 x, qint32 y) const
{
    if (!m_picture || !inside(x, y))
        return -1;
    const quint8 *p = m_store.data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    // Red 10, green 20, blue 30 give 10 + 5120 + 1966080 = 1971210. The largest result is
    // 16777215, so no colour can be mistaken for the -1 of a failure.
    return qint32(p[2]) + qint32(p[1]) * 256 + qint32(p[0]) * 65536;
}

qint32 CLS_GESTION_IMAGE::GetPixelRGB(qint32 x, qint32 y, quint8 &red, quint8 &green, quint8 &blue) const
{
    if (!inside(x, y))
        return 0;
    const quint8 *p = m_store.data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    red = p[2];
    green = p[1];
    blue = p[0];
    return 1;
}

qint32 CLS_GESTION_IMAGE::SetPixel(qint32 x, qint32 y, qint32 colour)
{
    if (!inside(x, y))
        return 0;
    quint8 *p = m_store.data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    // Undoes GetPixel's sum: 1971210 leaves 10 for red, 1971210 / 256 = 7700 leaves 20 for green,
    // and the division by 65536 leaves 30 for blue.
    p[2] = quint8(colour & 0xFF);
    p[1] = quint8((colour / 0x100) & 0xFF);
    p[0] = quint8((colour / 0x10000) & 0xFF);
    return 1;
}

qint32 CLS_GESTION_IMAGE::SetPixelRGB(qint32 x, qint32 y, quint8 red, quint8 green, quint8 blue)
{
    if (!inside(x, y))
        return 0;
    quint8 *p = m_store.data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    p[2] = red;
    p[1] = green;
    p[0] = blue;
    return 1;
}

} // namespace ombrix::photo
