// ZeltPDF: JPEG images and links.
#include "outputs/pdf/writer/ZeltPDF.h"

#include "outputs/pdf/writer/JpegHeader.h"
#include "outputs/pdf/writer/PdfFormat.h"
#include "outputs/pdf/writer/PhotoFile.h"
#include "platform/pictures/UprightPhoto.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ombrix {

using pdf::integer;
using pdf::raise;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kProof = 4096; // bytes hashed at each end of a photo to prove it unchanged
constexpr qint64 kPhotoSlice = qint64(1) << 20; // bytes of a photo copied into the file per unit

// The proof of a photo of `size` bytes from its first and last bytes (at most kProof of each).
size_t proofOf(const char *first, const char *last, qint64 size)
{
    const qint64 n = std::min(kProof, size);
    return pdf::proofHash(last, n, pdf::proofHash(first, n, size_t(size)));
}
} // namespace

void ZeltPDF::tell(const QString &text, const QString &title)
{
    m_notices.append({title, text});
    if (m_tell)
        m_tell(m_notices.last());
}

bool ZeltPDF::imageExtensionOk(const QString &path, bool english)
{
    if (!path.contains(u'.')) {
        if (english)
            tell(QStringLiteral("File ") + path + QStringLiteral(" does not have an extension") + kCrLf
                     + QStringLiteral("Invalid filename specified."),
                 QStringLiteral("Image File - OMBRIX"));
        else
            tell(QStringLiteral("Le fichier ") + path + QStringLiteral(" n'a pas d'extension") + kCrLf
                     + QStringLiteral("Nom de fichier spécifié non valide."),
                 QStringLiteral("Fichier image - OMBRIX"));
        return false;
    }
    const QString lower = path.toLower();
    if (!(lower.right(3) == u"jpg" || lower.right(4) == u"jpeg")) {
        if (english)
            tell(QStringLiteral("Image format not supported.") + kCrLf + QStringLiteral("Only JPEG images are supported.")
                     + kCrLf + QStringLiteral("Impossible to include image in PDF file."),
                 QStringLiteral("Image File - OMBRIX"));
        else
            tell(QStringLiteral("Module PDFImage : Format image non valide.") + kCrLf
                     + QStringLiteral("Seules les images au format JPEG sont utilisées.") + kCrLf
                     + QStringLiteral("Impossible d'insérer les images dans le fichier PDF."),
                 QStringLiteral("Image File - OMBRIX"));
        return false;
    }
    return true;
}

bool ZeltPDF::JPEGReadHeader(const QString &path, ImageRecord &record)
{
    const QString notJpegTitle = QStringLiteral("OMBRIX - Fichier Image - OMBRIX");
    const QString notJpeg = QStringLiteral("Le fichier image n'est pas au format JPEG.") + kCrLf
                            + QStringLiteral("Impossibilité d'ajouter l'image au fichier PDF.");
    // Only the headers, the end marker and the two proof ends are read here; the bytes themselves
    // are read once, when the document is written.
    const pdf::PhotoFile file(path);
    const qint64 size = file.size();
    if (size < 250) {
        tell(notJpeg, notJpegTitle);
        return false;
    }
    pdf::JpegInfo info;
    int unit = 0;
    pdf::JpegCheck check = pdf::JpegCheck::Damaged;
    QByteArray prefix;
    const qint64 lastLength = std::min(kProof, size);
    QByteArray last(lastLength, Qt::Uninitialized);
    if (!file.readAt(size - lastLength, last.data(), lastLength)) {
        tell(notJpeg, notJpegTitle);
        return false;
    }
    const int endMarker = int(static_cast<unsigned char>(last[last.size() - 2])) * 256
                          + static_cast<unsigned char>(last[last.size() - 1]);
    for (qint64 want = kProof;; want *= 4) { // headers of a few kilobytes, or tens with a thumbnail
        want = std::min(want, size);
        const qint64 had = prefix.size();
        prefix.resize(want);
        if (!file.readAt(had, prefix.data() + had, want - had)) {
            tell(notJpeg, notJpegTitle);
            return false;
        }
        bool needMore = false;
        check = pdf::readJpegHeader(prefix, size, endMarker, info, &unit, &needMore);
        if (!needMore || want == size)
            break;
    }
    const QString tail = QStringLiteral("Impossibilité d'ajouter l'image : ") + path + kCrLf + QStringLiteral("au fichier PDF.");
    switch (check) {
    case pdf::JpegCheck::Ok:
        break;
    case pdf::JpegCheck::NotJpeg:
        tell(notJpeg, notJpegTitle);
        return false;
    case pdf::JpegCheck::BadMarker:
        tell(QStringLiteral("Marqueur JPEG invalide") + kCrLf + tail + kCrLf
                 + QStringLiteral("Vérifiez que la taille de vos photos n'est pas trop importante."),
             QStringLiteral("Fichier Image - OMBRIX"));
        return false;
    case pdf::JpegCheck::BadResolution:
        tell(QStringLiteral("Résolution image invalide.") + QString::number(unit)
                 + QStringLiteral("Valid resolution is: 0, 1, 2.") + kCrLf
                 + QStringLiteral("Impossibilité d'ajouter l'image au fichier PDF."),
             notJpegTitle);
        return false;
    case pdf::JpegCheck::Damaged:
        tell(QStringLiteral("Fichier JPEG endommagé ou tronqué.") + kCrLf + tail,
             QStringLiteral("Fichier Image - OMBRIX"));
        return false;
    case pdf::JpegCheck::Unsupported:
        tell(QStringLiteral("Type de fichier JPEG non pris en charge.") + kCrLf
                 + QStringLiteral("Seules les images JPEG simples ou progressives, en 8 bits, en niveaux de "
                                  "gris, en RVB ou en CMJN sont acceptées.")
                 + kCrLf + tail,
             QStringLiteral("Fichier Image - OMBRIX"));
        return false;
    }
    record = ImageRecord();
    record.width = info.width;
    record.height = info.height;
    record.colorSpace = info.colorSpace;
    record.bitsPerComponent = info.bitsPerComponent;
    record.orientation = info.orientation;
    record.inverted = info.adobe && info.colorSpace == u"DeviceCMYK";
    // The bytes themselves are read again when the document is written (one copy of the photos is
    // never held in memory); the two ends prove then that the file did not change meanwhile.
    record.path = path;
    record.length = size;
    record.proof = proofOf(prefix.constData(), last.constData(), size);
    return true;
}

// The size `PDFImage` places a picture at by default: upright, as a viewer shows it.
double ZeltPDF::PDFImageWidth(const QString &pFileName)
{
    ImageRecord record;
    if (!imageExtensionOk(pFileName, true) || !JPEGReadHeader(pFileName, record))
        return 0;
    return uprightSize(QSize(record.width, record.height), record.orientation).width();
}

double ZeltPDF::PDFImageHeight(const QString &pFileName)
{
    ImageRecord record;
    if (!imageExtensionOk(pFileName, true) || !JPEGReadHeader(pFileName, record))
        return 0;
    return uprightSize(QSize(record.width, record.height), record.orientation).height();
}

void ZeltPDF::PDFImage(const QString &pFileName, double x, double y, double w, double h, const QString &URLLink)
{
    if (!imageExtensionOk(pFileName, false))
        return;
    ImageRecord record;
    if (!JPEGReadHeader(pFileName, record))
        return;
    const double k = m_unitScale;
    // The picture as a viewer shows it: a photo turned a quarter is as wide as its stored height.
    const QSize shown = uprightSize(QSize(record.width, record.height), record.orientation);
    const double shownWidth = shown.width();
    const double shownHeight = shown.height();
    const int orientation = record.orientation;
    if (w == 0 && h == 0) {
        w = shownWidth / k;
        h = shownHeight / k;
    } else if (w == 0) {
        w = h * shownWidth / shownHeight;
    } else if (h == 0) {
        h = w * shownHeight / shownWidth;
    }
    ++m_imageCount;
    const int n = m_imageCount;
    if (m_images.size() < n)
        m_images.resize(n);
    m_images[n - 1] = std::move(record);
    QByteArray &c = m_pageContent;
    c.append("q\r\n");
    if (orientation <= 1 || orientation > 8) {
        pdf::appendNumber(c, w * k, 2);
        c.append(" 0 0 ");
        pdf::appendNumber(c, h * k, 2);
        c.append(' ');
        pdf::appendNumber(c, x * k, 2);
        c.append(' ');
        pdf::appendNumber(c, pageHeight() - (y + h) * k, 2);
    } else {
        // The stored pixels turned and mirrored into the rectangle, as every viewer shows them; the
        // file's bytes stay as they are.
        const pdf::PlacementMatrix m =
            pdf::placementMatrix(orientation, x * k, pageHeight() - (y + h) * k, w * k, h * k);
        for (double v : {m.a, m.b, m.c, m.d, m.e}) {
            pdf::appendNumber(c, v, 2);
            c.append(' ');
        }
        pdf::appendNumber(c, m.f, 2);
    }
    c.append(" cm /ImgJPEG");
    pdf::appendInteger(c, n);
    c.append(" Do Q\r\n");
    m_lastImageWidth = w;
    m_lastImageHeight = h;
    PDFObjectLink(URLLink, QStringLiteral("IMAGE"), x, y);
    m_curX = (x + w) * k;
    m_curY = (y + h) * k;
}

void ZeltPDF::writePhotoSlice()
{
    const int i = m_endImage + 1;
    const ImageRecord &r = m_images[i - 1];
    const auto changed = [&r] {
        raise(75, QStringLiteral("la photo %1 a changé ou disparu pendant la création du fichier PDF").arg(r.path));
    };
    static constexpr char tail[] = "\r\nendstream\r\nendobj\r\n\r\n";
    constexpr qint64 tailLength = sizeof tail - 1;
    if (!m_photo) {
        // One recorded object: its text, the file's bytes unchanged, its end. The photo is read
        // again, a slice at a time straight into the output, and only taken once proven to be the
        // photo that was placed: same size, same first and last bytes (its header and end marker).
        m_photo = std::make_unique<pdf::PhotoFile>(r.path);
        if (m_photo->size() != r.length)
            changed();
        beginObject();
        QByteArray &o = m_objectBuffer;
        o.append("<</Type /XObject\r\n/Subtype /Image\r\n/Filter [/DCTDecode ]\r\n/Width ");
        pdf::appendInteger(o, r.width);
        o.append("\r\n/Height ");
        pdf::appendInteger(o, r.height);
        o.append("\r\n/ColorSpace /").append(r.colorSpace.toLatin1()).append("\r\n/BitsPerComponent ");
        pdf::appendInteger(o, r.bitsPerComponent);
        if (r.inverted)
            o.append("\r\n/Decode [1 0 1 0 1 0 1 0]"); // the inks as the Adobe marker says they are stored
        o.append("\r\n/Length ");
        pdf::appendInteger(o, r.length);
        o.append("\r\n/Name /ImgJPEG");
        pdf::appendInteger(o, i);
        o.append(">>\r\nstream\r\n");
        PDFNewObjectOffset(m_objectBuffer.size() + r.length + tailLength);
        writeRaw(m_objectBuffer);
        m_objectBuffer.truncate(0);
        m_photoDone = 0;
    }
    // A megabyte a unit; the last slice holds the whole end proof.
    const qint64 rest = r.length - m_photoDone;
    qint64 slice = std::min(kPhotoSlice, rest);
    if (rest > slice && rest - slice < kProof)
        slice = rest - kProof;
    char *bytes = outputSpace(slice);
    if (!m_photo->readAt(m_photoDone, bytes, slice))
        changed();
    const qint64 n = std::min(kProof, r.length);
    if (m_photoDone == 0)
        m_photoProof = pdf::proofHash(bytes, n, size_t(r.length));
    m_outputUsed += slice;
    m_photoDone += slice;
    if (m_photoDone < r.length)
        return;
    if (pdf::proofHash(bytes + slice - n, n, m_photoProof) != r.proof)
        changed();
    writeRaw(tail, tailLength);
    m_photo.reset();
    ++m_endImage;
}

// ---------------------------------------------------------------------------------------------
// links
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFObjectLink(const QString &URLLink, const QString &kind, double x, double y)
{
    m_imageLink = kind == u"IMAGE";
    if (!URLLink.isEmpty())
        PDFLink(x, y, URLLink, QString());
    m_linkText.clear();
    m_imageLink = false;
}

void ZeltPDF::PDFLink(double x, double y, const QString &str_Text, const QString &str_Link)
{
    PDFAppendLine(m_pageContent, "%DEBUT_LINK/%");
    m_underline = true;
    qint64 w = 0, h = 0;
    QString text;
    if (m_imageLink) {
        PDFSetTextColor(16711680.0);
        w = qint64(std::floor(m_lastImageWidth));
        h = qint64(std::floor(m_lastImageHeight));
    } else if (m_linkObjectKind == u"ELLIPSE") {
        w = qint64(std::floor(PDFGetStringWidth(m_linkText, m_fontName, m_fontSize)));
        h = m_fontSize;
    } else if (m_linkObjectKind == u"RECTANGLE") {
        w = m_linkRectWidth;
        h = m_fontSize;
    } else {
        w = qint64(std::floor(PDFGetStringWidth(str_Text, m_fontName, m_fontSize)));
        h = m_fontSize;
        text = str_Text;
    }
    PDFTextOut(text, x, y);
    m_imageLink = false;
    m_underline = false;
    m_linkObjectKind.clear();
    const QString link = str_Link.isEmpty() ? str_Text : str_Link;
    PDFAddLink(x, y, double(w), double(h), str_Text, link);
    PDFAppendLine(m_pageContent, "%FIN_LINK/%");
}

void ZeltPDF::PDFAddLink(double x, double y, double w, double h, const QString &text, const QString &link)
{
    const QString uri = link.isEmpty() ? text : link;
    if (uri.isEmpty() || !pdf::isSafeUri(uri))
        return; // no script or data link is ever made from data
    ++m_pageLinkCount;
    const int n = m_pageLinkCount;
    if (m_pageNumber < 1 || m_pageNumber > 1000 || n > 1000)
        raise(9, QStringLiteral("lien %1 de la page %2").arg(n).arg(m_pageNumber));
    const double k = m_unitScale;
    QVector<Link> &links = m_linkTable[m_pageNumber];
    if (links.size() < n)
        links.resize(n);
    links[n - 1] = Link{x * k, pageHeight() - y * k, w * k, h * k, uri};
    if (m_pageHasLinks.size() < m_pageNumber) {
        m_pageHasLinks.resize(m_pageNumber);
        m_pageLinkCounts.resize(m_pageNumber);
    }
    m_pageHasLinks[m_pageNumber - 1] = true;
    m_pageLinkCounts[m_pageNumber - 1] = n;
}

} // namespace ombrix
