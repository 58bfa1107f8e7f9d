#include "pdffurniture/PersonCardPdf.h"

#include "core/routines/StringRoutines.h"
#include "core/routines/PathRoutines.h"
#include "pdf/PdfText.h"
#include "pdf/ZeltPDF.h"
#include "platform/IniFile.h"
#include "platform/MsgBox.h"
#include "platform/VbError.h"
#include "platform/Win1252.h"
#include "platform/UprightPhoto.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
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
    const QString text = QStringLiteral("La hauteur réservée aux libellés dans certaines cases est insuffisante.") + kCrLf
                         + QStringLiteral("Ils seront soit mal affichés soit pas affichés du tout.") + kCrLf
                         + QStringLiteral("Pour les afficher correctement, vous pouvez diminuer :") + kCrLf
                         + QStringLiteral(" - soit la hauteur réservée aux photos dans chaque case;") + kCrLf
                         + QStringLiteral(" - soit le nombre de cases en hauteur par page;") + kCrLf
                         + QStringLiteral(" - soit la taille de la police des noms et prénoms.") + kCrLf + kCrLf
                         + QStringLiteral("Voulez-vous néanmoins continuer la création du visagerie ?");
    if (warn(job, text, vbInformation | vbYesNo | vbDefaultButton1) == vbNo)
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

// Breaks one line at its break characters into pieces narrower than the room, at the font in use.
QStringList wrapLine(ZeltPDF &pdf, const QString &line, double room)
{
    QStringList out;
    QString rest = line;
    bool firstMeasure = true;
    // Each pass takes at least one character off the rest, so the loop always ends.
    while (!rest.isEmpty()) {
        const double width = firstMeasure ? widthNoAccents(pdf, rest) : pdf.PDFGetStringWidth(rest);
        firstMeasure = false;
        int start = 1;
        int b = Position_Coupure(rest, start);
        if (b == 0 || width <= room)
            break;
        QString previous;
        QString candidate = pdf::vbTrim(rest.left(b - 1));
        double cw = pdf.PDFGetStringWidth(candidate);
        while (b != 0 && cw < room) {
            previous = candidate;
            int from = b;
            b = Position_Coupure(rest, from);
            candidate = pdf::vbTrim(b == 0 ? rest : rest.left(b - 1));
            cw = pdf.PDFGetStringWidth(candidate);
        }
        QString taken;
        if (b != 0 || cw >= room)
            taken = previous;
        else
            taken = candidate;
        if (taken.isEmpty()) // the first piece is wider than the room on its own: it makes a line
            taken = pdf::vbTrim(rest.left(qMax(1, Position_Coupure(rest, start = 1) - 1)));
        const qsizetype at = rest.indexOf(taken);
        if (at < 0 || taken.isEmpty())
            break;
        out.append(taken);
        rest = pdf::vbTrim(rest.mid(at + taken.size()));
    }
    if (!rest.isEmpty() || out.isEmpty())
        out.append(rest);
    return out;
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
    if (base.isEmpty() || base == u"_")
        base = QStringLiteral("Fiche");
    return base;
}

QString FichePDF_Ajuste_Texte(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double start, double end,
                              const QString &text)
{
    const double room = end - start;
    if (pdf::vbTrim(text).isEmpty())
        return text;
    QString copy = text;
    copy.replace(kSepList, u' ');
    copy.replace(kSepCell, QStringLiteral(" - "));
    QStringList lines = pdf::splitNonEmpty(CRLF_to_Separateur(copy, QString(kSepLine)), QString(kSepLine));
    PDF_Police_Choisie(pdf, job.fontPosition, size, style);
    double widest = 0;
    for (const QString &l : lines)
        widest = std::max(widest, widthNoAccents(pdf, l));
    if (widest < room)
        return text;
    for (QString &line : lines) {
        int s = size;
        PDF_Police_Choisie(pdf, job.fontPosition, s, style);
        while (s >= 10 && widthNoAccents(pdf, line) > room) {
            --s;
            PDF_Police_Choisie(pdf, job.fontPosition, s, style);
        }
        line = wrapLine(pdf, line, room).join(kSepLine);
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
        if (job.hideProgress || job.showProgress)
            pdf.setProgressHooks({job.hideProgress, job.showProgress});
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
        double widest = 0;
        for (const PersonCardField &f : in.fields) {
            if (f.publish != QStringLiteral("þ"))
                continue;
            pdf.PDFSetTextColor(0.0);
            const QString fitted = FichePDF_Ajuste_Texte(pdf, job, 18, 0, 0, photoX, f.name);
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
        for (const PersonCardField &f : in.fields) {
            if (f.publish != QStringLiteral("þ"))
                continue;
            pdf.PDFSetTextColor(0.0);
            QString value = f.value;
            value.replace(kSepList, u' ');
            value.replace(kSepCell, QStringLiteral(" - "));
            value = pdf::vbTrim(value);
            const QString fitted = FichePDF_Ajuste_Texte(pdf, job, 18, 0, 0, valueRoom, value);
            FichePDF_Verif_Libelles(pdf, job, 18, 0, fitted, 0, valueRoom, r, valueX, roundHalfEven(y));
            y += r;
        }

        const QDateTime now = QDateTime::currentDateTime();
        const QString footer = QStringLiteral("Date édition : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        pdf.PDFSetTextColor(0.0);
        pdf.PDFSetAlignement(1);
        pdf.PDFSetFont(0, 6, 0);
        pdf.PDFSetFill(false);
        pdf.PDFCell(footer, 20, pdf.PDFGetPageHeight() - 20 - 6, pdf.PDFGetPageWidth() - 2 * 20, 6, QString());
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
    if (in.openInReader)
        in.openInReader(QFileInfo(result.path).completeBaseName());
    return result;
}

} // namespace ombrix::pdffurniture
