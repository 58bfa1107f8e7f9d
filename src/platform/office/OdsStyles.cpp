/*
 * Turns the number formats of an .ods workbook into spreadsheet format codes, and its date and
 * duration values into serial numbers. take() is fed start elements and fills two tables: data
 * style name to code, and cell style name to parent and data style. codeOf() joins the tables when
 * asked, so a parent may arrive after its child, but a lookup made too early sees just what is
 * stored so far. The two serial functions at the end share nothing with the class.
 */
#include "platform/xml/Utf8.h"
#include "platform/office/OdsStyles.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace ombrix::office {

namespace {
const QString kNumberNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kStyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");

QString quoted(const QString &text)
{
    // An empty text gives no code at all instead of an empty pair of quotes. Inner quotes are
    // dropped below, since the first one would end the literal early.
    if (text.isEmpty())
        return {};
    QString t = text;
    return QLatin1Char('"') + t.remove(QLatin1Char('"')) + QLatin1Char('"');
}

// A text of a percentage style: its '%' signs stay signs of the code, the rest is literal.
QString percentText(const QString &text)
{
    QString out;
    const QStringList parts = text.split(QLatin1Char('%'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('%');
        out += quoted(parts[i]);
    }
    return out;
}

int intAttr(const QXmlStreamAttributes &a, const char *name, int fallback)
{
    const QStringView v = a.value(kNumberNs, QLatin1String(name));
    bool ok = false;
    const int n = v.toInt(&ok);
    // A missing or malformed attribute fails to parse and gives the fallback; a number is held to
    // 0..30, which bounds the runs of placeholders built from it.
    return ok ? std::clamp(n, 0, 30) : fallback;
}

bool isLong(const QXmlStreamAttributes &a) { return a.value(kNumberNs, QLatin1String("style")) == u"long"; }

// The code of a number:number element.
QString numberCode(const QXmlStreamAttributes &a)
{
    const bool hasDecimals = !a.value(kNumberNs, QLatin1String("decimal-places")).isEmpty();
    const int decimals = intAttr(a, "decimal-places", 0);
    // Without min-decimal-places the decimals are all required: 2 gives .00, while 2 with a
    // minimum of 0 gives .## and with 1 gives .0#.
    const int minDecimals = std::min(intAttr(a, "min-decimal-places", decimals), decimals);
    const int minInt = intAttr(a, "min-integer-digits", 0);
    const bool grouping = a.value(kNumberNs, QLatin1String("grouping")) == u"true";
    if (!hasDecimals && !grouping && minInt <= 1)
        return u("General");
    QString whole = QString(minInt, QLatin1Char('0'));
    if (whole.isEmpty())
        whole = u("#");
    if (grouping) {
        // The pattern needs four places before the comma can stand three from the right: "0" grows
        // to "###0", then becomes "#,##0".
        while (whole.size() < 4)
            whole.prepend(QLatin1Char('#'));
        whole.insert(whole.size() - 3, QLatin1Char(','));
    }
    if (decimals > 0)
        whole += QLatin1Char('.') + QString(minDecimals, QLatin1Char('0')) + QString(decimals - minDecimals, QLatin1Char('#'));
    return whole;
}

// Reads a data style element (the reader on its start) to its end; returns its code.
QString readDataStyle(QXmlStreamReader &x, bool percentage)
{
    QString code;
    // Counts the open elements, the style itself being the first. A call that reads past an end
    // tag hides it from this loop, so it must be paired with its own decrement; atEnd() also stops
    // the loop on a parse error.
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (x.namespaceUri() != kNumberNs) {
            x.skipCurrentElement(); // style:map, style:text-properties ...
            --depth;
            continue;
        }
        const auto a = x.attributes();
        const QStringView n = x.name();
        if (n == u"number") {
            code += numberCode(a);
        } else if (n == u"scientific-number") {
            const int decimals = intAttr(a, "decimal-places", 2);
            code += QString(std::max(intAttr(a, "min-integer-digits", 1), 1), QLatin1Char('0'))
                    + (decimals > 0 ? QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : QString()) + u("E+")
                    + QString(std::max(intAttr(a, "min-exponent-digits", 2), 1), QLatin1Char('0'));
        } else if (n == u"fraction") {
            code += u("# ?/?");
        } else if (n == u"text" || n == u"currency-symbol") {
            // This already consumes the end tag, hence the decrement and the continue past the
            // skip at the bottom.
            const QString text = x.readElementText(QXmlStreamReader::IncludeChildElements);
            --depth;
            code += percentage && n == u"text" ? percentText(text) : quoted(text);
            continue;
        } else if (n == u"day") {
            code += isLong(a) ? u("dd") : u("d");
        } else if (n == u"month") {
            const bool textual = a.value(kNumberNs, QLatin1String("textual")) == u"true";
            code += textual ? (isLong(a) ? u("mmmm") : u("mmm")) : (isLong(a) ? u("mm") : u("m"));
        } else if (n == u"year") {
            code += isLong(a) ? u("yyyy") : u("yy");
        } else if (n == u"day-of-week") {
            code += isLong(a) ? u("dddd") : u("ddd");
        } else if (n == u"hours") {
            code += isLong(a) ? u("hh") : u("h");
        } else if (n == u"minutes") {
            // The same letters as the month; the renderer in ShownNumber.cpp tells them apart by
            // the neighbouring hours or seconds.
            code += isLong(a) ? u("mm") : u("m");
        } else if (n == u"seconds") {
            code += isLong(a) ? u("ss") : u("s");
            const int decimals = intAttr(a, "decimal-places", 0);
            if (decimals > 0)
                code += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        } else if (n == u"am-pm") {
            code += u("AM/PM");
        } else if (n == u"text-content") {
            code += QLatin1Char('@');
        }
        x.skipCurrentElement();
        --depth;
    }
    return code;
}
} // namespace

void OdsStyles::take(QXmlStreamReader &x)
{
    if (m_dataCodes.size() + m_cellStyles.size() > 100000) // a bound on what a file may make us keep
        return;
    const QStringView n = x.name();
    if (x.namespaceUri() == kNumberNs
        && (n == u"number-style" || n == u"percentage-style" || n == u"currency-style" || n == u"date-style"
            || n == u"time-style")) {
        // The name has to be copied first, as readDataStyle moves the reader off the start
        // element. It runs for a nameless style too, so the reader still gets past it.
        const QString name = x.attributes().value(kStyleNs, QLatin1String("name")).toString();
        const QString code = readDataStyle(x, n == u"percentage-style");
        if (!name.isEmpty())
            m_dataCodes.insert(name, code);
    } else if (x.namespaceUri() == kStyleNs && n == u"style") {
        const auto a = x.attributes();
        if (a.value(kStyleNs, QLatin1String("family")) == u"table-cell")
            m_cellStyles.insert(a.value(kStyleNs, QLatin1String("name")).toString(),
                                {a.value(kStyleNs, QLatin1String("parent-style-name")).toString(),
                                 a.value(kStyleNs, QLatin1String("data-style-name")).toString()});
        x.skipCurrentElement();
    }
}

QString OdsStyles::codeOf(const QString &cellStyle) const
{
    QString name = cellStyle.isEmpty() ? u("Default") : cellStyle;
    // Climbs from child to parent until a style names a data style. The limit of 16 steps ends the
    // walk when parents form a circle.
    for (int depth = 0; depth < 16; ++depth) {
        const auto it = m_cellStyles.constFind(name);
        if (it == m_cellStyles.constEnd())
            return {};
        if (!it->dataStyle.isEmpty()) {
            const QString code = m_dataCodes.value(it->dataStyle);
            return code == u("General") ? QString() : code;
        }
        if (it->parent.isEmpty())
            return {};
        name = it->parent;
    }
    return {};
}

bool odsDateSerial(const QString &iso, double &serial)
{
    const QString s = iso.trimmed();
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        return false;
    // Day 0 is 30 December 1899, so 2024-03-05 gives 45356; with T10:20:00 the fraction 37200 /
    // 86400 is added below.
    serial = double(QDate(1899, 12, 30).daysTo(d));
    QString rest = s.mid(10);
    if (!rest.isEmpty() && (rest[0] == QLatin1Char('T') || rest[0] == QLatin1Char(' '))) {
        // Eight characters take in HH:mm:ss and leave out decimals or a zone after it. An
        // unreadable time is dropped and the date alone still counts.
        const QTime t = QTime::fromString(rest.mid(1, 8), QStringLiteral("HH:mm:ss"));
        if (t.isValid())
            serial += t.msecsSinceStartOfDay() / 86400000.0;
    }
    return true;
}

bool odsTimeSerial(const QString &duration, double &serial)
{
    static const QRegularExpression re(QStringLiteral("^-?P(?:(\\d+)D)?T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?$"));
    const auto m = re.match(duration.trimmed());
    if (!m.hasMatch())
        return false;
    // A part absent from the text captures nothing and counts as 0. PT12H30M00S is 45000 seconds,
    // so the serial is about 0.5208.
    const double secs = m.captured(1).toDouble() * 86400 + m.captured(2).toDouble() * 3600
                        + m.captured(3).toDouble() * 60 + m.captured(4).toDouble();
    serial = secs / 86400.0;
    return true;
}

} // namespace ombrix::office
