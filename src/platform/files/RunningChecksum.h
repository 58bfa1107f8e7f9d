#pragma once
// The checksum of the files' record (`WrittenFiles`), computed as bytes come: XXH64, xxHash's 64-bit
// hash with seed 0, written out here (four lanes of 64-bit words, each multiplied, rotated and
// multiplied again, then merged and mixed), given as 16 hexadecimal digits. The sums of records
// already written depend on it: a test pins them. It tells a file changed since it was written by
// accident or by another program's ordinary writes; it is no guard against a file crafted to give the
// same sum (it is not a cryptographic hash). It runs many times faster than the disk reads: a site's
// camera photos are summed on the copy worker without holding it up, and a file written through
// `SafeFile` can be summed as it is written.
#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ombrix {

class RunningChecksum {
public:
    void add(const unsigned char *p, size_t n)
    {
        m_length += n;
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
        if (n >= sizeof m_buffer) {
            // The lanes in locals: stored through the member array, each stripe would wait for the
            // stores of the one before (the bytes read may alias them), several times slower.
            std::uint64_t a = m_lane[0], b = m_lane[1], c = m_lane[2], d = m_lane[3];
            for (; n >= sizeof m_buffer; p += sizeof m_buffer, n -= sizeof m_buffer) {
                a = round(a, word64(p));
                b = round(b, word64(p + 8));
                c = round(c, word64(p + 16));
                d = round(d, word64(p + 24));
            }
            m_lane[0] = a;
            m_lane[1] = b;
            m_lane[2] = c;
            m_lane[3] = d;
            m_striped = true;
        }
        std::memcpy(m_buffer, p, n);
        m_pending = n;
    }
    QByteArray hex() const
    {
        std::uint64_t h = m_striped ? rotl(m_lane[0], 1) + rotl(m_lane[1], 7) + rotl(m_lane[2], 12) + rotl(m_lane[3], 18)
                                    : kP5;
        if (m_striped)
            for (const std::uint64_t lane : m_lane)
                h = (h ^ round(0, lane)) * kP1 + kP4;
        h += m_length;
        size_t i = 0;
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

} // namespace ombrix
