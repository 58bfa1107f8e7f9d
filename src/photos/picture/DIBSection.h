#pragma once
// `cDIBSection`: one picture as a 24-bit bitmap whose bytes the program addresses directly, laid out
// as the JPEG writer reads it: three bytes a pixel (blue, green, red), rows bottom-up (the first row
// in memory is the picture's bottom row), each row `BytesPerScanLine` bytes: 3 x Width rounded up
// to a multiple of 4, the bytes after the last pixel being padding.
#include <QImage>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace ombrix::photo {

class cDIBSection {
public:
    cDIBSection() = default;
    ~cDIBSection() { ClearUp(); }
    cDIBSection(const cDIBSection &) = delete;
    cDIBSection &operator=(const cDIBSection &) = delete;

    // Makes a section of the size (zero-filled), releasing what the instance held. False (and no
    // section, the size still recorded) for a size of 0 or less, or memory that cannot be had.
    bool Create(qint32 lWidth, qint32 lHeight);
    // Makes a section of the picture's size and copies the picture into it. Nothing is reported:
    // a null picture leaves the instance without a section.
    void CreateFromPicture(const QImage &picThis);
    // Copies the region (lSrcLeft, lSrcTop, lSrcWidth x lSrcHeight) of `source` into the section at
    // (0, 0), without stretching; a negative width or height stands for the section's own. Pixels
    // outside either picture are left alone.
    void LoadPictureBlt(const QImage &source, qint32 lSrcLeft, qint32 lSrcTop, qint32 lSrcWidth, qint32 lSrcHeight);
    // Draws the region (lSrcLeft, lSrcTop) of the section into `target` at (lDestLeft, lDestTop),
    // lDestWidth x lDestHeight pixels, without stretching (negative: the section's own size).
    void PaintPicture(QImage &target, qint32 lDestLeft, qint32 lDestTop, qint32 lDestWidth, qint32 lDestHeight,
                      qint32 lSrcLeft, qint32 lSrcTop) const;

    // 3 x Width rounded up to a multiple of 4 (widths 1 to 5: 4, 8, 12, 12, 16).
    qint32 BytesPerScanLine() const { return bytesPerScanLine(m_width); }
    static qint32 bytesPerScanLine(qint32 width) { return ((width * 3) + 3) & ~3; }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    // A handle of the section: non-zero while the instance holds one.
    quintptr hDib() const { return m_bits.empty() ? 0 : quintptr(m_bits.data()); }
    quintptr hdc() const { return hDib(); }
    // The first byte of the pixel memory (null without a section).
    quint8 *DIBSectionBitsPtr() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const quint8 *DIBSectionBitsPtr() const { return m_bits.empty() ? nullptr : m_bits.data(); }

    // Every pixel gets random values: grey noise (bGray), else blue 0 and random green and red.
    void RandomiseBits(bool bGray);
    // A new section lNewWidth wide and lNewHeight high (note: height first): an exact copy for the
    // same size, else the bilinear resample. Null when the new section cannot be made. A source
    // narrower or lower than 2 pixels throws VbError 9 (index out of range).
    std::unique_ptr<cDIBSection> Resample(qint32 lNewHeight, qint32 lNewWidth) const;
    // Puts the picture on the clipboard as a bitmap. `bAsDIB` shows the message that a DIB cannot
    // be put there and returns false.
    bool CopyToClipboard(bool bAsDIB) const;
    // Releases the section; Width, Height and BytesPerScanLine go on reporting the last size.
    void ClearUp();

    // The picture, upright, as an RGB32 image (null without a section).
    QImage toImage() const;

private:
    void Resample_Bilineaire(cDIBSection &dest) const;

    std::vector<quint8> m_bits;
    qint32 m_width = 0;
    qint32 m_height = 0;
};

} // namespace ombrix::photo
