/*
 * Turns numbers, dates, times and booleans into French cell text. classifyNumberFormat first
 * reduces a format id and code to a kind, a decimal count and a code; formatNumber then takes that
 * result with the value. A kind other than General or Text goes through shownNumber when a code is
 * known, and through the functions here when none is. The functions keep no state, and values that
 * cannot be written as asked fall back to an error text, a plain number or the input itself.
 */
#include "platform/office/CellText.h"

#include "platform/office/ShownNumber.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace ombrix::office {

QString frenchNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("#NOMBRE!");
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3" here, and "0,3" once the
    // point is replaced.
    QString s = QString::number(v, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString mantissa = e < 0 ? s : s.left(e);
    QString exponent = e < 0 ? QString() : s.mid(e + 1);
    mantissa.replace(QLatin1Char('.'), QLatin1Char(','));
    if (exponent.isEmpty())
        return mantissa;
    const int ex = exponent.toInt();
    // The exponent is rebuilt with its sign and at least two digits, so 1.5e-7 comes out as
    // "1,5E-07".
    return mantissa + (ex < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
           + QStringLiteral("%1").arg(std::abs(ex), 2, 10, QLatin1Char('0'));
}

QString frenchFixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("#NOMBRE!");
    QString s = QString::number(v, 'f', std::clamp(decimals, 0, 15));
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals is "-0.00" at
    // first, then "0,00".
    if (s.startsWith(QLatin1Char('-')) && s.count(QRegularExpression(QStringLiteral("[1-9]"))) == 0)
        s.remove(0, 1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString frenchDate(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString frenchBoolean(bool b)
{
    return b ? QStringLiteral("VRAI") : QStringLiteral("FAUX");
}

QString frenchSerial(double serial, SerialKind kind, bool epoch1904)
{
    // Serials outside this range are written as plain numbers, so -3 gives "-3".
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return frenchNumber(serial);
    double days = std::floor(serial);
    qint64 secs = qint64(std::llround((serial - days) * 86400.0));
    // Rounding to whole seconds can reach a full day: a fraction of 0.999999 gives 86400 seconds,
    // which becomes 00:00:00 of the next day.
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    const QTime t = QTime(0, 0).addSecs(int(secs));
    const QString time = t.toString(QStringLiteral("HH:mm:ss"));
    if (kind == SerialKind::Time)
        return time;
    QDate d;
    // Two bases serve the 1900 system because it counts a day 60 that has no QDate: serial 59 is
    // 28/02/1900 and serial 61 is 01/03/1900. In the 1904 system serial 0 is 01/01/1904.
    if (epoch1904)
        d = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days >= 61)
        d = QDate(1899, 12, 30).addDays(qint64(days));
    else if (days == 60)
        return QStringLiteral("29/02/1900"); // the day the 1900 system counts although it never was
    else
        d = QDate(1899, 12, 31).addDays(qint64(days));
    if (kind == SerialKind::DateTime && secs != 0)
        return frenchDate(d) + QLatin1Char(' ') + time;
    return frenchDate(d);
}

QString frenchIsoDate(const QString &iso)
{
    // Text that does not start with a valid date comes back trimmed but otherwise unchanged. A
    // time of midnight is left out, and whatever follows the seconds is dropped.
    const QString s = iso.trimmed();
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        return s;
    QString rest = s.mid(10);
    if (!rest.isEmpty() && (rest[0] == QLatin1Char('T') || rest[0] == QLatin1Char(' ')))
        rest.remove(0, 1);
    const QTime t = QTime::fromString(rest.left(8), QStringLiteral("HH:mm:ss"));
    if (t.isValid() && t != QTime(0, 0))
        return frenchDate(d) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    return frenchDate(d);
}

NumberFormat classifyNumberFormat(int id, const QString &code)
{
    NumberFormat f;
    f.code = code.isEmpty() ? builtinFormatCode(id) : code;
    // A listed id decides the kind even when a code is given too; the code is parsed only for the
    // other ids.
    switch (id) {
    case 0: return f;
    case 1: case 3: f.kind = NumberFormat::Fixed; return f;
    case 2: case 4: f.kind = NumberFormat::Fixed; f.decimals = 2; return f;
    case 9: f.kind = NumberFormat::Percent; return f;
    case 10: f.kind = NumberFormat::Percent; f.decimals = 2; return f;
    case 14: case 15: case 16: case 17: f.kind = NumberFormat::Date; return f;
    case 18: case 19: case 20: case 21: case 45: case 46: case 47: f.kind = NumberFormat::Time; return f;
    case 22: f.kind = NumberFormat::DateTime; return f;
    case 49: f.kind = NumberFormat::Text; return f;
    default: break;
    }
    if (code.isEmpty())
        return f;
    // The first section, without quoted texts, escapes and bracketed parts.
    QString c = code.section(QLatin1Char(';'), 0, 0);
    // This leaves only the characters that carry the format: [Red]0.00 becomes 0.00, and letters
    // inside quoted text cannot pass for date letters.
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]|_.|\\*.")));
    const QString l = c.toLower();
    if (l == QStringLiteral("general") || l.isEmpty())
        return f;
    if (l == QStringLiteral("@")) {
        f.kind = NumberFormat::Text;
        return f;
    }
    // The letter m means months unless hours or seconds stand beside it: "mmm" is a date, "mm:ss"
    // a time.
    const bool hasDate = l.contains(QLatin1Char('y')) || l.contains(QLatin1Char('d'))
                         || (l.contains(QLatin1Char('m')) && !l.contains(QLatin1Char('h')) && !l.contains(QLatin1Char('s')));
    const bool hasTime = l.contains(QLatin1Char('h')) || l.contains(QLatin1Char('s'));
    if (hasDate || hasTime) {
        f.kind = hasDate && hasTime ? NumberFormat::DateTime : hasDate ? NumberFormat::Date : NumberFormat::Time;
        return f;
    }
    // Digits are counted up to the first other character, so "0.00%" gives two decimals and the
    // kind Percent.
    const qsizetype dot = l.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        int n = 0;
        for (qsizetype i = dot + 1; i < l.size() && (l[i] == QLatin1Char('0') || l[i] == QLatin1Char('#')); ++i)
            ++n;
        f.decimals = n;
    }
    f.kind = l.contains(QLatin1Char('%')) ? NumberFormat::Percent : NumberFormat::Fixed;
    return f;
}

QString formatNumber(double v, const NumberFormat &f, bool epoch1904)
{
    if (f.kind != NumberFormat::General && f.kind != NumberFormat::Text && !f.code.isEmpty())
        return shownNumber(v, f.code, epoch1904);
    // Reached for General, Text and formats without a code. A Percent value is scaled here: 0.256
    // with one decimal gives "25,6 %".
    switch (f.kind) {
    case NumberFormat::Fixed: return frenchFixed(v, f.decimals);
    case NumberFormat::Percent: return frenchFixed(v * 100.0, f.decimals) + QStringLiteral(" %");
    case NumberFormat::Date: return frenchSerial(v, SerialKind::Date, epoch1904);
    case NumberFormat::DateTime: return frenchSerial(v, SerialKind::DateTime, epoch1904);
    case NumberFormat::Time: return frenchSerial(v, SerialKind::Time, epoch1904);
    default: return frenchNumber(v);
    }
}

} // namespace ombrix::office
