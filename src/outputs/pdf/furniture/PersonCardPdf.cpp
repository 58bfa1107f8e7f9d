#include "outputs/pdf/furniture/PersonCardPdf.h"

#include "core/routines/StringRoutines.h"
#include "core/routines/PathRoutines.h"
#include "outputs/pdf/layouts/PdfBoxes.h"
#include "outputs/pdf/writer/PdfText.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/Win1252.h"
#include "platform/pictures/UprightPhoto.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace ombrix::pdffurniture {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QChar kSepList = QChar(0x0178); // chr(159)
const QChar kSepLine = QChar(0x00A0); // chr(160)
const QChar kSepCell = QChar(0x00A4); // chr(164)

constexpr double m = 28.35; // 1 cm margin

double roundHalfEven(double v)
{
    return std::nearbyint(v); // the default rounding mode sends halves to the even neighbour
}

double widthNoAccents(ZeltPDF &pdf, const QString &text)
{
    return pdf.PDFGetStringWidth(pdf::stripAccents(text));
}

// Shows a warning with the progress window out of the way.
int warn(PdfLabelJob &job, const QString &text, MsgBoxStyle style)
{
    const bool hide = job.orderedPersonCount > 2;
    if (hide && job.hideProgress)
        job.hideProgress();
    const int answer = MsgBox(text, style);
    if (hide && job.showProgress)
        job.showProgress();
    return answer;
}

void heightWarning(PdfLabelJob &job)
{
    if (job.Alerte_Hauteur_Libelles)
        return;
    job.Alerte_Hauteur_Libelles = true;
    if (warn(job, pdfLabelHeightQuestion(), vbInformation | vbYesNo | vbDefaultButton1) == vbNo)
        job.Annulation_Demandee = true;
}

void longWordsWarning(PdfLabelJob &job)
{
    if (job.Alerte_Mots_Longs)
        return;
    job.Alerte_Mots_Longs = true;
    warn(job,
         QStringLiteral("Certains éléments de phrase sont trop longs et ne peuvent rentrer dans la largeur de la case.")
             + kCrLf
             + QStringLiteral("Vous devriez activer l'option de retour automatique à la ligne ou diminuer le nombre "
                              "de cases sur la largeur."),
         vbInformation);
}

// Whether `text` measures more than `room` (or as much, with `orEqual`) at the font in use (with its
// accents taken off when `plain`), read no further than needed: its starts up to a character where
// nothing composes across the cut are measured at twice the length each time, the whole text last.
bool widerThanRoom(ZeltPDF &pdf, QStringView text, double room, bool plain, bool orEqual = false)
{
    return measuresMoreThan(
        text, room, orEqual, 256, [](QChar c) { return c.unicode() < 0x300; },
        [&pdf, plain](QStringView t) {
            return plain ? widthNoAccents(pdf, t.toString()) : pdf.PDFGetStringWidth(t.toString());
        });
}

// Breaks one line at its break characters into pieces narrower than the room, at the font in use.
// With `enough` >= 0, no more pieces are cut once more than `enough` are made (the rest then makes
// one more). The rest of the line is a part of it, never a copy, and is measured no further than
// it must be: a line of megabytes is wrapped in time proportional to the pieces cut.
QStringList wrapLine(ZeltPDF &pdf, const QString &line, double room, qsizetype enough = -1)
{
    QStringList out;
    const QStringView all(line);
    LineBreakSearch breaks(all);
    qsizetype from = 0, to = all.size();
    const auto rest = [&] { return all.sliced(from, to - from); };
    bool firstMeasure = true;
    // Each pass takes at least one character off the rest, so the loop always ends.
    while (from < to && (enough < 0 || out.size() <= enough)) {
        const bool wider = widerThanRoom(pdf, rest(), room, firstMeasure);
        firstMeasure = false;
        int start = 1;
        int b = breaks.next(from, to, start);
        if (b == 0 || !wider)
            break;
        QStringView previous;
        QStringView candidate = trimmedBlanks(rest().first(b - 1));
        double cw = pdf.PDFGetStringWidth(candidate.toString());
        while (b != 0 && cw < room) {
            previous = candidate;
            int next = b;
            b = breaks.next(from, to, next);
            candidate = trimmedBlanks(b == 0 ? rest() : rest().first(b - 1));
            cw = pdf.PDFGetStringWidth(candidate.toString());
        }
        QStringView taken = (b != 0 || cw >= room) ? previous : candidate;
        if (taken.isEmpty()) { // the first piece is wider than the room on its own: it makes a line
            start = 1;
            taken = trimmedBlanks(rest().first(qMax(1, breaks.next(from, to, start) - 1)));
        }
        if (taken.isEmpty())
            break;
        out.append(taken.toString());
        // What follows the piece, its blanks aside, is the rest.
        from = taken.data() - all.data() + taken.size();
        while (from < to && all[from] == u' ')
            ++from;
        while (to > from && all[to - 1] == u' ')
            --to;
    }
    if (from < to || out.isEmpty())
        out.append(rest().toString());
    return out;
}

// The most characters of one value the pages after the card hold (about forty pages).
constexpr qsizetype kFurtherChars = 200000;

// The values too long for their row, each after its person and field, on as many pages as they
// take after the card, in letters of 10 points: whole up to kFurtherChars characters, the start of
// a longer one (its field named in `cut`).
void writeFurtherPages(ZeltPDF &pdf, PdfLabelJob &job, const PersonCardInput &in,
                       const QList<std::pair<QString, QString>> &further, double pageWidth, double pageHeight,
                       QStringList &cut)
{
    if (further.isEmpty())
        return;
    const double bottom = pageHeight - m - 20;
    double y = 0;
    const auto newPage = [&] {
        pdf.PDFEndPage();
        pdf.PDFNewPage();
        y = m;
    };
    newPage();
    for (const auto &[field, value] : further) {
        pdf.PDFSetTextColor(0.0);
        pdf.PDFSetFont(0, 14, 0);
        if (y + 2 * pdf.PDFTextHeight() > bottom)
            newPage();
        y += pdf.PDFTextHeight();
        // A name of any length is named by its start.
        const QString name = in.nameLabel.size() > 60 ? in.nameLabel.left(60) + QStringLiteral("…") : in.nameLabel;
        pdf.PDFTextOut(pdf::vbTrim(name + u' ' + in.firstNameLabel.left(60)) + QStringLiteral(" : ") + field, m, y);
        y += 4;
        int size = 10;
        PDF_Police_Choisie(pdf, job.fontPosition, size, 0);
        const double th = pdf.PDFTextHeight();
        QString written = value;
        if (written.size() > kFurtherChars) {
            qsizetype n = kFurtherChars;
            if (written.at(n - 1).isHighSurrogate())
                --n;
            written.truncate(n);
            cut << QStringLiteral(" - %1 : %2 caractères sur %3")
                       .arg(field, QLocale(QLocale::French).toString(n), QLocale(QLocale::French).toString(value.size()));
        }
        for (const QString &line : pdf::splitNonEmpty(CRLF_to_Separateur(written, QString(kSepLine)), QString(kSepLine)))
            for (const QString &piece : wrapLine(pdf, line, pageWidth - 2 * m)) {
                if (y + th > bottom)
                    newPage();
                y += th + 1;
                pdf.PDFTextOut(piece, m, y);
            }
        y += th;
    }
}
} // namespace

QString personCardBaseName(const QString &name, const QString &firstName)
{
    QString base = name + QStringLiteral("_") + firstName;
    Tiret_Espace_to_Souligne(base);
    Supprime_Car_Interdits(base);
    base.remove(QChar(0));
    base = base.trimmed();
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    // A file's name holds 255 bytes at most: a longer one is cut after its last whole character
    // that fits with ".pdf", so that the card of a person of a very long name can be written.
    constexpr qsizetype kMostBytes = 255 - 4;
    if (base.size() > kMostBytes / 3) {
        qsizetype bytes = 0, keep = 0;
        while (keep < base.size()) {
            const char16_t u = base[keep].unicode();
            const bool pair = QChar::isHighSurrogate(u) && keep + 1 < base.size() && base[keep + 1].isLowSurrogate();
            const int b = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
            if (bytes + b > kMostBytes)
                break;
            bytes += b;
            keep += pair ? 2 : 1;
        }
        base.truncate(keep);
    }
    if (base.isEmpty() || base == u"_")
        base = QStringLiteral("Fiche");
    return base;
}

QString FichePDF_Ajuste_Texte(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double start, double end,
                              const QString &text, int maxLines)
{
    const double room = end - start;
    if (pdf::vbTrim(text).isEmpty())
        return text;
    QString copy = text;
    copy.replace(kSepList, u' ');
    copy.replace(kSepCell, QStringLiteral(" - "));
    QStringList lines = pdf::splitNonEmpty(CRLF_to_Separateur(copy, QString(kSepLine)), QString(kSepLine));
    PDF_Police_Choisie(pdf, job.fontPosition, size, style);
    if (std::none_of(lines.cbegin(), lines.cend(),
                     [&](const QString &l) { return widerThanRoom(pdf, l, room, true, true); }))
        return text;
    qsizetype made = 0; // the lines made, blanks aside
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QString &line = lines[l];
        int s = size;
        PDF_Police_Choisie(pdf, job.fontPosition, s, style);
        while (s >= 10 && widerThanRoom(pdf, line, room, true)) {
            --s;
            PDF_Police_Choisie(pdf, job.fontPosition, s, style);
        }
        const QStringList pieces = wrapLine(pdf, line, room, maxLines < 0 ? -1 : qMax<qsizetype>(0, maxLines - made));
        line = pieces.join(kSepLine);
        for (const QString &piece : pieces)
            made += !pdf::vbTrim(piece).isEmpty();
        if (maxLines >= 0 && made > maxLines) {
            lines.resize(l + 1); // enough to tell that the text cannot fit: the rest is left out
            break;
        }
    }
    QStringList parts = lines.join(kSepLine).split(kSepLine);
    for (QString &p : parts)
        p = pdf::vbTrim(p);
    return parts.join(kSepLine);
}

void FichePDF_Verif_Libelles(ZeltPDF &pdf, PdfLabelJob &job, int size, int style, const QString &text, double start,
                             double end, double rowHeight, double x, double y)
{
    if (pdf::vbTrim(text).isEmpty())
        return;
    const double room = end - start;
    // Lines joined with chr(160); a text that fitted as given may still hold its CR LF breaks.
    QString t = CRLF_to_Separateur(text, QString(kSepLine));
    t.replace(kSepList, u' ');
    int s = size;
    PDF_Police_Choisie(pdf, job.fontPosition, s, style);
    double th = pdf.PDFTextHeight();
    const QStringList lines = pdf::splitNonEmpty(t, QString(kSepLine));
    const int n = int(lines.size());
    while ((th + 1) * n > rowHeight - 0.15) {
        if (s <= 1) {
            heightWarning(job);
            return;
        }
        --s;
        PDF_Police_Choisie(pdf, job.fontPosition, s, style);
        th = pdf.PDFTextHeight();
    }
    for (const QString &line : lines) {
        int s2 = s;
        PDF_Police_Choisie(pdf, job.fontPosition, s2, style);
        while (widthNoAccents(pdf, line) > room - 1 && s2 > 1) {
            --s2;
            PDF_Police_Choisie(pdf, job.fontPosition, s2, style);
        }
        if (s2 <= 1 && widthNoAccents(pdf, line) > room - 1)
            longWordsWarning(job);
        y += th + 1;
        const double t2 = pdf.PDFTextHeight();
        pdf.PDFTextOut(line, x, y - 3 - (th - t2) / 2 + (rowHeight - th * n) / 2);
    }
}

PersonCardResult FichePersoPDF(const PersonCardInput &in)
{
    PersonCardResult result;
    QStringList cutFields; // the values too long to be written whole, told at the end
    PdfLabelJob localJob;
    PdfLabelJob &job = in.labels ? *in.labels : localJob;
    try {
        const QString base = personCardBaseName(in.nameLabel, in.firstNameLabel);

        const QString section = QStringLiteral("File"), key = QStringLiteral("Path PDF Files");
        QString folder = LireINI(in.iniPath, section, key);
        if (folder.isEmpty()) {
            folder = in.dataFolder;
            if (!folder.endsWith(u'/'))
                folder += u'/';
            EcrireINI(in.iniPath, section, key, folder);
            folder = LireINI(in.iniPath, section, key);
            if (folder.isEmpty())
                folder = in.dataFolder;
        }
        folder.replace(u'\\', u'/');
        if (!folder.endsWith(u'/'))
            folder += u'/';
        result.path = folder + base + QStringLiteral(".pdf");

        ZeltPDF pdf;
        pdf.setTeller(pdfNoticeBoxes(job.hideProgress, job.showProgress));
        pdf.PDFTitle(QStringLiteral("OMBRIX - ") + base);
        pdf.PDFFileName(result.path);
        pdf.PDFAuthor(in.author);
        pdf.PDFLoadAfm(in.fontsFolder);
        pdf.PDFSetLayoutMode(3);
        pdf.PDFFormatPage(4);
        pdf.PDFOrientation(0);
        pdf.PDFSetUnit(0);
        const double PW = roundHalfEven(pdf.PDFGetPageWidth());
        const double PH = roundHalfEven(pdf.PDFGetPageHeight());
        const double c = (PW - 2 * m) / 3;
        const double x0 = PW - c - m;
        pdf.PDFUseOutlines(true);
        pdf.PDFView(true);
        pdf.PDFBeginDoc();

        // Photo: a JPEG file in the photo column, kept within the page.
        double boxW = c, boxH = c;
        const QString ext = Extension_Fichier(in.photoPath).toLower();
        if (!in.photoPath.isEmpty() && QFileInfo(in.photoPath).isFile() && (ext == u"jpg" || ext == u"jpeg")) {
            const QSize size = uprightPhotoSize(in.photoPath);
            if (size.isValid() && size.width() > 0 && size.height() > 0) {
                const double w = size.width(), h = size.height();
                boxH = c * h / w;
                const double maxH = PH - 2 * m;
                if (boxH > maxH) {
                    boxH = maxH;
                    boxW = w * maxH / h;
                }
                pdf.PDFImage(in.photoPath, roundHalfEven(x0 + (c - boxW) / 2), m, roundHalfEven(boxW),
                             roundHalfEven(boxH), QString());
            }
        }
        const double photoX = roundHalfEven(x0 + (c - boxW) / 2);

        pdf.PDFSetLineColor(0.0);
        pdf.PDFSetFill(true);
        pdf.PDFSetLineStyle(0);
        pdf.PDFSetDrawMode(0);
        pdf.PDFSetLineWidth(1);
        pdf.PDFDrawRectangle(photoX, roundHalfEven(m), boxW, boxH, QString());

        pdf.PDFSetTextColor(0.0);
        double y = m + pdf.PDFTextHeight();
        pdf.PDFSetFont(0, 40, 0);
        y += pdf.PDFTextHeight();
        pdf.PDFTextOut(in.nameLabel, m, y);
        y += pdf.PDFTextHeight();
        pdf.PDFTextOut(in.firstNameLabel, m, y);
        y += pdf.PDFTextHeight();
        const double tableTop = y;

        // Field table: labels, then the column separator, then the values.
        pdf.PDFSetLineWidth(1);
        pdf.PDFSetTextColor(0.0);
        pdf.PDFSetFont(0, 18, 0);
        const double r = std::max(0, in.rowHeightLines) * pdf.PDFTextHeight();
        // The most lines a row holds at the smallest size: a text wrapped into more cannot fit, and is
        // wrapped no further (a value of megabytes is not wrapped whole to learn it).
        int rowLines = 0;
        {
            int one = 1;
            PDF_Police_Choisie(pdf, job.fontPosition, one, 0);
            const double h1 = pdf.PDFTextHeight();
            while ((h1 + 1) * (rowLines + 1) <= r - 0.15 && rowLines < 100000)
                ++rowLines;
            pdf.PDFSetFont(0, 18, 0);
        }
        double widest = 0;
        for (const PersonCardField &f : in.fields) {
            if (f.publish != QStringLiteral("þ"))
                continue;
            pdf.PDFSetTextColor(0.0);
            const QString fitted = FichePDF_Ajuste_Texte(pdf, job, 18, 0, 0, photoX, f.name, rowLines);
            FichePDF_Verif_Libelles(pdf, job, 18, 0, fitted, 0, photoX, r, m, roundHalfEven(y));
            widest = std::max(widest, pdf.PDFGetStringWidth(f.name, QStringLiteral("Helvetica"), 18));
            pdf.PDFDrawRectangle(28, roundHalfEven(y), x0 - 2 * m, r, QString());
            y += r;
        }
        const double sep = widest + m + 3;
        pdf.PDFDrawLine(sep, tableTop, sep, y);
        const double valueRoom = (x0 - 2 * m) - sep;
        const double valueX = sep + 3;
        y = tableTop;
        // Values too long for their row, written whole on the pages after the card.
        QList<std::pair<QString, QString>> further;
        for (const PersonCardField &f : in.fields) {
            if (f.publish != QStringLiteral("þ"))
                continue;
            pdf.PDFSetTextColor(0.0);
            QString value = f.value;
            value.replace(kSepList, u' ');
            value.replace(kSepCell, QStringLiteral(" - "));
            value = pdf::vbTrim(value);
            const QString fitted = FichePDF_Ajuste_Texte(pdf, job, 18, 0, 0, valueRoom, value, rowLines);
            if (pdf::splitNonEmpty(CRLF_to_Separateur(fitted, QString(kSepLine)), QString(kSepLine)).size() > rowLines) {
                // Not even the smallest letters hold it in its row: the row says where it stands.
                further.append({f.name, value});
                if (rowLines > 0)
                    FichePDF_Verif_Libelles(pdf, job, 18, 0, QStringLiteral("(texte entier dans les pages suivantes)"), 0,
                                            valueRoom, r, valueX, roundHalfEven(y));
            } else {
                FichePDF_Verif_Libelles(pdf, job, 18, 0, fitted, 0, valueRoom, r, valueX, roundHalfEven(y));
            }
            y += r;
        }

        const QDateTime now = QDateTime::currentDateTime();
        const QString footer = QStringLiteral("Date édition : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        pdf.PDFSetTextColor(0.0);
        pdf.PDFSetAlignement(1);
        pdf.PDFSetFont(0, 6, 0);
        pdf.PDFSetFill(false);
        pdf.PDFCell(footer, 20, pdf.PDFGetPageHeight() - 20 - 6, pdf.PDFGetPageWidth() - 2 * 20, 6, QString());
        writeFurtherPages(pdf, job, in, further, PW, PH, cutFields);
        pdf.PDFEndDoc();
        result.written = true;
    } catch (const VbError &e) {
        result.errorNumber = e.number();
        result.errorText = e.description();
    } catch (const std::exception &e) {
        result.errorNumber = 51;
        result.errorText = errorDescription(e);
    }
    if (!result.written) {
        if (result.errorNumber != 380 && result.errorNumber != 32755)
            MsgBox(QStringLiteral("Erreur n°%1 : ").arg(result.errorNumber) + result.errorText + kCrLf
                       + QStringLiteral("dans la procédure FichePersoPDF."),
                   vbCritical);
        return result;
    }
    if (!cutFields.isEmpty())
        MsgBox(QStringLiteral("La fiche de ") + pdf::vbTrim(in.nameLabel.left(200) + u' ' + in.firstNameLabel.left(200))
                   + QStringLiteral(" n'écrit que le début de ces valeurs, trop longues pour être écrites en entier :")
                   + kCrLf + cutFields.join(kCrLf),
               vbInformation);
    if (in.openInReader)
        in.openInReader(QFileInfo(result.path).completeBaseName());
    return result;
}

} // namespace ombrix::pdffurniture
