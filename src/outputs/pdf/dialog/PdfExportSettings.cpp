/*
 * Supplies the fixed lists whose positions PdfExportSettings stores, and turns a settings value
 * back into column lists and option texts. The settings keep positions rather than texts, so item
 * order is part of their meaning: reordering a list changes what a kept position stands for.
 * tauxPhoto, titleScale, logoScale and fontPoints recompute the number from the position without
 * looking here, so the loops and those formulas must change together.
 */
#include "outputs/pdf/dialog/PdfExportSettings.h"

namespace ombrix::pdfdialog {

QStringList photoWidthList()
{
    QStringList l;
    for (int v = 10; v <= 90; v += 5)
        l << QString::number(v);
    return l;
}

QStringList fontSizeList()
{
    QStringList l;
    for (int v = 2; v <= 26; v += 2)
        l << QString::number(v);
    return l;
}

QStringList scaleList()
{
    QStringList l;
    // Position p holds 90 - 5 * p, 37 items in all: position 18 is 0 and position 36 is -90.
    for (int v = 90; v >= -90; v -= 5)
        l << QString::number(v);
    return l;
}

QStringList paperFormatList()
{
    return {QStringLiteral("Format A0"), QStringLiteral("Format A1"), QStringLiteral("Format A2"),
            QStringLiteral("Format A3"), QStringLiteral("Format A4"), QStringLiteral("Format A5"),
            QStringLiteral("Format Lettre"), QStringLiteral("Format Légal")};
}

QStringList formatList()
{
    return {QStringLiteral("PORTRAIT- Photo au-dessus"),
            QStringLiteral("PORTRAIT - Photo en-dessous"),
            QStringLiteral("PAYSAGE - Photo à droite"),
            QStringLiteral("PAYSAGE - Photo à gauche"),
            QStringLiteral("COLONNES"),
            QStringLiteral("RANGEES"),
            QStringLiteral("CARTE DE VISITE (85x55) - Photo à droite"),
            QStringLiteral("CARTE DE VISITE (85x55) - Photo à gauche")};
}

QStringList fontList()
{
    return {QStringLiteral("Arial"), QStringLiteral("Courier"), QStringLiteral("Helvetica"),
            QStringLiteral("Times New Roman")};
}

QStringList evenPagesList()
{
    return {QStringLiteral("Pages impaires et paires"), QStringLiteral("Pages impaires"),
            QStringLiteral("Pages paires")};
}

QStringList photoAlignList()
{
    return {QStringLiteral("Centré"), QStringLiteral("Aligné en haut"), QStringLiteral("Aligné en bas")};
}

QStringList textAlignList()
{
    return {QStringLiteral("Centré"), QStringLiteral("Aligné à gauche")};
}

QStringList PdfExportSettings::freeColumnNames() const
{
    QStringList l;
    // With seven columns this keeps 2, 3, 5 and 6, so from the third item on a list position is
    // three below its column number.
    for (int i = 2; i < columnNames.size(); ++i)
        if (i != 4)
            l << columnNames.at(i);
    return l;
}

QStringList PdfExportSettings::cboTriListe() const
{
    return QStringList{QString()} + columnNames;
}

// One item number runs through several arrays, each shifted by its first item: 13 is
// chkCartouche[1], 18 is txtCartouche[1]. Items 20 and 21 have no case and give an empty text,
// like a number out of range.
QString PdfExportSettings::optionItem(int i) const
{
    if (i >= 0 && i <= 7)
        return QString::number(chkOption[size_t(i)]);
    switch (i) {
    case 8:
    case 9:
        return QString::number(chkTitre[size_t(i - 8)]);
    case 10:
    case 11:
        return QString::number(chkLogo[size_t(i - 10)]);
    case 12:
    case 13:
    case 14:
        return QString::number(chkCartouche[size_t(i - 12)]);
    case 15:
        return optPages == 0 ? QStringLiteral("0") : QStringLiteral("1");
    case 16:
        return txtPages.trimmed();
    case 17:
    case 18:
    case 19:
        return txtCartouche[size_t(i - 17)].trimmed();
    case 22:
        return QString::number(chkOption[8]);
    default:
        return QString();
    }
}

} // namespace ombrix::pdfdialog
