/*
 * Keeps a record of files under a folder, each with its size and checksum, to tell later whether a
 * file is still as it was noted. `load` reads the record into the entries, `note`, `noteAsOnDisk`
 * and `forget` change them in memory, and `save` writes them back: a change not saved is lost.
 * `holds` compares an entry with the file on disk, summing it by the same code as `checksum`, so
 * that sums taken from memory and from disk can be compared.
 */
#include "platform/WrittenFiles.h"

#include "platform/FileErrors.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {

// A record far beyond any school's site is no record of ours.
constexpr qint64 kLargestRecord = qint64(64) << 20;

bool acceptablePath(const QString &relative)
{
    // The record has one entry a line, so a line break in a name would split its entry in two.
    if (relative.isEmpty() || relative.startsWith(u'/') || relative.contains(u'\n') || relative.contains(u'\r'))
        return false;
    // An empty part, "." or ".." is refused, so "a//b", "a/" and "../b" all fail: by its text a
    // name cannot climb out of the folder.
    const QStringList parts = relative.split(u'/');
    return std::none_of(parts.cbegin(), parts.cend(),
                        [](const QString &p) { return p.isEmpty() || p == u"." || p == u".."; });
}

// The checksum of the record: 64 bits from four lanes of 64-bit words, each multiplied, rotated and
// multiplied again, then merged and mixed. It tells a file changed since it was written (it is no
// guard against a change made to look the same), many times faster than the disk reads: a site's
// camera photos are summed on the copy worker without holding it up.
class Checksum {
public:
    void add(const unsigned char *p, size_t n)
    {
        m_length += n;
        // Bytes may come in pieces of any length with the same result. With 20 bytes pending and
        // 50 coming, 12 complete the buffer, 32 are taken straight from the input and 6 are left
        // pending.
        if (m_pending > 0) {
            const size_t take = std::min(n, sizeof m_buffer - m_pending);
            std::memcpy(m_buffer + m_pending, p, take);
            m_pending += take;
            p += take;
            n -= take;
            if (m_pending < sizeof m_buffer)
                return;
            stripe(m_buffer);
            m_pending = 0;
        }
        for (; n >= sizeof m_buffer; p += sizeof m_buffer, n -= sizeof m_buffer)
            stripe(p);
        // Fewer than 32 bytes are left and the buffer is free here, so they fit from its start.
        std::memcpy(m_buffer, p, n);
        m_pending = n;
    }
    // Works on a copy of the state, so more bytes may be added afterwards. The lanes count only
    // once a full 32-byte stripe has been taken; a shorter input starts from a constant.
    QByteArray hex() const
    {
        std::uint64_t h = m_striped ? rotl(m_lane[0], 1) + rotl(m_lane[1], 7) + rotl(m_lane[2], 12) + rotl(m_lane[3], 18)
                                    : kP5;
        if (m_striped)
            for (const std::uint64_t lane : m_lane)
                h = (h ^ round(0, lane)) * kP1 + kP4;
        h += m_length;
        size_t i = 0;
        // The bytes that filled no stripe go in by eights, then a four, then singly: 15 pending
        // bytes make one word of 8, one of 4 and three single bytes.
        for (; i + 8 <= m_pending; i += 8)
            h = rotl(h ^ round(0, word64(m_buffer + i)), 27) * kP1 + kP4;
        if (i + 4 <= m_pending) {
            h = rotl(h ^ (std::uint64_t(word32(m_buffer + i)) * kP1), 23) * kP2 + kP3;
            i += 4;
        }
        for (; i < m_pending; ++i)
            h = rotl(h ^ (m_buffer[i] * kP5), 11) * kP1;
        h ^= h >> 33;
        h *= kP2;
        h ^= h >> 29;
        h *= kP3;
        h ^= h >> 32;
        // Padded with zeros because `load` takes only checksums of exactly 16 characters.
        return QByteArray::number(qulonglong(h), 16).rightJustified(16, '0');
    }

private:
    static constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL, kP2 = 0xC2B2AE3D27D4EB4FULL,
                                   kP3 = 0x165667B19E3779F9ULL, kP4 = 0x85EBCA77C2B2AE63ULL,
                                   kP5 = 0x27D4EB2F165667C5ULL;
    static std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
    static std::uint64_t round(std::uint64_t acc, std::uint64_t input) { return rotl(acc + input * kP2, 31) * kP1; }
    static std::uint64_t word64(const unsigned char *p)
    {
        std::uint64_t v;
        // Copied rather than read through a cast pointer, as `p` may have any alignment; the fixed
        // byte order gives the same sum on every machine.
        std::memcpy(&v, p, 8);
        return qFromLittleEndian(v);
    }
    static std::uint32_t word32(const unsigned char *p)
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return qFromLittleEndian(v);
    }
    void stripe(const unsigned char *p)
    {
        m_striped = true;
        for (int k = 0; k < 4; ++k)
            m_lane[k] = round(m_lane[k], word64(p + 8 * k));
    }

    std::uint64_t m_lane[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
    unsigned char m_buffer[32] = {};
    size_t m_pending = 0;
    std::uint64_t m_length = 0;
    bool m_striped = false;
};

} // namespace

WrittenFiles::WrittenFiles(const QString &folder, const QString &recordName)
    : m_folder(folder), m_record(folder + u'/' + recordName)
{
}

QByteArray WrittenFiles::checksum(const QByteArray &bytes)
{
    Checksum sum;
    sum.add(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
    return sum.hex();
}

QByteArray WrittenFiles::checksumOfFile(const QString &path, qint64 *size)
{
    // A link as the last part of the path makes the open fail, and a pipe without a writer does
    // not block it; the check on the open descriptor then refuses whatever is not a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    Checksum sum;
    std::vector<unsigned char> buffer(size_t(1) << 18);
    qint64 total = 0;
    bool failed = false;
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        sum.add(buffer.data(), size_t(n));
        total += n;
    }
    ::close(fd);
    // A read that fails midway gives an empty checksum and leaves `size` untouched, so a partial
    // sum is not taken for the file's.
    if (failed)
        return {};
    if (size)
        *size = total;
    return sum.hex();
}

void WrittenFiles::load()
{
    // Cleared first: a record that is absent, too large or not a regular file leaves an empty
    // list, not the earlier one.
    m_entries.clear();
    struct stat st {};
    if (::lstat(QFile::encodeName(m_record).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || st.st_size > kLargestRecord)
        return;
    QFile f(m_record);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Only the first two spaces separate fields, so a name may hold spaces: "00000000000000ff
        // 12 a b.jpg" gives size 12 and the name "a b.jpg". Lines that do not parse are skipped
        // and the others kept.
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        if (second < 0)
            continue;
        bool ok = false;
        const qint64 size = line.mid(first + 1, second - first - 1).toLongLong(&ok);
        const QByteArray sum = line.left(first);
        const QString relative = QString::fromUtf8(line.mid(second + 1));
        if (ok && size >= 0 && sum.size() == 16 && acceptablePath(relative))
            m_entries.insert(relative, {size, sum});
    }
}

bool WrittenFiles::holds(const QString &relative) const
{
    const auto it = m_entries.constFind(relative);
    if (it == m_entries.cend())
        return false;
    const QString path = m_folder + u'/' + relative;
    struct stat st {};
    // The size is compared first, which spares reading a file whose length already differs.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != it->size)
        return false;
    qint64 size = -1;
    const QByteArray sum = checksumOfFile(path, &size);
    // The size is compared again with the bytes actually read, as the file may have changed since
    // the first look.
    return size == it->size && sum == it->checksum;
}

void WrittenFiles::note(const QString &relative, qint64 size, const QByteArray &checksum)
{
    if (acceptablePath(relative))
        m_entries.insert(relative, {size, checksum});
}

bool WrittenFiles::noteAsOnDisk(const QString &relative)
{
    qint64 size = -1;
    const QByteArray sum = checksumOfFile(m_folder + u'/' + relative, &size);
    if (sum.isEmpty()) {
        // A file that cannot be read loses its older entry too, so the record does not go on
        // describing it.
        forget(relative);
        return false;
    }
    note(relative, size, sum);
    return true;
}

void WrittenFiles::forget(const QString &relative) { m_entries.remove(relative); }

QStringList WrittenFiles::listed() const
{
    QStringList names = m_entries.keys();
    // Sorted so that the same entries give the same bytes in the record.
    names.sort();
    return names;
}

QByteArray WrittenFiles::bytes() const
{
    QByteArray out;
    for (const QString &name : listed()) {
        const Entry e = m_entries.value(name);
        out += e.checksum + ' ' + QByteArray::number(e.size) + ' ' + name.toUtf8() + '\n';
    }
    return out;
}

bool WrittenFiles::save(QString *errorText) const
{
    // `load` refuses a record that is a symbolic link, so one written through a link would not be
    // read back.
    return FileErrors::writeWhole(m_record, bytes(), errorText, false, AtLink::Replace);
}

} // namespace ombrix
