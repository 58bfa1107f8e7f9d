#include "outputs/pdf/writer/PdfHelpers.h"

#include "core/routines/BlockCut.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "outputs/pdf/writer/PdfText.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/xml/Win1252.h"

#include <cstring>

namespace ombrix {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

void PDF_Police_Choisie(ZeltPDF &pdf, int fontPosition, int size, int style)
{
    static const int numbers[] = {0, 1, 3, 2};
    if (fontPosition < 0 || fontPosition > 3)
        return;
    pdf.PDFSetFont(numbers[fontPosition], size, style);
}

bool PDF_Verif_Photos_JPEG(const QStringList &photoPaths, const std::function<bool(const QString &question)> &ask)
{
    for (const QString &path : photoPaths) {
        const QString ext = pdf::vbTrim(Extension_Fichier(path)).toLower();
        if (ext.isEmpty() || ext == u"jpg" || ext == u"jpeg")
            continue;
        if (!ask(QStringLiteral("Un de vos fichiers porte l'extension : ") + ext + kCrLf
                 + QStringLiteral("Seules les photos au format jpg peuvent être exportées vers un fichier PDF.") + kCrLf
                 + QStringLiteral("L'un de vos fichiers-photos ne porte pas cette extension.") + kCrLf
                 + QStringLiteral("Souhaitez-vous néanmoins continuer l'exportation ?")))
            return false;
    }
    return true;
}

void PDF_FinPage_Signets(ZeltPDF &pdf, int level1Column, const QStringList &values, const QStringList &labels,
                         const QList<double> &positions)
{
    if (!labels.isEmpty()) {
        const qsizetype last = labels.size() - 1;
        QString start = labels.first(), end = labels.last();
        if (level1Column != -1 && level1Column != 0) {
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

namespace {
constexpr int kNoBreak = 32766;

bool isBlank(QChar c) { return c == u' '; }

// Whether the text holds, in any case, `word` (ASCII small letters) starting at `at`.
bool wordAt(QStringView text, qsizetype at, const char *word)
{
    const qsizetype n = qsizetype(strlen(word));
    if (at + n > text.size())
        return false;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = text[at + k].unicode();
        if (c != char16_t(word[k]) && c != char16_t(word[k] - 'a' + 'A'))
            return false;
    }
    return true;
}

double widthOf(ZeltPDF &pdf, const QString &text, int size)
{
    // the font in use is measured ("Arial" being the Helvetica metrics).
    return pdf.PDFGetStringWidth(text, pdf.fontName(), size);
}

// Whether `text` measures more than `limit`, read no further than needed: its starts up to a break
// character (where no accent can join a letter across the cut) are measured at twice the length each
// time, the whole text last.
bool widerThan(ZeltPDF &pdf, QStringView text, int size, double limit)
{
    return measuresMoreThan(
        text, limit, false, 64,
        [](QChar c) { return c == u' ' || c == u'-' || c == u'/' || c == u'.' || c == Win1252::sepList(); },
        [&pdf, size](QStringView t) { return widthOf(pdf, t.toString(), size); });
}

// The parts of `text` between `separator`s that are not empty: the lines the label gets of it.
qsizetype nonEmptyParts(QStringView text, QStringView separator)
{
    qsizetype parts = 0, from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, from);
        const qsizetype end = at < 0 ? text.size() : at;
        parts += qsizetype(end > from);
        if (at < 0)
            return parts;
        from = at + separator.size();
    }
}
} // namespace

int LineBreakSearch::next(qsizetype from, qsizetype to, int &start)
{
    if (start < 1)
        start = 1;
    if (to != m_to)
        lastAddressMarks(to);
    const qsizetype rest = from + start - 1;
    if (rest <= to && (m_lastAt >= rest || m_lastHttp >= rest || m_lastWww >= rest))
        return 0;
    const qsizetype size = to - from;
    for (;;) {
        int candidate = kNoBreak;
        bool dotSeen = false;
        for (qsizetype p = from + start - 1; p < to; ++p) {
            const int pos = int(p - from) + 1;
            if (pos >= kNoBreak)
                break;
            const QChar ch = m_line[p];
            if (ch == u' ' || ch == u'-' || ch == u'/' || ch == Win1252::sepList()) {
                candidate = pos;
                break;
            }
            // Only the first full stop counts, and only before a space that does not end the text.
            if (ch == u'.' && !dotSeen) {
                dotSeen = true;
                if (pos < size && m_line[from + pos] == u' ' && pos != size - 1) {
                    candidate = pos;
                    break;
                }
            }
        }
        if (candidate == start) {
            ++start;
            continue;
        }
        return candidate == kNoBreak ? 0 : candidate;
    }
}

void LineBreakSearch::lastAddressMarks(qsizetype to)
{
    m_to = to;
    m_lastAt = m_lastHttp = m_lastWww = -1;
    const QStringView text = m_line.first(to);
    for (qsizetype p = to - 1; p >= 0 && (m_lastAt < 0 || m_lastHttp < 0 || m_lastWww < 0); --p) {
        if (m_lastAt < 0 && text[p] == u'@')
            m_lastAt = p;
        if (m_lastHttp < 0 && wordAt(text, p, "http"))
            m_lastHttp = p;
        if (m_lastWww < 0 && wordAt(text, p, "www"))
            m_lastWww = p;
    }
}

double GrowingWidth::of(QStringView head)
{
    if (head.data() != m_start || head.size() < m_measured) {
        m_start = head.data();
        m_measured = 0;
        m_units = 0;
    }
    m_units += m_pdf.PDFStringUnits(head.sliced(m_measured).toString());
    m_measured = head.size();
    return double(m_units * m_size) / 1000.0;
}

int Position_Coupure(const QString &text, int &start)
{
    LineBreakSearch breaks(text);
    return breaks.next(0, text.size(), start);
}

QString PDF_Ajuste_Texte(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double left, double right,
                         const QString &text, int enoughLines)
{
    if (trimmedBlanks(text).isEmpty())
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
    // The lines made so far (a line wrapped whole counts its lines, a piece cut off one), and the
    // lines wrapped so far, the last one maybe in part, once that is enough.
    qsizetype made = 0, done = lines.size();
    bool enough = false;
    for (qsizetype l = 0; l < lines.size() && !enough; ++l) {
        QString &line = lines[l];
        const qsizetype madeBefore = made;
        // The text left to wrap is line[from, to): a view, never a copy of the rest at each piece.
        const QStringView all(line);
        LineBreakSearch breaks(all);
        qsizetype from = 0, to = all.size();
        const auto rest = [&] { return all.sliced(from, to - from); };
        bool wider = widthOf(pdf, pdf::stripAccents(line), size) > available;
        QString out;
        int start = 1;
        int c = breaks.next(from, to, start);
        while (c != 0 && wider) {
            QStringView head = trimmedBlanks(rest().first(c - 1));
            QStringView prev = head;
            // Each head ends before a break: measured by what it gains, not whole each time.
            GrowingWidth headWidth(pdf, size);
            double hw = headWidth.of(head);
            while (c != 0 && hw < available) {
                prev = head;
                head = trimmedBlanks(rest().first(c - 1));
                PDF_Police_Choisie(pdf, job.fontPosition, size, style);
                hw = headWidth.of(head);
                start = c + 1;
                c = breaks.next(from, to, start);
            }
            const QStringView piece = (c != 0 || hw > available) ? prev : head;
            if (piece.isEmpty())
                break; // nothing to cut off: the line stays as it is (never loops)
            // The piece is the rest's start past its blanks; what follows it, blanks aside, is left.
            from = piece.data() - all.data() + piece.size();
            while (from < to && isBlank(all[from]))
                ++from;
            while (to > from && isBlank(all[to - 1]))
                --to;
            if (!out.isEmpty())
                out += nbsp;
            out += piece;
            if (enoughLines > 0 && ++made >= enoughLines) {
                enough = true;
                done = l + 1;
                break;
            }
            wider = widerThan(pdf, rest(), size, available);
            start = 1;
            c = breaks.next(from, to, start);
        }
        if (enough) {
            line = out; // the pieces cut off; the rest is not wrapped
            break;
        }
        if (out.isEmpty()) {
            line = trimmedBlanks(rest()).toString();
        } else {
            out += nbsp;
            out += rest();
            line = trimmedBlanks(out).toString();
        }
        made = madeBefore + nonEmptyParts(line, nbsp);
        if (enoughLines > 0 && made >= enoughLines) {
            enough = true;
            done = l + 1;
        }
    }
    lines.resize(done);
    QString result;
    for (const QString &line : lines) {
        if (!result.isEmpty())
            result += nbsp;
        result += trimmedBlanks(line);
    }
    return trimmedBlanks(result).toString();
}

namespace {
// The first line of height h (and its point of leading) that `height` cannot hold (one at least).
int firstLineTooMany(double h, double height)
{
    int tooMany = 1;
    while ((h + 1) * tooMany <= height - 0.15 && tooMany < kNoBreak)
        ++tooMany;
    return tooMany;
}

// Hands `text` to the caller's teller, the progress window out of the way; false when a question
// was answered "Non".
bool warn(PdfLabelJob &job, const QString &text, bool question)
{
    if (!job.tell)
        return true;
    const bool many = job.orderedPersonCount > 2;
    if (many && job.hideProgress)
        job.hideProgress();
    const bool yes = job.tell(text, question);
    if (many && job.showProgress)
        job.showProgress();
    return yes || !question;
}

// A block too tall for `height` even at size 1: its values (the lines of `text`) wrapped at size 1
// to `room`, sharing the lines the height holds.
CutBlock cutToCell(ZeltPDF &pdf, const PdfLabelJob &job, int style, const QString &text, double room, double height)
{
    const QString nbsp = Win1252::sepCondition();
    PDF_Police_Choisie(pdf, job.fontPosition, 1, style);
    const int holds = firstLineTooMany(pdf.PDFTextHeight(), height) - 1;
    const auto wrap = [&](const QString &value, int most) {
        QString s = PDF_Ajuste_Texte(pdf, job, 1, style, 0, room, value, most);
        s.replace(Win1252::sepList(), u' ');
        s.replace(Win1252::sepCell(), QStringLiteral(" - "));
        return pdf::splitNonEmpty(CRLF_to_Separateur(s, nbsp), nbsp);
    };
    const auto fits = [&](const QString &line) {
        PDF_Police_Choisie(pdf, job.fontPosition, 1, style);
        return !(pdf.PDFGetStringWidth(pdf::stripAccents(line)) > room + 1);
    };
    return cutBlock(pdf::splitNonEmpty(text, nbsp), holds, wrap, fits);
}

void heightWarning(PdfLabelJob &job)
{
    if (job.Alerte_Hauteur_Libelles)
        return;
    job.Alerte_Hauteur_Libelles = true;
    const bool goOn = warn(job, pdfLabelHeightQuestion(), true);
    if (!goOn)
        job.Annulation_Demandee = true;
}
} // namespace

QString pdfLabelHeightQuestion()
{
    return QStringLiteral("La hauteur réservée aux libellés dans certaines cases est insuffisante.") + kCrLf
           + QStringLiteral("Ils seront soit mal affichés soit pas affichés du tout.") + kCrLf
           + QStringLiteral("Pour les afficher correctement, vous pouvez diminuer :") + kCrLf
           + QStringLiteral(" - soit la hauteur réservée aux photos dans chaque case;") + kCrLf
           + QStringLiteral(" - soit le nombre de cases en hauteur par page;") + kCrLf
           + QStringLiteral(" - soit la taille de la police des noms et prénoms.") + kCrLf + kCrLf
           + QStringLiteral("Voulez-vous néanmoins continuer la création du visagerie ?");
}

QString fitPdfLabelBlock(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double left, double right,
                         const QString &text, double height)
{
    if (trimmedBlanks(text).isEmpty())
        return text;
    PDF_Police_Choisie(pdf, job.fontPosition, size, style);
    return PDF_Ajuste_Texte(pdf, job, size, style, left, right, text, firstLineTooMany(pdf.PDFTextHeight(), height));
}

double pdfValuesFloor(ZeltPDF &pdf, const PdfLabelJob &job, int style, const QString &text)
{
    const QString nbsp = Win1252::sepCondition();
    const qsizetype values = pdf::splitNonEmpty(CRLF_to_Separateur(text, nbsp), nbsp).size();
    if (values == 0)
        return 0;
    PDF_Police_Choisie(pdf, job.fontPosition, 1, style);
    return double(values) * (pdf.PDFTextHeight() + 1) + 0.2;
}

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
    while ((h + 1) * lines.size() > height - 0.15) {
        --n;
        if (n < 1) {
            n = 1;
            const CutBlock b = cutToCell(pdf, job, style, sourceText, right - 2, height);
            if (b.cut) {
                heightWarning(job);
                ++job.blocksCut;
                if (job.Annulation_Demandee)
                    return;
            }
            lines = b.lines;
            PDF_Police_Choisie(pdf, job.fontPosition, n, style);
            h = pdf.PDFTextHeight();
            break;
        }
        PDF_Police_Choisie(pdf, job.fontPosition, n, style);
        h = pdf.PDFTextHeight();
        // A size whose lines cannot fit the height is told so by its first lines: the text is
        // wrapped no further than the first line too many (a value of thousands of words is not
        // wrapped whole at every size on the way down).
        labelText = PDF_Ajuste_Texte(pdf, job, n, style, 0, right - 2, sourceText, firstLineTooMany(h, height));
        labelText.replace(Win1252::sepList(), u' '); // a text that fitted comes back unchanged
        lines = pdf::splitNonEmpty(labelText, nbsp);
    }
    for (const QString &line : lines) {
        const QString plain = pdf::stripAccents(line);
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
                 false);
        }
        y = y + h + 1;
        const double xLine = job.alignPosition == 0 ? x + (right - w) / 2 : x;
        pdf.PDFTextOut(line, xLine, y - 1 - (h - pdf.PDFTextHeight()) / 2);
    }
}

} // namespace ombrix
