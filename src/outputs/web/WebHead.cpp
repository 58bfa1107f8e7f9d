/*
 * Builds the top of the generated pages, from the document head down to the spacer under the
 * titles, as text added to the page held in the shared context. HTML_Entete_Page drives the work:
 * it stores the file name, writes the head, opens the body and the table, then chooses one of
 * three forms of navigation cell from the sort field and the page-per-group setting. The helpers
 * return pieces whose tags are often left open, so their order matters. Entries must already be
 * sorted and page names registered, because the links follow that order and those names.
 */
#include "core/routines/PathRoutines.h"
#include "sort/Collation.h"
#include "sort/OrderedPersonList.h"
#include "outputs/web/WebPages.h"
#include "outputs/web/WebSite.h"
#include "outputs/web/WebScripts.h"

#include <algorithm>
#include <cmath>

namespace ombrix::web {

namespace {

const QString sp10(10, u' ');
const QString sp15(15, u' ');

// The id must stay the one the body's OnLoad handler passes to ombrix_init_float_layers. The
// position must stay absolute, because that script moves the block by setting its left and top
// styles.
const QString kDiv = QStringLiteral("<div id=\"layer1\" style=\"width:121px; height:144px; position:absolute; "
                                    "left:17px; top:22px; z-index:1;\">");
// Opens a paragraph and a font that the code using it has to close.
const QString kTahoma = QStringLiteral("<p align=\"center\"><font size=\"2\" face=\"Tahoma\">");

// Pieces 1 to 15 of the title row, then the text, then pieces 17 to 19.
QString titleLine(const WebPageContext &c, const QString &text)
{
    // The cell stays open and the caller writes its end tag. It spans the photo columns only, as
    // the navigation cell beside it holds the first column through its rowspan.
    return sp15 + QStringLiteral("<td width=\"100%\" colspan=\"") + c.Ntext() + QStringLiteral("\">")
           + QStringLiteral("<p align=\"center\">") + openTitleFont(c.st) + text + closeTitleFont(c.st);
}

QString surname(const QString &entry)
{
    return OrderedEntry::read(entry).name();
}

QString firstName(const QString &entry)
{
    return OrderedEntry::read(entry).firstName();
}

} // namespace

// Leaves nothing open, so the caller goes straight on with the body tag. The layer script is
// written even for a page whose body does not start it.
void writeHead(WebPageContext &c, bool popupScript)
{
    PageText &p = c.page;
    p.line(QStringLiteral("<html>"));
    p.line(QStringLiteral("<head>"));
    // The declared charset has to match the Windows-1252 bytes of the pages, or accented letters
    // would show wrongly.
    p.line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"));
    p.line(QStringLiteral("<title>Visagerie</title>"));
    p.line(QStringLiteral("<meta name=\"author\" content=\"") + htmlText(c.author) + QStringLiteral("\">"));
    // The mark by which a later export knows the pages it may remove from the folder.
    p.line(pageMark());
    p.line(QStringLiteral("<script language=\"JavaScript\">"));
    writeScript(p, HTML_Script_Calques());
    p.line(QStringLiteral("</script>"));
    if (popupScript) {
        p.line(QStringLiteral("<script language=\"JavaScript\">"));
        writeScript(p, HTML_Script_Popup());
        p.line(QStringLiteral("</script>"));
    }
    p.line(QStringLiteral("</head>"));
}

// The layer, its paragraph and its font are all left open: callers append the links, then end all
// three.
QString layerStart(const QString &fieldTitle)
{
    return kDiv + kTahoma + htmlText(fieldTitle) + QStringLiteral(" : <br>");
}

QString alphabetLetters(const std::function<bool(QChar)> &linked)
{
    QString out;
    for (int code = 'A'; code <= 'Z'; ++code) {
        const QChar x(code);
        if (linked(x))
            out += QStringLiteral("<a href=\"#") + x + QStringLiteral("\"><b>") + x + QStringLiteral("</b></a>");
        else
            out += QStringLiteral("<b>") + x + QStringLiteral("</b>");
        // 'A' is 65, so code - 64 is the rank of the letter: E gives 5 and J gives 10, which end a
        // line, while Z gives 26 and is followed by spaces.
        out += (code - 64) % 5 == 0 ? QStringLiteral("<br>") : QStringLiteral("  ");
    }
    return out;
}

QString openTitleFont(const WebGeneratorState &st)
{
    return QStringLiteral("<font color=\"") + st.HTML_Couleur_Titre + QStringLiteral("\" face=\"")
           + htmlText(st.HTML_Police_Titre) + QStringLiteral("\">")
           + openStyle(st.HTML_Taille_Titre, st.HTML_Gras_Titre, st.HTML_Italique_Titre);
}

// Also ends the paragraph, which openTitleFont does not open: the caller must have started one
// before it. Both need the same state, since the style tags depend on its bold and italic flags.
QString closeTitleFont(const WebGeneratorState &st)
{
    return closeStyle(st.HTML_Gras_Titre, st.HTML_Italique_Titre) + QStringLiteral("</font></span></p>");
}

// Lines are expected to end in CR LF, as each step passes two characters: in "A", CR, LF, "B" the
// return is at 1 and the next piece starts at 3. Pieces are escaped before the join, so that the
// break tags stay markup. An empty title gives one empty piece.
QString htmlTitle(const QString &title)
{
    QStringList pieces;
    qsizetype pos = 0;
    while (true) {
        const qsizetype cr = title.indexOf(u'\r', pos);
        if (cr < 0) {
            pieces << htmlText(title.mid(pos).trimmed());
            break;
        }
        pieces << htmlText(title.mid(pos, cr - pos).trimmed());
        pos = cr + 2;
    }
    return pieces.join(QStringLiteral("<br>"));
}

// Styles 2 and 3 differ only in the dark border colour; the default style has no border attribute
// at all.
QString tableStart(int cboBorder)
{
    switch (cboBorder) {
    case 1: return QStringLiteral("<table width=\"100%\" border=\"1\">");
    case 2:
        return QStringLiteral("<table cellspacing=\"0\" width=\"100%\"  border=\"1\" bordercolordark=\"white\" "
                              "bordercolorlight=\"black\">");
    case 3:
        return QStringLiteral("<table cellspacing=\"0\" width=\"100%\"  border=\"1\" bordercolordark=\"black\" "
                              "bordercolorlight=\"black\">");
    default:
        return QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" bordercolordark=\"black\" "
                              "bordercolorlight=\"black\">");
    }
}

// The result starts with a space and closes its own quote, so it fits right behind a finished
// attribute. Calling it for each page still copies the picture once, because copyPicture remembers
// sources by absolute path. A source that cannot be opened ends in a WebFailure.
QString backgroundAttribute(WebPageContext &c)
{
    const QString &bg = c.st.HTML_Image_Fond;
    if (!FileExists(bg))
        return QString();
    const QString copy = c.files.copyPicture(bg);
    return QStringLiteral(" background=\"ombrix_images/") + htmlText(relativeAddress(copy)) + u'"';
}

// Only the per-group case reads groupValue. With base "board", column 0 gives
// "board_nom_prenom.htm" and column 1 "board_prenom_nom.htm". Clashes between names are not
// settled here but in PageNames.
QString rawPageName(const WebPageContext &c, const QString &groupValue)
{
    if (c.pagePerGroup())
        return c.base + u'_' + HTML_Nom_Page(groupValue).trimmed() + QStringLiteral(".htm");
    if (c.K == 0)
        return c.base + QStringLiteral("_nom_prenom.htm");
    if (c.K == 1)
        return c.base + QStringLiteral("_prenom_nom.htm");
    return c.base + u'_' + c.s.level1Title().trimmed() + QStringLiteral(".htm");
}

// Table and body stay open for the person cells and for HTML_Fin_Page. groupValue has an effect
// only with a page per group.
void HTML_Entete_Page(WebPageContext &c, const QString &groupValue, const QString &pageFile)
{
    PageText &p = c.page;
    c.pageName = pageFile;
    const QString fieldTitle = c.s.level1Title();
    const bool perGroup = c.pagePerGroup();
    const int C = int(c.entries.size());
    // Rowspan of the navigation cell: four table rows for each row of photos, and four more. With
    // 3 photos per row, 10 persons give floor(9 / 3 + 2) * 4 = 20 and 8 persons give floor(7 / 3 +
    // 2) * 4 = 16. N must not be zero.
    const int R = int(std::floor(double(C - 1) / c.N + 2)) * 4;

    writeHead(c, true);

    QString body = QStringLiteral("<body bgcolor=\"") + c.st.HTML_Couleur_Fond;
    // Only the letter bar of a single page follows the scroll. A list of group values sits in the
    // same layer, but without this call it scrolls away with the page.
    if (c.nameOrder() && !perGroup)
        body += QStringLiteral("\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\" "
                               "OnLoad=\"ombrix_init_float_layers('layer1', 2);\"");
    else
        body += QStringLiteral("\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\"");
    body += backgroundAttribute(c);
    p.line(body + QStringLiteral(" >"));
    p.line(tableStart(c.s.cboBorder));

    p.line(QStringLiteral("<tr>"));
    p.line(QStringLiteral("   <td width=\"12%\" rowspan=\"") + QString::number(R) + QStringLiteral("\" valign=\"top\">"));
    if (!c.nameOrder()) {
        // The list keeps the order of the entries while the set drops repeats.
        QStringList values;
        QSet<QString> seen;
        for (const QString &e : c.entries) {
            const QString v = OrderedEntry::read(e).levels[0].trimmed();
            if (v.isEmpty() || seen.contains(v))
                continue;
            seen.insert(v);
            values << v;
        }
        QString line = layerStart(fieldTitle);
        for (const QString &v : values) {
            line += QStringLiteral("<a href=\"");
            // With a page per group, the lookup finds the registered name, including a number
            // added to avoid a clash; an unknown key falls back to a name made from the value. On
            // a single page, the anchors must carry this same trimmed value.
            if (perGroup)
                line += htmlText(relativeAddress(
                            c.pages.link(PageNames::key(v), c.base + u'_' + v + QStringLiteral(".htm"))))
                        + QStringLiteral("\">");
            else
                line += u'#' + htmlText(v) + QStringLiteral("\">");
            line += htmlText(v) + QStringLiteral("</a>") + QStringLiteral("<br>");
        }
        p.line(line + QStringLiteral("</div>"));
        p.put(QStringLiteral("</font></p>"));
    } else if (perGroup) {
        // Home: the index's anchor of the letter this page's name falls under.
        p.line(kTahoma + htmlText(fieldTitle) + QStringLiteral(" : <br>") + QStringLiteral("<a href=\"index.htm#")
               + nameLetter(groupValue) + QStringLiteral("\">"));
        p.put(QStringLiteral("Accueil") + QStringLiteral("</a>") + QStringLiteral("</font></p>"));
    } else {
        // The letters of the names, by the rule that names the photo cells' anchors.
        QSet<QString> letters;
        for (const QString &e : c.entries)
            letters.insert(nameLetter(c.K == 0 ? surname(e) : firstName(e)));
        p.line(layerStart(fieldTitle) + alphabetLetters([&](QChar x) { return letters.contains(QString(x)); })
               + QStringLiteral("</div>"));
        p.put(QStringLiteral("</font></p>"));
    }
    p.line();
    p.line(QStringLiteral("    </td>"));

    p.line(titleLine(c, htmlTitle(c.s.txtTitre)));
    p.line(sp15 + QStringLiteral("</td>"));
    p.line(sp10 + QStringLiteral("<tr>"));
    QString groupText;
    // In name order the second title row has no text.
    if (!c.nameOrder())
        groupText = perGroup ? htmlText(groupValue.trimmed()) : htmlText(fieldTitle) + QStringLiteral("\r\n");
    p.line(titleLine(c, groupText));
    p.line(sp15 + QStringLiteral("</td>"));
    p.line(sp10 + QStringLiteral("</tr>"));

    // Group sorts add a row of surname links. Persons sharing a surname get one link, and with a
    // page per group only entries whose value equals groupValue, whatever the case, are taken.
    if (!c.nameOrder()) {
        QStringList names;
        QSet<QString> seen;
        const QString groupLower = groupValue.toLower();
        for (const QString &e : c.entries) {
            if (perGroup && OrderedEntry::read(e).levels[0].toLower() != groupLower)
                continue;
            const QString n = surname(e).trimmed();
            if (n.isEmpty() || seen.contains(n))
                continue;
            seen.insert(n);
            names << n;
        }
        // The entries follow the group field here, so the surnames need a sort of their own; those
        // the collation holds equal keep their entry order.
        std::stable_sort(names.begin(), names.end(),
                         [](const QString &a, const QString &b) { return compareCollation(a, b, false) < 0; });
        if (!names.isEmpty()) {
            p.line(sp10 + QStringLiteral("<tr>"));
            p.line(sp15 + QStringLiteral("<td width=\"88%\" colspan=\"") + c.Ntext()
                   + QStringLiteral("\"><p align=\"center\"><font face=\"MS Sans Serif\" size=\"1\">"));
            for (int k = 0; k < names.size(); ++k) {
                const QString n = htmlText(names[k]);
                p.put(QStringLiteral("<a href=\"#") + n + QStringLiteral("\">") + n + QStringLiteral("</a>"));
                // k starts at 0, so k = 9 puts the break after the tenth name.
                if ((k + 1) % 10 == 0)
                    p.line(QStringLiteral("<br>"));
                else
                    p.put(QStringLiteral(" - "));
            }
            p.line(QStringLiteral("</font></p>"));
            p.line(sp15 + QStringLiteral("</td>"));
            p.line(sp10 + QStringLiteral("</tr>"));
        }
    }
    HTML_Ligne_Vide(c);
}

} // namespace ombrix::web
