#pragma once
// `CLS_GESTION_IMAGE`: fast pixel access to a picture. Attaching a picture copies all its pixels
// once into a store laid out as a 32-bit top-down bitmap (rows from the top, 4 bytes a pixel: blue,
// green, red, unused, no padding); the accessors read and write that store; `Refresh` writes the
// whole store back into the attached picture. Coordinates are zero-based pixels, y = 0 the top row.
#include <QImage>
#include <QtGlobal>
#include <vector>

namespace ombrix::photo {

class CLS_GESTION_IMAGE {
public:
    CLS_GESTION_IMAGE() = default;

    // Attaches `picture` (kept by pointer: it must outlive the object) and reads its pixels into the
    // store. A null picture, or a store that cannot be allocated, leaves every accessor failing.
    void setPictureBox(QImage *picture);
    // Writes the whole store back into the attached picture (made RGB32); nothing without one.
    void Refresh();

    // Colour number &H00BBGGRR of pixel (x, y); -1 outside the store or without a picture.
    qint32 GetPixel(qint32 x, qint32 y) const;
    // 1 and the three bytes when (x, y) is inside; 0 and the bytes untouched otherwise.
    qint32 GetPixelRGB(qint32 x, qint32 y, quint8 &red, quint8 &green, quint8 &blue) const;
    // 1 when written; 0 (nothing written) outside the store.
    qint32 SetPixel(qint32 x, qint32 y, qint32 colour);
    qint32 SetPixelRGB(qint32 x, qint32 y, quint8 red, quint8 green, quint8 blue);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The store: ((y * W) + x) * 4 + 0 blue, 1 green, 2 red.
    const std::vector<quint8> &store() const { return m_store; }

private:
    bool inside(qint32 x, qint32 y) const;

    QImage *m_picture = nullptr;
    std::vector<quint8> m_store = std::vector<quint8>(1); // one element until a picture is read
    int m_width = 0;
    int m_height = 0;
};

} // namespace ombrix::photo
