// The document of a new board: the element tree, the settings families and the column definitions.
#include "core/board/NewBoardBuild.h"
#include "core/routines/StringRoutines.h"
#include "core/GridLayout.h"

namespace ombrix {

namespace {

// Removes leading and trailing ordinary spaces only (a no-break space is data).
QString trimSpaces(const QString &s)
{
    // The range b to e is half-open and shrinks from both ends: "  Nom " has b stop at 2 and e at
    // 5, so three characters are kept. QString::trimmed() is no substitute here, as it also
    // removes no-break spaces.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    // The test e > b comes first so that text made only of spaces, where b has already reached the
    // end, gives an empty string and no read before b.
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// The title of the column at COL index k, from the grid's row-0 text of its column.
QString columnTitle(const QString &gridText, int k)
{
    // Cleaning comes before the emptiness test, so a grid title that is blank once cleaned and
    // trimmed falls through to the built-in names below.
    const QString t = trimSpaces(cleanColumnName(gridText));
    if (!t.isEmpty())
        return GridLayout::withoutSortMark(t);
    // These cases use the COL index, not the grid column. An untitled column at k = 2 becomes
    // "Colonne n°3".
    switch (k) {
    case 0: return QStringLiteral("Nom");
    case 1: return QStringLiteral("Prénom");
    case 4: return QStringLiteral("Répertoire photographie");
    default: return QStringLiteral("Colonne n°") + QString::number(k + 1);
    }
}

// QDomElement is a handle on a shared node, so passing the parent by value still changes the
// document's tree.
QDomElement child(QDomElement parent, const char *tag) { return appendElement(parent, QLatin1String(tag)); }

} // namespace

// Works in two passes: the empty groups are created first, then the fillers find them by name
// through group() and add their leaves. A group must therefore exist before its filler runs, and
// the order of creation is the order in the document.
QDomDocument buildBoardDocument(const NewBoardInputs &in)
{
    using namespace newboard;
    const SettingsTemplate tpl(in.iniPath, in.builtInOnly);

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));

    QDomElement donnees = doc.createElement(QStringLiteral("DONNEES"));
    // The separator becomes part of the date format: with "/" the format is dd/MM/yy, and 5 March
    // 2024 is written 05/03/24.
    const QString sep(in.dateSeparator);
    donnees.setAttribute(QStringLiteral("Date_creation"),
                         in.today.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yy")));
    doc.appendChild(donnees);

    QDomElement parametres = child(donnees, "PARAMETRES");
    QDomElement colonnes = child(parametres, "COLONNES");
    QDomElement print = child(parametres, "PRINT");
    for (const char *g : {"PRINTDisposition", "PRINTFiltre", "PRINTConditions", "PRINTMarges", "PRINTTris",
                          "PRINTOptions", "PRINTConfiguration", "PRINTCommentaires"})
        child(print, g);
    QDomElement pdf = child(parametres, "PDF");
    for (const char *g : {"PDFDisposition", "PDFFiltre", "PDFConditions", "PDFMarges", "PDFTris", "PDFOptions",
                          "PDFCOMMENTAIRES"})
        child(pdf, g);
    QDomElement html = child(parametres, "HTML");
    for (const char *g : {"HTMLDisposition", "HTMLFiltre", "HTMLConditions", "HTMLTris", "HTMLApparence",
                          "HTMLHypertexte"})
        child(html, g);
    child(parametres, "SEARCH_PIC");
    child(parametres, "IMAGES");
    // Needs only the IMAGES group just created, so it can run before the remaining groups exist.
    fillImages(doc, tpl);
    QDomElement hierarchie = child(parametres, "HIERARCHIE");
    child(parametres, "EMAIL");

    // The fillers run before the column loop, so the ViewLabel and ViewText leaves stand ahead of
    // the column entries in the three filter groups.
    fillPrint(doc, tpl, in.printer);
    fillPdf(doc, tpl);
    fillHtml(doc);
    fillSearchPic(doc, in.dataFolder, in.programFolder);
    fillEmail(doc, tpl);

    QDomElement printFiltre = group(doc, QStringLiteral("PRINTFiltre"));
    QDomElement pdfFiltre = group(doc, QStringLiteral("PDFFiltre"));
    QDomElement htmlFiltre = group(doc, QStringLiteral("HTMLFiltre"));
    // A negative count is treated as 0, which leaves grid columns 0 to 3. A count of 6 gives grid
    // columns 0 to 9, hence nine definitions once column 5 is skipped.
    const int lastColumn = std::max(in.freeColumnCount, 0) + 3;
    for (int i = 0; i <= lastColumn; ++i) {
        if (i == 5)
            continue; // the hidden sort-key column of the grid has no definition
        // Closes the gap left by the hidden column: grid column 4 stays 4 and grid column 6
        // becomes 5. Titles are looked up by i, template keys by k.
        const int k = i < 5 ? i : i - 1;
        const QString kk = QString::number(k);
        const QString title = columnTitle(i < in.gridTitles.size() ? in.gridTitles.at(i) : QString(), k);

        // Each pass adds one entry to each of the five lists, so entries at the same position
        // describe the same column. Skipping one list for a column would shift its later entries.
        QDomElement col = appendElementWithAttribute(colonnes, QStringLiteral("COL"), QStringLiteral("NameCOL"), title);
        appendElement(col, QStringLiteral("CheckedCOL"), QStringLiteral("þ"));
        appendElement(col, QStringLiteral("WidthCOL"), QStringLiteral("1500"));
        appendElement(col, QStringLiteral("SaisieCOL"));

        QDomElement pc = appendElementWithAttribute(printFiltre, QStringLiteral("PRINTCOL"), QStringLiteral("PRINTNameCOL"),
                                                 title);
        // An empty stored mark falls back to the built-in one, whereas the intro text below may
        // stay empty.
        appendElement(pc, QStringLiteral("PRINTCheckedCOL"), tpl.orDefault(QStringLiteral("CheckedCOL") + kk,
                                                                            QStringLiteral("þ")));
        appendElement(pc, QStringLiteral("PRINTTextIntro"), tpl.asStored(QStringLiteral("TextIntro") + kk, QString()));

        QDomElement dc = appendElementWithAttribute(pdfFiltre, QStringLiteral("PDFCOL"), QStringLiteral("PDFNameCOL"), title);
        // The PDF entry reads the same template keys as the print entry, so one stored value
        // serves both.
        appendElement(dc, QStringLiteral("PDFCheckedCOL"), tpl.orDefault(QStringLiteral("CheckedCOL") + kk,
                                                                          QStringLiteral("þ")));
        appendElement(dc, QStringLiteral("PDFTextIntro"), tpl.asStored(QStringLiteral("TextIntro") + kk, QString()));

        QDomElement hc = appendElementWithAttribute(htmlFiltre, QStringLiteral("HTMLCOL"), QStringLiteral("HTMLNameCOL"),
                                                 title);
        // The web-page entry takes nothing from the template.
        appendElement(hc, QStringLiteral("HTMLCheckedCOL"), QStringLiteral("þ"));
        appendElement(hc, QStringLiteral("HTMLTextIntro"));

        // A new column starts with no value order of its own: the template keeps value orders by
        // sort level, not by column, so none of them belongs to this column.
        appendElementWithAttribute(hierarchie, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), QString());
    }
    return doc;
}

} // namespace ombrix
