#pragma once
// The exact writer of the XML board document, shared by the plain serialisation (XmlWriter.cpp) and
// the save cache (XmlSaveCache.cpp); not for use outside src/platform.
#include <QByteArray>
#include <QDomElement>
#include <QDomNode>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ombrix::XmlDocument::detail {

// ASCII characters written as they are, in element content and in attribute values.
struct PlainAscii {
    bool text[128] = {};
    bool attribute[128] = {};
    constexpr PlainAscii()
    {
        for (int c = 0x20; c < 0x80; ++c)
            text[c] = attribute[c] = c != '&' && c != '<' && c != '>' && c != '"';
        text[int('"')] = text[int('\n')] = text[int('\t')] = true;
    }
};
inline constexpr PlainAscii kPlain;

// The bytes of a saved document, appended to one buffer that grows by doubling, UTF-8 encoded as
// they are written. A UTF-16 unit never takes more than 3 bytes (a surrogate pair takes 4 for 2).
struct LeafCache;

class Writer {
public:
    explicit Writer(qsizetype initial = 1 << 16)
    {
        m_buf.resize(initial);
        m_p = m_buf.data();
        m_end = m_p + m_buf.size();
    }

    // Long texts already escaped in an earlier serialisation (none: every text is escaped here).
    LeafCache *leaves = nullptr;
    // Where the bytes go as pieces (none: they stay in this writer). A long text's kept bytes are
    // then handed on as a piece of their own rather than copied; `flushes` counts the hand-overs, so
    // that bytes written before one are known to be gone from this writer.
    QList<QByteArray> *sink = nullptr;
    int flushes = 0;

    // Appends `bytes`, shared when there is a sink.
    void appendShared(const QByteArray &bytes)
    {
        if (!sink) {
            append(bytes);
            return;
        }
        if (size() > 0)
            sink->append(takeCopy());
        sink->append(bytes);
        ++flushes;
    }

    void put(char c)
    {
        if (m_p == m_end)
            grow(1);
        *m_p++ = c;
    }
    template <size_t N>
    void put(const char (&s)[N])
    {
        room(qsizetype(N - 1));
        memcpy(m_p, s, N - 1);
        m_p += N - 1;
    }
    qsizetype size() const { return m_p - m_buf.constData(); }
    void append(const QByteArray &bytes)
    {
        room(bytes.size());
        memcpy(m_p, bytes.constData(), size_t(bytes.size()));
        m_p += bytes.size();
    }
    // Forgets the bytes written from `at` on.
    void truncate(qsizetype at) { m_p = m_buf.data() + at; }
    // A copy of the bytes written from `from` on.
    QByteArray copyFrom(qsizetype from) const { return QByteArray(m_buf.constData() + from, size() - from); }
    // Appends again the bytes [from, from + n) already written (an end tag repeats its start tag).
    void repeat(qsizetype from, qsizetype n)
    {
        room(n);
        memcpy(m_p, m_buf.constData() + from, size_t(n));
        m_p += n;
    }

    // Text as it is. A lone surrogate cannot be encoded and is written "?", as QString::toUtf8 does.
    void utf8(QStringView s)
    {
        room(3 * s.size());
        const char16_t *u = s.utf16();
        const char16_t *const end = u + s.size();
        while (u < end) {
            const char16_t c = *u++;
            if (c < 0x80) {
                *m_p++ = char(c);
            } else if (QChar::isSurrogate(c)) {
                if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u))
                    putCodePoint(QChar::surrogateToUcs4(c, *u++));
                else
                    *m_p++ = '?';
            } else {
                putCodePoint(c);
            }
        }
    }

    // Text escaped for an element's content or an attribute value. Characters that XML 1.0 cannot
    // carry (control characters, lone surrogates, U+FFFE, U+FFFF) could not be read back: they are
    // left out rather than making the whole board unreadable.
    void escaped(QStringView s, bool attribute)
    {
        // "&quot;" is the longest a unit can become.
        room(6 * s.size());
        const bool *const plain = attribute ? kPlain.attribute : kPlain.text;
        const char16_t *u = s.utf16();
        const char16_t *const end = u + s.size();
        while (u < end) {
            const char16_t c = *u++;
            if (c < 0x80) {
                if (plain[c]) {
                    *m_p++ = char(c);
                    continue;
                }
                switch (c) {
                case '&': copy("&amp;", 5); break;
                case '<': copy("&lt;", 4); break;
                case '>': copy("&gt;", 4); break;
                case '"':
                    if (attribute)
                        copy("&quot;", 6);
                    else
                        *m_p++ = '"';
                    break;
                // A parser normalises these in attributes (and CR everywhere): references keep them.
                case '\r': copy("&#13;", 5); break;
                case '\n':
                    if (attribute)
                        copy("&#10;", 5);
                    else
                        *m_p++ = '\n';
                    break;
                case '\t':
                    if (attribute)
                        copy("&#9;", 4);
                    else
                        *m_p++ = '\t';
                    break;
                default: break; // other control characters
                }
            } else if (QChar::isSurrogate(c)) {
                if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u))
                    putCodePoint(QChar::surrogateToUcs4(c, *u++));
                // a lone surrogate is left out
            } else if (c < 0xFFFE) {
                putCodePoint(c);
            }
        }
    }

    // The bytes written so far, as a new array of their exact size; the writer starts again empty.
    // Megabytes (a person holding a value of megabytes) are not copied: the buffer itself is handed
    // over, its unused end given back, and the writer starts a new one.
    QByteArray takeCopy()
    {
        if (size() < kHandOver) {
            QByteArray out(m_buf.constData(), size());
            m_p = m_buf.data();
            return out;
        }
        QByteArray out = std::move(m_buf);
        out.truncate(m_p - out.constData());
        out.squeeze();
        m_buf = QByteArray();
        m_buf.resize(1 << 16);
        m_p = m_buf.data();
        m_end = m_p + m_buf.size();
        return out;
    }

    QByteArray take()
    {
        m_buf.truncate(size());
        m_p = m_end = nullptr;
        return std::move(m_buf);
    }

private:
    static constexpr qsizetype kHandOver = qsizetype(1) << 20;

    void room(qsizetype n)
    {
        if (m_end - m_p < n)
            grow(n);
    }
    void grow(qsizetype n)
    {
        const qsizetype used = size();
        m_buf.resize(std::max(2 * m_buf.size(), used + n));
        m_p = m_buf.data() + used;
        m_end = m_buf.data() + m_buf.size();
    }
    void copy(const char *s, int n)
    {
        memcpy(m_p, s, size_t(n));
        m_p += n;
    }
    // One code point that is not a surrogate, after room() made space for it.
    void putCodePoint(char32_t c)
    {
        if (c < 0x80) {
            *m_p++ = char(c);
        } else if (c < 0x800) {
            *m_p++ = char(0xC0 | (c >> 6));
            *m_p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *m_p++ = char(0xE0 | (c >> 12));
            *m_p++ = char(0x80 | ((c >> 6) & 0x3F));
            *m_p++ = char(0x80 | (c & 0x3F));
        } else {
            *m_p++ = char(0xF0 | (c >> 18));
            *m_p++ = char(0x80 | ((c >> 12) & 0x3F));
            *m_p++ = char(0x80 | ((c >> 6) & 0x3F));
            *m_p++ = char(0x80 | (c & 0x3F));
        }
    }

    QByteArray m_buf;
    char *m_p = nullptr;
    char *m_end = nullptr;
};

// Long texts (a column's value list holds thousands of values) escaped once and taken again while
// the node holds the same string storage. The cache shares that storage, so nothing can change it
// in place: another text in the node is another storage. Static or borrowed storage (no reference
// count) is never kept.
//
// A long text met for the first time that shares most of its characters with one met in the last
// pass (a value list that gained or lost a value) is escaped only where it differs: escaping goes
// character by character, so the bytes of the common start and end are those of the old text. Marks
// every few hundred characters say where a character's bytes start, so finding the place to cut
// does not read the whole text again.
struct LeafCache {
    static constexpr qsizetype kMinLength = 2048;
    static constexpr qsizetype kMarkEvery = 512;
    struct Key {
        const QChar *data;
        qsizetype size;
        bool attribute;
        bool operator==(const Key &o) const { return data == o.data && size == o.size && attribute == o.attribute; }
    };
    struct Mark {
        qsizetype at;   // a character position, never inside a surrogate pair
        qsizetype byte; // where its bytes start
    };
    struct Leaf {
        QString text;
        QByteArray bytes;
        bool used = false;
        std::vector<Mark> marks; // increasing, the first at 0
    };
    struct KeyHash {
        size_t operator()(const Key &k) const noexcept
        {
            return std::hash<const void *>()(k.data) ^ (size_t(k.size) << 1) ^ size_t(k.attribute);
        }
    };
    std::unordered_map<Key, Leaf, KeyHash> leaves;

    // Drops what the last pass did not use, so that no replaced text stays alive here.
    void endPass()
    {
        for (auto it = leaves.begin(); it != leaves.end();) {
            if (!it->second.used) {
                it = leaves.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }
};

// Escapes the long text `s` into `cache` as a serialisation would, kept for the next pass to take
// while the document holds this very string (nothing is kept for a text too short for the cache).
void keepEscaped(LeafCache &cache, const QString &s, bool attribute);

// The attribute orders registered by setAttributeOrder, by element name.
QHash<QString, QStringList> &attributeOrders();
// Writes "<name" and the attributes of `e`; `nameStart` and `nameLength` say where the name stands
// in the output, for the end tag.
void startTag(Writer &out, const QDomElement &e, qsizetype &nameStart, qsizetype &nameLength);
// Writes `top` and everything below it without recursion.
void write(Writer &out, const QDomNode &top);

} // namespace ombrix::XmlDocument::detail
