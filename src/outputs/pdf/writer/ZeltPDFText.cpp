// ZeltPDF: fonts and AFM metrics, text output and cells.
#include "outputs/pdf/writer/ZeltPDF.h"

#include "outputs/pdf/writer/PdfFormat.h"
#include "platform/desktop/VbError.h"
#include "outputs/pdf/writer/WinAnsiFold.h"
#include "platform/xml/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ombrix {

using pdf::integer;
using pdf::raise;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

int countOccurrences(const QString &text, QChar separator) { return int(text.count(separator)); }
} // namespace

// ---------------------------------------------------------------------------------------------
// fonts and AFM metrics
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFSetFont(qint32 str_Fontname, int in_FontSize, qint32 str_Style)
{
    // The array index is the font code itself, so its order must not change. Codes 0 and 3 end up
    // the same, because Arial is replaced by Helvetica below.
    static const char *const families[] = {"Arial", "Courier", "Times", "Helvetica", "Symbol", "ZapfDingbats"};
    QString name;
    if (str_Fontname < 0 || str_Fontname > 5) {
        // A code outside 0..5 is reported and the call still succeeds with plain Helvetica. The
        // style argument is then ignored, and m_underline keeps its earlier value.
        tell(QStringLiteral("Nom de police choisi incorrect : %1.").arg(str_Fontname) + kCrLf
                 + QStringLiteral("sélection de la police Helvetica."),
             QStringLiteral("Nom de la police - OMBRIX"));
        m_italic = m_bold = false;
        name = QStringLiteral("Helvetica");
    } else {
        QString family = QString::fromLatin1(families[str_Fontname]);
        if (family == u"Arial")
            family = QStringLiteral("Helvetica");
        m_italic = m_bold = false;
        // The style is read digit by digit in its decimal form, so styles combine in any order: 12
        // and 21 both give bold italic, 123 adds underline, and 0 gives the plain face.
        const QString digits = QString::number(str_Style);
        if (digits.contains(u'1'))
            m_italic = true;
        if (digits.contains(u'2'))
            m_bold = true;
        // Underline is switched on here but not off. It stays pending until PDFTextOut or PDFCell
        // has written its text and clears it.
        if (digits.contains(u'3'))
            m_underline = true;
        // Times names its slanted faces Italic and its plain one Roman, while the other families
        // take Oblique and no suffix. Family 1 with style 12 gives Courier-BoldOblique, and family
        // 2 with style 0 gives Times-Roman.
        const bool times = family == u"Times";
        if (m_italic && !m_bold)
            name = times ? QStringLiteral("Times-Italic") : family + QStringLiteral("-Oblique");
        else if (m_italic && m_bold)
            name = family + (times ? QStringLiteral("-BoldItalic") : QStringLiteral("-BoldOblique"));
        else if (m_bold)
            name = family + QStringLiteral("-Bold");
        else
            name = times ? QStringLiteral("Times-Roman") : family;
    }
    // The name is not checked against m_afmFonts here. It has to equal an entry of that list for
    // fontNumber to find it, and it is also the base name of the .afm file that afmFor opens.
    m_fontName = name;
    m_fontSize = in_FontSize;
}

void ZeltPDF::PDFLoadAfm(const QString &sPathAFM)
{
    if (sPathAFM.isEmpty() || !QFileInfo(sPathAFM).isDir())
        raise(76, sPathAFM);
    // Listed once for the program while the folder stays as it is.
    const QStringList fonts = pdf::afmFontsOf(sPathAFM);
    // A folder that lists no fonts leaves the previous list, folder and metrics in force.
    // Otherwise all four change together, so that no widths from the old folder outlive the new
    // list.
    if (!fonts.isEmpty()) {
        m_afmFonts = fonts;
        m_afmFolder = sPathAFM;
        m_afmCache.clear();
        m_recentAfm = {};
    }
}

// Looks in the few recent slots first, then in the document's cache keyed by file path, and reads
// the file last. The reference returned points into one of these, so use it before the next call
// here or to PDFLoadAfm, which may overwrite or drop the entry.
const pdf::AfmWidths &ZeltPDF::afmFor(const QString &fontName)
{
    // Text is measured in a few fonts in turn: their metrics are kept at hand.
    for (const RecentAfm &r : m_recentAfm)
        if (r.widths.ok && r.font == fontName && r.folder == m_afmFolder)
            return r.widths;
    const QString path = QDir(m_afmFolder).filePath(fontName + QStringLiteral(".afm"));
    auto it = m_afmCache.constFind(path);
    if (it == m_afmCache.constEnd()) {
        // Read once per file for the document (and parsed once for the program while the file
        // stays as it is): the metrics do not change during a document.
        const std::optional<pdf::AfmWidths> widths = fontName.isEmpty() ? std::nullopt : pdf::afmOfFile(path);
        // An empty font name takes this path too, without a file being tried. The insert below
        // dereferences widths, so it depends on raise not returning.
        if (!widths)
            raise(53, path);
        it = m_afmCache.insert(path, *widths);
    }
    if (!it.value().ok)
        return it.value(); // a file without metrics is not kept at hand (it measures all zero)
    // The slots are filled in rotation: the index runs 0, 1, 2 and so on, then wraps to 0, so a
    // new font replaces the one stored longest ago.
    RecentAfm &r = m_recentAfm[size_t(m_recentAfmNext)];
    m_recentAfmNext = (m_recentAfmNext + 1) % int(m_recentAfm.size());
    r.font = fontName;
    r.folder = m_afmFolder;
    r.widths = it.value();
    return r.widths;
}

// An empty name or a zero size is replaced by the current font's, and the caller's variables
// receive that value. Widths are in thousandths of the font size: 1500 units at size 12 give 1500
// * 12 / 1000 = 18.
double ZeltPDF::PDFGetStringWidth(const QString &str_Txt, QString &str_FName, int &in_FSize)
{
    if (str_FName.isEmpty())
        str_FName = m_fontName;
    if (in_FSize == 0)
        in_FSize = m_fontSize;
    return double(PDFStringUnits(str_Txt, str_FName) * in_FSize) / 1000.0;
}

// Adds up whole AFM units without applying a size, so the scaling happens once, in
// PDFGetStringWidth, and no rounding builds up from character to character.
qint64 ZeltPDF::PDFStringUnits(const QString &text, const QString &fontName)
{
    const QString name = fontName.isEmpty() ? m_fontName : fontName;
    // No font chosen yet: the text is written in /F1, so it is measured in the list's first font.
    const QString measured = name.isEmpty() && !m_afmFonts.isEmpty() ? m_afmFonts.first() : name;
    const pdf::AfmWidths &afm = afmFor(measured);
    qint64 sum = 0;
    // Each character as the encoder writes it: its Windows-1252 byte, a base letter, or "?".
    for (QChar c : pdf::foldToWinAnsi(text)) {
        const int code = Win1252::code(c);
        sum += afm.widths[code < 0 ? '?' : code];
    }
    return sum;
}

// Works on copies, so the defaults that the other overload fills in do not reach the caller.
// Because the copies are modifiable variables, the call below selects that overload and does not
// recurse.
double ZeltPDF::PDFGetStringWidth(const QString &str_Txt, const QString &str_FName, int in_FSize)
{
    QString name = str_FName;
    int size = in_FSize;
    return PDFGetStringWidth(str_Txt, name, size);
}

// Writes one Type1 font object per entry of m_afmFonts, in list order. The /F number comes from a
// counter while fontNumber uses the list position plus one, so they agree only if the counter
// starts at 0 and the list does not change between text output and this call.
void ZeltPDF::PDFOutFonts()
{
    for (const QString &entry : std::as_const(m_afmFonts)) {
        ++m_fontObjectCount;
        const int d = m_fontObjectCount;
        beginObject();
        // Slots count from 1, hence the index m_fontSlot - 1. The list is grown before the write,
        // and m_objectCount is read after beginObject so that it belongs to the object just begun.
        if (m_fontObjectNumbers.size() < m_fontSlot)
            m_fontObjectNumbers.resize(m_fontSlot);
        m_fontObjectNumbers[m_fontSlot - 1] = m_objectCount;
        ++m_fontSlot;
        PDFAppendLine(m_objectBuffer, "<< /Type /Font");
        PDFAppendLine(m_objectBuffer, "/Subtype /Type1");
        PDFAppendLine(m_objectBuffer, "/Name /F" + integer(d));
        PDFAppendLine(m_objectBuffer, "/BaseFont /" + entry.toLatin1());
        PDFAppendLine(m_objectBuffer, "/Encoding /WinAnsiEncoding");
        PDFAppendLine(m_objectBuffer, ">>");
        PDFAppendLine(m_objectBuffer, "endobj");
        recordAndWrite(m_objectBuffer);
    }
}

int ZeltPDF::fontNumber() const
{
    // With no font chosen the text uses /F1, the same font that PDFStringUnits measures in that
    // case.
    if (m_fontName.isEmpty())
        return 1;
    return int(m_afmFonts.indexOf(m_fontName)) + 1; // 0 when the font is not in the list
}

// ---------------------------------------------------------------------------------------------
// text output
// ---------------------------------------------------------------------------------------------

QByteArray ZeltPDF::PDFUnderline(int mode, const QString &text, double x, double y)
{
    const double up = double(pdf::roundEven(PDFGetStringWidth(QStringLiteral("up"), m_fontName, m_fontSize)));
    const int s = countOccurrences(text, u' ');
    double w = s * PDFGetStringWidth(QStringLiteral(" "), m_fontName, m_fontSize)
               + PDFGetStringWidth(text, m_fontName, m_fontSize) + s * m_wordSpacing;
    if (m_wordSpacing != 0)
        w -= (s + 1) * m_cellMargin;
    // The thickness is 0.2 % of the length, and its negative sign makes the rectangle extend
    // downwards from its y: a width of 500 gives a height of -1.
    const double t = w * (-2.0 / 1000.0);
    // The two modes expect different y values. Mode 0, used by PDFTextOut, takes y measured down
    // from the top of the page and flips it here; PDFCellLine passes a y already counted from the
    // bottom, as PDF does.
    if (mode == 0) {
        const double xr = double(pdf::roundEven(m_unitScale * m_leftMargin + x));
        const double yr = pageHeight() - (y - up / 1000.0 * m_fontSize) - 2;
        return PDFNumber(xr, 2) + " " + PDFNumber(yr, 2) + " " + PDFNumber(w, 2) + " " + PDFNumber(t, 2) + " re f";
    }
    return PDFNumber(x, 2) + " " + PDFNumber(y - 3, 2) + " " + PDFNumber(w - m_cellMargin, 2) + " "
           + PDFNumber(t, 2) + " re f";
}

void ZeltPDF::PDFRotationMatrix(double angle, double x, double y)
{
    // Tm sets the whole text matrix, position included, so no Td goes with it. The first four
    // numbers are cos, sin, -sin, cos: at 90 degrees they come to about 0, 1, -1, 0, and the text
    // runs up the page.
    const double theta = angle * 3.1416 / 180.0;
    PDFAppendLine(m_pageContent, PDFNumber(std::cos(theta), 5) + " " + PDFNumber(std::sin(theta), 5) + " "
                                     + PDFNumber(-std::sin(theta), 5) + " " + PDFNumber(std::cos(theta), 5) + " "
                                     + PDFNumber(x * m_unitScale, 2) + " "
                                     + PDFNumber(pageHeight() - y * m_unitScale, 2) + " Tm");
}

void ZeltPDF::PDFTextOut(const QString &str_Text, double x, double y)
{
    // Zero stands for "go on from the current position", separately for x and y, so an exact 0
    // cannot be requested.
    if (x == 0)
        x = m_curX;
    if (y == 0)
        y = m_curY;
    const int n = fontNumber();
    // A missing size becomes 10 and stays set for later calls. PDFCell, in contrast, raises an
    // error when no size is set.
    if (m_fontSize == 0)
        m_fontSize = 10;
    QByteArray &c = m_pageContent;
    // The colour is enclosed in q and Q so that it does not carry over to later content. The same
    // test guards both operators, which keeps them balanced.
    if (!m_textColorOp.isEmpty())
        c.append("q ").append(m_textColorOp).append(" \r\n");
    QByteArray underline;
    // The underline is computed before the text but appended only after ET, since a path such as
    // "re f" is not allowed inside a BT..ET text object.
    if (m_underline)
        underline = PDFUnderline(0, str_Text, x * m_unitScale, y * m_unitScale);
    c.append("%DEBUT_TEXT/%\r\nBT\r\n");
    if (m_rotation == 0) {
        pdf::appendNumber(c, (m_leftMargin + x) * m_unitScale, 2);
        c.append(' ');
        pdf::appendNumber(c, pageHeight() - y * m_unitScale, 2);
        c.append(" Td\r\n");
    } else {
        // The angle is kept negated; the text turns counter-clockwise by the angle given.
        PDFRotationMatrix(-m_rotation, x, y);
        // A rotation holds for one text only; the next one is horizontal again unless the angle is
        // set anew.
        m_rotation = 0;
    }
    c.append("/F");
    pdf::appendInteger(c, n);
    c.append(' ');
    pdf::appendNumber(c, m_fontSize, 2);
    c.append(" Tf\r\n(");
    pdf::appendLiteralText(c, str_Text);
    c.append(") Tj\r\nET\r\n");
    if (m_underline)
        PDFAppendLine(c, underline);
    if (!m_textColorOp.isEmpty())
        c.append("Q\r\n");
    c.append("%FIN_TEXT/%\r\n");
    // Cleared only after the underline has been appended above, so that it too applies to a single
    // text.
    m_underline = false;
    m_curX = x + PDFGetStringWidth(str_Text, m_fontName, m_fontSize);
    m_curY = y + m_fontSize;
}

// ---------------------------------------------------------------------------------------------
// cells
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFSetAlignement(qint32 gAlignement)
{
    switch (gAlignement) {
    case 0: m_alignment = QStringLiteral("C"); break;
    case 1: m_alignment = QStringLiteral("L"); break;
    case 2: m_alignment = QStringLiteral("R"); break;
    case 3: m_alignment = QStringLiteral("FJ"); break;
    default:
        tell(QStringLiteral("Invalid alignment set. : %1.").arg(gAlignement) + kCrLf
                 + QStringLiteral("Using left alignment."),
             QStringLiteral("Alignment - OMBRIX"));
        m_alignment = QStringLiteral("L");
    }
}

QString ZeltPDF::PDFGetAlignement() const
{
    if (m_alignment == u"C")
        return QStringLiteral("Center");
    if (m_alignment == u"R")
        return QStringLiteral("Right");
    // Whatever is neither C nor R reports Left, including FJ and an alignment not set yet.
    return QStringLiteral("Left");
}

void ZeltPDF::PDFSetBorder(qint32 gBorder)
{
    switch (gBorder) {
    case 0: m_border = QStringLiteral("0"); return;
    case 1: m_border = QStringLiteral("1"); return;
    case 2: m_border = QStringLiteral("T"); return;
    case 3: m_border = QStringLiteral("B"); return;
    case 4: m_border = QStringLiteral("L"); return;
    case 5: m_border = QStringLiteral("R"); return;
    default: break;
    }
    // Other codes name several edges by the same digits 2 to 5: 23 gives "TB". Letters are added
    // in the fixed order L, R, T, B, so 2345 and 5432 both give the "LRTB" that PDFCell treats as
    // a full frame.
    const QString digits = QString::number(gBorder);
    m_border.clear();
    if (digits.contains(u'4'))
        m_border += u'L';
    if (digits.contains(u'5'))
        m_border += u'R';
    if (digits.contains(u'2'))
        m_border += u'T';
    if (digits.contains(u'3'))
        m_border += u'B';
}

void ZeltPDF::PDFCell(const QString &str_Text, double x, double y, double w, double h, const QString &URLLink)
{
    Q_UNUSED(URLLink); // accepted and not used: cell lines carry no links
    if (m_fontSize == 0)
        raise(11, QStringLiteral("aucune police choisie pour la case"));
    // The size is a divisor here, which is why zero was refused above. With w 100, a margin of 2
    // and size 12, the limit is 96 * 10 / 12 = 80.
    const double limit = (w - 2 * m_cellMargin) * 10.0 / m_fontSize;
    // A copy is needed: m_border is rewritten for the lines of the cell, and PDFCellLine resets it
    // to "0".
    const QString s = m_border;
    auto has = [&s](QChar letter) { return s.contains(letter, Qt::CaseInsensitive); };
    QString firstBorder, laterBorder;
    // A full frame is spread over the lines so that no edge crosses the text: three lines get LRT,
    // LR and LRB, and a single line gets LRTB.
    if (s == u"1" || s.compare(QStringLiteral("LRTB"), Qt::CaseInsensitive) == 0) {
        firstBorder = QStringLiteral("LRT");
        laterBorder = QStringLiteral("LR");
    } else {
        if (has(u'L'))
            laterBorder += u'L';
        if (has(u'R'))
            laterBorder += u'R';
        firstBorder = laterBorder + (has(u'T') ? QStringLiteral("T") : QString());
    }
    QString lineBorder = firstBorder;
    PDFAppendLine(m_pageContent, "%DEBUT_CELL/%");

    // Positions count from 1 (j, space and running are positions): character i is str_Text[i - 1].
    const int len = int(str_Text.size());
    int j = 1, space = 0, running = 0, lineCount = 1;
    double top = y;
    for (int i = 1; i <= len; ++i) {
        const QChar c = str_Text[i - 1];
        if (c == u' ')
            space = i;
        // The running width is a whole number after each character, so it can differ a little from
        // the width of the line measured in one go.
        running = pdf::cint16(running + PDFGetStringWidth(QString(c), m_fontName, m_fontSize));
        if (running <= limit)
            continue;
        // Without a space the line is cut just before the character that overflowed: with j = 1
        // and i = 4, "abcdef" gives "abc" and the next line starts at "d".
        if (space == 0) {
            if (i == j)
                ++i; // a single character wider than the cell forms a line of its own
            m_border = lineBorder;
            PDFCellLine(str_Text.mid(j - 1, i - j), x, top, w, h);
            j = i; // the character that did not fit begins the next line
        } else {
            // With a space the line ends before the last one seen, and that space is dropped: "ab
            // cd" overflowing at i = 5 with space = 3 writes "ab" and sets j = 4.
            m_border = lineBorder;
            PDFCellLine(str_Text.mid(j - 1, space - j), x - m_cellMargin, top, w, h);
            j = space + 1;
        }
        // PDFCellLine leaves m_curY at the bottom of its line. So h is the height of one line, and
        // a text of three lines makes a cell 3 * h high.
        top = m_curY;
        space = 0;
        running = 0;
        ++lineCount;
        if (lineCount == 2)
            lineBorder = laterBorder;
    }
    // The bottom edge is added only now, because the last line is known only once the loop has
    // ended.
    if (has(u'B') || s == u"1")
        m_border = lineBorder + u'B';
    // j passes len when the text is empty or a break consumed its end. An empty line is still
    // drawn then, so the cell keeps its fill and its bottom edge.
    PDFCellLine(j <= len ? str_Text.mid(j - 1) : QString(), x - m_cellMargin, top, w, h);
    m_underline = false;
    // Word spacing persists in the content stream across text objects, so it is put back to 0
    // here. The member is reset with it because PDFUnderline reads it.
    if (m_alignment == u"FJ") {
        PDFAppendLine(m_pageContent, "0 Tw");
        m_wordSpacing = 0;
    }
    PDFAppendLine(m_pageContent, "%FIN_CELL/%");
}

void ZeltPDF::PDFCellLine(const QString &t, double x, double y, double w, double h)
{
    const double k = m_unitScale;
    const double H = pageHeight();
    const QByteArray escaped = pdf::escapeLiteral(pdf::encodeText(t));
    const int n = fontNumber();
    if (!m_lineColorOp.isEmpty())
        PDFAppendLine(m_pageContent, m_lineColorOp.trimmed());
    if (!m_drawColorOp.isEmpty())
        PDFAppendLine(m_pageContent, m_drawColorOp);
    // The fill and the edges are gathered here and written before the text, fill first, so that
    // neither the edges nor the text are covered.
    QByteArray held;
    if (m_fillCells)
        held = PDFNumber(x * k, 2) + " " + PDFNumber(H - y * k, 2) + " " + PDFNumber(w * k, 2) + " "
               + PDFNumber(-h * k, 2) + " re " + "f" + "\r";
    if (m_border != u"0") {
        PDFAppendLine(m_pageContent, PDFNumber(m_lineWidth * k, 2) + " w");
        const QByteArray xl = PDFNumber(x * k, 2), xr = PDFNumber(x * k + w * k, 2);
        // PDF counts y from the bottom of the page: with H 800, k 2, y 100 and h 10, the top edge
        // is at 600 and the bottom edge at 580.
        const QByteArray yt = PDFNumber(H - y * k, 2), yb = PDFNumber(H - (y + h) * k, 2);
        // Only the letters are looked for, so "1" would draw no edge; PDFCell turns it into
        // letters beforehand.
        auto has = [this](QChar letter) { return m_border.contains(letter, Qt::CaseInsensitive); };
        if (has(u'L'))
            held += xl + " " + yt + " m " + xl + " " + yb + " l S" + "\r";
        if (has(u'T'))
            held += xl + " " + yt + " m " + xr + " " + yt + " l S " + "\r";
        if (has(u'R'))
            held += xr + " " + yt + " m " + xr + " " + yb + " l S " + "\r";
        if (has(u'B'))
            held += xl + " " + yb + " m " + xr + " " + yb + " l S " + "\r";
    }
    m_border = QStringLiteral("0");
    if (m_alignment.isEmpty())
        m_alignment = QStringLiteral("L");
    const double tw = PDFGetStringWidth(t, m_fontName, m_fontSize);
    double dx = 0;
    // For a cell 200 points wide, a margin of 3 and a text of 50, dx is 200 - 3 - 50 = 147 on the
    // right, 75 centred and 6 on the left.
    if (m_alignment == u"R") {
        dx = pdf::cint16(k * w - m_cellMargin - pdf::cint16(tw));
    } else if (m_alignment == u"C") {
        dx = pdf::cint16((k * w - pdf::cint16(tw)) / 2);
    } else if (m_alignment == u"L") {
        dx = 2 * m_cellMargin;
    } else if (m_alignment == u"FJ") {
        const int spaces = countOccurrences(t, u' ');
        // The room left over is shared among the spaces: 200 points wide, margin 3, text 140 and
        // three spaces give (200 - 12 - 140) / 3 = 16. A line without spaces divides by 1 to avoid
        // a division by zero.
        m_wordSpacing = (k * w - (spaces + 1) * m_cellMargin - tw) / (spaces == 0 ? 1 : spaces);
        PDFAppendLine(m_pageContent, PDFNumber(m_wordSpacing * k, 3) + " Tw");
        dx = 2 * m_cellMargin;
    }
    if (!held.isEmpty())
        PDFAppendLine(m_pageContent, held);
    // The baseline lies 0.3 of the font size below the middle of the cell: with H 800, k 2, y 100,
    // h 10 and size 10 it is 800 - (10 + 200 + 3) = 587.
    const double yb0 = H - (0.5 * h * k + y * k + 0.3 * m_fontSize);
    QByteArray underline;
    if (m_underline)
        underline = PDFUnderline(-1, t, dx + k * x, yb0);
    if (!m_textColorOp.isEmpty()) {
        PDFAppendLine(m_pageContent, "q " + m_textColorOp + " ");
        if (m_underline)
            PDFAppendLine(m_pageContent, underline);
    }
    PDFAppendLine(m_pageContent, "BT");
    PDFAppendLine(m_pageContent, "/F" + integer(n) + " " + integer(m_fontSize) + " Tf");
    PDFAppendLine(m_pageContent, PDFNumber(k * x + dx, 2) + " " + PDFNumber(yb0, 2) + " Td");
    PDFAppendLine(m_pageContent, "(" + escaped + ") Tj");
    PDFAppendLine(m_pageContent, "ET");
    if (!m_textColorOp.isEmpty())
        PDFAppendLine(m_pageContent, "Q");
    m_curX = x + w;
    m_curY = y + h;
}

} // namespace ombrix
