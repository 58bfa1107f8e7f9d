/*
 * Writes numbers, texts and link addresses as the bytes a PDF file holds, and offers number
 * conversions that follow Visual Basic's rules. The append functions add to the caller's buffer,
 * which spares a temporary array for each value; the others return their bytes. Page text is
 * folded to Windows-1252, while text strings can switch to UTF-16. Conversions that overflow end
 * in `raise`, which throws.
 */
#include "outputs/pdf/writer/PdfFormat.h"

#include "core/routines/StringRoutines.h"
#include "platform/desktop/VbError.h"
#include "outputs/pdf/writer/WinAnsiFold.h"
#include "platform/xml/Win1252.h"

#include <cmath>
#include <limits>

namespace ombrix::pdf {

namespace {
// Qt's fixed form of a double: the exact binary value rounded to `decimals`, an exact half
// rounded away from zero. Done here in integers for the usual magnitudes of a page (below 2^40,
// up to 9 decimals); false leaves other values to Qt.
bool appendFixed(QByteArray &out, double value, int decimals)
{
    static constexpr quint64 kPow10[10] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};
    if (decimals < 0 || decimals > 9)
        return false;
    const double a = std::fabs(value);
    // The limit keeps `m` times the power of ten, and every shift below, within 128 bits.
    if (!(a < 1099511627776.0)) // 2^40; false for NaN too
        return false;
    using u128 = unsigned __int128;
    u128 q = 0; // the value times 10^decimals, rounded
    if (a != 0) {
        int exp = 0;
        const double f = std::frexp(a, &exp);        // a = f * 2^exp, 0.5 <= f < 1
        const quint64 m = quint64(std::ldexp(f, 53)); // exact: 53 significant bits
        const int shift = 53 - exp;                   // a = m / 2^shift, shift > 13 here
        const u128 n = u128(m) * kPow10[decimals];    // below 2^83
        // With a shift of 100 or more the value is below 2^83 / 2^100, far under a half, so `q`
        // stays 0. Skipping it also avoids shifts of 128 or more, which are undefined.
        if (shift < 100) {
            q = n >> shift;
            const u128 rest = n - (q << shift);
            // `rest` is what the shift dropped, compared with exactly one half: 0.125 with 2
            // decimals gives 12 and a half, so 13, written "0.13".
            if (rest >= (u128(1) << (shift - 1)))
                ++q;
        }
    }
    const quint64 whole = quint64(q / kPow10[decimals]);
    const quint64 fraction = quint64(q % kPow10[decimals]);
    char digits[48];
    int at = sizeof digits;
    quint64 v = fraction;
    // Digits are written from the right and always `decimals` of them, which keeps leading zeros:
    // 1.05 gives `q` 105, whole 1 and fraction 5, written "05".
    for (int i = 0; i < decimals; ++i) {
        digits[--at] = char('0' + v % 10);
        v /= 10;
    }
    if (decimals > 0)
        digits[--at] = '.';
    v = whole;
    // Runs at least once, so a zero whole part still gives "0".
    do {
        digits[--at] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (q != 0 && value < 0) // a value that rounds to zero is written without its sign
        digits[--at] = '-';
    out.append(digits + at, qsizetype(sizeof digits) - at);
    return true;
}
} // namespace

void appendNumber(QByteArray &out, double value, int decimals)
{
    // PDF has no notation for infinity or NaN; either would make the page content unreadable.
    if (!std::isfinite(value))
        value = 0;
    if (appendFixed(out, value, decimals))
        return;
    // QByteArray::number never uses the locale: the point holds under a French locale too.
    QByteArray s = QByteArray::number(value, 'f', decimals);
    // The same rule as in `appendFixed`: "-0.00" loses its sign.
    if (s.startsWith('-')) {
        bool allZero = true;
        for (int i = 1; i < s.size(); ++i)
            if (s[i] != '0' && s[i] != '.')
                allZero = false;
        if (allZero)
            s.remove(0, 1);
    }
    out.append(s);
}

QByteArray number(double value, int decimals)
{
    QByteArray s;
    appendNumber(s, value, decimals);
    return s;
}

void appendInteger(QByteArray &out, qint64 value)
{
    char digits[24];
    int at = sizeof digits;
    // Negated as unsigned, since the lowest qint64 has no positive counterpart and negating it
    // directly would overflow.
    quint64 v = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[--at] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0)
        digits[--at] = '-';
    out.append(digits + at, qsizetype(sizeof digits) - at);
}

QByteArray general(double value)
{
    if (!std::isfinite(value) || value == 0)
        return "0";
    const double magnitude = std::fabs(value);
    // Digits before the point, to keep about 15 significant ones in all: 1234.5 has 4, so 11
    // decimals are written and the zeros then cut. Below 1 the count is 1, so at most 14 decimals
    // remain and 1e-15 becomes "0".
    int before = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    int decimals = std::max(0, 15 - before);
    QByteArray s = QByteArray::number(value, 'f', decimals);
    // Without a point the zeros belong to the number itself: 1e15 must keep them.
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    if (s == "-0")
        s = "0";
    return s;
}

QByteArray escapeLiteral(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (char c : bytes) {
        // Inside a literal string a backslash starts an escape and an unmatched parenthesis would
        // move the string's end.
        if (c == '\\' || c == '(' || c == ')')
            out.append('\\');
        out.append(c);
    }
    return out;
}

void appendLiteralText(QByteArray &out, const QString &text)
{
    // Folding comes first, so a letter outside Windows-1252 can become its base letter before "?"
    // is the last resort. Encoding and escaping are done in one pass.
    for (QChar c : foldToWinAnsi(text)) {
        const int n = Win1252::code(c);
        const char b = n < 0 ? '?' : char(n);
        if (b == '\\' || b == '(' || b == ')')
            out.append('\\');
        out.append(b);
    }
}

// The bytes are not escaped; they still need `escapeLiteral` before going between parentheses.
QByteArray encodeText(const QString &text) { return Win1252::encode(foldToWinAnsi(text), '?'); }

QByteArray textString(const QString &input)
{
    const QString text = composedText(input);
    // One byte per character is possible only while each one has the same code in Latin-1 and
    // PDFDocEncoding. 0x80 to 0xA0 and 0xAD do not, and a single such character switches the whole
    // text to UTF-16.
    bool docEncoding = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool same = (u >= 0x20 && u <= 0x7E) || u == '\t' || u == '\n' || u == '\r'
                          || (u >= 0xA1 && u <= 0xFF && u != 0xAD);
        if (!same) {
            docEncoding = false;
            break;
        }
    }
    QByteArray raw;
    if (docEncoding) {
        raw = text.toLatin1();
    } else {
        raw.reserve(2 + text.size() * 2);
        // The mark FE FF announces UTF-16 with the high byte first: "€" (U+20AC) follows as 20 AC.
        raw.append(char(0xFE)).append(char(0xFF));
        for (QChar c : text) {
            raw.append(char(c.unicode() >> 8));
            raw.append(char(c.unicode() & 0xFF));
        }
    }
    QByteArray out;
    out.reserve(raw.size() + 8);
    // Escaping works on the encoded bytes, since half of a UTF-16 unit can look like a delimiter:
    // U+0128 ends with 28, the code of "(".
    for (char c : raw) {
        switch (c) {
        case '\\': out.append("\\\\"); break;
        case '(': out.append("\\("); break;
        case ')': out.append("\\)"); break;
        case '\r': out.append("\\r"); break; // a raw end of line would be read back as LF
        case '\n': out.append("\\n"); break;
        default: out.append(c);
        }
    }
    return out;
}

QByteArray uriString(const QString &uri)
{
    QByteArray ascii;
    const QByteArray utf8 = uri.toUtf8();
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Each UTF-8 byte outside visible ASCII is written in hexadecimal: "é" gives "%C3%A9". "%"
        // itself passes unchanged, so an address already encoded is not encoded twice.
        if (c < 0x21 || c > 0x7E) {
            ascii.append('%').append(hex[c >> 4]).append(hex[c & 15]);
        } else {
            ascii.append(ch);
        }
    }
    return escapeLiteral(ascii);
}

bool isSafeUri(const QString &uri)
{
    QString s;
    // Blanks and control characters are dropped and case is ignored for the comparison only, so
    // "Java Script:" is refused like "javascript:". The caller's address stays as it is.
    for (QChar c : uri)
        if (c.unicode() > 0x20)
            s.append(c.toLower());
    return !(s.startsWith(u"javascript:") || s.startsWith(u"vbscript:") || s.startsWith(u"data:"));
}

qint64 roundEven(double value)
{
    // The bound lies just under 2^53, up to which a double holds every whole number exactly.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e15)
        raise(6);
    return qint64(std::nearbyint(value)); // the default rounding mode: to nearest, ties to even
}

int cint16(double value)
{
    // The range is tested after rounding: 32767.4 gives 32767, while 32767.5 rounds to 32768 and
    // raises error 6.
    const qint64 r = roundEven(value);
    if (r < -32768 || r > 32767)
        raise(6);
    return int(r);
}

double val(const QString &text)
{
    // Blanks are dropped even between digits, so "1 234" gives 1234. A character outside ASCII
    // becomes a byte no number contains, which ends the reading there.
    QByteArray s;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s.append(c.unicode() < 128 ? char(c.unicode()) : '\x01');
    int i = 0;
    QByteArray num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num.append(s[i++]);
    bool digits = false, point = false;
    while (i < s.size()) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            num.append(c);
        } else if (c == '.' && !point) {
            // A second point ends the number: "1.2.3" gives 1.2.
            point = true;
            num.append(c);
        } else {
            break;
        }
        ++i;
    }
    // A lone sign or point is no number.
    if (!digits)
        return 0;
    // "d" marks an exponent like "e": "1d3" gives 1000. The exponent is built apart and added only
    // if it has digits, so "12e" gives 12.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        QByteArray exp = "e";
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    const double v = num.toDouble();
    // A number too large for a double, such as "1e999", gives 0 rather than infinity.
    return std::isfinite(v) ? v : 0;
}

// Never returns: it throws the numbered error with its French description, followed by `detail` if
// there is one. Callers rely on this and go on without a return of their own.
void raise(int number, const QString &detail)
{
    QString description;
    switch (number) {
    case 5: description = QStringLiteral("Argument ou appel de procédure incorrect"); break;
    case 6: description = QStringLiteral("Dépassement de capacité"); break;
    case 9: description = QStringLiteral("L'indice n'appartient pas à la sélection"); break;
    case 11: description = QStringLiteral("Division par zéro"); break;
    case 13: description = QStringLiteral("Incompatibilité de type"); break;
    case 18: description = QStringLiteral("Interruption par l'utilisateur"); break;
    case 53: description = QStringLiteral("Fichier introuvable"); break;
    case 57: description = QStringLiteral("Erreur d'entrée/sortie sur périphérique"); break;
    case 70: description = QStringLiteral("Permission refusée"); break;
    case 75: description = QStringLiteral("Erreur d'accès au chemin/fichier"); break;
    case 76: description = QStringLiteral("Chemin d'accès introuvable"); break;
    default: description = QStringLiteral("Erreur d'exécution"); break;
    }
    if (!detail.isEmpty())
        description += QStringLiteral(" : ") + detail;
    throw VbError(number, description);
}

} // namespace ombrix::pdf
