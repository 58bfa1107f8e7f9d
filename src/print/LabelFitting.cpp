/*
 * Fits a label into its cell: it breaks the text into lines, lowers the font size until they fit
 * the height, then draws them. PRINT_Verif_Libelles drives this, calling PRINT_Ajuste_Texte for a
 * new wrapping after each size step, which in turn asks PRINT_Position_Coupure where a line may be
 * cut. The canvas font is shared and changed along the way, so a measure holds only for the font
 * set at that moment. Flags in the context's state keep each of the two warnings to a single
 * showing.
 */
#include "print/LabelFitting.h"

#include "platform/MsgBox.h"
#include "print/PrintText.h"

#include <QStringList>
#include <algorithm>

namespace ombrix::print {

namespace {
// Stands for "no break yet" in the search for the smallest position, so it must exceed any real
// position in a label.
constexpr int kNoBreak = 32766;
const QString kSample = QStringLiteral("The_Text");

double plainWidth(const PrintCanvas &canvas, const QString &text)
{
    return canvas.textWidth(removeAccents(text));
}

// InStr from a 1-based start; 0 when not found.
int inStr(const QString &text, int start, QChar c)
{
    // A start just past the end is normal after a break on the last character, and finds nothing.
    if (start < 1 || start > text.size())
        return 0;
    const qsizetype p = text.indexOf(c, start - 1);
    return p < 0 ? 0 : int(p + 1);
}

// Called in pairs around a message box; the progress display is touched only with more than two
// entries and a callback set.
void setProgressVisible(LabelFitContext &ctx, bool visible)
{
    if (ctx.orderedEntries > 2 && ctx.progressVisible)
        ctx.progressVisible(visible);
}
} // namespace

QString labelHeightWarning()
{
    return QStringLiteral(
        "La hauteur réservée aux libellés dans certaines cases est insuffisante.\r\n"
        "Ils seront soit mal affichés soit pas affichés du tout.\r\n"
        "Pour les afficher correctement, vous pouvez diminuer :\r\n"
        " - soit la hauteur réservée aux photos dans chaque case;\r\n"
        " - soit le nombre de cases en hauteur par page;\r\n"
        " - soit la taille de la police des noms et prénoms.\r\n"
        "\r\n"
        "Voulez-vous néanmoins continuer la création du visagerie ?");
}

QString labelWidthWarning()
{
    return QStringLiteral(
        "Certains éléments de phrase sont trop longs et ne peuvent rentrer dans la largeur de la case.\r\n"
        "Vous devriez activer l'option de retour automatique à la ligne ou diminuer le nombre de cases sur la largeur.");
}

// Returns the 1-based position of the nearest break character from `start`, or 0 when there is
// none: "Jean Paul" from 1 gives 5. `start` belongs to the caller and may be moved forward.
int PRINT_Position_Coupure(const QString &text, int &start)
{
    // Text with an "@" ahead is not cut, which keeps a mail address whole.
    if (start >= 1 && text.indexOf(QLatin1Char('@'), std::max(0, start - 1)) >= 0)
        return 0;
    static const QChar breaks[] = {QLatin1Char(' '), QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/'), kSepList};
    const int len = int(text.size());
    int r = kNoBreak;
    for (;;) {
        r = kNoBreak;
        for (QChar b : breaks) {
            const int p = inStr(text, start, b);
            if (p == 0 || p >= r)
                continue;
            // A full stop counts only before a space, and not when that space ends the text: "M.
            // Paul" breaks at 2, "a.b" does not.
            if (b == QLatin1Char('.')) {
                const bool spaceAfter = p < len && text.at(p) == QLatin1Char(' ');
                if (p == len - 1 || !spaceAfter)
                    continue;
            }
            r = p;
        }
        // A break at the very start would give an empty piece, so the search moves on: " Paul
        // Durand" gives 6, not 1. This also serves text left after a cut at a hyphen, which begins
        // with that hyphen.
        if (r == start)
            ++start;
        else
            break;
    }
    return r == kNoBreak ? 0 : r;
}

// Packs as many words as fit on each line, joining the lines with kSepLine. Text whose widest line
// is narrower than the space comes back as it was given. At one unit per character and 8
// available, "Anne Marie Paul" becomes three lines; with 12 it becomes "Anne Marie" and "Paul".
QString PRINT_Ajuste_Texte(LabelFitContext &ctx, int n, double left, double width, const QString &text)
{
    if (trimBlanks(text).isEmpty())
        return text;
    QString s = text;
    s.replace(kSepList, QLatin1Char(' '));
    s.replace(kSepCell, QStringLiteral(" - "));
    s = crlfToSeparator(s, kSepLine);
    const QStringList lines = splitNonEmpty(s, QString(kSepLine));

    PRINT_Police_Imprimante(ctx.canvas, ctx.fonts, n, ctx.greyscale);
    const PrintCanvas &c = ctx.canvas;

    double maxWidth = 0;
    for (const QString &line : lines)
        maxWidth = std::max(maxWidth, plainWidth(c, line));
    const double avail = width - left;
    if (maxWidth < avail)
        return text;

    QStringList wrappedLines;
    for (QString line : lines) {
        double w = plainWidth(c, line);
        QString pieces;
        int start = 1;
        int pos = PRINT_Position_Coupure(line, start);
        while (pos != 0 && w > avail) {
            QString head = line.left(pos - 1);
            QString prev = head;
            w = plainWidth(c, head);
            // Extends the piece break by break; `prev` keeps the last one that fitted, for when
            // the next is too wide.
            while (pos != 0 && w < avail) {
                prev = head;
                head = line.left(pos - 1);
                w = plainWidth(c, head);
                start = pos + 1;
                pos = PRINT_Position_Coupure(line, start);
            }
            if (pos != 0 || w > avail)
                head = trimBlanks(prev);
            const qsizetype p = line.indexOf(head);
            const QString rest = trimBlanks(line.mid((p < 0 ? 0 : p) + head.size()));
            const QString piece = trimBlanks(head);
            pieces = pieces.isEmpty() ? piece : pieces + kSepLine + piece;
            // An empty piece leaves the rest as long as the line, and the loop would never end.
            if (rest.size() >= line.size())
                break; // no progress: keep what is left on one line
            line = rest;
            w = plainWidth(c, line);
            start = 1;
            pos = PRINT_Position_Coupure(line, start);
        }
        // What is left may still be too wide when it has no break; PRINT_Verif_Libelles then
        // shrinks that line.
        wrappedLines.append(pieces.isEmpty() ? trimBlanks(line) : pieces + kSepLine + trimBlanks(line));
    }

    QString result;
    for (qsizetype i = 0; i < wrappedLines.size(); ++i) {
        if (i == 0 || result.isEmpty())
            result = trimBlanks(wrappedLines.at(i));
        else
            result = trimBlanks(result + kSepLine + wrappedLines.at(i));
    }
    return result;
}

// Draws the label and moves `y` down by one line height per line, ready for what follows. When
// even 1 point is too high, nothing is drawn and `y` stays put.
void PRINT_Verif_Libelles(LabelFitContext &ctx, int n, const QString &text, QString &wrapped, double left,
                          double width, double reserved, double x, double &y)
{
    if (trimBlanks(wrapped).isEmpty())
        return;
    PrintCanvas &c = ctx.canvas;
    PRINT_Police_Imprimante(c, ctx.fonts, n, ctx.greyscale);
    int size = int(roundHalfEven(c.font().size));
    double h = c.textHeight(kSample);

    QStringList lines;
    for (;;) {
        lines = splitNonEmpty(wrapped, QString(kSepLine));
        // Lines that exactly fill the height are accepted: three lines of 10 fit in 30, three of
        // 12 do not.
        if (!(h * lines.size() > reserved))
            break;
        --size;
        if (size < 1) {
            // Once the user has been warned, later labels that are too high are skipped silently.
            if (ctx.state.Alerte_Hauteur_Libelles)
                return;
            setProgressVisible(ctx, false);
            ctx.state.Alerte_Hauteur_Libelles = true;
            if (MsgBox(labelHeightWarning(), vbYesNo + vbInformation + vbDefaultButton1) == vbNo)
                ctx.state.Annulation_Demandee = true;
            setProgressVisible(ctx, true);
            return;
        }
        c.setFontSize(size);
        h = c.textHeight(kSample);
        // Wraps the original text, not the previous result, so that old breaks do not remain.
        wrapped = PRINT_Ajuste_Texte(ctx, n, 0, width, text);
    }

    for (const QString &line : lines) {
        // Each line starts from the common size and shrinks alone, so one long word does not
        // reduce the others.
        int sz = size;
        c.setFontSize(sz);
        double w = plainWidth(c, line);
        while (w > width - left - 1) {
            --sz;
            if (sz < 1) {
                if (!ctx.state.Alerte_Mots_Longs) {
                    setProgressVisible(ctx, false);
                    ctx.state.Alerte_Mots_Longs = true;
                    MsgBox(labelWidthWarning(), vbOKOnly + vbInformation);
                    setProgressVisible(ctx, true);
                }
                break; // printed at 1 point
            }
            c.setFontSize(sz);
            w = plainWidth(c, line);
        }
        const double X = ctx.textAlign == 0 ? x + ((width - left) - w) / 2.0 : x;
        // A line that was shrunk is centred in the common height: 8 within 12 starts 2 lower.
        const double Y = y + (h - c.textHeight(line)) / 2.0;
        c.setCurrentPosition(X, Y);
        c.printText(line);
        y += h;
    }
}

} // namespace ombrix::print
