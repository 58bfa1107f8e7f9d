#include "outputs/pdf/layouts/PhotoSize.h"

#include "outputs/pdf/writer/JpegHeader.h"
#include "outputs/toolkit/CellGeometry.h"
#include "platform/pictures/UprightPhoto.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix::pdflayouts {

namespace {
bool isJpegName(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString ext = path.mid(dot + 1).toLower();
    return ext.size() < 5 && (ext == u"jpg" || ext == u"jpeg");
}
} // namespace

PhotoSize measurePicture(const QString &path)
{
    PhotoSize p;
    const QString t = path.trimmed();
    if (t.isEmpty())
        return p;
    const QFileInfo fi(t);
    if (!fi.exists() || !fi.isFile())
        return p;
    const QSize size = uprightPhotoSize(t);
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return p;
    p.present = true;
    p.width = size.width();
    p.height = size.height();
    return p;
}

PhotoSize measurePhoto(const QString &path)
{
    const QString t = path.trimmed();
    if (!isJpegName(t)) {
        PhotoSize p = measurePicture(t);
        p.otherFormat = !t.isEmpty() && QFileInfo(t).isFile();
        return p;
    }
    PhotoSize p;
    // The JPEG is checked the way the writer will read it, so a photo it would refuse is left out
    // quietly instead of stopping on a message for every cell. The headers are read from the start
    // of the file (more of it only when they run further) and the end marker from its last bytes,
    // with plain system calls: this runs once per cell of a board.
    const QByteArray name = QFile::encodeName(t);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a FIFO never blocks
    if (fd < 0) {
        p.unreadable = QFileInfo(t).isFile(); // there, but not to be read (no permission)
        return p;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) // a folder is no photo
        return p;
    // From here the file is there and is a file: whatever stops the reading makes it unreadable.
    p.unreadable = true;
    const qint64 size = st.st_size;
    if (size < 250 || size > (qint64(1) << 31))
        return p;
    unsigned char tail[2];
    if (::pread(fd, tail, 2, size - 2) != 2)
        return p;
    const int endMarker = tail[0] * 256 + tail[1];
    pdf::JpegInfo info;
    qint64 want = 4096;
    QByteArray prefix;
    for (;;) {
        want = std::min(want, size);
        prefix.resize(want);
        qint64 got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd, prefix.data() + got, size_t(want - got), got);
            if (n <= 0)
                return p;
            got += n;
        }
        bool needMore = false;
        const pdf::JpegCheck check = pdf::readJpegHeader(prefix, size, endMarker, info, nullptr, &needMore);
        if (needMore && want < size) {
            want *= 4;
            continue;
        }
        if (check != pdf::JpegCheck::Ok || info.width <= 0 || info.height <= 0)
            return p;
        break;
    }
    p.unreadable = false;
    p.present = true;
    p.drawable = true;
    p.width = info.shownWidth(); // the size the writer places it at, turned as its orientation says
    p.height = info.shownHeight();
    return p;
}

FittedPhoto fitPhoto(const PhotoSize &photo, double w, double h, double pageRoom)
{
    FittedPhoto f;
    if (!photo.present)
        return f;
    const QSizeF box = print::fitPicture(photo.width, photo.height, w, h);
    f.w = box.width();
    f.h = box.height();
    if (pageRoom < f.h) {
        f.h = pageRoom;
        f.w = photo.width * f.h / photo.height;
    }
    return f;
}

double photoTop(int align, double top, double room, double h)
{
    return print::alignedTop(align, top, room, h);
}

} // namespace ombrix::pdflayouts
