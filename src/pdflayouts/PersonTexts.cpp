/*
 * Turns one person's grid row and the export settings into the strings a PDF layout writes. A
 * layout reads a list entry with readEntry, finds its row through PersonIndex, then passes the row
 * and the entry's value index to personTexts, which formats the names first and derives the
 * display name, bookmark, index key and field lines from them. Shown fields are numbered from 1,
 * and fieldGridColumn maps such a number to its grid column. Nothing here writes to the grid or to
 * disk, and the file names are only composed.
 */
#include "pdflayouts/PersonTexts.h"

#include "platform/FlexGrid.h"
#include "print/PrintText.h"

#include <cmath>

namespace ombrix::pdflayouts {

using print::kSepCell;
using print::kSepLine;
using print::kSepList;
using print::trimBlanks;

namespace {
const QString kMark = QStringLiteral("þ");

QString vbTrim(const QString &t)
{
    return trimBlanks(t);
}
} // namespace

double roundEven(double v)
{
    return std::nearbyint(v); // the default rounding mode sends halves to the even number
}

// Missing parts do not fail: absent levels are padded with empty strings up to four, a missing key
// stays empty, and a value index that is absent or not a number becomes 0.
ListEntry readEntry(const QString &entry)
{
    ListEntry e;
    const QStringList parts = entry.split(print::kSepEntry, Qt::KeepEmptyParts);
    e.levels = parts.value(0).split(print::kSepSort, Qt::KeepEmptyParts);
    while (e.levels.size() < 4)
        e.levels.append(QString());
    e.key = parts.value(1);
    e.valueIndex = parts.value(2).trimmed().toInt();
    return e;
}

PersonIndex::PersonIndex(const FlexGridModel &grid)
{
    // Runs from the last row up because insert replaces an earlier value: when two rows share a
    // key, the upper one is stored last and stays. Row 0 is left out.
    for (int r = grid.Rows() - 1; r >= 1; --r)
        m_rows.insert((grid.TextMatrix(r, 0) + print::kSepNameFirst + grid.TextMatrix(r, 1)).toLower(), r);
}

int PersonIndex::rowOf(const QString &key) const
{
    return m_rows.value(key.toLower(), -1);
}

// Skips grid columns 4 and 5: field 2 is column 3, field 3 is column 6. The portrait layout reads
// its photo path from column 4.
int fieldGridColumn(int k)
{
    return k <= 2 ? k + 1 : k + 3;
}

QString fieldCaption(const pdfdialog::PdfExportSettings &s, int k)
{
    // The title list is one position behind the grid columns from field 3 on: field 3 has its text
    // in grid column 6 but its title at position 5. Changing one mapping without the other pairs
    // values with wrong captions.
    return s.columnNames.value(k <= 2 ? k + 1 : k + 2);
}

QList<int> shownFields(const pdfdialog::PdfExportSettings &s)
{
    QList<int> out;
    if (s.chkSousLabel != 1)
        return out;
    for (int k = 1; k <= s.flgNameCol.size(); ++k)
        if (s.flgNameCol[k - 1].shown == kMark)
            out.append(k);
    return out;
}

QString entryValue(const QString &cell, int valueIndex)
{
    if (cell.isEmpty())
        return QString();
    // The value index counts only when the cell splits into several values. With three values,
    // index 2 gives the third and index 3 gives an empty string, while a single value is returned
    // for whatever index the entry has.
    const QStringList values = print::splitSansVides(cell, QString(kSepCell));
    if (values.size() > 1)
        return valueIndex >= 0 && valueIndex < values.size() ? vbTrim(values[valueIndex]) : QString();
    return values.value(0);
}

PersonTexts personTexts(const pdfdialog::PdfExportSettings &s, const FlexGridModel &grid, int row, int valueIndex,
                        const persons::NameFormatOptions &names, bool particleIndexKey)
{
    PersonTexts t;
    t.nom = grid.TextMatrix(row, 0);
    t.prenom = grid.TextMatrix(row, 1);
    // Both names are formatted before anything else is built, since the display name, blocks,
    // bookmark and index key below all start from these output forms.
    persons::Format_Nom_Sortie(t.nom, s.chkOption[2] == 1 ? 1 : 0, names);
    persons::Format_Nom_Sortie(t.prenom, 0, names);
    const bool firstNameFirst = s.chkOption[1] == 1;
    if (t.prenom.isEmpty())
        t.display = t.nom;
    else
        t.display = firstNameFirst ? t.prenom + u' ' + t.nom : t.nom + u' ' + t.prenom;
    if (s.chkOption[8] == 1)
        t.nameBlocks = firstNameFirst ? QStringList{t.prenom, t.nom} : QStringList{t.nom, t.prenom};
    else
        t.nameBlocks = QStringList{t.display};
    t.bookmark = vbTrim(t.display);
    t.bookmark.replace(kSepLine, u' ');

    QString keyNom = t.nom.toUpper();
    QString keyPrenom = t.prenom;
    // Dropping blanks and line separators makes a name with particles sort as one word: "de la
    // Tour" gives DELATOUR. The blank between name and first name is added afterwards, so it
    // remains.
    if (particleIndexKey) {
        for (QString *k : {&keyNom, &keyPrenom}) {
            k->remove(u' ');
            k->remove(kSepLine);
        }
    }
    t.indexKey = keyNom + u' ' + keyPrenom;

    QStringList lines;
    for (int k : shownFields(s)) {
        const QString value = entryValue(grid.TextMatrix(row, fieldGridColumn(k)), valueIndex);
        const QString intro = vbTrim(s.flgNameCol[k - 1].intro);
        // With introductory texts on, an empty value still yields the introduction alone once
        // trimmed, so the line counts as non-empty and is printed.
        QString text = (s.chkTextIntro == 1 && !intro.isEmpty()) ? intro + u' ' + value : value;
        text = vbTrim(text);
        text.replace(kSepCell, QStringLiteral(" - "));
        // Empty texts are appended too, which keeps this list in step with shownFields; only
        // fieldLines leaves them out.
        t.fieldTexts.append(text);
        if (!text.isEmpty())
            lines.append(text);
    }
    t.fieldLines = lines.join(kSepLine);
    return t;
}

// The visible part puts the name before the first name whatever order the display name uses.
QString nameIndexEntry(const PersonTexts &t, int page)
{
    return t.indexKey + kSepList + t.nom + u' ' + t.prenom + kSepList + QString::number(page);
}

QString photoLink(const pdfdialog::PdfExportSettings &s, const FlexGridModel &grid, int row)
{
    if (s.chkOption[7] != 1 || s.cboLink <= 0)
        return QString();
    return grid.TextMatrix(row, fieldGridColumn(s.cboLink));
}

namespace {
QString fileNamePart(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // Without a separator lastIndexOf gives -1, so mid starts at 0 and the whole text is kept.
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QString ext = name.mid(dot + 1);
    // The length limit keeps a dot inside a name from cutting it: "M. Dupont" has seven characters
    // after the dot, so nothing counts as an extension, whereas "equipe.jpeg" has four and does.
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
    // The extra character is the dot: "equipe.pdf" loses 4 characters and becomes "equipe" before
    // ".pdf" is added back.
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
    base = vbTrim(base);
    // Stays true for an empty base as well as for one like "..", and a single other character
    // clears it.
    bool onlyDots = true;
    for (QChar c : base)
        if (c != u'.')
            onlyDots = false;
    if (base.isEmpty() || onlyDots)
        base = QStringLiteral("carte");
    return base;
}

} // namespace ombrix::pdflayouts
