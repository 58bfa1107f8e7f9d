#include "outputs/toolkit/LabelFitting.h"

#include "core/routines/BlockCut.h"
#include "core/routines/StringRoutines.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/PrintText.h"

#include <QStringList>
#include <algorithm>

namespace ombrix::print {

namespace {
constexpr int kNoBreak = 32766;
const QString kSample = QStringLiteral("The_Text");

double plainWidth(const PrintCanvas &canvas, const QString &text)
{
    return canvas.textWidth(removeAccents(text));
}

bool isBlank(QChar c) { return c == u' '; }

// PRINT_Position_Coupure over the parts [from, to) of one line, in time proportional to the distance
// to the break it finds: the line is read once from its end for its last "@" (no break is made in
// the rest of a text that holds an address), then each break is searched from where the search
// stands. A line of megabytes is wrapped without being read again for each word.
class LineBreaks {
public:
    explicit LineBreaks(QStringView line) : m_line(line) {}

    int next(qsizetype from, qsizetype to, int &start)
    {
        if (to != m_to) {
            m_to = to;
            m_lastAt = m_line.first(to).lastIndexOf(u'@');
        }
        if (start >= 1 && m_lastAt >= from + std::max(0, start - 1))
            return 0;
        const qsizetype len = to - from;
        int r = kNoBreak;
        for (;;) {
            r = kNoBreak;
            bool dotSeen = false;
            for (qsizetype p = from + start - 1; start >= 1 && p < to; ++p) {
                const int pos = int(p - from) + 1;
                if (pos >= kNoBreak)
                    break;
                const QChar ch = m_line[p];
                if (ch == u' ' || ch == u'-' || ch == u'/' || ch == kSepList) {
                    r = pos;
                    break;
                }
                // Only the first full stop counts, and only before a space that does not end the text.
                if (ch == u'.' && !dotSeen) {
                    dotSeen = true;
                    const bool spaceAfter = pos < len && m_line[from + pos] == u' ';
                    if (pos != len - 1 && spaceAfter) {
                        r = pos;
                        break;
                    }
                }
            }
            if (r == start)
                ++start;
            else
                break;
        }
        return r == kNoBreak ? 0 : r;
    }

private:
    QStringView m_line;
    qsizetype m_to = -1;
    qsizetype m_lastAt = -1;
};

// Whether `text` measures more than `limit` (or as much, with `orEqual`), read no further than
// needed: its starts up to a break character are measured at twice the length each time, the whole
// text last. A label of thousands of characters is not measured whole to learn that it needs
// wrapping.
bool widerThan(const PrintCanvas &canvas, QStringView text, double limit, bool orEqual = false)
{
    return measuresMoreThan(
        text, limit, orEqual, 64,
        [](QChar c) { return c == u' ' || c == u'-' || c == u'/' || c == u'.' || c == kSepList; },
        [&canvas](QStringView t) { return plainWidth(canvas, t.toString()); });
}

// The lines of height `h` that `reserved` holds.
int linesHeld(double h, double reserved)
{
    int holds = h > 0 ? int(std::min(reserved / h, 1.0e6)) : 1000000;
    while (holds > 0 && h * holds > reserved)
        --holds;
    while (h * (holds + 1) <= reserved && holds < 1000000)
        ++holds;
    return std::max(holds, 0);
}

void setProgressVisible(LabelFitContext &ctx, bool visible)
{
    if (ctx.orderedEntries > 2 && ctx.progressVisible)
        ctx.progressVisible(visible);
}

// A block too tall for `reserved` at every size as wrapped at its record's own size: its values (the
// lines of `text`) wrapped anew at each size from `size` down, to a millimetre less than `width` (as
// a line is printed), until the cell holds them all; at 1 point they share the lines it holds, cut
// (cutBlock). `size` becomes the size found.
CutBlock fitToCell(LabelFitContext &ctx, int n, const QString &text, double width, double reserved, int &size)
{
    PrintCanvas &c = ctx.canvas;
    const double room = width - 1;
    const QStringList values = splitNonEmpty(text, QString(kSepLine));
    for (size = std::max(size, 1);; --size) {
        PRINT_Police_Imprimante(c, ctx.fonts, n, ctx.greyscale);
        c.setFontSize(size);
        const int holds = linesHeld(c.textHeight(kSample), reserved);
        const auto wrap = [&](const QString &value, int most) {
            QString s = PRINT_Ajuste_Texte(ctx, n, 0, room, value, most, size);
            s.replace(kSepList, QLatin1Char(' '));
            s.replace(kSepCell, QStringLiteral(" - "));
            return splitNonEmpty(crlfToSeparator(s, kSepLine), QString(kSepLine));
        };
        const auto fits = [&](const QString &line) {
            c.setFontSize(size);
            return !(plainWidth(c, line) > room);
        };
        CutBlock b = cutBlock(values, holds, wrap, fits);
        if (!b.cut || size <= 1)
            return b;
    }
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

int PRINT_Position_Coupure(const QString &text, int &start)
{
    LineBreaks breaks(text);
    return breaks.next(0, text.size(), start);
}

QString PRINT_Ajuste_Texte(LabelFitContext &ctx, int n, double left, double width, const QString &text,
                           int maxLines, int size)
{
    if (trimmedBlanks(text).isEmpty())
        return text;
    QString s = text;
    s.replace(kSepList, QLatin1Char(' '));
    s.replace(kSepCell, QStringLiteral(" - "));
    s = crlfToSeparator(s, kSepLine);
    const QStringList lines = splitNonEmpty(s, QString(kSepLine));

    PRINT_Police_Imprimante(ctx.canvas, ctx.fonts, n, ctx.greyscale);
    if (size > 0)
        ctx.canvas.setFontSize(size);
    const PrintCanvas &c = ctx.canvas;

    const double avail = width - left;
    if (std::none_of(lines.cbegin(), lines.cend(),
                     [&](const QString &line) { return widerThan(c, line, avail, true); }))
        return text;

    QStringList wrappedLines;
    int made = 0; // the non-empty lines made
    const auto full = [&] { return maxLines >= 0 && made > maxLines; };
    for (const QString &whole : lines) {
        if (full())
            break;
        // The text left to wrap is whole[from, to): a view, never a copy of the rest at each piece.
        const QStringView all(whole);
        LineBreaks breaks(all);
        qsizetype from = 0, to = all.size();
        const auto line = [&] { return all.sliced(from, to - from); };
        bool wider = widerThan(c, whole, avail);
        QString pieces;
        int start = 1;
        int pos = breaks.next(from, to, start);
        while (pos != 0 && wider) {
            QStringView head = line().first(pos - 1);
            QStringView prev = head;
            double w = plainWidth(c, head.toString());
            while (pos != 0 && w < avail) {
                prev = head;
                head = line().first(pos - 1);
                w = plainWidth(c, head.toString());
                start = pos + 1;
                pos = breaks.next(from, to, start);
            }
            if (pos != 0 || w > avail)
                head = trimmedBlanks(prev);
            // The head stands at the line's start past its blanks (an empty one at the start itself).
            const qsizetype headEnd = (head.isEmpty() ? from : head.data() - all.data()) + head.size();
            qsizetype restFrom = headEnd, restTo = to;
            while (restFrom < restTo && isBlank(all[restFrom]))
                ++restFrom;
            while (restTo > restFrom && isBlank(all[restTo - 1]))
                --restTo;
            if (!pieces.isEmpty())
                pieces += kSepLine;
            pieces += trimmedBlanks(head);
            if (!trimmedBlanks(head).isEmpty())
                ++made;
            if (restTo - restFrom >= to - from)
                break; // no progress: keep what is left on one line
            from = restFrom;
            to = restTo;
            if (full())
                break; // the rest of the line on one more line
            wider = widerThan(c, line(), avail);
            start = 1;
            pos = breaks.next(from, to, start);
        }
        QString wrapped = pieces;
        if (!wrapped.isEmpty())
            wrapped += kSepLine;
        wrapped += trimmedBlanks(line());
        if (!trimmedBlanks(line()).isEmpty())
            ++made;
        wrappedLines.append(wrapped);
    }

    QString result;
    for (const QString &wrapped : std::as_const(wrappedLines)) {
        if (result.isEmpty()) {
            result = trimmedBlanks(wrapped).toString();
        } else {
            result += kSepLine;
            result += rightTrimmedBlanks(wrapped); // as a trim of the whole takes the blanks at its end
        }
    }
    return result;
}

QString fitPrintLabelBlock(LabelFitContext &ctx, int n, double left, double width, const QString &text,
                           double reserved)
{
    if (trimmedBlanks(text).isEmpty())
        return text;
    PRINT_Police_Imprimante(ctx.canvas, ctx.fonts, n, ctx.greyscale);
    return PRINT_Ajuste_Texte(ctx, n, left, width, text, linesHeld(ctx.canvas.textHeight(kSample), reserved));
}

double printValuesFloor(LabelFitContext &ctx, int n, const QString &text)
{
    const qsizetype values = splitNonEmpty(crlfToSeparator(text, kSepLine), QString(kSepLine)).size();
    if (values == 0)
        return 0;
    PRINT_Police_Imprimante(ctx.canvas, ctx.fonts, n, ctx.greyscale);
    ctx.canvas.setFontSize(1);
    return double(values) * ctx.canvas.textHeight(kSample) + 0.01;
}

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
    QString madeWrap;          // the last wrap made here,
    int madeLines = -1;        // its lines (none made yet)
    bool wrapComplete = false; // and whether it holds the whole text
    for (;;) {
        lines = splitNonEmpty(wrapped, QString(kSepLine));
        if (!(h * lines.size() > reserved))
            break;
        --size;
        if (size < 1) {
            // Wrapped anew at each size, the block may fit whole; else it is cut at 1 point.
            PRINT_Police_Imprimante(c, ctx.fonts, n, ctx.greyscale);
            size = int(roundHalfEven(c.font().size));
            const CutBlock b = fitToCell(ctx, n, text, width - left, reserved, size);
            if (b.cut) {
                if (!ctx.state.Alerte_Hauteur_Libelles) {
                    setProgressVisible(ctx, false);
                    ctx.state.Alerte_Hauteur_Libelles = true;
                    if (MsgBox(labelHeightWarning(), vbYesNo + vbInformation + vbDefaultButton1) == vbNo)
                        ctx.state.Annulation_Demandee = true;
                    setProgressVisible(ctx, true);
                }
                ++ctx.blocksCut;
                if (ctx.state.Annulation_Demandee)
                    return;
            }
            lines = b.lines;
            PRINT_Police_Imprimante(c, ctx.fonts, n, ctx.greyscale);
            c.setFontSize(size);
            h = c.textHeight(kSample);
            break;
        }
        c.setFontSize(size);
        h = c.textHeight(kSample);
        // The text is wrapped at its record's own size whatever the size tried, so one wrap serves
        // every size. Only whether the block fits is read from a wrap that does not: it stops past
        // twice the lines the cell holds, and is made again only when the cell holds more lines than
        // it made; a text of any length is wrapped about as far as the lines that can be printed.
        const int holds = linesHeld(h, reserved);
        if (madeLines >= 0 && (wrapComplete || madeLines > holds)) {
            wrapped = madeWrap;
            PRINT_Police_Imprimante(c, ctx.fonts, n, ctx.greyscale); // as the wrap leaves the font
        } else {
            const int cap = std::max(holds, 2 * madeLines);
            madeWrap = PRINT_Ajuste_Texte(ctx, n, 0, width, text, cap);
            madeLines = int(splitNonEmpty(madeWrap, QString(kSepLine)).size());
            wrapComplete = madeLines <= cap;
            wrapped = madeWrap;
        }
    }

    for (const QString &line : lines) {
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
        const double Y = y + (h - c.textHeight(line)) / 2.0;
        c.setCurrentPosition(X, Y);
        c.printText(line);
        y += h;
    }
}

} // namespace ombrix::print
