/*
 * Holds the tests and calculations behind the PDF dialog's Create command: page list, target name
 * and path, cell size and photo paths. pdfCreateRefusal combines several of them in a fixed order
 * and describes the first failure without showing a box, which leaves the caller to bring up the
 * tab and the message. isPageListValid and pageListNumbers cut the text with the same helper, and
 * the second expects a list the first has accepted.
 */
#include "outputs/pdf/dialog/PdfCreateChecks.h"

#include "outputs/pdf/dialog/PdfText.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace ombrix::pdfdialog {

namespace {

bool estNombre(const QString &text, double *value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    *value = c.toDouble();
    return true;
}

// Empty pieces are dropped before trimming, so "5;;8" gives two pieces, but the blank in "5; ;8"
// stays as an empty piece and makes isPageListValid refuse the list.
QStringList pieces(const QString &text)
{
    QStringList out;
    for (const QString &p : text.trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << p.trimmed();
    return out;
}

} // namespace

bool isPageListValid(const QString &text)
{
    const QStringList list = pieces(text);
    if (list.isEmpty())
        return false;
    for (const QString &p : list) {
        double a = 0, b = 0;
        // The first dash always separates a range, so "-3" is read as an empty start and 3, and is
        // refused.
        const int dash = p.indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            if (!estNombre(p.left(dash), &a) || !estNombre(p.mid(dash + 1), &b) || a > b)
                return false;
        } else if (!estNombre(p, &a)) {
            return false;
        }
    }
    return true;
}

// "5; 13-15" gives 5, 13, 14 and 15. A single page keeps its text as typed, and a range that runs
// backwards would add nothing.
QStringList pageListNumbers(const QString &text)
{
    QStringList out;
    for (const QString &p : pieces(text)) {
        const int dash = p.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            out << p;
            continue;
        }
        const int a = ValEntier(p.left(dash));
        const int b = ValEntier(p.mid(dash + 1));
        for (int i = a; i <= b; ++i)
            out << QString::number(i);
    }
    return out;
}

QString pdfTargetPath(const QString &folder, const QString &typedName)
{
    QString name = Nom_Fichier(typedName.trimmed());
    // Only a recognised extension is cut, at the last point, so "liste.doc" becomes "liste.pdf"
    // and not "liste.doc.pdf".
    if (!Extension_Fichier(name).isEmpty())
        name = name.left(name.lastIndexOf(QLatin1Char('.')));
    return withTrailingSeparator(folder) + name + QStringLiteral(".pdf");
}

PdfTargetEntry pdfTargetEntry(const QString &path)
{
    struct stat st {};
    // Only a missing entry or path counts as free. Any other error, such as a denied access, is
    // reported as Replaced, so that an entry that could not be examined is not taken for nothing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PdfTargetEntry::Free : PdfTargetEntry::Replaced;
    return S_ISDIR(st.st_mode) ? PdfTargetEntry::Folder : PdfTargetEntry::Replaced;
}

QString pdfTargetFolderMessage(const QString &path)
{
    const QFileInfo target(path);
    return QStringLiteral("Le dossier ") + target.absolutePath()
           + QStringLiteral(" contient un dossier qui porte le nom du fichier PDF à créer : ") + target.fileName()
           + QStringLiteral("\r\nLe fichier PDF n'est pas créé ; renommez ou déplacez ce dossier, ou choisissez un "
                            "autre nom de fichier.");
}

void tellPdfTargetFolder(const QString &path)
{
    MsgBox(pdfTargetFolderMessage(path), vbExclamation, QStringLiteral("OMBRIX - Création PDF"));
}

QChar firstForbiddenChar(const QString &text)
{
    for (const QChar c : text)
        if (forbiddenCharacters().contains(c))
            return c;
    return QChar();
}

QString withoutForbiddenChars(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!forbiddenCharacters().contains(c))
            out.append(c);
    return out;
}

// Cuts the extension as pdfTargetPath does, so ".pdf" counts as empty.
bool isFileNameEmpty(const QString &typedName)
{
    QString name = typedName.trimmed();
    if (!Extension_Fichier(name).isEmpty())
        name = name.left(name.lastIndexOf(QLatin1Char('.')));
    return name.trimmed().isEmpty();
}

QString forbiddenCharMessage(QChar c)
{
    return QStringLiteral("Le caractère %1 n'est pas autorisé dans le nom de fichier.").arg(c);
}

double PdfCellCheck::largeurCase() const
{
    const double w = portrait ? 210.0 : 297.0;
    if (across < 1)
        return 0;
    return (w - marges[0] - marges[1] - (across - 1) * marges[5]) / across;
}

// By default 297 - 20 - 20 - 3 x 5 leaves 242 mm for 4 cells, 60.5 each; a header logo and sort
// titles take 50 and 15 more, leaving 44.25.
double PdfCellCheck::hauteurCase() const
{
    const double h = portrait ? 297.0 : 210.0;
    if (down < 1)
        return 0;
    double pool = h - marges[2] - marges[3] - (down - 1) * marges[4];
    if (logoInHeader)
        pool -= 50;
    if (sortTitles)
        pool -= 10 + marges[4];
    return pool / down;
}

bool PdfCellCheck::valide() const
{
    return largeurCase() >= 10 && hauteurCase() >= 10;
}

PdfCellCheck checkCellSize(const PdfExportSettings &s, bool logoPresent)
{
    PdfCellCheck c;
    c.portrait = s.portrait();
    for (size_t i = 0; i < 6; ++i)
        c.marges[i] = s.vsbMarge[i];
    c.across = s.vsbNbrPicPDF[0];
    c.down = s.vsbNbrPicPDF[1];
    c.logoInHeader = logoPresent && s.chkLogo[1] == 1;
    c.sortTitles = s.chkTitre[1] == 1;
    return c;
}

// Dividing by 2.0 keeps the half for the rounding: 15 and 20 give 17.5, hence 18, while 20 and 25
// give 22.5, hence 22. The two spacings, entries 4 and 5, are unchanged.
std::array<int, 6> centredMargins(const std::array<int, 6> &m)
{
    std::array<int, 6> out = m;
    out[0] = ArrondiPair((m[0] + m[1]) / 2.0);
    out[1] = out[0];
    out[2] = ArrondiPair((m[2] + m[3]) / 2.0);
    out[3] = out[2];
    return out;
}

// The order decides which message the user gets when several settings are wrong, since the first
// failure returns. A result with kind None converts to false and means that Create may go on.
PdfCreateRefusal pdfCreateRefusal(const PdfExportSettings &s, bool logoPresent)
{
    PdfCreateRefusal r;
    if (s.optPages == 1 && !isPageListValid(s.txtPages)) {
        r.kind = PdfCreateRefusal::Pages;
        r.text = QStringLiteral("Le groupe de pages à publier n'est pas valide.");
        r.style = vbInformation;
        r.title = QStringLiteral("Ombrix");
        r.tab = 7;
        return r;
    }
    // Position 0 or below means no column for level 1, from which buildPdfChoiceList takes its
    // entries.
    if (s.cboTri[0] <= 0) {
        r.kind = PdfCreateRefusal::Tri;
        r.text = QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri.");
        r.style = vbInformation;
        r.title = QStringLiteral("OMBRIX - Tri");
        r.tab = 4;
        r.tabBeforeMessage = false;
        return r;
    }
    const QChar bad = firstForbiddenChar(s.txtNamePDF);
    if (!bad.isNull()) {
        r.kind = PdfCreateRefusal::CarInterdit;
        r.text = forbiddenCharMessage(bad);
        r.style = vbInformation;
        return r;
    }
    if (isFileNameEmpty(s.txtNamePDF)) {
        r.kind = PdfCreateRefusal::NomVide;
        r.text = QStringLiteral("Vous devez saisir le nom du fichier PDF à créer.");
        r.style = vbInformation;
        r.title = QStringLiteral("OMBRIX - Erreur sur fichier");
        return r;
    }
    // The business cards have one cell per page; the other layouts need cells of at least 10 mm.
    if (s.optFormat < 6 && !checkCellSize(s, logoPresent).valide()) {
        r.kind = PdfCreateRefusal::Cases;
        r.text = QStringLiteral("Les marges, les espacements et le nombre de cases choisis laissent des cases de "
                                "moins de 10 mm.\r\nVeuillez réduire les marges ou le nombre de cases.");
        r.style = vbInformation;
        r.title = QStringLiteral("OMBRIX - Cases et Marges");
        r.tab = 1;
        return r;
    }
    return r;
}

// Each person gives one entry, even when the path is empty. The grid is read from row 1 to pass
// over the titles; with neither grid nor document the list is empty.
QStringList personPhotoPaths(const PdfBoardContext &ctx)
{
    QStringList paths;
    if (ctx.persons) {
        for (int row = 1; row < ctx.persons->Rows(); ++row)
            paths.append(ctx.persons->TextMatrix(row, 4));
    } else if (ctx.doc) {
        for (const QDomElement &person : persons::personElements(*ctx.doc))
            paths.append(persons::personCell(person, 4));
    }
    return paths;
}

} // namespace ombrix::pdfdialog
