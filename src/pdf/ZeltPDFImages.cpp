// ZeltPDF: JPEG images and links.
#include "pdf/ZeltPDF.h"

#include "pdf/JpegHeader.h"
#include "pdf/PdfFormat.h"
#include "platform/MsgBox.h"

#include <QFile>
#include <QHashFunctions>
#include <QSaveFile>

#include <cmath>

namespace ombrix {

using pdf::integer;
using pdf::raise;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kProof = 4096; // bytes hashed at each end of a photo to prove it unchanged

// The size acts as the hash seed, so it counts in the proof along with the two ends. The first
// view is cut to kProof here, but the last one is hashed as given: callers must pass exactly the
// final min(kProof, size) bytes, or the two proofs of one file would differ.
size_t proofOf(QByteArrayView first, QByteArrayView last, qint64 size)
{
    return qHashMulti(size_t(size), first.first(std::min<qsizetype>(kProof, first.size())), last);
}
} // namespace

// Reads the whole file into the reused buffer; returns its size, or -1 when it cannot be read.
qint64 ZeltPDF::readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    const qint64 size = file.size();
    // Sizes above 2^31 bytes are refused before the buffer grows; an empty file is accepted and
    // returns 0.
    if (size < 0 || size > (qint64(1) << 31))
        return -1;
    // The buffer only grows, so after a smaller file it still holds old bytes past the end.
    // Callers must use the returned size, never m_readBuffer.size().
    if (m_readBuffer.size() < size)
        m_readBuffer.resize(size);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(m_readBuffer.data() + done, size - done);
        // One read may return fewer bytes than asked, hence the loop. Zero is also a failure here:
        // the file ended before the size measured above.
        if (n <= 0)
            return -1;
        done += n;
    }
    return size;
}

// Both progress hooks are optional, so each is tested before its call. The progress display is
// hidden before the box opens and shown again once MsgBox returns.
void ZeltPDF::imageMessage(const QString &text, const QString &title)
{
    if (m_progress.hide)
        m_progress.hide();
    MsgBox(text, vbCritical, title);
    if (m_progress.show)
        m_progress.show();
}

// Checks the name only and never opens the file. With english set, the box is shown directly and
// the progress hooks are left alone; otherwise the message goes through imageMessage.
bool ZeltPDF::imageExtensionOk(const QString &path, bool english)
{
    // The dot is looked for in the whole path, so a dotted folder name is enough to pass.
    // "a.b/photo" gets through here and is then refused below as an unsupported format.
    if (!path.contains(u'.')) {
        if (english)
            MsgBox(QStringLiteral("File ") + path + QStringLiteral(" does not have an extension") + kCrLf
                       + QStringLiteral("Invalid filename specified."),
                   vbCritical, QStringLiteral("Image File - OMBRIX"));
        else
            imageMessage(QStringLiteral("Le fichier ") + path + QStringLiteral(" n'a pas d'extension") + kCrLf
                             + QStringLiteral("Nom de fichier spécifié non valide."),
                         QStringLiteral("Fichier image - OMBRIX"));
        return false;
    }
    const QString lower = path.toLower();
    if (!(lower.right(3) == u"jpg" || lower.right(4) == u"jpeg")) {
        if (english)
            MsgBox(QStringLiteral("Image format not supported.") + kCrLf + QStringLiteral("Only JPEG images are supported.")
                       + kCrLf + QStringLiteral("Impossible to include image in PDF file."),
                   vbCritical, QStringLiteral("Image File - OMBRIX"));
        else
            imageMessage(QStringLiteral("Module PDFImage : Format image non valide.") + kCrLf
                             + QStringLiteral("Seules les images au format JPEG sont utilisées.") + kCrLf
                             + QStringLiteral("Impossible d'insérer les images dans le fichier PDF."),
                         QStringLiteral("Image File - OMBRIX"));
        return false;
    }
    return true;
}

// Fills record only on success; on each failure it shows one message, returns false and leaves the
// caller's record as it was.
bool ZeltPDF::JPEGReadHeader(const QString &path, ImageRecord &record)
{
    const QString notJpegTitle = QStringLiteral("OMBRIX - Fichier Image - OMBRIX");
    const QString notJpeg = QStringLiteral("Le fichier image n'est pas au format JPEG.") + kCrLf
                            + QStringLiteral("Impossibilité d'ajouter l'image au fichier PDF.");
    // Only the headers, the end marker and the two proof ends are read here; the bytes themselves
    // are read once, when the document is written.
    QFile file(path);
    // A file that cannot be opened gets size -1 and so takes the same exit as one that is too
    // short. Past this test there are at least 250 bytes, which makes the two-byte end marker
    // below safe to index.
    const qint64 size = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? file.size() : -1;
    if (size < 250) {
        imageMessage(notJpeg, notJpegTitle);
        return false;
    }
    pdf::JpegInfo info;
    int unit = 0;
    pdf::JpegCheck check = pdf::JpegCheck::Damaged;
    QByteArray prefix, last;
    // The header is tried on a growing prefix, since metadata can push the needed fields far into
    // the file. For 100000 bytes the tries are 16384, 65536, then 262144 cut to 100000, where the
    // loop must stop whatever needMore says.
    for (qint64 want = 16 * 1024;; want *= 4) {
        want = std::min(want, size);
        file.seek(0);
        prefix = file.read(want);
        file.seek(std::max<qint64>(0, size - kProof));
        last = file.read(std::min<qint64>(kProof, size));
        if (prefix.size() != want || last.size() != std::min<qint64>(kProof, size)) {
            imageMessage(notJpeg, notJpegTitle);
            return false;
        }
        // Big-endian value of the last two bytes: FF D9 gives 255 * 256 + 217 = 65497. The casts
        // matter because char may be signed, and FF would then count as -1.
        const int endMarker = int(static_cast<unsigned char>(last[last.size() - 2])) * 256
                              + static_cast<unsigned char>(last[last.size() - 1]);
        bool needMore = false;
        check = pdf::readJpegHeader(prefix, size, endMarker, info, &unit, &needMore);
        if (!needMore || want == size)
            break;
    }
    file.close();
    const QString tail = QStringLiteral("Impossibilité d'ajouter l'image : ") + path + kCrLf + QStringLiteral("au fichier PDF.");
    switch (check) {
    case pdf::JpegCheck::Ok:
        break;
    case pdf::JpegCheck::NotJpeg:
        imageMessage(notJpeg, notJpegTitle);
        return false;
    case pdf::JpegCheck::BadMarker:
        imageMessage(QStringLiteral("Marqueur JPEG invalide") + kCrLf + tail + kCrLf
                         + QStringLiteral("Vérifiez que la taille de vos photos n'est pas trop importante."),
                     QStringLiteral("Fichier Image - OMBRIX"));
        return false;
    case pdf::JpegCheck::BadResolution:
        imageMessage(QStringLiteral("Résolution image invalide.") + QString::number(unit)
                         + QStringLiteral("Valid resolution is: 0, 1, 2.") + kCrLf
                         + QStringLiteral("Impossibilité d'ajouter l'image au fichier PDF."),
                     notJpegTitle);
        return false;
    case pdf::JpegCheck::Damaged:
        imageMessage(QStringLiteral("Fichier JPEG endommagé ou tronqué.") + kCrLf + tail,
                     QStringLiteral("Fichier Image - OMBRIX"));
        return false;
    case pdf::JpegCheck::Unsupported:
        imageMessage(QStringLiteral("Ce fichier JPEG n'est ni en niveaux de gris, ni en RVB, ni en CMJN 8 bits.")
                         + kCrLf + tail,
                     QStringLiteral("Fichier Image - OMBRIX"));
        return false;
    }
    record = ImageRecord();
    record.width = info.width;
    record.height = info.height;
    record.colorSpace = info.colorSpace;
    record.bitsPerComponent = info.bitsPerComponent;
    // The bytes themselves are read again when the document is written (one copy of the photos is
    // never held in memory); the two ends prove then that the file did not change meanwhile.
    record.path = path;
    record.length = size;
    // The prefix holds at least min(kProof, size) bytes, as its smallest length is 16 KB or the
    // whole file, so this matches the proof that PDFOutImages computes from the full file.
    record.proof = proofOf(prefix, last, size);
    return true;
}

// Returns pixels, not the document units PDFImage takes. 0 means the file was refused, after a
// message. The header is read from disk again on each call.
double ZeltPDF::PDFImageWidth(const QString &pFileName)
{
    ImageRecord record;
    if (!imageExtensionOk(pFileName, true) || !JPEGReadHeader(pFileName, record))
        return 0;
    return record.width;
}

double ZeltPDF::PDFImageHeight(const QString &pFileName)
{
    ImageRecord record;
    if (!imageExtensionOk(pFileName, true) || !JPEGReadHeader(pFileName, record))
        return 0;
    return record.height;
}

// Places a photo with its top left corner at x, y in document units. Both checks come before the
// counter moves, so a refused photo leaves no number, record or page content behind.
void ZeltPDF::PDFImage(const QString &pFileName, double x, double y, double w, double h, const QString &URLLink)
{
    if (!imageExtensionOk(pFileName, false))
        return;
    ImageRecord record;
    if (!JPEGReadHeader(pFileName, record))
        return;
    const double k = m_unitScale;
    // With both sizes 0, one pixel becomes one point. With one size 0, the other keeps the
    // proportions: a 400 x 200 photo with h = 50 gets w = 50 * 400 / 200 = 100.
    if (w == 0 && h == 0) {
        w = record.width / k;
        h = record.height / k;
    } else if (w == 0) {
        w = h * record.width / record.height;
    } else if (h == 0) {
        h = w * record.height / record.width;
    }
    ++m_imageCount;
    const int n = m_imageCount;
    if (m_images.size() < n)
        m_images.resize(n);
    // The record is moved away here, so its width and height must be used before this line.
    m_images[n - 1] = std::move(record);
    PDFAppendLine(m_pageContent, "q");
    // PDF measures y upwards from the page bottom, and the image is drawn from its lower left
    // corner. With k = 2, a page height of 800, y = 100 and h = 50, that corner is at 800 - 150 *
    // 2 = 500. The q and Q pair keeps the scaling from affecting what follows.
    PDFAppendLine(m_pageContent, PDFNumber(w * k, 2) + " 0 0 " + PDFNumber(h * k, 2) + " " + PDFNumber(x * k, 2) + " "
                                     + PDFNumber(pageHeight() - (y + h) * k, 2) + " cm /ImgJPEG" + integer(n)
                                     + " Do Q");
    // Must be set before PDFObjectLink, because PDFLink takes the clickable area from these two
    // fields.
    m_lastImageWidth = w;
    m_lastImageHeight = h;
    PDFObjectLink(URLLink, QStringLiteral("IMAGE"), x, y);
    m_curX = (x + w) * k;
    m_curY = (y + h) * k;
}

// Writes photo i, counted from 1 like the /ImgJPEG names in the page content. The JPEG bytes go
// out undecoded, as DCTDecode is the PDF filter for them.
void ZeltPDF::PDFOutImages(int i)
{
    const ImageRecord &r = m_images[i - 1];
    beginObject();
    QByteArray head = m_objectBuffer;
    PDFAppendLine(head, "<</Type /XObject");
    PDFAppendLine(head, "/Subtype /Image");
    PDFAppendLine(head, "/Filter [/DCTDecode ]");
    PDFAppendLine(head, "/Width " + integer(r.width));
    PDFAppendLine(head, "/Height " + integer(r.height));
    PDFAppendLine(head, "/ColorSpace /" + r.colorSpace.toLatin1());
    PDFAppendLine(head, "/BitsPerComponent " + integer(r.bitsPerComponent));
    // Counts the file's bytes only; the line break that opens the tail lies outside the stream
    // data.
    PDFAppendLine(head, "/Length " + integer(r.length));
    PDFAppendLine(head, "/Name /ImgJPEG" + integer(i) + ">>");
    PDFAppendLine(head, "stream");
    static const QByteArray tail = "\r\nendstream\r\nendobj\r\n\r\n";
    if (!m_output)
        writeRaw(nullptr, 0);
    // The photo as it was placed: same size, same first and last bytes (its header and end marker).
    const qint64 size = readWhole(r.path);
    const qsizetype n = size < 0 ? 0 : std::min<qsizetype>(kProof, size);
    // The size test must come first: after a failed read size is -1, and the pointer arithmetic on
    // the right would be invalid. All this happens before the object's offset is recorded or any
    // of its bytes are written.
    if (size != r.length
        || proofOf(QByteArrayView(m_readBuffer.constData(), n), QByteArrayView(m_readBuffer.constData() + size - n, n), size)
               != r.proof)
        raise(75, QStringLiteral("la photo %1 a changé ou disparu pendant la création du fichier PDF").arg(r.path));
    // One recorded write: the object's text, the file's bytes unchanged, its end.
    PDFNewObjectOffset(head.size() + r.length + tail.size());
    writeRaw(head);
    writeRaw(m_readBuffer.constData(), size);
    writeRaw(tail);
    m_objectBuffer.clear();
}

// ---------------------------------------------------------------------------------------------
// links
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFObjectLink(const QString &URLLink, const QString &kind, double x, double y)
{
    // PDFLink reads this flag to choose the image branch. It is cleared again below because with
    // an empty URL PDFLink never runs to reset it.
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
    // Picks the size of the clickable area, in document units rounded down: a width of 10.7 gives
    // 10. Only the last branch sets text, so for images, ellipses and rectangles PDFTextOut gets
    // an empty string.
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
    // The kind serves one link only; left in place, it would make the next plain text link take
    // the ellipse or rectangle branch.
    m_linkObjectKind.clear();
    // Without a separate target the text itself is the address, which is how PDFObjectLink passes
    // its URL.
    const QString link = str_Link.isEmpty() ? str_Text : str_Link;
    PDFAddLink(x, y, double(w), double(h), str_Text, link);
    PDFAppendLine(m_pageContent, "%FIN_LINK/%");
}

void ZeltPDF::PDFAddLink(double x, double y, double w, double h, const QString &text, const QString &link)
{
    const QString uri = link.isEmpty() ? text : link;
    if (uri.isEmpty() || !pdf::isSafeUri(uri))
        return; // no script or data link is ever made from data
    // Counted only once the address is accepted, so refused links leave no gap in the page's
    // numbering.
    ++m_pageLinkCount;
    const int n = m_pageLinkCount;
    if (m_pageNumber < 1 || m_pageNumber > 1000 || n > 1000)
        raise(9, QStringLiteral("lien %1 de la page %2").arg(n).arg(m_pageNumber));
    const double k = m_unitScale;
    QVector<Link> &links = m_linkTable[m_pageNumber];
    if (links.size() < n)
        links.resize(n);
    // Stored in points with y flipped to the top edge of the area: with k = 2, a page height of
    // 800 and y = 100, it is 600. The height stays positive.
    links[n - 1] = Link{x * k, pageHeight() - y * k, w * k, h * k, uri};
    // The two per-page lists grow together, so testing the size of one is enough. Pages count from
    // 1 and the lists from 0, while m_linkTable is indexed by the page number itself.
    if (m_pageHasLinks.size() < m_pageNumber) {
        m_pageHasLinks.resize(m_pageNumber);
        m_pageLinkCounts.resize(m_pageNumber);
    }
    m_pageHasLinks[m_pageNumber - 1] = true;
    m_pageLinkCounts[m_pageNumber - 1] = n;
}

} // namespace ombrix
