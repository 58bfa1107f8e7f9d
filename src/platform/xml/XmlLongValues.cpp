// Long values of a board document read beside the parser (see XmlLongValues.h).
#include "platform/xml/XmlLongValues.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <array>
#include <cstring>
#include <vector>

namespace ombrix::XmlDocument::detail {

namespace {

struct Run {
    qsizetype from, to; // the value's bytes, between the quotes or the tags
    Place place;
};

// The first byte from `p` that ends a tag or starts a quoted value in it (">", a quote), or `end`.
const char *nextTagStop(const char *p, const char *end)
{
    static constexpr auto stops = [] {
        std::array<bool, 256> t{};
        t['>'] = t['"'] = t['\''] = true;
        return t;
    }();
    while (p < end && !stops[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// The end of `marker` searched from `p`; null when it is not there.
const char *skipPast(const char *p, const char *end, QByteArrayView marker)
{
    const qsizetype at = QByteArrayView(p, end - p).indexOf(marker);
    return at < 0 ? nullptr : p + at + marker.size();
}

// True when the document declares no encoding but UTF-8 and holds no document type: the only ones
// whose values are read here. A UTF-16 or UTF-32 document starts otherwise than with "<".
bool plainUtf8Document(const QByteArray &bytes, qsizetype &start)
{
    start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.size() < start + 2 || bytes[start] != '<' || bytes[start + 1] == '\0')
        return false;
    if (!QByteArrayView(bytes).sliced(start).startsWith("<?xml"))
        return true;
    const qsizetype close = bytes.indexOf("?>", start);
    if (close < 0)
        return false;
    const QByteArray declaration = bytes.mid(start, close - start);
    const qsizetype enc = declaration.indexOf("encoding");
    if (enc < 0)
        return true;
    qsizetype q = enc + 8;
    while (q < declaration.size() && declaration[q] != '"' && declaration[q] != '\'')
        ++q;
    if (q >= declaration.size())
        return false;
    const qsizetype end = declaration.indexOf(declaration[q], q + 1);
    if (end < 0)
        return false;
    return declaration.mid(q + 1, end - q - 1).toLower() == "utf-8";
}

// The character of a reference "&...;" starting at `p` (the "&"), with its length; 0 when it is
// not one this reading knows or names a character XML does not allow.
char32_t reference(const char *p, const char *end, qsizetype &length)
{
    const char *semi = static_cast<const char *>(memchr(p, ';', size_t(std::min<qsizetype>(end - p, 16))));
    if (!semi)
        return 0;
    length = semi - p + 1;
    const QByteArrayView name(p + 1, semi - p - 1);
    if (name == "amp")
        return '&';
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "quot")
        return '"';
    if (name == "apos")
        return '\'';
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    char32_t c = 0;
    for (const char d : digits) {
        int v;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        else
            return 0;
        c = c * (hex ? 16 : 10) + char32_t(v);
    }
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
                         || (c >= 0x10000 && c <= 0x10FFFF);
    return allowed ? c : 0;
}

// The value of the bytes [p, end) as the parser reads it, or a null text when its reading is not
// plain (see the header).
QString readValue(const char *p, const char *const end, bool attribute)
{
    // The bytes first: what would make the parser read them otherwise, or refuse them.
    for (const char *q = p; q < end; ++q) {
        const auto c = static_cast<unsigned char>(*q);
        if (c >= 0x20 && c != ']' && c != '<' && c != 0xEF)
            continue;
        if (c == '\t' || c == '\n')
            continue;
        if (c < 0x20 || c == '<')
            return QString(); // a carriage return or a control character; "<" in an attribute
        if (c == ']' && !attribute && end - q >= 3 && q[1] == ']' && q[2] == '>')
            return QString();
        if (c == 0xEF && end - q >= 3 && static_cast<unsigned char>(q[1]) == 0xBF
            && (static_cast<unsigned char>(q[2]) == 0xBE || static_cast<unsigned char>(q[2]) == 0xBF))
            return QString(); // U+FFFE, U+FFFF
    }
    // A UTF-8 byte gives at most one UTF-16 unit, and a reference is longer than what it gives.
    QString out(end - p, Qt::Uninitialized);
    QChar *w = out.data();
    // A U+FEFF at the start of a piece is a character of the value, not a byte order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    while (p < end) {
        const char *amp = static_cast<const char *>(memchr(p, '&', size_t(end - p)));
        const char *segmentEnd = amp ? amp : end;
        QChar *const from = w;
        w = utf8.appendToBuffer(w, QByteArrayView(p, segmentEnd - p));
        if (utf8.hasError())
            return QString();
        if (attribute) {
            for (QChar *c = from; c < w; ++c)
                if (*c == QLatin1Char('\t') || *c == QLatin1Char('\n'))
                    *c = QLatin1Char(' ');
        }
        if (!amp)
            break;
        qsizetype length = 0;
        const char32_t c = reference(amp, end, length);
        if (c == 0)
            return QString();
        if (QChar::requiresSurrogates(c)) {
            *w++ = QChar(QChar::highSurrogate(c));
            *w++ = QChar(QChar::lowSurrogate(c));
        } else {
            *w++ = QChar(char16_t(c));
        }
        p = amp + length;
    }
    out.truncate(w - out.constData());
    out.squeeze();
    if (!attribute) {
        // A text of spaces only is left out by the parser (the document's own repair puts some back).
        qsizetype i = 0;
        while (i < out.size() && out.at(i).isSpace())
            ++i;
        if (i == out.size())
            return QString();
    }
    return out;
}

// The name of the attribute whose value opens with the quote at `quote`, as written before its "=".
QString attributeName(const char *tagStart, const char *quote)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const char *q = quote;
    while (q > tagStart && blank(q[-1]))
        --q;
    if (q > tagStart && q[-1] == '=')
        --q;
    while (q > tagStart && blank(q[-1]))
        --q;
    const char *nameEnd = q;
    while (q > tagStart && !blank(q[-1]))
        --q;
    return QString::fromUtf8(q, nameEnd - q);
}

// The long runs of the document, in order: element texts between two tags, attribute values
// between their quotes. Empty when the document is not read so simply (a document type, a
// construct left open).
std::vector<Run> longRuns(const QByteArray &bytes, qsizetype start, std::vector<bool> &isAttribute)
{
    std::vector<Run> runs;
    const char *const base = bytes.constData();
    const char *const end = base + bytes.size();
    const char *p = base + start;
    qsizetype startTags = 0;
    const auto give_up = [&] {
        runs.clear();
        isAttribute.clear();
        return runs;
    };
    while (p < end) {
        const char *lt = static_cast<const char *>(memchr(p, '<', size_t(end - p)));
        const char *textEnd = lt ? lt : end;
        if (textEnd - p >= kLongValueBytes) {
            runs.push_back({p - base, textEnd - base, {startTags, QString()}});
            isAttribute.push_back(false);
        }
        if (!lt)
            break;
        const char *q = lt + 1;
        const auto startsWith = [&](const char *what, qsizetype n) { return end - q >= n && memcmp(q, what, size_t(n)) == 0; };
        const char first = q < end ? *q : '\0';
        if (first == '!' && startsWith("!--", 3)) {
            q = skipPast(q + 3, end, "-->");
        } else if (first == '!' && startsWith("![CDATA[", 8)) {
            q = skipPast(q + 8, end, "]]>");
        } else if (first == '!') {
            return give_up(); // a document type: its entities and defaults are the parser's
        } else if (first == '?') {
            q = skipPast(q, end, "?>");
        } else {
            // A start or end tag: quoted values up to the ">" outside them.
            if (first != '/')
                ++startTags;
            for (; q && q < end && *q != '>'; ++q) {
                q = nextTagStop(q, end);
                if (q == end || *q == '>')
                    break;
                const char *close = static_cast<const char *>(memchr(q + 1, *q, size_t(end - q - 1)));
                if (!close)
                    return give_up();
                if (close - (q + 1) >= kLongValueBytes) {
                    runs.push_back({q + 1 - base, close - base, {startTags, attributeName(lt + 1, q)}});
                    isAttribute.push_back(true);
                }
                q = close;
            }
            q = q && q < end ? q + 1 : nullptr;
        }
        if (!q)
            return give_up();
        p = q;
    }
    return runs;
}

// Whether `bytes` hold a character reference ("&#...;") to a letter, a digit or "-" of ASCII, the
// characters a marker is made of.
bool referencesMarkerCharacter(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while ((p = static_cast<const char *>(memchr(p, '&', size_t(end - p)))) != nullptr) {
        qsizetype length = 0;
        const bool numeric = end - p > 2 && p[1] == '#';
        const char32_t c = numeric ? reference(p, end, length) : 0;
        if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
        if (numeric && c == 0)
            return true; // a reference this reading does not know: the parser may read it otherwise
        ++p;
    }
    return false;
}

} // namespace

LongValues setLongValuesAside(const QByteArray &bytes)
{
    LongValues aside;
    if (bytes.size() < kLongValueBytes)
        return aside;
    qsizetype start = 0;
    if (!plainUtf8Document(bytes, start))
        return aside;
    std::vector<bool> isAttribute;
    const std::vector<Run> found = longRuns(bytes, start, isAttribute);
    std::vector<Run> runs;
    for (size_t i = 0; i < found.size(); ++i) {
        const char *const base = bytes.constData();
        QString value = readValue(base + found[i].from, base + found[i].to, isAttribute[i]);
        if (value.isNull())
            continue;
        runs.push_back(found[i]);
        aside.values.append(std::move(value));
        aside.places.append(found[i].place);
    }
    if (runs.empty())
        return aside;
    // A marker start that the bytes kept for the parser do not hold anywhere.
    const auto holds = [](QByteArrayView kept, const QByteArray &marker) {
        return memmem(kept.data(), size_t(kept.size()), marker.constData(), size_t(marker.size())) != nullptr;
    };
    const auto keptHolds = [&](const QByteArray &marker) {
        qsizetype from = 0;
        for (const Run &r : runs) {
            if (holds(QByteArrayView(bytes).sliced(from, r.from - from), marker))
                return true;
            from = r.to;
        }
        return holds(QByteArrayView(bytes).sliced(from), marker);
    };
    for (int attempt = 0; aside.marker.isEmpty() || keptHolds(aside.marker); ++attempt) {
        if (attempt == 8) {
            aside.values.clear();
            aside.places.clear();
            return aside;
        }
        aside.marker = "ombrix-long-value-" + QByteArray::number(attempt) + '-';
    }
    qsizetype kept = bytes.size();
    for (const Run &r : runs)
        kept -= r.to - r.from;
    aside.reduced.reserve(kept + qsizetype(runs.size()) * (aside.marker.size() + 12));
    qsizetype from = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        aside.reduced.append(bytes.constData() + from, runs[i].from - from);
        aside.reduced.append(aside.marker).append(QByteArray::number(qulonglong(i))).append('-');
        from = runs[i].to;
    }
    aside.reduced.append(bytes.constData() + from, bytes.size() - from);
    aside.markerSpellable = false;
    from = 0;
    for (const Run &r : runs) {
        aside.markerSpellable = aside.markerSpellable || referencesMarkerCharacter(QByteArrayView(bytes).sliced(from, r.from - from));
        from = r.to;
    }
    aside.markerSpellable = aside.markerSpellable || referencesMarkerCharacter(QByteArrayView(bytes).sliced(from));
    return aside;
}

bool putLongValuesBack(QDomDocument &doc, const LongValues &aside)
{
    const QString marker = QString::fromLatin1(aside.marker);
    std::vector<bool> placed(size_t(aside.values.size()), false);
    qsizetype count = 0;
    qsizetype elements = 0; // the elements met so far, in document order: the start tags before
    // Whether a value holding the marker is a stand-in this reading put in, found once, where it put
    // it (the element, and the attribute or the text). A character reference can spell a marker
    // anywhere, and a stand-in the parse dropped leaves its value without a place: the document is
    // then parsed whole.
    const auto standIn = [&](const QString &text, const QString &attribute, qsizetype &number) {
        number = -1;
        if (!text.contains(marker))
            return true;
        if (!text.startsWith(marker) || !text.endsWith(QLatin1Char('-')))
            return false;
        bool ok = false;
        const qsizetype n = QStringView(text).mid(marker.size(), text.size() - marker.size() - 1).toLongLong(&ok);
        if (!ok || n < 0 || n >= aside.values.size() || placed[size_t(n)]
            || text.size() != marker.size() + QString::number(n).size() + 1)
            return false;
        const Place &where = aside.places[n];
        if (where.element != elements || where.attribute != attribute)
            return false;
        placed[size_t(n)] = true;
        ++count;
        number = n;
        return true;
    };
    // Document order, without recursion, through the whole document; or up to the last stand-in when
    // nothing after it can hold the marker.
    QDomNode n = doc.documentElement();
    while (!n.isNull() && (aside.markerSpellable || count < aside.values.size())) {
        qsizetype k = -1;
        if (n.isElement()) {
            ++elements;
            const QDomNamedNodeMap attributes = n.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                QDomAttr a = attributes.item(i).toAttr();
                if (!standIn(a.value(), a.name(), k))
                    return false;
                if (k >= 0)
                    a.setValue(aside.values[k]);
            }
        } else if (n.isCDATASection()) {
            if (n.nodeValue().contains(marker))
                return false;
        } else if (n.isText()) {
            if (!standIn(n.nodeValue(), QString(), k))
                return false;
            if (k >= 0)
                n.toText().setData(aside.values[k]);
        }
        if (n.hasChildNodes()) {
            n = n.firstChild();
            continue;
        }
        while (!n.isNull() && n.nextSibling().isNull())
            n = n.parentNode();
        if (!n.isNull())
            n = n.nextSibling();
    }
    return count == aside.values.size();
}

} // namespace ombrix::XmlDocument::detail
