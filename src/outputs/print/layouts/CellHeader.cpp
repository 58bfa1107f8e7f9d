/*
 * Draws the strip at the top of a cell: either the logo with the address, or a category picture
 * with the level-1 value, as one setting decides. The logo is probed once at construction;
 * category pictures are looked up on first use and kept by value, so repeated cells do not search
 * again. With `printed` false, picture sizes and the address font size are still worked out, but
 * nothing is drawn.
 */
#include "outputs/print/layouts/CellHeader.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/PrintText.h"

namespace ombrix::printlayouts {

using print::kSepLine;
using print::kSepList;

namespace {
// A header's picture as tall as the header at its own proportions, unless that makes it wider than
// `maxWidth` (a quarter of the cell for the logo, a third for a category's image): then that wide,
// its height following.
QSizeF fitHeaderPicture(const PrintPicture &picture, double h, double maxWidth)
{
    // A 400 by 200 picture in a 10 mm header would be 20 mm wide; with a limit of 15 it becomes 15
    // by 7.5. The division needs a real height, so callers check that the picture is present
    // first.
    const double nw = picture.size.width();
    const double nh = picture.size.height();
    const double w = h * nw / nh;
    if (w > maxWidth)
        return {maxWidth, maxWidth * nh / nw};
    return {w, h};
}
} // namespace

// Collects (sort value, picture path) pairs for one column, in document order, comparing column
// names without regard to case.
QList<QPair<QString, QString>> categoryImageEntries(const QDomDocument &doc, const QString &column)
{
    QList<QPair<QString, QString>> out;
    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    for (int i = 0; i < cats.size(); ++i) {
        const QDomElement cat = cats.at(i).toElement();
        if (cat.attribute(QStringLiteral("IMAGE_NameCol")).toLower() != column.toLower())
            continue;
        const QString list = cat.firstChildElement(QStringLiteral("IMAGE_List")).text();
        if (list.isEmpty() || list == QString(kSepList))
            continue;
        for (const QString &entry : print::splitNonEmpty(list, QString(kSepList))) {
            // Cut at the first separator only: the value is before it, and everything after it
            // belongs to the path. An entry without a separator is skipped.
            const qsizetype sep = entry.indexOf(kSepLine);
            if (sep < 0)
                continue;
            out.append({entry.left(sep), entry.mid(sep + 1)});
        }
    }
    return out;
}

CellHeader::CellHeader(const printdialog::PrintSettings &settings, print::LabelFitContext &l, const QDomDocument *d,
                       int orderedEntries)
    : s(settings), labels(l), doc(d), n(orderedEntries)
{
    if (!s.Chemin_Logo.isEmpty())
        logo = probePicture(s.Chemin_Logo);
}

void CellHeader::draw(double x, double y, double width, double h, const QString &level1, bool printed)
{
    // Written this way round, the test also turns away a height that is not a number.
    if (!(h > 0))
        return;
    if (s.optEnteteBadge == 0)
        logoAndAddress(x, y, width, h, printed);
    else
        categoryImage(x, y, width, h, level1, printed);
}

void CellHeader::logoAndAddress(double x, double y, double width, double h, bool printed)
{
    print::PrintCanvas &c = labels.canvas;
    double w = 0;
    if (logo.present()) {
        const QSizeF fitted = fitHeaderPicture(logo, h, width / 4);
        w = fitted.width();
        // Centred in height: a picture 10 mm tall in a 20 mm header starts 5 mm below y.
        if (printed)
            drawSharedPicture(c, logo, QRectF(x, y + (h - fitted.height()) / 2, w, fitted.height()));
    }

    // The address fitted to the cell width; a wrapped address comes back with its lines joined by
    // chr(160): both separators cut lines.
    const QString fitted = print::PRINT_Ajuste_Texte(labels, 3, 0, width, s.txtAdresse);
    QString lined = fitted;
    lined.replace(QStringLiteral("\r\n"), QString(kSepLine));
    const QStringList lines = lined.split(kSepLine);

    print::PRINT_Police_Imprimante(c, labels.fonts, 3, labels.greyscale);
    const double recorded = float(c.font().size);
    double size = recorded;
    m_tried.clear();
    if (recorded >= 2) {
        ProgressWindow &wait = frmWait();
        // Goes down by half a point until all lines fit the height. If four lines take 13.6 mm at
        // 8 points, 12.8 at 7.5 and 12 at 7, a 12 mm header stops at 7. If none fits, the last
        // size tried is kept and the address runs past the header. A recorded size under 2 points
        // is used as it is.
        for (double trySize = recorded; trySize >= 2; trySize -= 0.5) {
            windowTurn();
            if (n >= 2)
                wait.setInfo(QStringLiteral("Recherche de la taille optimum de la police ..."));
            c.setFontSize(trySize);
            m_tried.append(trySize);
            size = trySize;
            if (!(c.textHeight(QStringLiteral("Text")) * lines.size() > h))
                break;
        }
    }
    c.setFontSize(size);
    // Stored before the early return, so a call that prints nothing still records the size reached
    // and the sizes tried.
    m_lastSize = size;
    if (!printed)
        return;
    double ty = y;
    for (const QString &line : lines) {
        // Centred in the room right of the logo: with x 0, a 15 mm logo, a 60 mm cell and a 25 mm
        // line, the text starts at 15 + (45 - 25) / 2 = 25.
        c.setCurrentPosition(x + w + (width - w - c.textWidth(line)) / 2, ty);
        c.printText(line);
        // An empty line is measured as a space, so that it keeps its height in the address.
        ty += c.textHeight(line.isEmpty() ? QStringLiteral(" ") : line);
    }
}

// Values differing only in case share one picture. A value without a picture is stored too, as an
// absent one, so it is not searched for again.
PrintPicture &CellHeader::categoryPicture(const QString &value)
{
    if (!imagesRead) {
        // Set before reading, so a missing document or column is not tried again; the list is read
        // once in the object's life.
        imagesRead = true;
        const QStringList columns = s.cboTriListe();
        // An index outside the list gives an empty name, and then no category has a picture.
        const QString column = columns.value(s.cboTri[0]);
        if (doc && !column.isEmpty())
            imageEntries = categoryImageEntries(*doc, column);
    }
    const QString key = value.toLower();
    const auto it = images.find(key);
    if (it != images.end())
        return *it;
    PrintPicture p;
    for (const auto &entry : imageEntries)
        if (entry.first.toLower() == key) {
            p = probePicture(entry.second);
            // The first matching entry wins when a value is listed twice.
            break;
        }
    return *images.insert(key, p);
}

void CellHeader::categoryImage(double x, double y, double width, double h, const QString &level1, bool printed)
{
    double w = 0;
    PrintPicture &picture = categoryPicture(level1);
    if (picture.present()) {
        const QSizeF fitted = fitHeaderPicture(picture, h, width / 3);
        w = fitted.width();
        if (printed)
            drawSharedPicture(labels.canvas, picture, QRectF(x, y, w, fitted.height()));
    }
    if (!printed || level1.isEmpty())
        return;
    // The value gets what the picture leaves: in a 60 mm cell with a 15 mm picture, 45 mm starting
    // at x + 15. Without a picture, w is 0 and the text has the whole width.
    QString wrapped = print::fitPrintLabelBlock(labels, 3, 0, width - w, level1, h);
    double ty = y;
    print::PRINT_Verif_Libelles(labels, 3, level1, wrapped, 0, width - w, h, x + w, ty);
}

} // namespace ombrix::printlayouts
