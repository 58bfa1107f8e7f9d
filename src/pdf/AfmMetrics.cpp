/*
 * Extracts character widths from the text of an Adobe Font Metrics file into a table indexed by
 * one-byte code. parseAfm gathers the widths both by code and by glyph name in one pass, then
 * picks one: a font with its own encoding keeps its codes, and any other is mapped through the
 * Windows (WinAnsi) glyph names. The two name tables and winAnsiGlyphName provide that mapping.
 */
#include "pdf/AfmMetrics.h"

#include <QHash>
#include <QList>

#include <cmath>

namespace ombrix::pdf {

namespace {
// The position is the code less 32, so the order must not change: "A", code 65, is entry 33.
const char *const kLow[] = { // 32..126
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one",
    "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less",
    "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
    "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash",
    "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i",
    "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft",
    "bar", "braceright", "asciitilde"};
// The position is the code less 128. The null entries (129, 141, 143, 144 and 157) have no glyph;
// 160 and 173 reuse the space and the hyphen.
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
// A name dropped or added would shift all those after it; the counts (126 - 32 + 1 = 95, and 128)
// catch that when compiling.
static_assert(sizeof(kLow) / sizeof(kLow[0]) == 95);
static_assert(sizeof(kHigh) / sizeof(kHigh[0]) == 128);

bool toInt(const QByteArray &word, int &out)
{
    bool ok = false;
    const double d = word.toDouble(&ok); // "WX 556" and "WX 556.5" alike
    // The limits keep the conversion to int within range; on failure `out` is left untouched.
    if (!ok || d < -1.0e6 || d > 1.0e6)
        return false;
    // Rounds towards minus infinity: 556.5 gives 556 and -0.5 gives -1.
    out = int(std::floor(d)); // rounded down, as widths are stored
    return true;
}
} // namespace

// Returns null for codes below 32, for 127, for the gaps in the upper table and for anything above
// 255.
const char *winAnsiGlyphName(int code)
{
    if (code >= 32 && code <= 126)
        return kLow[code - 32];
    if (code >= 128 && code <= 255)
        return kHigh[code - 128];
    return nullptr;
}

AfmWidths parseAfm(const QByteArray &text)
{
    AfmWidths result;
    QHash<QByteArray, int> byName;
    std::array<int, 256> byCode{};
    bool fontSpecific = false;
    bool inMetrics = false;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        // The encoding is looked for only in the header, before the metrics start.
        if (!inMetrics) {
            if (line.startsWith("EncodingScheme"))
                fontSpecific = line.contains("FontSpecific");
            if (line.startsWith("StartCharMetrics"))
                inMetrics = true;
            continue;
        }
        // Whatever follows the character metrics, such as kerning data, is not read.
        if (line.startsWith("EndCharMetrics"))
            break;
        if (line.isEmpty())
            continue;
        int code = -1, width = 0;
        bool haveCode = false, haveWidth = false;
        QByteArray name;
        // The fields are separated by semicolons and known by their first word: "C 65 ; WX 600 ; N
        // A ;" gives code 65, width 600 and name "A". Unknown keys are passed over.
        for (const QByteArray &part : line.split(';')) {
            const QList<QByteArray> words = part.simplified().split(' ');
            if (words.size() < 2)
                continue;
            const QByteArray &key = words[0];
            if (key == "C" || key == "CH") {
                // "C" is decimal and "CH" is hexadecimal in angle brackets: "<41>" loses its first
                // and last characters, and "41" reads as 65.
                haveCode = key == "C" ? toInt(words[1], code)
                                      : (code = words[1].mid(1, words[1].size() - 2).toInt(&haveCode, 16), haveCode);
            } else if (key == "WX" || key == "W0X") {
                haveWidth = toInt(words[1], width);
            } else if ((key == "W" || key == "W0") && words.size() >= 3) {
                haveWidth = toInt(words[1], width);
            } else if (key == "N") {
                name = words[1];
            }
        }
        // A line without a readable width is dropped; one usable line is enough to set `ok`.
        if (!haveWidth)
            continue;
        result.ok = true;
        // A glyph outside the font's encoding has code -1: it is kept by name only, and can still
        // be reached through the WinAnsi names.
        if (haveCode && code >= 0 && code <= 255)
            byCode[code] = width;
        if (!name.isEmpty())
            byName.insert(name, width);
    }
    // The codes of a symbol font do not stand for the WinAnsi characters, so its own table is
    // returned; codes it does not list stay at 0.
    if (fontSpecific) {
        result.widths = byCode;
        return result;
    }
    for (int c = 0; c < 256; ++c) {
        const char *glyph = winAnsiGlyphName(c);
        if (!glyph)
            continue;
        // The euro sign, code 128, takes the width of "zero" when the font has no such glyph, or 0
        // if that is missing too.
        auto it = byName.constFind(QByteArray(glyph));
        if (it != byName.constEnd())
            result.widths[c] = it.value();
        else if (c == 128)
            result.widths[c] = byName.value("zero", 0);
    }
    return result;
}

} // namespace ombrix::pdf
