/*
 * Turns the print part of a board document into plain settings values for page layout, page
 * planning, conditions and page choice. Each reader looks elements up by tag name through
 * nthElement, replaces empty text with a default, and then checks numbers against a range before
 * storing them. A missing element and an empty one therefore take the same path, so an incomplete
 * document still gives usable settings. The readers share no state and can be called in any order,
 * but the layout and the plan read some of the same records and must interpret them alike.
 */
#include "outputs/toolkit/PrintSettingsXml.h"

#include "outputs/toolkit/FilterConditions.h"
#include "outputs/toolkit/PrinterFonts.h"
#include "outputs/toolkit/PrintText.h"
#include "platform/pictures/UprightPhoto.h"

#include <QDomNodeList>
#include <QFileInfo>

#include <algorithm>

namespace ombrix::print {

// An index outside the list gives a null element, whose text and attributes read as empty. The
// callers count on this to reach their defaults without testing for a missing element.
QDomElement nthElement(const QDomDocument &doc, const QString &tag, int index)
{
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    if (index < 0 || index >= nodes.count())
        return QDomElement();
    return nodes.at(index).toElement();
}

namespace {
QString orDefault(const QString &value, const QString &emptyDefault)
{
    return value.isEmpty() ? emptyDefault : value;
}

QString childText(const QDomDocument &doc, const QString &tag, const QString &emptyDefault)
{
    return orDefault(nthElement(doc, tag).text(), emptyDefault);
}

// The match is exact: "1 " with a trailing space, "01" or "true" all count as off.
bool flag(const QString &value) { return value == QLatin1String("1"); }

// A whole number in [lo, hi] read from a setting, or the default when empty, not a number or out
// of range.
int boundedInt(const QString &value, int lo, int hi, int fallback)
{
    // The test accepts a decimal comma, but leadingNumber stops at it, so "3,7" gives 3 while
    // "3.7" rounds to 4. A half goes to the even side: "2.5" gives 2.
    if (!isNumericText(value))
        return fallback;
    const double v = roundHalfEven(leadingNumber(value));
    // The range is tested on the double, before the conversion, so a huge number falls back
    // instead of overflowing int. An out-of-range value is replaced by the default, not clamped:
    // with 1 to 15 and default 3, "20" gives 3.
    if (v < lo || v > hi)
        return fallback;
    return int(v);
}

// The list position of an enlargement value (90 down to -90 in steps of 5).
int enlargementPosition(const QString &value)
{
    // 18 is the position of the value 0, since (90 - 0) / 5 = 18, so unreadable text means no
    // enlargement.
    if (!isNumericText(trimBlanks(value)))
        return 18;
    const int v = int(roundHalfEven(leadingNumber(value)));
    // A value between two steps, such as 12, has no position in the list and also falls back to
    // 18.
    if (v > 90 || v < -90 || v % 5 != 0)
        return 18;
    // 90 gives position 0, 10 gives 16 and -90 gives 36, the last one.
    return (90 - v) / 5;
}

// The size position is kept even when there is no picture. The box takes the picture's size, and
// `present` turns true only when the file exists and both dimensions are positive, so the
// proportions can be divided without a zero.
HeaderPicture pictureOf(const QString &path, int sizePosition)
{
    HeaderPicture p;
    p.sizePosition = sizePosition;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return p;
    const QSize size = uprightPhotoSize(path);
    if (size.isValid() && size.width() > 0 && size.height() > 0) {
        p.present = true;
        p.boxWidth = size.width();
        p.boxHeight = size.height();
    }
    return p;
}
} // namespace

QString printOptionValue(const QDomDocument &doc, int index, const QString &emptyDefault)
{
    return orDefault(nthElement(doc, QStringLiteral("PRINTOption"), index).attribute(QStringLiteral("PRINTOptionValue")),
                     emptyDefault);
}

QStringList boardColumnTitles(const QDomDocument &doc)
{
    QStringList titles;
    const QDomNodeList cols = doc.elementsByTagName(QStringLiteral("COL"));
    for (int i = 0; i < cols.count(); ++i)
        titles.append(cols.at(i).toElement().attribute(QStringLiteral("NameCOL")));
    return titles;
}

PageLayoutSettings readPrintPageLayout(const QDomDocument &doc, double paperWidth, double paperHeight)
{
    PageLayoutSettings s;
    s.paperWidth = paperWidth;
    s.paperHeight = paperHeight;
    // Any value other than "1" means portrait, including an empty or unknown one.
    s.portrait = childText(doc, QStringLiteral("PRINTOrientation"), QStringLiteral("0")) != QLatin1String("1");
    const QString type = childText(doc, QStringLiteral("PRINTType"), QStringLiteral("0"));
    // Text that is not a number gives -1, while an empty setting has already become "0".
    // numericValue honours the comma here, so "1,6" gives 2.
    s.format = isNumericText(type) ? int(roundHalfEven(numericValue(type))) : -1;
    s.across = boundedInt(childText(doc, QStringLiteral("PRINTPics_X"), QStringLiteral("3")), 1, 15, 3);
    s.down = boundedInt(childText(doc, QStringLiteral("PRINTPics_Y"), QStringLiteral("4")), 1, 15, 4);
    // The first four margins default to 20 mm and the last two to 5 mm. A missing record, or a
    // value outside 0 to 120, takes the default of its own position.
    for (int i = 0; i < 6; ++i) {
        const int fallback = i < 4 ? 20 : 5;
        const QString v = nthElement(doc, QStringLiteral("PRINTMarge"), i).attribute(QStringLiteral("PRINTMargeValue"));
        s.margins[i] = v.isEmpty() ? fallback : boundedInt(v, 0, 120, fallback);
    }

    s.logoInHeader = flag(printOptionValue(doc, 11, QStringLiteral("1")));
    const QDomElement logo = nthElement(doc, QStringLiteral("PRINTLogo"));
    s.logo = pictureOf(logo.attribute(QStringLiteral("PRINTLogo_Path")),
                       enlargementPosition(childText(doc, QStringLiteral("PRINTLogo_Size"), QStringLiteral("0"))));
    // The stored text holds its lines joined by kSepLine; they become CR LF lines here because the
    // canvas measures and prints text in that form.
    s.address = separatorToCrlf(childText(doc, QStringLiteral("PRINTLogo_Adresse"), QString()), kSepLine);
    s.titlePicture = pictureOf(childText(doc, QStringLiteral("PRINTPicTitle"), QString()),
                               enlargementPosition(childText(doc, QStringLiteral("PRINTWidthTitle"), QStringLiteral("0"))));
    s.titlePosition = boundedInt(childText(doc, QStringLiteral("PRINTTitre_Position"), QStringLiteral("1")), 0, 2, 1);
    s.title = separatorToCrlf(childText(doc, QStringLiteral("PRINTTitre_Texte"), QString()), kSepLine);
    s.showSortTitles = flag(printOptionValue(doc, 9, QStringLiteral("1")));

    const PrinterFontSet fonts = readPrinterFonts(doc);
    // The fixed colours serve only when the font record itself is absent. A record without a
    // colour child reads as number 0, which is black.
    s.titleColor = fonts.size() > 0 ? colorFromNumber(fonts.at(0).color) : QColor(Qt::red);
    s.addressColor = fonts.size() > 3 ? colorFromNumber(fonts.at(3).color) : QColor(Qt::black);

    s.showLabels = flag(childText(doc, QStringLiteral("PRINTViewLabel"), QStringLiteral("1")));
    const QDomNodeList cols = doc.elementsByTagName(QStringLiteral("PRINTCOL"));
    int printed = 0;
    // Counting starts at the third PRINTCOL record, so the first two are never included. With
    // seven records and no marks, positions 2, 3, 5 and 6 count and the result is 4.
    for (int k = 2; k < cols.count(); ++k) {
        if (k == 4)
            continue; // the photo path is never a label
        const QString mark = cols.at(k).firstChildElement(QStringLiteral("PRINTCheckedCOL")).text();
        // A column with no mark, or no mark element at all, counts as printed; only a different,
        // non-empty mark excludes it.
        if (mark.isEmpty() || mark == QStringLiteral("þ"))
            ++printed;
    }
    s.printedFields = printed;
    return s;
}

PagePlanSettings readPrintPagePlan(const QDomDocument &doc)
{
    PagePlanSettings s;
    const QString type = childText(doc, QStringLiteral("PRINTType"), QStringLiteral("0"));
    // Must stay the same reading as in readPrintPageLayout, or the planner and the layout would
    // work with different formats.
    s.format = isNumericText(type) ? int(roundHalfEven(numericValue(type))) : -1;
    const int columns = int(doc.elementsByTagName(QStringLiteral("COL")).count());
    // Sort positions 0 to 2 stay valid even when the board has fewer than two COL elements; with
    // ten columns the range is 0 to 10.
    const int lastPosition = std::max(2, columns);
    auto sortLevel = [&](int i) {
        const QString v = nthElement(doc, QStringLiteral("PRINTTri"), i).attribute(QStringLiteral("PRINTTriValue"));
        // An empty, unreadable or out-of-range position becomes 0, so a level that points past the
        // last column is reset.
        return boundedInt(v, 0, lastPosition, 0);
    };
    s.sortLevel1 = sortLevel(0);
    s.sortLevel2 = sortLevel(1);
    s.coverPage = flag(printOptionValue(doc, 0, QStringLiteral("1")));
    s.commentsText = separatorToCrlf(childText(doc, QStringLiteral("PRINTCommentaires_Texte"), QString()), kSepLine);
    s.commentsPosition = boundedInt(childText(doc, QStringLiteral("PRINTCommentaires_Position"), QStringLiteral("0")), 0, 2, 0);
    // The two defaults differ: an empty setting means a new page on level 1, but no new line on
    // level 2.
    s.newPageOnLevel1 = flag(orDefault(nthElement(doc, QStringLiteral("PRINTTri_ChangePage"))
                                           .attribute(QStringLiteral("PRINTTriValue_ChangePage")),
                                       QStringLiteral("1")));
    s.newLineOnLevel2 = flag(orDefault(nthElement(doc, QStringLiteral("PRINTTri_SautLigne"), 0)
                                           .attribute(QStringLiteral("PRINTTriValue_SautLigne")),
                                       QStringLiteral("0")));
    s.showSortTitles = flag(printOptionValue(doc, 9, QStringLiteral("1")));
    return s;
}

ConditionSettings readPrintConditions(const QDomDocument &doc)
{
    ConditionSettings c;
    c.lines = splitStoredConditionLines(
        nthElement(doc, QStringLiteral("PRINTConditions")).attribute(QStringLiteral("LIST_CONDITIONS")));
    c.equation = nthElement(doc, QStringLiteral("PRINTConditions_Equation")).text();
    return c;
}

PageChoice readPrintPageChoice(const QDomDocument &doc)
{
    PageChoice p;
    // An empty option counts as "0" and selects all pages; any other value selects the typed list,
    // which is read in both cases.
    p.allPages = printOptionValue(doc, 15, QStringLiteral("0")) == QLatin1String("0");
    p.pageListText = printOptionValue(doc, 16, QString());
    return p;
}

} // namespace ombrix::print
