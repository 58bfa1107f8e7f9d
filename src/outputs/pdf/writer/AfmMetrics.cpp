/*
 * Turns AFM font metrics into a table of 256 widths and lists the fonts of a folder. The parser
 * collects widths by glyph name and by code, then fills the table from one of the two, depending
 * on the font's encoding. The file and folder lookups each keep their results with a stamp of what
 * was read, under one shared lock, and reuse them while the stamp is the same.
 */
#include "outputs/pdf/writer/AfmMetrics.h"

#include "platform/files/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <cmath>
#include <mutex>
#include <sys/stat.h>
#include <time.h>

namespace ombrix::pdf {

namespace {
// The index is the code minus 32, so the order matters: "A", code 65, stands at index 33.
const char *const kLow[] = { // 32..126
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one",
    "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less",
    "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
    "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash",
    "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i",
    "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft",
    "bar", "braceright", "asciitilde"};
// The index is the code minus 128. A nullptr keeps the place of a code without glyph, so that
// later names stay aligned. Codes 160 and 173 reuse "space" and "hyphen".
const char *const kHigh[] = { // 128..255
    "Euro", nullptr, "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", nullptr, "Zcaron", nullptr,
    nullptr, "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", nullptr, "zcaron", "Ydieresis",
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters",
    "questiondown", "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};
// A name dropped or added by mistake would shift the glyph of each later code; the build stops
// instead.
static_assert(sizeof(kLow) / sizeof(kLow[0]) == 95);
static_assert(sizeof(kHigh) / sizeof(kHigh[0]) == 128);

// Reads a number as a whole int; on failure it returns false and leaves `out` as it was.
bool toInt(QByteArrayView word, int &out)
{
    bool ok = false;
    // "WX 556" and "WX 556.5" alike; the bytes are only looked at, never copied.
    const double d = QByteArray::fromRawData(word.data(), word.size()).toDouble(&ok);
    if (!ok || !(d >= -1.0e6 && d <= 1.0e6)) // also refuses "nan" and "inf"
        return false;
    // 556.5 gives 556 and -0.5 gives -1. The range test above keeps the conversion within an int.
    out = int(std::floor(d)); // rounded down, as widths are stored
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The blank-separated words of `part`, at most `max` of them; returns how many were found.
int words(QByteArrayView part, QByteArrayView *out, int max)
{
    // `out` needs room for `max` views. They point into the bytes of `part`, so they last no
    // longer than those bytes.
    int count = 0;
    qsizetype i = 0;
    const qsizetype n = part.size();
    while (i < n) {
        while (i < n && isBlank(part[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isBlank(part[i]))
            ++i;
        if (i > start) {
            // With `max` 3, a part of five words fills three views and returns 4; callers
            // therefore test for "at least", not for an exact count.
            if (count == max)
                return count + 1; // more words than asked for
            out[count++] = part.sliced(start, i - start);
        }
    }
    return count;
}
} // namespace

const char *winAnsiGlyphName(int code)
{
    if (code >= 32 && code <= 126)
        return kLow[code - 32];
    if (code >= 128 && code <= 255)
        return kHigh[code - 128];
    // Control codes, 127 and numbers outside 0 to 255 have no glyph name.
    return nullptr;
}

AfmWidths parseAfm(const QByteArray &text)
{
    AfmWidths result;
    // Both tables are filled while reading; the encoding decides at the end which one counts.
    QHash<QByteArray, int> byName;
    std::array<int, 256> byCode{};
    bool fontSpecific = false;
    bool inMetrics = false;
    const QByteArrayView all(text);
    // `start` may equal the size: that gives one last empty line, after which `start` passes the
    // size and the loop ends.
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        // Trimming also removes the CR of files with CR LF line ends.
        const QByteArrayView line = all.sliced(start, end - start).trimmed();
        start = end + 1;
        // Until the metrics begin, only the encoding line matters; it must come before
        // "StartCharMetrics" to be seen.
        if (!inMetrics) {
            if (line.startsWith("EncodingScheme"))
                fontSpecific = line.contains(QByteArrayView("FontSpecific"));
            if (line.startsWith("StartCharMetrics"))
                inMetrics = true;
            continue;
        }
        if (line.startsWith("EndCharMetrics"))
            break;
        if (line.isEmpty())
            continue;
        int code = -1, width = 0;
        bool haveCode = false, haveWidth = false;
        QByteArrayView name;
        // A line is a list of parts between semicolons, in no fixed order: "C 65 ; WX 722 ; N A"
        // gives code 65, width 722 and name "A".
        for (qsizetype p = 0; p <= line.size();) {
            qsizetype q = line.indexOf(';', p);
            if (q < 0)
                q = line.size();
            const QByteArrayView part = line.sliced(p, q - p);
            p = q + 1;
            QByteArrayView w[3];
            const int count = words(part, w, 3);
            // A key without a value, or the empty part after a closing semicolon, tells nothing.
            if (count < 2)
                continue;
            const QByteArrayView key = w[0];
            if (key == "C") {
                // A glyph outside the font's encoding has "C -1": the code is read, and the range
                // test further down keeps it out of `byCode`.
                haveCode = toInt(w[1], code);
            } else if (key == "CH") {
                // <hex>: the digits between the brackets
                const QByteArrayView hex = w[1].size() > 2 ? w[1].sliced(1, w[1].size() - 2) : QByteArrayView();
                // "<41>" gives 65.
                code = QByteArray::fromRawData(hex.data(), hex.size()).toInt(&haveCode, 16);
            } else if (key == "WX" || key == "W0X") {
                haveWidth = toInt(w[1], width);
            } else if ((key == "W" || key == "W0") && count >= 3) {
                // These keys carry a horizontal and a vertical advance; the first number is the
                // width.
                haveWidth = toInt(w[1], width);
            } else if (key == "N") {
                name = w[1];
            }
        }
        // Without a width the line adds nothing, and does not make the result `ok` either.
        if (!haveWidth)
            continue;
        result.ok = true;
        if (haveCode && code >= 0 && code <= 255)
            byCode[code] = width;
        // The name is copied, as the key must own its bytes. When a name comes twice, the last
        // width wins.
        if (!name.isEmpty())
            byName.insert(name.toByteArray(), width);
    }
    // The names of such a font do not follow the Windows-1252 table, so its own codes are used
    // directly.
    if (fontSpecific) {
        result.widths = byCode;
        return result;
    }
    for (int c = 0; c < 256; ++c) {
        const char *glyph = winAnsiGlyphName(c);
        if (!glyph)
            continue;
        // Two codes may share a glyph: 32 and 160 both receive the width of "space". A name not
        // found leaves 0, except for code 128.
        auto it = byName.constFind(QByteArray(glyph));
        if (it != byName.constEnd())
            result.widths[c] = it.value();
        else if (c == 128)
            result.widths[c] = byName.value("zero", 0);
    }
    return result;
}

namespace {
constexpr qint64 kMaxAfmBytes = 8 * 1024 * 1024; // far above any metrics file

// What tells a file or folder changed: a new inode, size or change time (`FileIdentity`).
std::optional<FileIdentity> stampOf(const QString &path, bool folder)
{
    // A missing path and one of the wrong kind both give no stamp, so the callers answer with
    // nothing or an empty list.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        return std::nullopt;
    return FileIdentity::of(st);
}

// Whether what was read under `stamp` may be kept: not when the file changed in the last two
// seconds, since a change made within the same tick of the file system's clock would leave the
// same times (it is read again until it has stayed as it is a while).
bool settled(const FileIdentity &stamp)
{
    // With a change in second 100, the result is kept from second 103 on. A time ahead of the
    // clock never counts as settled until the clock has passed it.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr qint64 kSecondNs = 1000000000;
    return stamp.changedNs / kSecondNs + 2 < now.tv_sec && stamp.modifiedNs / kSecondNs + 2 < now.tv_sec;
}

// A cached result with the stamp its source had before it was read; it is valid only while a new
// stamp equals this one.
template <class T>
struct Stamped {
    FileIdentity stamp;
    T value;
};

std::mutex &cacheLock()
{
    // One lock guards both caches. Being local, it is built at the first call, which C++ makes
    // sure happens once even with several threads.
    static std::mutex lock;
    return lock;
}
} // namespace

std::optional<AfmWidths> afmOfFile(const QString &path)
{
    static QHash<QString, Stamped<AfmWidths>> cache;
    // The stamp is taken before reading, so that a change made during the reading shows when it is
    // compared again.
    const std::optional<FileIdentity> stamp = stampOf(path, false);
    if (!stamp)
        return std::nullopt;
    {
        // The lock covers the lookup and the copy of the result, not the reading. Two threads may
        // thus parse the same file at once; the later insert simply replaces the earlier one.
        const std::lock_guard<std::mutex> hold(cacheLock());
        const auto it = cache.constFind(path);
        if (it != cache.cend() && it->stamp == *stamp)
            return it->value;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const AfmWidths widths = parseAfm(file.read(kMaxAfmBytes));
    // Kept only when the file did not change while it was read, nor just before.
    if (stampOf(path, false) == stamp && settled(*stamp)) {
        const std::lock_guard<std::mutex> hold(cacheLock());
        cache.insert(path, {*stamp, widths});
    }
    // Widths too fresh to be cached are still returned. `ok` may be false here: the file was read
    // but held no metrics.
    return widths;
}

QStringList afmFontsOf(const QString &folder)
{
    // Only names are kept, so the folder's stamp is enough: adding, removing or renaming a file
    // changes the folder's times.
    static QHash<QString, Stamped<QStringList>> cache;
    const std::optional<FileIdentity> stamp = stampOf(folder, true);
    if (!stamp)
        return {};
    {
        const std::lock_guard<std::mutex> hold(cacheLock());
        const auto it = cache.constFind(folder);
        if (it != cache.cend() && it->stamp == *stamp)
            return it->value;
    }
    QStringList fonts;
    // The listing order is fixed by name, the same for the font objects and the pages.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &f : files) {
        const QString name = f.fileName();
        // A file named just ".afm" would give an empty font name, hence the size test.
        // "Helvetica.AFM" gives "Helvetica".
        if (name.size() > 4 && name.endsWith(QStringLiteral(".afm"), Qt::CaseInsensitive))
            fonts.append(name.left(name.size() - 4));
    }
    if (stampOf(folder, true) == stamp && settled(*stamp)) {
        const std::lock_guard<std::mutex> hold(cacheLock());
        cache.insert(folder, {*stamp, fonts});
    }
    return fonts;
}

} // namespace ombrix::pdf
