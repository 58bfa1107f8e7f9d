/*
 * Builds a zip package in a memory buffer and puts it on disk in one go, and escapes text for the
 * XML parts. Entries are added in order, then `finish` is called once. One flag carries the state:
 * the first failure clears it, later additions do nothing, and `finish` then leaves the target
 * alone.
 */
#include "platform/office/ZipWriter.h"

#include "platform/files/FileErrors.h"

#include <QBuffer>
#include <QFile>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace ombrix::office {

ZipWriter::ZipWriter(const QString &path)
    : m_path(path), m_buffer(std::make_unique<QBuffer>()), m_zip(std::make_unique<QuaZip>(m_buffer.get()))
{
    m_ok = m_zip->open(QuaZip::mdCreate);
}

ZipWriter::~ZipWriter()
{
    // Without `finish` the package is closed but nothing reaches the disk.
    if (m_zip->isOpen())
        m_zip->close();
}

bool ZipWriter::add(const QString &name, const QByteArray &data, bool stored)
{
    if (!m_ok)
        return false;
    QuaZipFile f(m_zip.get());
    QuaZipNewInfo info(name);
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const bool opened = stored ? f.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0)
                               : f.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    m_ok = opened && f.write(data) == data.size();
    f.close();
    // Closing can fail too, since it ends the entry's compressed data, so the error is read after
    // it.
    m_ok = m_ok && f.getZipError() == UNZ_OK;
    return m_ok;
}

bool ZipWriter::finish(QString *error)
{
    // Closing writes the package's directory into the buffer, so it must come before the data is
    // taken.
    m_zip->close();
    m_ok = m_ok && m_zip->getZipError() == 0;
    if (!m_ok) {
        if (error)
            *error = QString::fromUtf8("le contenu du fichier n'a pas pu être assemblé.");
        return false;
    }
    // The package is whole in memory: it replaces the target at once, or the old file stays.
    QString why;
    m_ok = FileErrors::writeWhole(m_path, m_buffer->data(), &why);
    if (!m_ok && error)
        *error = why;
    return m_ok;
}

QString xmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t v = c.unicode();
        // A valid pair is copied whole; the test below would drop both halves.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        // Drops lone surrogates and control characters other than tab, line feed and carriage
        // return.
        if (c.isSurrogate() || (v < 32 && v != 9 && v != 10 && v != 13) || v == 0xFFFE || v == 0xFFFF)
            continue;
        switch (v) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace ombrix::office
