/*
 * Prepares the labels of a PDF page of photos: it checks the photo extensions, wraps and shrinks
 * label text to fit its cell, and sets the bookmarks when a page ends. PDF_Ajuste_Texte breaks
 * lines where Position_Coupure finds a cut, and PDF_Verif_Libelles calls it again at each smaller
 * size until the lines fit the height, then draws them. Widths and heights depend on the font last
 * chosen in the ZeltPDF object, so PDF_Police_Choisie has to run before a measure. Flags in
 * PdfLabelJob last across calls, so a warning is shown once per job.
 */
#include "pdf/PdfHelpers.h"

#include "core/routines/PathRoutines.h"
#include "pdf/PdfText.h"
#include "pdf/ZeltPDF.h"
#include "platform/MsgBox.h"
#include "platform/Win1252.h"

namespace ombrix {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

void PDF_Police_Choisie(ZeltPDF &pdf, int fontPosition, int size, int style)
{
    // Positions 2 and 3 trade places: position 2 selects font number 3, position 3 number 2. A
    // position outside 0 to 3 leaves the font in use as it is.
    static const int numbers[] = {0, 1, 3, 2};
    if (fontPosition < 0 || fontPosition > 3)
        return;
    pdf.PDFSetFont(numbers[fontPosition], size, style);
}

bool PDF_Verif_Photos_JPEG(const QStringList &photoPaths)
{
    for (const QString &path : photoPaths) {
        const QString ext = pdf::vbTrim(Extension_Fichier(path)).toLower();
        if (ext.isEmpty() || ext == u"jpg" || ext == u"jpeg")
            continue;
        const int answer = MsgBox(QStringLiteral("Un de vos fichiers porte l'extension : ") + ext + kCrLf
                                      + QStringLiteral("Seules les photos au format jpg peuvent être exportées vers un fichier PDF.")
                                      + kCrLf + QStringLiteral("L'un de vos fichiers-photos ne porte pas cette extension.")
                                      + kCrLf + QStringLiteral("Souhaitez-vous néanmoins continuer l'exportation ?"),
                                  vbInformation + vbYesNo + vbDefaultButton1);
        // One No ends the check. After a Yes the next path is still tested, so several boxes can
        // follow one another.
        if (answer == vbNo)
            return false;
    }
    return true;
}

// Adds a level 0 bookmark for the page and below it one per non-empty label, then ends the page.
// Labels A, B and C give the parent "De A à C"; equal ends give the name alone. The parent goes in
// first because PDFOutOutlines refuses a level 1 entry that has no level 0 before it.
void PDF_FinPage_Signets(ZeltPDF &pdf, int level1Column, const QStringList &values, const QStringList &labels,
                         const QList<double> &positions)
{
    if (!labels.isEmpty()) {
        const qsizetype last = labels.size() - 1;
        QString start = labels.first(), end = labels.last();
        if (level1Column != -1 && level1Column != 0) {
            // value() yields an empty string past the end of the list, so a short list falls
            // through to the replacements below.
            QString a = values.value(0), b = values.value(last);
            if (a.isEmpty())
                a = level1Column == 1 ? QStringLiteral("<sans prénom>") : labels.first();
            if (b.isEmpty())
                b = level1Column == 1 ? QStringLiteral("<sans prénom>") : labels.last();
            start = a;
            end = b;
        }
        const QString title = start == end ? start : QStringLiteral("De ") + start + QStringLiteral(" à ") + end;
        pdf.PDFSetBookmark(title, 0, 0);
        for (qsizetype i = 0; i <= last; ++i)
            if (!labels[i].isEmpty())
                pdf.PDFSetBookmark(labels[i], 1, positions.value(i));
    }
    pdf.PDFEndPage();
}

// Returns the position, counted from 1, of the next cut at or after start, or 0 for none. In "ab
// cd" with start 1 the space gives 3, and the caller takes left(3 - 1), "ab". start is also an
// output: it moves past breaks that sit exactly on it.
int Position_Coupure(const QString &text, int &start)
{
    if (start < 1)
        start = 1;
    const QString from = text.mid(start - 1);
    // A mail or web address from start onwards blocks the cut altogether, so that it stays in one
    // piece.
    if (from.contains(u'@') || from.toLower().contains(QStringLiteral("http"))
        || from.toLower().contains(QStringLiteral("www")))
        return 0;
    const QChar breaks[] = {u' ', u'.', u'-', u'/', Win1252::sepList()};
    for (;;) {
        int candidate = 32766;
        for (QChar b : breaks) {
            const qsizetype at = text.indexOf(b, start - 1);
            if (at < 0)
                continue;
            const int pos = int(at) + 1;
            // A dot counts when a space follows that is not the last character: "M. A" can be cut
            // at 2, "3.5" cannot.
            if (b == u'.' && !(pos < text.size() && text[pos] == u' ' && pos != text.size() - 1))
                continue;
            candidate = std::min(candidate, pos);
        }
        // A break on start itself would give an empty head, so the search resumes one character
        // further; start grows on each pass, which ends the loop.
        if (candidate == start) {
            ++start;
            continue;
        }
        return candidate == 32766 ? 0 : candidate;
    }
}

namespace {
double widthOf(ZeltPDF &pdf, const QString &text, int size)
{
    // the font in use is measured ("Arial" being the Helvetica metrics).
    return pdf.PDFGetStringWidth(text, pdf.fontName(), size);
}
} // namespace

// Wraps each line greedily to the width right - left and joins the pieces with sepCondition, the
// line separator of the result. If the widest line already fits, the source text comes back
// untouched, its other separators included, so callers must still replace those.
QString PDF_Ajuste_Texte(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double left, double right,
                         const QString &text)
{
    if (pdf::vbTrim(text).isEmpty())
        return text;
    const QString nbsp = Win1252::sepCondition();
    QString copy = text;
    copy.replace(Win1252::sepList(), u' ');
    copy.replace(Win1252::sepCell(), QStringLiteral(" - "));
    copy = CRLF_to_Separateur(copy, nbsp);
    QStringList lines = pdf::splitNonEmpty(copy, nbsp);
    PDF_Police_Choisie(pdf, job.fontPosition, size, style);
    const double available = right - left;
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, widthOf(pdf, pdf::stripAccents(line), size));
    if (widest < available)
        return text;
    for (QString &line : lines) {
        QString s = line;
        double w = widthOf(pdf, pdf::stripAccents(s), size);
        QString out;
        int start = 1;
        int c = Position_Coupure(s, start);
        while (c != 0 && w > available) {
            QString head = pdf::vbTrim(s.left(c - 1));
            QString prev = head;
            double hw = widthOf(pdf, head, size);
            // Grows the head break by break while it fits, with prev one step behind. For "un deux
            // trois" the heads are "un", then "un deux"; the remainder goes back through the outer
            // loop.
            while (c != 0 && hw < available) {
                prev = head;
                head = pdf::vbTrim(s.left(c - 1));
                PDF_Police_Choisie(pdf, job.fontPosition, size, style);
                hw = widthOf(pdf, head, size);
                start = c + 1;
                c = Position_Coupure(s, start);
            }
            // The last head is taken when the breaks ran out and it still fits; otherwise prev,
            // the last one that did. A first word that is too wide alone has prev equal to head
            // and gets its own line.
            const QString piece = (c != 0 || hw > available) ? prev : head;
            const qsizetype at = piece.isEmpty() ? -1 : s.indexOf(piece);
            if (at < 0)
                break; // nothing to cut off: the line stays as it is (never loops)
            const QString rest = pdf::vbTrim(s.mid(at + piece.size()));
            out = out.isEmpty() ? pdf::vbTrim(piece) : out + nbsp + pdf::vbTrim(piece);
            s = rest;
            w = widthOf(pdf, s, size);
            start = 1;
            c = Position_Coupure(s, start);
        }
        line = out.isEmpty() ? pdf::vbTrim(s) : pdf::vbTrim(out + nbsp + s);
    }
    QString result;
    for (const QString &line : lines)
        result = result.isEmpty() ? pdf::vbTrim(line) : result + nbsp + pdf::vbTrim(line);
    return pdf::vbTrim(result);
}

namespace {
// Shows a box, hiding the progress window around it when the job has more than two persons.
// declined may be null when the answer does not matter.
void warn(PdfLabelJob &job, const QString &text, MsgBoxStyle style, bool *declined)
{
    const bool many = job.orderedPersonCount > 2;
    if (many && job.hideProgress)
        job.hideProgress();
    const int answer = MsgBox(text, style);
    if (declined)
        *declined = answer == vbNo;
    if (many && job.showProgress)
        job.showProgress();
}

void heightWarning(PdfLabelJob &job)
{
    if (job.Alerte_Hauteur_Libelles)
        return;
    job.Alerte_Hauteur_Libelles = true;
    bool declined = false;
    warn(job,
         QStringLiteral("La hauteur réservée aux libellés dans certaines cases est insuffisante.") + kCrLf
             + QStringLiteral("Ils seront soit mal affichés soit pas affichés du tout.") + kCrLf
             + QStringLiteral("Pour les afficher correctement, vous pouvez diminuer :") + kCrLf
             + QStringLiteral(" - soit la hauteur réservée aux photos dans chaque case;") + kCrLf
             + QStringLiteral(" - soit le nombre de cases en hauteur par page;") + kCrLf
             + QStringLiteral(" - soit la taille de la police des noms et prénoms.") + kCrLf + kCrLf
             + QStringLiteral("Voulez-vous néanmoins continuer la création du visagerie ?"),
         vbInformation + vbYesNo + vbDefaultButton1, &declined);
    if (declined)
        job.Annulation_Demandee = true;
}
} // namespace

// Draws the label lines, first shrinking the common size until they fit the height, then each line
// alone until it fits the width. labelText returns as last wrapped, and y returns advanced by the
// lines drawn. If even size 1 is too high, it warns and draws nothing.
void PDF_Verif_Libelles(ZeltPDF &pdf, PdfLabelJob &job, int size, int style, const QString &sourceText,
                        QString &labelText, double left, double right, double height, double x, double &y)
{
    if (pdf::vbTrim(labelText).isEmpty())
        return;
    const QString nbsp = Win1252::sepCondition();
    labelText.replace(Win1252::sepList(), u' ');
    int n = size;
    PDF_Police_Choisie(pdf, job.fontPosition, n, style);
    double h = pdf.PDFTextHeight();
    QStringList lines = pdf::splitNonEmpty(labelText, nbsp);
    // Each line needs its height plus 1. With h = 4, three lines need 15, too much for a height of
    // 14 (limit 13.85); at h = 3.5 they need 13.5 and fit.
    while ((h + 1) * lines.size() > height - 0.15) {
        --n;
        if (n < 1) {
            heightWarning(job);
            return;
        }
        PDF_Police_Choisie(pdf, job.fontPosition, n, style);
        h = pdf.PDFTextHeight();
        // Wraps again from the source text, because a smaller font lets more words share a line
        // and can lower the line count.
        labelText = PDF_Ajuste_Texte(pdf, job, n, style, 0, right - 2, sourceText);
        labelText.replace(Win1252::sepList(), u' '); // a text that fitted comes back unchanged
        lines = pdf::splitNonEmpty(labelText, nbsp);
    }
    for (const QString &line : lines) {
        const QString plain = pdf::stripAccents(line);
        // Each line starts again from the common size, so one long line does not shrink its
        // neighbours.
        int m = n;
        PDF_Police_Choisie(pdf, job.fontPosition, m, style);
        double w = pdf.PDFGetStringWidth(plain);
        while (w > right - left - 1 && m > 1) {
            --m;
            PDF_Police_Choisie(pdf, job.fontPosition, m, style);
            w = pdf.PDFGetStringWidth(plain);
        }
        if (w > right - left - 1 && !job.Alerte_Mots_Longs) {
            job.Alerte_Mots_Longs = true;
            warn(job,
                 QStringLiteral("Certains éléments de phrase sont trop longs et ne peuvent rentrer dans la largeur de la case.")
                     + kCrLf
                     + QStringLiteral("Vous devriez activer l'option de retour automatique à la ligne ou diminuer le nombre de cases sur la largeur."),
                 vbInformation, nullptr);
        }
        y = y + h + 1;
        const double xLine = job.alignPosition == 0 ? x + (right - w) / 2 : x;
        // y has advanced by the full common height; a line drawn smaller is raised by half the
        // difference to stay centred in its row. With h = 5 and a text height of 3 it goes up by
        // 1.
        pdf.PDFTextOut(line, xLine, y - 1 - (h - pdf.PDFTextHeight()) / 2);
    }
}

} // namespace ombrix
