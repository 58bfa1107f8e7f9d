/*
 * Writes the HTML of a person's photo, name and label cells into the page buffer of the
 * `WebPageContext`, along with the spacer row and the end of the page. The export loop writes
 * photo cells as persons arrive, then passes the same grid rows to the name and label cells, with
 * row 0 standing for an unused slot. The cell writers share `HTML_Lien` for links and fonts and
 * `openStyle` / `closeStyle` for the text style. `HTML_Fin_Page` comes last, as it hands the
 * finished buffer to the site's files.
 */
#include "core/routines/PathRoutines.h"
#include "core/routines/SplitRoutines.h"
#include "platform/pictures/UprightPhoto.h"
#include "platform/xml/Win1252.h"
#include "outputs/web/WebPages.h"

#include <cmath>

namespace ombrix::web {

namespace {

const QString sp10(10, u' ');
const QString sp15(15, u' ');
const QString sp20(20, u' ');

QString normalFont(const WebPageContext &c, int kind)
{
    const QString &colour = kind == 0 ? c.st.HTML_Couleur_Nom : c.st.HTML_Couleur_Libelle;
    const QString &face = kind == 0 ? c.st.HTML_Police_Nom : c.st.HTML_Police_Libelle;
    return QStringLiteral("<font color=\"") + colour + QStringLiteral("\" face=\"") + htmlText(face)
           + QStringLiteral("\">");
}

// Opens an anchor and leaves it open: the caller writes the `</a>`. The address goes through
// `scriptLinkString` first and `htmlText` last, because a browser decodes the attribute before it
// runs the script inside it.
QString scriptPopup(const QString &url, const QString &flags)
{
    return QStringLiteral("<a href=\"javascript:na_open_window('win', '") + htmlText(scriptLinkString(url))
           + QStringLiteral("', 0, 0, 800, 600, ") + flags + QStringLiteral(")\" target=\"_self\">");
}

} // namespace

// The two flags are texts, and only "1" turns a style on. `closeStyle` must get the same flags: it
// closes italic before bold, the reverse of the opening order, and leaves the span for the caller
// to close.
QString openStyle(const QString &size, const QString &bold, const QString &italic)
{
    return QStringLiteral("<span style=\"font-size:") + htmlText(size) + QStringLiteral("pt;\">")
           + (bold == u"1" ? QStringLiteral("<b>") : QString()) + (italic == u"1" ? QStringLiteral("<i>") : QString());
}

QString closeStyle(const QString &bold, const QString &italic)
{
    return (italic == u"1" ? QStringLiteral("</i>") : QString()) + (bold == u"1" ? QStringLiteral("</b>") : QString());
}

// `kind` is 0 for the name, 1 for the labels and 2 for the photo, and also indexes `chkRef`. The
// result tells whether an anchor was opened. For the name and the labels a font tag is written in
// every case, blue inside a link and in the configured colour otherwise.
bool HTML_Lien(WebPageContext &c, int kind, int row)
{
    const WebExportSettings &s = c.s;
    bool opened = false;
    if (s.chkRef[size_t(kind)] == 1) {
        // List position 0 means that no column was chosen; the cell then gets no link, only its
        // normal font.
        if (s.optLink == 0 && s.cboLink[0] != 0) {
            const QString text = c.cell(row, freeGridColumn(s.cboLink[0]));
            const QString url = dataWebLink(text);
            // An empty cell, or a text from which `dataWebLink` makes no address, opens nothing,
            // so this person falls back to the normal font below.
            if (!text.isEmpty() && !url.isEmpty()) {
                c.page.put(QStringLiteral("<a href=\"") + htmlText(url) + u'"');
                c.page.put(s.chkInfoBulle == 1 ? QStringLiteral(" title=\"") + htmlText(text) + QStringLiteral("\">")
                                               : QStringLiteral(">"));
                opened = true;
            }
        } else if (s.optLink == 1 && s.cboLink[1] != 0) {
            QString addresses = c.cell(row, freeGridColumn(s.cboLink[1]));
            // Several addresses in one cell are joined with semicolons here, before both the link
            // and its tooltip are built from them.
            addresses.replace(Win1252::sepCondition(), u';');
            QString href = QStringLiteral("mailto:") + mailAddress(addresses);
            if (!s.txtSujet.trimmed().isEmpty())
                href += QStringLiteral("?subject=") + mailSubject(s.txtSujet);
            c.page.put(QStringLiteral("<a href=\"") + htmlText(href) + u'"');
            c.page.put(s.chkInfoBulle == 1 ? QStringLiteral(" title=\"") + htmlText(addresses) + QStringLiteral("\">")
                                           : QStringLiteral(">"));
            opened = true;
        }
        // The photo cell holds an image and no text, so it takes no font tag.
        if (kind != 2) {
            if (opened)
                c.page.put(QStringLiteral("<font color=\"blue\" face=\"")
                           + htmlText(kind == 0 ? c.st.HTML_Police_Nom : c.st.HTML_Police_Libelle)
                           + QStringLiteral("\">"));
            else
                c.page.put(normalFont(c, kind));
        }
    } else if (kind != 2) {
        c.page.put(normalFont(c, kind));
    }
    return opened;
}

// The anchors come before the photo test, so a person without a photo can still be reached from
// the letter bar or the group list.
void HTML_Cellule_Photo(WebPageContext &c, int row, const QString &groupValue)
{
    c.page.line(sp15 + QStringLiteral("<td width=\"") + c.st.HTML_Largeur_Cellule + QStringLiteral("%\">"));
    c.page.put(sp20 + QStringLiteral("<p align=\"center\">"));
    // In name order the anchor is the letter of the name, which the letter bar links to; otherwise
    // the surname and the group value, trimmed as the surname row and the group list link to them.
    const QString first = c.nameOrder() ? nameLetter(c.cell(row, c.K)) : c.cell(row, 0).trimmed();
    if (!first.isEmpty()) {
        c.page.put(QStringLiteral("<a name=\""));
        c.page.putText(first);
        c.page.put(QStringLiteral("\"></a>"));
    }
    const QString group = groupValue.trimmed();
    // The group anchor is left out in name order, where the letter anchor alone serves, and for an
    // empty group, which would give an anchor without a name.
    if (!c.nameOrder() && !group.isEmpty()) {
        c.page.put(QStringLiteral("<a name=\""));
        c.page.putText(group);
        c.page.put(QStringLiteral("\"></a>"));
    }

    const QString path = c.cell(row, 4);
    // A missing file and an unreadable one both end as an invalid size; the second `FileExists`
    // below tells them apart, so only the unreadable one is reported.
    const QSize size = FileExists(path) ? uprightPhotoSize(path) : QSize();
    if (!size.isValid()) {
        // A file that is there but that no reader can read (empty, or another format under a
        // picture's name) leaves the cell without photo, and its person is named at the end.
        if (FileExists(path)) {
            QString name = c.cell(row, 0), first = c.cell(row, 1);
            // `Format_Nom_Sortie` changes its argument in place, hence the local copies. The
            // capitals option `chkRef[4]` is passed for the surname only.
            persons::Format_Nom_Sortie(name, c.s.chkRef[4], c.names);
            persons::Format_Nom_Sortie(first, 0, c.names);
            c.photosUnread.note(first, name, personNameText(c, row), row);
        }
        c.page.line(sp15 + QStringLiteral("</td>"));
        return;
    }
    // The page needs only the name of the copy here; the export waits for the copies to finish
    // before it commits the site.
    const QString copy = c.files.copyPicture(path);
    c.page.line(scriptPopup(QStringLiteral("ombrix_images/") + relativeAddress(copy, true),
                            QStringLiteral("0, 0, 0, 1, 1")));
    const bool linked = HTML_Lien(c, 2, row);
    // The width follows the fixed height of 165 pixels: a 300 x 400 photo gives 300 * 165 / 400 =
    // 123.75, rounded to 124. The conversion to double keeps the fraction until the rounding.
    const long width = std::lrint(double(size.width()) * kWebPhotoHeight / size.height());
    c.page.line(QStringLiteral("<img src=\"ombrix_images/") + htmlText(relativeAddress(copy))
                + QStringLiteral("\" Width=\"") + QString::number(width) + QStringLiteral("\" Height=\"")
                + QString::number(kWebPhotoHeight) + QStringLiteral("\" Border=\"0\">"));
    // With a photo link two anchors are open, the popup's and the one from `HTML_Lien`, so two
    // closing tags are written.
    if (linked)
        c.page.line(QStringLiteral("</a>"));
    c.page.line(QStringLiteral("</a>"));
    c.page.line(sp15 + QStringLiteral("</td>"));
}

namespace {
// The surname and the first name of `row` formatted for the pages, in the order they are written,
// with a space between them when there is a first name.
struct NameParts {
    QString before, after;
    bool two = false;
};

// With `chkRef[3]` at 1, "Martin" and "Léa" give "Léa" before and "Martin" after; otherwise the
// surname leads. Without a first name the surname stands alone and `two` stays false, so that no
// stray space is written.
NameParts orderedNameParts(const WebPageContext &c, int row)
{
    QString name = c.cell(row, 0);
    QString first = c.cell(row, 1);
    persons::Format_Nom_Sortie(name, c.s.chkRef[4], c.names);
    persons::Format_Nom_Sortie(first, 0, c.names);
    if (first.isEmpty())
        return {name, QString(), false};
    return c.s.chkRef[3] == 1 ? NameParts{first, name, true} : NameParts{name, first, true};
}
} // namespace

QString personNameText(const WebPageContext &c, int row)
{
    const NameParts parts = orderedNameParts(c, row);
    if (!parts.two)
        return parts.before;
    QString out;
    out.reserve(parts.before.size() + 1 + parts.after.size());
    out.append(parts.before).append(u' ').append(parts.after);
    return out;
}

void HTML_Cellule_Nom(WebPageContext &c, int row)
{
    // A last row of the table that is not full keeps 0 in its free slots; these write no cell at
    // all.
    if (row == 0)
        return;
    const WebGeneratorState &st = c.st;
    c.page.line(sp15 + QStringLiteral("<td width=\"") + st.HTML_Largeur_Cellule + QStringLiteral("%\">"));
    c.page.put(sp20 + QStringLiteral("<p align=\"center\">"));
    HTML_Lien(c, 0, row);
    c.page.put(openStyle(st.HTML_Taille_Nom, st.HTML_Gras_Nom, st.HTML_Italique_Nom));
    // The parts are escaped into the page one after the other: a name of megabytes is not joined
    // into one more copy first.
    const NameParts parts = orderedNameParts(c, row);
    c.page.putText(parts.before);
    if (parts.two) {
        c.page.putText(u" ");
        c.page.putText(parts.after);
    }
    c.page.line();
    c.page.line(closeStyle(st.HTML_Gras_Nom, st.HTML_Italique_Nom) + QStringLiteral("</font></span></p>"));
    c.page.line(sp15 + QStringLiteral("</td>"));
}

// `valueIndex` picks which value of a multi-valued field is shown, so a person listed once per
// value can show a different one each time.
void HTML_Cellule_Libelle(WebPageContext &c, int row, int valueIndex)
{
    if (row == 0 || c.s.chkSousLabel != 1)
        return;
    const WebGeneratorState &st = c.st;
    c.page.line(sp15 + QStringLiteral("<td width=\"") + st.HTML_Largeur_Cellule
                + QStringLiteral("%\" valign=\"top\">"));
    c.page.put(sp20 + QStringLiteral("<p align=\"center\">"));
    HTML_Lien(c, 1, row);
    c.page.put(openStyle(st.HTML_Taille_Libelle, st.HTML_Gras_Libelle, st.HTML_Italique_Libelle));
    // Counts the lines written over all fields, so that `<br>` goes between lines and never before
    // the first.
    int count = 0;
    for (int k = 1; k <= c.s.flgNameCol.size(); ++k) {
        const WebFieldRow &field = c.s.flgNameCol[k - 1];
        const QString text = c.cell(row, freeGridColumn(k));
        if (field.shown != u"\u00FE" || text.isEmpty())
            continue;
        const QStringList values = Split_SansVides(text, Win1252::sepCell()).value_or(QStringList{QString()});
        // The same index serves every shown field. With two values, index 1 takes the second; a
        // field with a single value, or a negative index, falls back to the first.
        QString value = valueIndex >= 0 && valueIndex < values.size() ? values[valueIndex] : values.value(0);
        // A field made of separators only has no value to show.
        if (value.isEmpty())
            continue;
        if (c.s.chkTextIntro == 1 && !field.intro.trimmed().isEmpty())
            value = field.intro.trimmed() + u' ' + value;
        value.replace(Win1252::sepCell(), QStringLiteral(" - "));
        const QStringList lines = value.split(Win1252::sepCondition());
        // Only the last line is tested for a link: of three lines, the first two are written here
        // as plain text. The split keeps empty parts, so `last()` below has an element to return.
        for (int j = 0; j + 1 < lines.size(); ++j) {
            if (count)
                c.page.put(QStringLiteral("<br>"));
            c.page.putText(lines[j]);
            ++count;
        }
        const QString &last = lines.last();
        if (count)
            c.page.put(QStringLiteral("<br>"));
        bool opened = false;
        const QString head4 = last.left(4).toLower().trimmed();
        // The test ignores case. A line that starts like a web address but gives no link is
        // written as plain text and is not tried as an e-mail address.
        if (head4 == u"http" || last.left(3).toLower() == u"www") {
            const QString url = dataWebLink(last);
            if (!url.isEmpty()) {
                c.page.line(scriptPopup(url, QStringLiteral("1, 1, 1, 1, 1")));
                opened = true;
            }
        } else if (!last.contains(u' ') && last.contains(u'@')) {
            // An @ in a line without spaces is taken as an e-mail address; a sentence that merely
            // contains one stays text.
            c.page.put(QStringLiteral("<a href=\"mailto:") + htmlText(mailAddress(last)) + QStringLiteral("\">"));
            opened = true;
        }
        c.page.putText(last);
        if (opened)
            c.page.put(QStringLiteral("</a>"));
        ++count;
    }
    c.page.line(closeStyle(st.HTML_Gras_Libelle, st.HTML_Italique_Libelle) + QStringLiteral("</font></span></p>"));
    c.page.line(sp15 + QStringLiteral("</td>"));
}

// Writes a complete table row, so it must be called after the previous row is closed, as
// `writeRow` does.
void HTML_Ligne_Vide(WebPageContext &c)
{
    c.page.line(sp10 + QStringLiteral("<tr>"));
    c.page.line(sp15 + QStringLiteral("<td width=\"100%\" colspan=\"") + c.Ntext()
                + QStringLiteral("\"><p align=\"center\"><p>&nbsp;</p>"));
    c.page.line(sp15 + QStringLiteral("</td>"));
    c.page.line(sp10 + QStringLiteral("</tr>"));
}

void HTML_Fin_Page(WebPageContext &c)
{
    c.page.line(QStringLiteral("</table>"));
    c.page.line(QStringLiteral("</body>"));
    c.page.line(QStringLiteral("</html>"));
    c.files.writePage(c.pageName, c.page.take());
}

} // namespace ombrix::web
