/*
 * Turns dialog settings and grid rows into the strings the layouts print, and typed or personal
 * names into file names. The caption, field and person text functions pass the PDF dialog's
 * settings on to the shared persons code. The rest is worked out here from the arguments alone,
 * with no state kept between calls.
 */
#include "outputs/pdf/layouts/PersonTexts.h"

#include "platform/grid/FlexGrid.h"
#include "outputs/toolkit/PrintText.h"

#include <cmath>

namespace ombrix::pdflayouts {

using print::kSepCell;
using print::kSepLine;
using print::kSepList;
using print::trimBlanks;

namespace {
QString vbTrim(const QString &t)
{
    return trimBlanks(t);
}
} // namespace

// 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
double roundEven(double v)
{
    return std::nearbyint(v); // the default rounding mode sends halves to the even number
}

QString fieldCaption(const pdfdialog::PdfExportSettings &s, int k)
{
    return persons::fieldRowCaption(s.columnNames, k);
}

QList<int> shownFields(const pdfdialog::PdfExportSettings &s)
{
    return persons::shownFieldRows(s);
}

PersonTexts personTexts(const pdfdialog::PdfExportSettings &s, const FlexGridModel &grid, int row, int valueIndex,
                        const persons::NameFormatOptions &names, bool particleIndexKey)
{
    return persons::outputTexts(persons::outputTextOptions(s, 8), grid, row, valueIndex, names, particleIndexKey);
}

QString photoLink(const pdfdialog::PdfExportSettings &s, const FlexGridModel &grid, int row)
{
    // cboLink counts from 1 here: 0 or less means no column was chosen and gives an empty link.
    if (s.chkOption[7] != 1 || s.cboLink <= 0)
        return QString();
    return grid.TextMatrix(row, fieldGridColumn(s.cboLink));
}

namespace {
QString fileNamePart(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p.mid(p.lastIndexOf(u'/') + 1);
}

// An empty result means no dot, nothing after the last dot, or five or more characters after it.
// Such a tail stays part of the name: "plan.final" becomes "plan.final.pdf".
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QString ext = name.mid(dot + 1);
    return ext.size() < 5 ? ext : QString();
}

QString withoutForbidden(QString text)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!forbidden.contains(c) && c.unicode() >= 32 && c.unicode() != 127)
            out.append(c);
    return out;
}
} // namespace

TargetFile boardTarget(const QString &folder, const QString &typedName)
{
    TargetFile t;
    QString dir = folder;
    if (!dir.endsWith(u'/') && !dir.endsWith(u'\\'))
        dir += u'/';
    t.name = vbTrim(fileNamePart(typedName));
    const QString ext = extensionOf(t.name);
    // The extra 1 is the dot: "team.pdf" has the extension "pdf", loses 4 characters and leaves
    // "team".
    if (!ext.isEmpty())
        t.name.chop(ext.size() + 1);
    t.path = dir + t.name + QStringLiteral(".pdf");
    return t;
}

QString cardBaseName(const QString &nom, const QString &prenom)
{
    const QString n = withoutForbidden(nom);
    const QString p = withoutForbidden(prenom);
    QString base = n.isEmpty() ? QString() : n + u' ';
    if (!p.isEmpty())
        base += p;
    // Trimming comes after the join, so the blank added behind a name with no first name goes too.
    // The test for dots needs the trimmed text, since a blank would count as another character.
    base = vbTrim(base);
    bool onlyDots = true;
    for (QChar c : base)
        if (c != u'.')
            onlyDots = false;
    if (base.isEmpty() || onlyDots)
        base = QStringLiteral("carte");
    return base;
}

} // namespace ombrix::pdflayouts
