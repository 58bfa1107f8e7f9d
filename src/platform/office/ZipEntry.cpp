#include "platform/office/ZipEntry.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace ombrix::office {

ZipEntry::ZipEntry(QuaZip &zip, const QString &name, qint64 limit) : m_limit(limit)
{
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return;
    QuaZipFileInfo64 info;
    if (zip.getCurrentFileInfo(&info) && qint64(info.uncompressedSize) > limit) {
        m_found = true; // a part that says it is larger than the limit is not inflated at all
        m_exceeded = true;
        QIODevice::open(QIODevice::ReadOnly);
        return;
    }
    m_file = std::make_unique<QuaZipFile>(&zip);
    if (!m_file->open(QIODevice::ReadOnly))
        return;
    m_found = true;
    QIODevice::open(QIODevice::ReadOnly);
}

ZipEntry::~ZipEntry()
{
    if (m_file && m_file->isOpen())
        m_file->close();
}

qint64 ZipEntry::readData(char *data, qint64 maxSize)
{
    if (!m_found || m_exceeded)
        return -1;
    const qint64 room = m_limit - m_total;
    if (room <= 0) {
        // One byte beyond the limit tells a long entry from one that ends exactly there.
        char probe;
        if (m_file->read(&probe, 1) > 0)
            m_exceeded = true;
        return -1;
    }
    const qint64 n = m_file->read(data, std::min(maxSize, room));
    if (n > 0)
        m_total += n;
    return n == 0 ? -1 : n;
}

bool hasEntry(QuaZip &zip, const QString &name)
{
    return zip.setCurrentFile(name, QuaZip::csInsensitive);
}

} // namespace ombrix::office
