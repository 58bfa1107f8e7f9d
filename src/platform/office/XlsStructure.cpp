/*
 * Decides from a file's bytes alone whether it is a readable, password-protected or damaged .xls
 * workbook. CompoundFile checks the header and builds the allocation table, which leads to the
 * directory, which leads to the mini stream, so these steps run in that order. It then gathers the
 * workbook's scattered sectors into one contiguous array, and Biff walks the records in it,
 * remembering the current sheet's dimensions and the shared-string count to judge later cells.
 * Both classes only point into the bytes they are given, which must outlive them. The first rule
 * broken ends the work with Damaged.
 */
#include "platform/office/XlsStructure.h"

#include <QByteArrayView>
#include <cstring>
#include <vector>

namespace ombrix::office::detail {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kNoStream = 0xFFFFFFFFu;
// Streams shorter than this live in the mini stream, the others in ordinary sectors: 4095 bytes is
// small, 4096 is not.
constexpr quint32 kMiniCutoff = 4096;
constexpr int kMaxRecord = 8224; // the longest BIFF record

// Reads byte by byte, so the result depends neither on alignment nor on the machine's byte order:
// the bytes 09 08 give 0x0809. The caller makes sure the bytes exist.
quint16 le16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, as shifting a plain int by 24 could reach the sign bit.
quint32 le32(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }

// The compound file: its sectors, allocation tables and directory.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray &file) : m_data(reinterpret_cast<const uchar *>(file.constData())), m_size(quint64(file.size())) {}

    bool load()
    {
        static const uchar kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        // The header takes 512 bytes, so this length test must precede every fixed offset read
        // below.
        if (m_size < 512 || std::memcmp(m_data, kSignature, 8) != 0)
            return false;
        const quint16 major = le16(m_data + 0x1A);
        const quint16 shift = le16(m_data + 0x1E);
        if (le16(m_data + 0x1C) != 0xFFFE || le16(m_data + 0x20) != 6 || le32(m_data + 0x38) != kMiniCutoff)
            return false;
        // Version 3 goes with sectors of 512 bytes (1 << 9) and version 4 with 4096 (1 << 12); any
        // other pairing is refused.
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)))
            return false;
        m_v4 = major == 4;
        m_sector = 1u << shift;
        if (m_size < m_sector * 2)
            return false;
        // The header fills the first sector's place, hence the minus one: 5120 bytes in sectors of
        // 512 give 9 sectors, numbered 0 to 8. A partial sector at the end is not counted, so no
        // sector number below this can reach past the data.
        m_sectors = quint32(m_size / m_sector - 1); // whole sectors after the header
        return loadFat() && loadDirectory() && loadMiniStream();
    }

    // The bytes of the first stream named `name` (ASCII), false when there is none.
    bool stream(const char *name, QByteArray &out) const
    {
        const qsizetype n = qsizetype(std::strlen(name));
        for (quint32 i = 0; i < m_entries; ++i) {
            const uchar *e = entry(i);
            // The directory stores a name's length in bytes, terminator included: "Workbook" has 8
            // letters, so (8 + 1) * 2 = 18. Type 2 marks a stream, so a storage of the same name
            // is passed over.
            if (e[0x42] != 2 || le16(e + 0x40) != (n + 1) * 2)
                continue;
            bool same = true;
            for (qsizetype k = 0; k < n && same; ++k)
                same = e[2 * k] == uchar(name[k]) && e[2 * k + 1] == 0;
            if (same)
                return streamBytes(e, out);
        }
        return false;
    }

private:
    // Sector 0 starts right after the header's sector: with 512-byte sectors, sector 3 starts at 4
    // * 512 = 2048. Callers check the number against m_sectors first.
    const uchar *sectorData(quint32 s) const { return m_data + quint64(s + 1) * m_sector; }

    // The sectors of a chain of `fat`, in order; false on a sector outside the file, a loop, or a
    // chain that does not end.
    bool chain(const std::vector<quint32> &fat, quint32 start, quint32 limit, std::vector<quint32> &out) const
    {
        // Each table slot holds the number of the next sector: from 0, with fat[0] = 2 and fat[2]
        // the end mark, the result is {0, 2}. A start that is already the end mark succeeds with
        // an empty list, so callers also test the number of sectors they got.
        out.clear();
        std::vector<bool> seen(limit, false);
        for (quint32 s = start; s != kEndOfChain; s = fat[s]) {
            // `limit` bounds the sectors that exist, fat.size() the table slots that can be read;
            // both are needed since either may be smaller. Refusing a sector seen before means the
            // walk takes at most `limit` steps.
            if (s >= limit || s >= fat.size() || seen[s])
                return false;
            seen[s] = true;
            out.push_back(s);
        }
        return true;
    }

    bool loadFat()
    {
        const quint32 fatSectors = le32(m_data + 0x2C);
        const quint32 perSector = m_sector / 4;
        // Also bounds the memory reserved below, since the table cannot claim more sectors than
        // the data holds.
        if (fatSectors == 0 || fatSectors > m_sectors)
            return false;
        std::vector<quint32> fatList;
        // The header has room for the first 109 sector numbers of the table; any beyond that come
        // from the chain of extra list sectors read next.
        for (quint32 i = 0; i < 109 && fatList.size() < fatSectors; ++i)
            fatList.push_back(le32(m_data + 0x4C + 4 * i));
        quint32 difat = le32(m_data + 0x44);
        quint32 difatCount = le32(m_data + 0x48);
        std::vector<bool> seen(m_sectors, false);
        while (fatList.size() < fatSectors) {
            // Fails when the list still lacks entries but the chain is used up, leaves the data or
            // comes back on itself.
            if (difatCount == 0 || difat >= m_sectors || seen[difat])
                return false;
            seen[difat] = true;
            --difatCount;
            const uchar *d = sectorData(difat);
            // The last slot of a list sector is not an entry but the link to the next one: of 128
            // slots in 512 bytes, 127 are entries.
            for (quint32 i = 0; i + 1 < perSector && fatList.size() < fatSectors; ++i)
                fatList.push_back(le32(d + 4 * i));
            difat = le32(d + 4 * (perSector - 1));
        }
        m_fat.reserve(size_t(fatSectors) * perSector);
        for (quint32 s : fatList) {
            // The numbers gathered above were copied unchecked, so this test must come before
            // sectorData().
            if (s >= m_sectors)
                return false;
            const uchar *d = sectorData(s);
            for (quint32 i = 0; i < perSector; ++i)
                m_fat.push_back(le32(d + 4 * i));
        }
        return true;
    }

    bool loadDirectory()
    {
        std::vector<quint32> sectors;
        if (!chain(m_fat, le32(m_data + 0x30), m_sectors, sectors) || sectors.empty())
            return false;
        // Only version 4 files are held to the number of directory sectors given in the header.
        if (m_v4 && le32(m_data + 0x28) != sectors.size())
            return false;
        for (quint32 s : sectors)
            m_dir.append(reinterpret_cast<const char *>(sectorData(s)), m_sector);
        // Entries take 128 bytes, so even the smallest directory, one sector of 512 bytes, has 4
        // and entry(0) exists.
        m_entries = quint32(m_dir.size() / 128);
        for (quint32 i = 0; i < m_entries; ++i) {
            const uchar *e = entry(i);
            const quint16 nameBytes = le16(e + 0x40);
            const uchar type = e[0x42];
            // 64 bytes is 32 UTF-16 units. The types left are 0, 1, 2 and 5.
            if (nameBytes > 64 || nameBytes % 2 != 0 || type > 5 || type == 3 || type == 4)
                return false;
            // The root, type 5, must be the first entry and the only one; loadMiniStream() counts
            // on finding it at index 0.
            if ((i == 0) != (type == 5))
                return false;
            // The links to the two siblings and to the child must name an existing entry or none.
            for (int link : {0x44, 0x48, 0x4C}) {
                const quint32 id = le32(e + link);
                if (id != kNoStream && id >= m_entries)
                    return false;
            }
            // Sizes are read elsewhere as 32 bits, so in version 4, where the field has 64, the
            // upper half must be zero.
            if ((type == 2 || type == 5) && m_v4 && le32(e + 0x7C) != 0)
                return false;
        }
        return true;
    }

    bool loadMiniStream()
    {
        const uchar *root = entry(0);
        const quint32 size = le32(root + 0x78);
        std::vector<quint32> sectors;
        // The root entry's own chain holds the mini stream. With size 0 the chain is not followed
        // and m_mini stays empty, so any small stream with content will then be refused.
        if (size > 0) {
            if (!chain(m_fat, le32(root + 0x74), m_sectors, sectors) || quint64(sectors.size()) * m_sector < size)
                return false;
            for (quint32 s : sectors)
                m_mini.append(reinterpret_cast<const char *>(sectorData(s)), m_sector);
            // Cut to the declared size, from which streamBytes() derives how many 64-byte mini
            // sectors exist.
            m_mini.truncate(size);
        }
        const quint32 miniFatSectors = le32(m_data + 0x40);
        const quint32 first = le32(m_data + 0x3C);
        // A header that counts no mini table sectors must not point to one either.
        if (miniFatSectors == 0)
            return first == kEndOfChain || first == kNoStream;
        if (!chain(m_fat, first, m_sectors, sectors) || sectors.size() != miniFatSectors)
            return false;
        for (quint32 s : sectors) {
            const uchar *d = sectorData(s);
            for (quint32 i = 0; i < m_sector / 4; ++i)
                m_miniFat.push_back(le32(d + 4 * i));
        }
        // Every stream of the directory lies whole where its size says.
        for (quint32 i = 1; i < m_entries; ++i) {
            // The bytes are gathered only to learn whether they can be, then dropped. The root at
            // index 0 is left out, as its chain was followed above.
            QByteArray bytes;
            if (entry(i)[0x42] == 2 && !streamBytes(entry(i), bytes))
                return false;
        }
        return true;
    }

    bool streamBytes(const uchar *e, QByteArray &out) const
    {
        out.clear();
        const quint32 size = le32(e + 0x78);
        // An empty stream is accepted whatever start sector its entry gives.
        if (size == 0)
            return true;
        std::vector<quint32> sectors;
        if (size < kMiniCutoff) {
            // Mini sectors have a table and numbering of their own. A small stream of 100 bytes
            // needs at least two of them, 128 bytes, and is cut back to 100 at the end.
            const quint32 miniSectors = quint32(m_mini.size() / 64);
            if (!chain(m_miniFat, le32(e + 0x74), miniSectors, sectors) || quint64(sectors.size()) * 64 < size)
                return false;
            for (quint32 s : sectors)
                out.append(m_mini.constData() + qsizetype(s) * 64, 64);
        } else {
            if (!chain(m_fat, le32(e + 0x74), m_sectors, sectors) || quint64(sectors.size()) * m_sector < size)
                return false;
            for (quint32 s : sectors)
                out.append(reinterpret_cast<const char *>(sectorData(s)), m_sector);
        }
        // The last sector is usually part filled: 5000 bytes in sectors of 512 take 10, or 5120
        // bytes, of which 120 are dropped here. Sectors beyond the declared size go the same way.
        out.truncate(size);
        return true;
    }

    const uchar *entry(quint32 i) const { return reinterpret_cast<const uchar *>(m_dir.constData()) + qsizetype(i) * 128; }

    const uchar *m_data;
    quint64 m_size;
    bool m_v4 = false;
    quint32 m_sector = 512;
    quint32 m_sectors = 0;
    std::vector<quint32> m_fat, m_miniFat;
    QByteArray m_dir, m_mini;
    quint32 m_entries = 0;
};

// The BIFF records of a workbook stream.
class Biff {
public:
    explicit Biff(const QByteArray &stream) : m_s(reinterpret_cast<const uchar *>(stream.constData())), m_size(stream.size()) {}

    XlsCheck check()
    {
        // The shortest start is a 4-byte record header and the 8-byte body of the opening record,
        // whose first field is the version read next.
        if (m_size < 4 + 8 || le16(m_s) != 0x0809)
            return XlsCheck::Damaged;
        const quint16 version = le16(m_s + 4);
        if (version != 0x0600 && version != 0x0500)
            return XlsCheck::Damaged;
        m_biff8 = version == 0x0600;
        // Fewer than 4 bytes left at the end cannot hold a record header and are ignored.
        for (qsizetype pos = 0; pos + 4 <= m_size;) {
            const quint16 type = le16(m_s + pos);
            const int len = le16(m_s + pos + 2);
            if (len > kMaxRecord || pos + 4 + len > m_size)
                return XlsCheck::Damaged;
            // Must come before the call to record(), which would judge encrypted content as
            // damage. Records ahead of this one still have to pass.
            if (type == 0x002F) // FILEPASS: what follows is encrypted
                return XlsCheck::Protected;
            if (!record(type, m_s + pos + 4, len, pos + 4 + len))
                return XlsCheck::Damaged;
            // Steps over one record only, so CONTINUE records already used by sst() come through
            // this loop again and pass by the default case.
            pos += 4 + len;
        }
        return XlsCheck::Readable;
    }

private:
    // Whether a string of `chars` characters (1 or 2 bytes each by `flags`) fits from `at` in a record of `len`.
    static bool fits(int at, quint32 chars, uchar flags, int len) { return at + qint64(chars) * ((flags & 1) ? 2 : 1) <= len; }

    bool cellAt(quint32 row, quint32 col) const
    {
        // The last row and column are exclusive: with m_rowLast at 10, rows 0 to 9 pass. A cell
        // met before its sheet's DIMENSION is refused.
        return m_dimension && row < m_rowLast && col < m_colLast;
    }

    bool record(quint16 type, const uchar *d, int len, qsizetype next)
    {
        switch (type) {
        case 0x0809: // BOF: a new substream
            if (len < 8)
                return false;
            // Each sheet must state its own dimensions, or its cells would be measured against the
            // previous sheet's. The shared strings are kept, as they serve the whole workbook.
            m_dimension = false;
            return true;
        case 0x0085: // BOUNDSHEET
            if (le32(d) >= quint32(m_size))
                return false;
            // The name starts after the two bytes of length and flags: 5 characters of one byte
            // end at 8 + 5 = 13, which must not exceed `len`. Older files have no flags byte, so
            // their name starts at 7.
            if (m_biff8)
                return len >= 8 && fits(8, d[6], d[7], len);
            return len >= 7 && 7 + d[6] <= len;
        case 0x00FC: // SST
            return m_biff8 && sst(d, len, next);
        case 0x00FD: // LABELSST
            // The index is meaningful only once the table was read whole, so the table must come
            // before the cells that use it.
            return len >= 10 && m_sstLoaded && le32(d + 6) < m_sstCount && cellAt(le16(d), le16(d + 2));
        case 0x0204: // LABEL
        case 0x00D6: // RSTRING
            if (!cellAt(le16(d), le16(d + 2)) || len < 8)
                return false;
            if (m_biff8)
                return len >= 9 && fits(9, le16(d + 6), d[8], len);
            return 8 + le16(d + 6) <= len;
        case 0x0203: // NUMBER
            return len >= 14 && cellAt(le16(d), le16(d + 2));
        case 0x027E: // RK
            return len >= 10 && cellAt(le16(d), le16(d + 2));
        case 0x0201: // BLANK
            return len >= 6 && cellAt(le16(d), le16(d + 2));
        case 0x0205: // BOOLERR
            return len >= 8 && cellAt(le16(d), le16(d + 2));
        case 0x0006: // FORMULA
            return len >= 20 && cellAt(le16(d), le16(d + 2));
        case 0x00BD: // MULRK
        case 0x00BE: { // MULBLANK
            // Both records are a row, a first column, one unit per cell and a last column, so 6
            // bytes frame the units. A MULRK of 24 bytes holds (24 - 6) / 6 = 3 cells; starting at
            // column 2, its last column must be 4.
            const int unit = type == 0x00BD ? 6 : 2;
            if (len < 6 || (len - 6) % unit != 0)
                return false;
            const int count = (len - 6) / unit;
            const quint16 first = le16(d + 2), last = le16(d + len - 2);
            return count > 0 && last == first + count - 1 && cellAt(le16(d), first) && cellAt(le16(d), last);
        }
        case 0x0200: { // DIMENSION
            quint32 rowFirst, rowLast;
            quint16 colFirst, colLast;
            if (m_biff8) {
                if (len < 14)
                    return false;
                rowFirst = le32(d), rowLast = le32(d + 4), colFirst = le16(d + 8), colLast = le16(d + 10);
            } else {
                if (len < 10)
                    return false;
                rowFirst = le16(d), rowLast = le16(d + 2), colFirst = le16(d + 4), colLast = le16(d + 6);
            }
            // The limits of the format, 65536 rows and 256 columns, may be reached because the
            // last values are one past the end.
            if (rowFirst > rowLast || colFirst > colLast || rowLast > 65536 || colLast > 256)
                return false;
            m_dimension = true;
            m_rowLast = rowLast;
            m_colLast = colLast;
            return true;
        }
        case 0x041E: // FORMAT
            if (m_biff8)
                return len >= 5 && fits(5, le16(d + 2), d[4], len);
            return len >= 3 && 3 + d[2] <= len;
        case 0x001E: // FORMAT of the older files
            return len >= 1 && 1 + d[0] <= len;
        case 0x00E0: // XF
            return len >= (m_biff8 ? 20 : 16);
        case 0x0042: // CODEPAGE
        case 0x0022: // DATEMODE
            return len >= 2;
        // Other types have only their length checked, by check().
        default:
            return true;
        }
    }

    // The shared strings: the table and the CONTINUE records that follow it, every string whole.
    bool sst(const uchar *d, int len, qsizetype next)
    {
        // A second table is refused: it would change the count that cells already read were
        // checked against.
        if (len < 8 || m_sstLoaded)
            return false;
        m_sstCount = le32(d + 4);
        std::vector<QByteArrayView> parts{QByteArrayView(d + 8, len - 8)};
        // Collects the following CONTINUE records as further parts without joining them, because
        // the place where a string is cut changes how it is read.
        for (qsizetype pos = next; pos + 4 <= m_size && le16(m_s + pos) == 0x003C;) {
            const int clen = le16(m_s + pos + 2);
            if (clen > kMaxRecord || pos + 4 + clen > m_size)
                return false;
            parts.emplace_back(m_s + pos + 4, clen);
            pos += 4 + clen;
        }
        // The position in the parts, shared and moved by all the helpers below.
        size_t part = 0;
        qsizetype at = 0;
        auto left = [&] { return parts[part].size() - at; };
        // Moves to the next part when the current one is used up; false when there is none.
        auto advance = [&] {
            while (part < parts.size() && left() == 0) {
                ++part;
                at = 0;
            }
            return part < parts.size();
        };
        auto byte = [&](uchar &b) {
            if (!advance())
                return false;
            b = uchar(parts[part][at++]);
            return true;
        };
        // Works byte by byte, so a number may begin in one part and end in the next.
        auto word = [&](quint32 &v, int bytes) {
            v = 0;
            for (int k = 0; k < bytes; ++k) {
                uchar b;
                if (!byte(b))
                    return false;
                v |= quint32(b) << (8 * k);
            }
            return true;
        };
        auto skip = [&](quint64 n) {
            while (n > 0) {
                if (!advance())
                    return false;
                const quint64 step = std::min<quint64>(n, quint64(left()));
                at += qsizetype(step);
                n -= step;
            }
            return true;
        };
        // The count needs no bound of its own: each string takes at least 3 bytes, so a false
        // count soon runs out of data and fails.
        for (quint32 i = 0; i < m_sstCount; ++i) {
            quint32 chars = 0, runs = 0, ext = 0;
            uchar flags = 0;
            // Bit 1 means two-byte characters, bit 4 extra data and bit 8 formatting runs; the
            // mask 0xF2 refuses all the others.
            if (!word(chars, 2) || !byte(flags) || (flags & 0xF2) != 0)
                return false;
            if ((flags & 8) && !word(runs, 2))
                return false;
            if ((flags & 4) && !word(ext, 4))
                return false;
            // The characters; a part that ends among them is followed by one starting with its own flags.
            while (chars > 0) {
                // advance() would not do here, as it knows nothing of the flags byte. With 10
                // one-byte characters and 6 bytes left, 6 are taken; if the next part's flags say
                // two bytes, the other 4 take 8 bytes.
                if (left() == 0) {
                    ++part;
                    at = 0;
                    if (part >= parts.size() || parts[part].isEmpty())
                        return false;
                    flags = uchar(parts[part][at++]);
                    if ((flags & 0xFE) != 0)
                        return false;
                }
                const int width = (flags & 1) ? 2 : 1;
                const quint64 here = quint64(left()) / width;
                // Happens when a single byte is left for a two-byte character: a character may not
                // be split between parts.
                if (here == 0)
                    return false;
                const quint64 take = std::min<quint64>(chars, here);
                at += qsizetype(take * width);
                chars -= quint32(take);
            }
            // Formatting runs take 4 bytes each, so 2 runs and 10 extra bytes skip 18. The sum is
            // made in 64 bits, where it cannot overflow.
            if (!skip(quint64(runs) * 4 + ext))
                return false;
        }
        // Set only after the last string, so a table that fails midway never validates an index.
        m_sstLoaded = true;
        return true;
    }

    const uchar *m_s;
    qsizetype m_size;
    bool m_biff8 = true;
    bool m_sstLoaded = false;
    quint32 m_sstCount = 0;
    bool m_dimension = false;
    quint32 m_rowLast = 0, m_colLast = 0;
};

} // namespace

XlsCheck checkXlsStructure(const QByteArray &file)
{
    CompoundFile cf(file);
    if (!cf.load())
        return XlsCheck::Damaged;
    QByteArray stream;
    // "Workbook" is preferred; "Book" is the name older files use.
    if (!cf.stream("Workbook", stream) && !cf.stream("Book", stream))
        return XlsCheck::Damaged;
    return Biff(stream).check();
}

} // namespace ombrix::office::detail
