/*
 * Chooses between two bands by optEnteteBadge. At 0 the logo stands left and the address is
 * centred line by line in the width that remains; otherwise the image found for the level-1 value
 * stands left, with the value beside it when a title is asked for. In both, f is the width the
 * picture takes, and the text is placed from x + f. fitAddress searches the address size, and draw
 * then measures and writes with the font that search left set, so nothing may change the font in
 * between.
 */
#include "outputs/pdf/layouts/CardBand.h"

#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/toolkit/CategoryImageIndex.h"
#include "outputs/pdf/layouts/PersonTexts.h"
#include "outputs/pdf/layouts/PhotoSize.h"
#include "outputs/toolkit/PrintText.h"

#include <QRegularExpression>

namespace ombrix::pdflayouts {

// Tries sizes downwards and stops at the first whose lines, at 1.05 text heights each, fit h. With
// fontPoints(3) = 12 the first try is 11. Size 1 is the last try, and its lines are returned
// whether they fit or not. A start below 2 leaves size 0, on which draw writes nothing.
CardBand::Address CardBand::fitAddress(const QString &address, double w, double h)
{
    Address a;
    int size = s.fontPoints(3);
    double block = 10000;
    while (block > h) {
        if (size < 2)
            break;
        --size;
        const QString fitted = PDF_Ajuste_Texte(pdf, labels, size, 0, 0, w, address);
        static const QRegularExpression breaks(QStringLiteral("\r\n|\u00A0"));
        a.lines = fitted.split(breaks);
        a.size = size;
        block = roundEven(pdf.PDFTextHeight() * 1.05 * a.lines.size());
    }
    return a;
}

void CardBand::draw(double x, double y, double w, double h, const QString &level1, bool title)
{
    if (s.optEnteteBadge == 0) {
        double f = 0;
        const PhotoSize logo = measurePhoto(s.Chemin_Logo);
        if (logo.present) {
            double g = h;
            f = logo.width * g / logo.height;
            // The logo gets at most a quarter of the width and keeps its proportions: with w =
            // 200, h = 60 and a 300 x 100 logo, f falls from 180 to 50 and g to about 16.7.
            if (f > w / 4) {
                f = w / 4;
                g = logo.height * f / logo.width;
            }
            if (logo.drawable)
                pdf.PDFImage(s.Chemin_Logo.trimmed(), x, y + (h - g) / 2, f, g);
        }
        const QString address = print::trimBlanks(s.txtAdresse);
        if (address.isEmpty())
            return;
        const Address a = fitAddress(address, w, h);
        if (a.size < 1)
            return;
        const double th = pdf.PDFTextHeight();
        for (int k = 1; k <= a.lines.size(); ++k) {
            const QString &line = a.lines[k - 1];
            const double lw = pdf.PDFGetStringWidth(line);
            pdf.PDFTextOut(line, x + f + (w - f - lw) / 2, y + k * th);
        }
        return;
    }
    double f = 0;
    const QString column = s.cboTriListe().value(s.cboTri[0]);
    const QString path = images.cardImage(column, level1);
    if (!path.isEmpty()) {
        const PhotoSize img = measurePhoto(path);
        if (img.present) {
            double g = h;
            f = img.width * h / img.height;
            if (f > w / 3) {
                f = w / 3;
                g = img.height * f / img.width;
            }
            // An image that cannot be drawn gives its width back to the title.
            if (img.drawable)
                pdf.PDFImage(path, x, y, f, g);
            else
                f = 0;
        }
    }
    if (title && !print::trimBlanks(level1).isEmpty()) {
        const int A = s.fontPoints(3);
        QString fitted = fitPdfLabelBlock(pdf, labels, A, 0, 0, w - f, level1, h);
        double ty = y;
        PDF_Verif_Libelles(pdf, labels, A, 0, level1, fitted, 0, w - f, h, x + f, ty);
    }
}

} // namespace ombrix::pdflayouts
