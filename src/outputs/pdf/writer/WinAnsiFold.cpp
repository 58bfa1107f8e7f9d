#include "outputs/pdf/writer/WinAnsiFold.h"

#include "core/routines/StringRoutines.h"
#include "platform/xml/Win1252.h"

namespace ombrix::pdf {

namespace {

bool inCodePage(char32_t c) { return c < 0x10000 && Win1252::code(QChar(char16_t(c))) >= 0; }

// Letters with a plain base letter that Unicode does not decompose.
char16_t tableBase(char32_t c)
{
    switch (c) {
    case u'ł': return u'l';
    case u'Ł': return u'L';
    case u'đ': return u'd';
    case u'Đ': return u'D';
    case u'ı': return u'i';
    case u'ħ': return u'h';
    case u'Ħ': return u'H';
    case u'ŧ': return u't';
    case u'Ŧ': return u'T';
    case u'ŀ': return u'l';
    case u'Ŀ': return u'L';
    case u'ɨ': return u'i';
    case u'ƀ': return u'b';
    case u'ɗ': return u'd';
    case u'ƙ': return u'k';
    case u'ƴ': return u'y';
    case u'ȥ': return u'z';
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\u2012': // figure dash
    case u'\u2212': // minus sign
        return u'-';
    case u'\u2007': // figure space
    case u'\u2009': // thin space
    case u'\u202F': // narrow no-break space
        return u' ';
    default: return 0;
    }
}

// The base letters of one character the code page lacks, or "" when it has none.
QString baseOf(char32_t c)
{
    if (const char16_t t = tableBase(c))
        return QString(QChar(t));
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    QString base;
    for (const QChar ch : decomposed) {
        const auto cat = ch.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        if (!inCodePage(ch.unicode()))
            return QString();
        base.append(ch);
    }
    return base;
}

} // namespace

QString foldToWinAnsi(const QString &input)
{
    // An accent written as a combining mark joins its letter first: "e" + U+0301 is the code page's "é".
    const QString text = composedText(input);
    qsizetype i = 0;
    while (i < text.size() && Win1252::code(text.at(i)) >= 0)
        ++i;
    if (i == text.size())
        return text;
    QString out = text.left(i);
    out.reserve(text.size());
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (Win1252::code(ch) >= 0) {
            out.append(ch);
            ++i;
            continue;
        }
        char32_t c = ch.unicode();
        qsizetype n = 1;
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, text.at(i + 1));
            n = 2;
        }
        const QString base = baseOf(c);
        // A character with no base letter stays one unit, so that the encoder writes one "?".
        out.append(base.isEmpty() ? QString(QChar(0xFFFD)) : base);
        i += n;
    }
    return out;
}

bool winAnsiShowable(const QString &text)
{
    const QString folded = foldToWinAnsi(text);
    for (const QChar ch : folded) {
        if (Win1252::code(ch) < 0)
            return false;
    }
    return true;
}

} // namespace ombrix::pdf
