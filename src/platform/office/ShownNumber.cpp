/*
 * Renders a number as French text under a spreadsheet format code. shownNumber() has the code cut
 * into sections, picks one by the sign of the value and has it turned into pieces; the pieces then
 * go to showDate when the section holds a date or time part, otherwise to showNumber. Both append
 * to a string handed in by the caller. What they do not render, such as fractions, non-finite
 * values or dates out of range, falls back to frenchNumber(). The functions keep no state between
 * calls.
 */
#include "platform/xml/Utf8.h"
#include "platform/office/ShownNumber.h"

#include "platform/office/CellText.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <cmath>

namespace ombrix::office {

namespace {
const QChar kGroup(0x00A0); // the French thousands separator

// One piece of a section: a literal text, or a run of one code letter ("dd", "mmmm", "0", ...).
struct Piece {
    // A Digit piece holds a single placeholder, so "00" makes two pieces, while a Date piece holds
    // a whole run; showNumber counts on this to put one digit in each place.
    enum Kind { Literal, Date, Digit, Point, Comma, Percent, Exponent, General } kind = Literal;
    QString text;
};

// Cuts a code into its sections at the ';' that stand outside quotes, escapes and brackets.
QStringList sectionsOf(const QString &code)
{
    QStringList out;
    QString cur;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') && i + 1 < code.size()) {
            // The escaped character goes out together with its backslash, so an escaped ';' does
            // not cut the code.
            cur += c;
            cur += code[++i];
            continue;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == QLatin1Char('y') || l == QLatin1Char('m') || l == QLatin1Char('d') || l == QLatin1Char('h')
           || l == QLatin1Char('s') || l == QLatin1Char('e');
}

// The pieces of one section. `dateLike` tells whether it holds a date or time part.
QVector<Piece> piecesOf(const QString &s, bool &dateLike, bool &text)
{
    QVector<Piece> out;
    dateLike = text = false;
    auto literal = [&out](const QString &t) {
        if (!out.isEmpty() && out.last().kind == Piece::Literal)
            out.last().text += t;
        else
            out.append({Piece::Literal, t});
    };
    // A first pass tells whether the section is a date (the letter 'e' is then a year, not an exponent).
    {
        bool quoted = false;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (quoted) {
                quoted = c != QLatin1Char('"');
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
                ++i;
            } else if (c == QLatin1Char('[')) {
                const qsizetype end = s.indexOf(QLatin1Char(']'), i);
                const QString in = s.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
                // Only a clock part in brackets makes a date. [Red] is passed over whole, or its
                // 'd' would turn a number section into a date.
                if (in == u("h") || in == u("hh") || in == u("m") || in == u("mm") || in == u("s") || in == u("ss"))
                    dateLike = true;
                i = end < 0 ? s.size() : end;
            } else if (c.toLower() != QLatin1Char('e') && isDateLetter(c)) {
                dateLike = true;
            }
        }
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            literal(s.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                literal(QString(s[++i]));
        } else if (c == QLatin1Char('_')) {
            ++i;
            literal(QStringLiteral(" "));
        } else if (c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i);
            const QString in = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // [h] keeps its brackets in the piece, which is how showDate knows an elapsed time.
            // [$€-40C] leaves the sign €, while [$-40C], colours and conditions leave nothing.
            if (dateLike && !in.isEmpty() && isDateLetter(in[0]) && in.size() <= 2)
                out.append({Piece::Date, QLatin1Char('[') + in.toLower() + QLatin1Char(']')});
            else if (in.startsWith(QLatin1Char('$')) && !in.startsWith(u("$-")))
                literal(in.mid(1).section(QLatin1Char('-'), 0, 0)); // a currency sign
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('@')) {
            // The sign writes nothing itself: a code of "@" alone leaves no pieces, and the number
            // is shown in the general way.
            text = true;
        } else if (s.mid(i, 7).compare(u("general"), Qt::CaseInsensitive) == 0) {
            // General is tested ahead of the date letters, whose 'e' it contains. The step of 6,
            // with the loop's own, passes its seven letters.
            out.append({Piece::General, QString()});
            i += 6;
        } else if (s.mid(i, 5).compare(u("AM/PM"), Qt::CaseInsensitive) == 0) {
            // Has to come before the runs of date letters, or the M would be taken for a month.
            out.append({Piece::Date, u("am/pm")});
            i += 4;
        } else if (s.mid(i, 3).compare(u("A/P"), Qt::CaseInsensitive) == 0) {
            out.append({Piece::Date, u("a/p")});
            i += 2;
        } else if (dateLike && isDateLetter(c)) {
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == c.toLower())
                ++j;
            out.append({Piece::Date, s.mid(i, j - i).toLower()});
            i = j - 1;
        } else if (!dateLike && (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size()
                   && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            // The sign stays with the letter: showNumber writes a plus only for "E+".
            out.append({Piece::Exponent, s.mid(i, 2)});
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            out.append({Piece::Digit, QString(c)});
        } else if (c == QLatin1Char('.')) {
            out.append({Piece::Point, QString()});
        } else if (c == QLatin1Char(',')) {
            out.append({Piece::Comma, QString()});
        } else if (c == QLatin1Char('%')) {
            out.append({Piece::Percent, QString()});
        } else {
            literal(QString(c));
        }
    }
    return out;
}

const char *const kMonths[] = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                               "août", "septembre", "octobre", "novembre", "décembre"};
const char *const kShortMonths[] = {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.",
                                    "août", "sept.", "oct.", "nov.", "déc."};
// Monday comes first, as in QDate::dayOfWeek(), which counts from 1; hence the -1 where it is
// used.
const char *const kDays[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
const char *const kShortDays[] = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A date or time section. False when the serial number is no date a spreadsheet shows.
bool showDate(double serial, const QVector<Piece> &pieces, bool epoch1904, QString &out)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.99999)
        return false;
    bool ampm = false;
    int fraction = 0; // decimals of the seconds
    for (int i = 0; i < pieces.size(); ++i) {
        // A slash marks am/pm or a/p. One of them anywhere in the section puts its hours on
        // twelve, so this is settled before anything is written.
        if (pieces[i].kind == Piece::Date && pieces[i].text.contains(QLatin1Char('/')))
            ampm = true;
        if (pieces[i].kind == Piece::Point)
            for (int j = i + 1; j < pieces.size() && pieces[j].kind == Piece::Digit; ++j)
                ++fraction;
    }
    double days = std::floor(serial);
    const double scale = std::pow(10.0, fraction);
    // Rounds once, in the smallest unit shown, before the time is split: 0.999999 with whole
    // seconds gives 86400 units, which the next step turns into 00:00:00 of the following day.
    // Rounding the seconds alone could show 60.
    qint64 units = qint64(std::llround((serial - days) * 86400.0 * scale));
    if (units >= qint64(86400 * scale)) {
        days += 1;
        units -= qint64(86400 * scale);
    }
    const qint64 secs = qint64(units / scale);
    // With one decimal, 1234 units are 123 seconds and 4 tenths: 02:03,4.
    const qint64 parts = units - qint64(secs * scale);
    const int hour = int(secs / 3600), minute = int(secs / 60 % 60), second = int(secs % 60);
    QDate d;
    bool leapDay = false; // the 29 February 1900 that the 1900 system counts although it never was
    // The 1900 system has one day too many after 28 February 1900. From 61 on, counting from 30
    // December makes up for it: 61 is 1 March. Below 60, counting from 31 December makes 1 the
    // first of January.
    if (epoch1904)
        d = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days >= 61)
        d = QDate(1899, 12, 30).addDays(qint64(days));
    else if (days == 60) {
        leapDay = true;
        d = QDate(1900, 2, 28);
    } else
        d = QDate(1899, 12, 31).addDays(qint64(days));
    const int day = leapDay ? 29 : d.day();
    const int weekDay = leapDay ? 3 : d.dayOfWeek(); // that day would have been a Thursday
    // The index of the previous and next date piece, to tell minutes from months.
    auto neighbour = [&pieces](int i, int step) {
        // Gives the text of the nearest date piece in the direction of step, passing over literals
        // such as ':'; empty at the end of the section.
        for (int j = i + step; j >= 0 && j < pieces.size(); j += step)
            if (pieces[j].kind == Piece::Date)
                return pieces[j].text;
        return QString();
    };
    for (int i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        switch (p.kind) {
        case Piece::Literal: out += p.text; break;
        case Piece::Date: {
            const QString t = p.text;
            const QChar c = t[0] == QLatin1Char('[') ? t[1] : t[0];
            if (t == u("am/pm")) {
                out += hour < 12 ? u("AM") : u("PM");
            } else if (t == u("a/p")) {
                out += hour < 12 ? u("A") : u("P");
            } else if (t[0] == QLatin1Char('[')) { // elapsed hours, minutes or seconds
                // Counts from serial 0, days included: 1.5 under [h]:mm shows 36:00.
                const qint64 whole = qint64(days) * 86400 + secs;
                const qint64 n = c == QLatin1Char('h') ? whole / 3600 : c == QLatin1Char('m') ? whole / 60 : whole;
                out += t.size() > 3 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n);
            } else if (c == QLatin1Char('y') || c == QLatin1Char('e')) {
                // One or two 'y' give 24 for 2024; longer runs, and 'e' of any length, give the
                // full year.
                out += t.size() <= 2 && c == QLatin1Char('y') ? two(d.year() % 100) : QString::number(d.year());
            } else if (c == QLatin1Char('d')) {
                out += t.size() == 1   ? QString::number(day)
                       : t.size() == 2 ? two(day)
                       : t.size() == 3 ? u(kShortDays[weekDay - 1])
                                       : u(kDays[weekDay - 1]);
            } else if (c == QLatin1Char('h')) {
                // On twelve hours, 0 and 12 both show 12, and 13 shows 1.
                const int h = ampm ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
                out += t.size() == 1 ? QString::number(h) : two(h);
            } else if (c == QLatin1Char('s')) {
                out += t.size() == 1 ? QString::number(second) : two(second);
            } else if (c == QLatin1Char('m')) {
                const QString before = neighbour(i, -1), after = neighbour(i, 1);
                // In "dd/mm/yyyy hh:mm" the first mm stands between days and years and is the
                // month, the second follows hours and is the minutes. In "mm:ss" the seconds after
                // it decide. Three letters or more are a month; five give its initial.
                const bool minutes = t.size() <= 2
                                     && ((!before.isEmpty() && (before.contains(QLatin1Char('h'))))
                                         || (!after.isEmpty() && after.contains(QLatin1Char('s'))));
                if (minutes)
                    out += t.size() == 1 ? QString::number(minute) : two(minute);
                else
                    out += t.size() == 1   ? QString::number(d.month())
                           : t.size() == 2 ? two(d.month())
                           : t.size() == 3 ? u(kShortMonths[d.month() - 1])
                           : t.size() == 4 ? u(kMonths[d.month() - 1])
                                           : u(kMonths[d.month() - 1]).left(1);
            }
            break;
        }
        case Piece::Point:
            if (fraction > 0) {
                out += QLatin1Char(',');
                out += QStringLiteral("%1").arg(parts, fraction, 10, QLatin1Char('0'));
                // parts already holds these decimals, so their placeholders are passed over.
                while (i + 1 < pieces.size() && pieces[i + 1].kind == Piece::Digit)
                    ++i;
            } else {
                out += QLatin1Char('.');
            }
            break;
        case Piece::Digit: out += p.text; break;
        case Piece::Comma: out += QLatin1Char(','); break;
        case Piece::Percent: out += QLatin1Char('%'); break;
        default: break;
        }
    }
    return true;
}

// Groups the digits of a whole number by threes.
QString grouped(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += kGroup;
        out += digits[i];
    }
    return out;
}

// A number section: the digit placeholders before and after the point, literal texts kept where
// they stand, the digits of the whole part spread over the placeholders from the right.
bool showNumber(double v, const QVector<Piece> &pieces, bool negative, QString &out)
{
    // v comes in without its sign, which negative carries; log10 below depends on that. last also
    // takes in the digits of an exponent, so the tail after it starts behind them.
    int first = -1, last = -1, point = -1, exponent = -1;
    int percents = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        const Piece::Kind k = pieces[i].kind;
        if (k == Piece::Digit) {
            if (first < 0)
                first = i;
            last = i;
        } else if (k == Piece::Point && point < 0 && exponent < 0) {
            point = i;
        } else if (k == Piece::Percent) {
            ++percents;
        } else if (k == Piece::Exponent && exponent < 0) {
            exponent = i;
        } else if (k == Piece::General) {
            out.clear();
            // General takes over the section: frenchNumber gets the sign back, literals stay where
            // they are and the other pieces are ignored.
            for (const Piece &p : pieces)
                out += p.kind == Piece::General ? frenchNumber(negative ? -v : v) : p.kind == Piece::Literal ? p.text : QString();
            return true;
        }
    }
    if (first < 0) { // no placeholder: the literal texts alone (a format that hides the number)
        for (const Piece &p : pieces)
            if (p.kind == Piece::Literal)
                out += p.text;
            else if (p.kind == Piece::Percent)
                out += QLatin1Char('%');
        return true;
    }
    // Each '%' multiplies by 100 before rounding: 0.125 under "0.0%" shows 12,5%.
    for (int k = 0; k < percents; ++k)
        v *= 100.0;
    // Commas: among the whole part's placeholders they group; right after the last one they
    // divide by a thousand each.
    const int intEnd = point >= 0 ? point : (exponent >= 0 ? exponent : last + 1);
    bool grouping = false;
    int lastIntDigit = -1;
    for (int i = first; i < intEnd; ++i)
        if (pieces[i].kind == Piece::Digit)
            lastIntDigit = i;
    for (int i = first; i < intEnd; ++i)
        if (pieces[i].kind == Piece::Comma) {
            // In "#,##0,.0" the first comma has placeholders after it and groups, the second has
            // none and divides: 1234567 shows 1 234,6.
            if (i < lastIntDigit)
                grouping = true;
            else
                v /= 1000.0;
        }
    // Decimal placeholders: '0' shown always, '#' and '?' only when needed.
    int required = 0, optional = 0;
    // Under "0.0#" one decimal is required and one optional: 2.5 is written as 2.50 and then cut
    // to 2,5, while 2 keeps its 2,0. Digits behind the exponent are not decimals.
    if (point >= 0)
        for (int i = point + 1; i < pieces.size() && i <= last; ++i)
            if (pieces[i].kind == Piece::Digit && (exponent < 0 || i < exponent))
                (pieces[i].text == u("0") ? required : optional) += 1;
    const int decimals = required + optional;
    int exp10 = 0;
    if (exponent >= 0 && v != 0) {
        int intDigits = 0;
        for (int i = first; i < intEnd; ++i)
            intDigits += pieces[i].kind == Piece::Digit ? 1 : 0;
        // Scales v so that its whole part fills the whole placeholders: 12345 under "0.00E+00" has
        // a power of 4 and becomes 1.2345; under "##0.0E+0", 12300 becomes 123 with a power of 2.
        // Zero is kept out, as it has no logarithm.
        exp10 = int(std::floor(std::log10(v))) - std::max(intDigits, 1) + 1;
        v /= std::pow(10.0, exp10);
    }
    QString fixed = QString::number(v, 'f', decimals);
    QString whole = fixed.section(QLatin1Char('.'), 0, 0);
    QString frac = decimals > 0 ? fixed.section(QLatin1Char('.'), 1) : QString();
    while (frac.size() > required && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // A lone zero counts as no digit, so the placeholders decide: 0.5 shows 0,5 under "0.0" and ,5
    // under "#.0".
    if (whole == u("0"))
        whole.clear();
    // Whole part: the placeholders from the right take the digits; '0' shows a zero when none is left.
    QVector<int> places;
    bool innerLiteral = false;
    for (int i = first; i < intEnd; ++i) {
        if (pieces[i].kind == Piece::Digit)
            places.append(i);
        else if (pieces[i].kind == Piece::Literal)
            innerLiteral = true;
    }
    QString wholeText;
    if (grouping && !innerLiteral) {
        // Pads to the number of '0' before grouping: 12 under "0,000" becomes 0012, then 0 012.
        int zeros = 0;
        for (int i : places)
            zeros += pieces[i].text == u("0") ? 1 : 0;
        QString digits = whole;
        while (digits.size() < zeros)
            digits.prepend(QLatin1Char('0'));
        wholeText = grouped(digits);
    } else {
        QStringList placed(pieces.size());
        // next is the number of digits not yet placed. Under "00 00", 1234 gives 12 34; the
        // literal between the places stays put.
        qsizetype next = whole.size();
        for (int s = int(places.size()) - 1; s >= 0; --s) {
            const QString ph = pieces[places[s]].text;
            if (next > 0)
                placed[places[s]] = QString(whole[--next]);
            else
                placed[places[s]] = ph == u("0") ? u("0") : ph == u("?") ? u(" ") : QString();
        }
        // Digits left over go before the first place, so no number loses its front: 123 under "00"
        // shows 123.
        if (next > 0 && !places.isEmpty())
            placed[places.first()].prepend(whole.left(next));
        for (int i = first; i < intEnd; ++i)
            wholeText += pieces[i].kind == Piece::Digit     ? placed[i]
                         : pieces[i].kind == Piece::Literal ? pieces[i].text
                                                            : QString();
    }
    // The whole text, placed where the placeholders stand among the section's literal texts.
    bool zeroAll = whole.isEmpty() && frac.isEmpty();
    for (int i = 0; i < first; ++i) {
        if (pieces[i].kind == Piece::Literal)
            out += pieces[i].text;
        else if (pieces[i].kind == Piece::Percent)
            out += QLatin1Char('%');
    }
    // The sign stands behind the leading literals, next to the digits. A value rounded away
    // entirely, such as -0.4 under "0", shows none.
    if (negative && !zeroAll)
        out += QLatin1Char('-');
    out += wholeText;
    // The comma follows from the code alone: 3 under "0.##" shows "3," with nothing behind it.
    if (point >= 0) {
        out += QLatin1Char(',');
        out += frac;
    }
    if (exponent >= 0) {
        int expDigits = 0;
        for (int i = exponent + 1; i < pieces.size() && pieces[i].kind == Piece::Digit; ++i)
            ++expDigits;
        // A negative power shows its minus under "E-" and "E+" alike; 4 under "E+00" shows E+04.
        const QString sign = exp10 < 0 ? u("-") : pieces[exponent].text.endsWith(QLatin1Char('+')) ? u("+") : QString();
        out += QLatin1Char('E') + sign + QStringLiteral("%1").arg(std::abs(exp10), std::max(expDigits, 1), 10, QLatin1Char('0'));
    }
    for (int i = last + 1; i < pieces.size(); ++i) {
        if (pieces[i].kind == Piece::Literal)
            out += pieces[i].text;
        else if (pieces[i].kind == Piece::Percent)
            out += QLatin1Char('%');
    }
    return true;
}
} // namespace

// Codes for the numbered formats that a workbook refers to by id alone, full dates written day
// first. Another id gives an empty code, which shownNumber() shows in the general way.
QString builtinFormatCode(int id)
{
    switch (id) {
    case 1: return u("0");
    case 2: return u("0.00");
    case 3: return u("#,##0");
    case 4: return u("#,##0.00");
    case 9: return u("0%");
    case 10: return u("0.00%");
    case 11: return u("0.00E+00");
    case 14: return u("dd/mm/yyyy");
    case 15: return u("d-mmm-yy");
    case 16: return u("d-mmm");
    case 17: return u("mmm-yy");
    case 18: return u("h:mm AM/PM");
    case 19: return u("h:mm:ss AM/PM");
    case 20: return u("hh:mm");
    case 21: return u("hh:mm:ss");
    case 22: return u("dd/mm/yyyy hh:mm");
    // The blank after the positive number takes the place of the closing parenthesis: 1234 gives
    // "1 234 " and -1234 gives "(1 234)".
    case 37: return u("#,##0 ;(#,##0)");
    case 38: return u("#,##0 ;[Red](#,##0)");
    case 39: return u("#,##0.00;(#,##0.00)");
    case 40: return u("#,##0.00;[Red](#,##0.00)");
    case 45: return u("mm:ss");
    case 46: return u("[h]:mm:ss");
    case 47: return u("mm:ss.0");
    case 48: return u("##0.0E+0");
    case 49: return u("@");
    default: return QString();
    }
}

QString shownNumber(double v, const QString &code, bool epoch1904)
{
    if (!std::isfinite(v))
        return frenchNumber(v);
    const QStringList sections = sectionsOf(code);
    QString section = sections.value(0);
    bool negative = v < 0;
    // A section of its own for negatives (written without a sign) and for zero.
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        // This section brings its own marks for a negative, so it gets the bare amount: -5 under
        // "0;(0)" shows (5).
        section = sections[1];
        v = -v;
        negative = false;
    } else if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    bool dateLike = false, text = false;
    const QVector<Piece> pieces = piecesOf(section, dateLike, text);
    bool fraction = false;
    // A slash among the literals of a number section is read as a fraction, such as the "# ?/?"
    // that the .ods styles give; it goes to frenchNumber() as a decimal number.
    for (const Piece &p : pieces)
        fraction = fraction || (p.kind == Piece::Literal && p.text.contains(QLatin1Char('/')) && !dateLike);
    if (pieces.isEmpty() || fraction)
        return frenchNumber(negative ? -std::abs(v) : v);
    QString out;
    if (dateLike) {
        // Takes v with its sign: a negative one is refused and shown as a plain number.
        if (!showDate(v, pieces, epoch1904, out))
            return frenchNumber(v);
        return out;
    }
    if (negative)
        v = -v;
    if (!showNumber(v, pieces, negative, out))
        return frenchNumber(negative ? -v : v);
    return out;
}

} // namespace ombrix::office
