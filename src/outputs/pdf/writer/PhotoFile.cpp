#include "outputs/pdf/writer/PhotoFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix::pdf {

PhotoFile::PhotoFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = qint64(st.st_size);
}

PhotoFile::~PhotoFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PhotoFile::readAt(qint64 offset, char *dest, qint64 length) const
{
    if (m_fd < 0 || offset < 0 || length < 0)
        return false;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, dest + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

size_t proofHash(const char *data, qint64 length, size_t seed)
{
    // Four independent lanes over 8-byte words, then the tail.
    constexpr quint64 k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
    auto mix = [](quint64 h, quint64 w) {
        h ^= w * k2;
        h = (h << 31) | (h >> 33);
        return h * k1;
    };
    auto word = [data](qint64 at) {
        quint64 w;
        std::memcpy(&w, data + at, 8);
        return w;
    };
    quint64 l0 = quint64(seed) ^ k1, l1 = quint64(seed) + k2, l2 = quint64(seed) * k1 + 1, l3 = ~quint64(seed);
    qint64 i = 0;
    // The bulk: an odd multiplier after each word keeps every lane a bijection of each word it takes,
    // so a change within one word always changes the result; the lanes are mixed fully below.
    for (; i + 32 <= length; i += 32) {
        l0 = (l0 ^ word(i)) * k1;
        l1 = (l1 ^ word(i + 8)) * k2;
        l2 = (l2 ^ word(i + 16)) * k1;
        l3 = (l3 ^ word(i + 24)) * k2;
    }
    quint64 h = quint64(length) * k1;
    h = mix(mix(mix(mix(h, l0), l1), l2), l3);
    for (; i + 8 <= length; i += 8)
        h = mix(h, word(i));
    quint64 last = 0;
    if (i < length)
        std::memcpy(&last, data + i, size_t(length - i));
    h = mix(h, last ^ quint64(length - i));
    h ^= h >> 29;
    return size_t(h);
}

} // namespace ombrix::pdf
