/*
 * Writes the index page of the site: a floating letter bar, the title, then the persons grouped by
 * initial in rows of up to four, each linked to a page of the export. One pass over the sorted
 * entries fills a small buffer, which is written out when it is full, when the initial changes or
 * at the end. This works only if entries with the same initial are adjacent. The letter bar and
 * the anchors share one rule, nameLetter, so that the links find their targets.
 */
#include "core/routines/StringRoutines.h"
#include "platform/jobs/ProgramJob.h"
#include "sort/OrderedPersonList.h"
#include "platform/jobs/Progress.h"
#include "outputs/web/WebPages.h"

#include <QSet>

namespace ombrix::web {

namespace {

const QString sp10(10, u' ');
const QString sp15(15, u' ');
const QString sp20(20, u' ');

// The name (first-name mode: the first name) of an entry.
QString entryName(const QString &entry, bool firstNameMode)
{
    const OrderedEntry e = OrderedEntry::read(entry);
    return firstNameMode ? e.firstName() : e.name();
}

// An empty name gives an empty string, which the heading turns into its text for persons without a
// name.
QString firstLetter(const QString &entry, bool firstNameMode)
{
    return entryName(entry, firstNameMode).left(1);
}

// Takes its own copy because Supprime_Accents changes the string in place. Groups are compared in
// this form, so "D" and "d" fall together.
QString folded(QString initial)
{
    Supprime_Accents(initial);
    return initial.toLower();
}

// Row 0 stands for an entry without a person row: value() gives 0 past the end of c.rows, and such
// a slot is passed over when the row is written.
struct Slot {
    int row = 0;
    QString letter;   // the anchor of the person's letter
};

} // namespace

// c.rows must be filled in the order of c.entries beforehand, since both are read with the same
// index.
void HTML_Page_Index(WebPageContext &c)
{
    const WebGeneratorState &st = c.st;
    const bool firstNameMode = c.s.cboTri[0] == 2;
    const int count = int(c.entries.size());
    // Four cells of 22% and the navigation cell of 12% make up 100%.
    const QString cellWidth = QStringLiteral("22");
    PageText &p = c.page;
    // PageNames reserves this name from the start, so no other page can be given it.
    c.pageName = QStringLiteral("index.htm");

    writeHead(c, false);
    p.line(QStringLiteral("<body bgcolor=\"") + st.HTML_Couleur_Fond
           + QStringLiteral("\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\" "
                            "OnLoad=\"ombrix_init_float_layers('layer1', 2);\"")
           + backgroundAttribute(c) + QStringLiteral(" >"));
    p.line(tableStart(c.s.cboBorder));

    // Letter bar: a letter is linked when a name falls under it. The headings and the cells carry
    // the anchors of the same letters.
    QSet<QString> letters;
    for (const QString &e : c.entries)
        letters.insert(nameLetter(entryName(e, firstNameMode)));
    p.line(QStringLiteral("<tr>"));
    // The number of table rows is settled only in the loop below, so the span is an estimate: 30
    // persons give 80.
    p.line(QStringLiteral("   <td width=\"12%\" rowspan=\"") + QString::number(count + 50)
           + QStringLiteral("\" valign=\"top\">"));
    p.line(layerStart(c.s.level1Title()) + alphabetLetters([&](QChar x) { return letters.contains(QString(x)); })
           + QStringLiteral("</div>"));
    p.line(QStringLiteral("</font></p>"));
    p.line(QStringLiteral("    </td>"));

    const QString styleOpen = openTitleFont(st);
    const QString styleClose = closeTitleFont(st);
    const QString cellOpen = sp15 + QStringLiteral("<td width=\"100%\" colspan=\"4\"><p align=\"center\">");
    p.line(cellOpen + styleOpen + htmlTitle(c.s.txtTitre) + styleClose);
    p.line(sp15 + QStringLiteral("</td>"));
    p.line(sp10 + QStringLiteral("<tr>"));
    p.line(cellOpen + styleOpen + styleClose);
    p.line(sp15 + QStringLiteral("</td>"));
    p.line(sp10 + QStringLiteral("</tr>"));
    HTML_Ligne_Vide(c);

    // The heading of the group that starts with `entry`; `initial` is the letter it shows.
    auto heading = [&](const QString &initial, const QString &entry) {
        p.put(QStringLiteral("<tr><td width=\"100%\" colspan=\"4\"><p align=\"center\">"));
        // The anchor comes from the entry and not from the letter shown, so the bar's link works
        // even where the two differ.
        const QString anchor = QStringLiteral("<a name=\"") + nameLetter(entryName(entry, firstNameMode))
                               + QStringLiteral("\"></a>");
        if (initial.isEmpty()) {
            p.put(anchor + (firstNameMode ? QStringLiteral("Sans prénom") : QStringLiteral("Sans nom")));
            return;
        }
        const QString ini = htmlText(initial);
        p.line(anchor + (firstNameMode ? QStringLiteral("Prénoms commençant par ") : QStringLiteral("Noms commençant par "))
               + ini + QStringLiteral(" : </p></td></tr>"));
    };
    // value(0) gives an empty string for an empty list, where indexing would read out of range.
    heading(firstLetter(c.entries.value(0), firstNameMode).toUpper(), c.entries.value(0));
    p.line(sp10 + QStringLiteral("<tr>"));

    ProgressWindow &wait = frmWait();
    if (count >= 2) {
        wait.setBarVisible(true);
        wait.setRange(0, count);
        wait.setValue(0);
    } else {
        wait.setBarVisible(false);
    }
    wait.setInfo(QStringLiteral("L'élaboration des pages HTML va débuter ..."));
    wait.show();

    QVector<Slot> buffer;
    // At the pacer's rate, as the pages' loop: the live window redrawn for every person costs more
    // than the person's line.
    ProgressPacer pace(count, wait);
    for (int i = 0; i < count; ++i) {
        if (pace.step(i)) {
            if (count >= 2) {
                wait.setValue(i + 1);
                wait.setInfo(QStringLiteral("Elaboration des pages HTML ...%1/%2").arg(i + 1).arg(count));
            }
            windowTurn();
        }
        const QString current = folded(firstLetter(c.entries[i], firstNameMode));
        buffer.append({c.rows.value(i), nameLetter(entryName(c.entries[i], firstNameMode))});
        const bool last = i == count - 1;
        // The last entry has no successor, so the next initial is read only before it.
        const QString next = last ? QString() : folded(firstLetter(c.entries[i + 1], firstNameMode));
        // Six persons under B and one under C give a row of four, a row of two, the heading for C
        // and a row of one.
        if (!last && next == current && buffer.size() < 4)
            continue;
        p.line(sp10 + QStringLiteral("<tr>"));
        for (const Slot &slot : buffer) {
            if (slot.row == 0)
                continue;
            const QString name = c.cell(slot.row, 0);
            const QString first = c.cell(slot.row, 1);
            const QString text = firstNameMode ? first + u' ' + name.toUpper() : name.toUpper() + u' ' + first;
            // Must give the same key as the one the page was registered under, or link() falls
            // back to a name made from this text and misses a numbered one.
            const QString target = (firstNameMode ? first : name).toLower().trimmed();
            const QString page =
                c.pages.link(PageNames::key(target), c.base + u'_' + target + QStringLiteral(".htm"));
            p.line(sp15 + QStringLiteral("<td width=\"") + cellWidth + QStringLiteral("%\">"));
            p.line(sp20 + QStringLiteral("<p align=\"center\">") + QStringLiteral("<a name=\"") + slot.letter
                   + QStringLiteral("\"></a>") + QStringLiteral("<a href=\"") + htmlText(relativeAddress(page))
                   + QStringLiteral("\">") + openStyle(st.HTML_Taille_Nom, st.HTML_Gras_Nom, st.HTML_Italique_Nom)
                   + htmlText(text) + QStringLiteral("</font></a>"));
            p.line(closeStyle(st.HTML_Gras_Nom, st.HTML_Italique_Nom) + QStringLiteral("</span></p>"));
            p.line(sp15 + QStringLiteral("</td>"));
        }
        p.line(sp10 + QStringLiteral("</tr>"));
        buffer.clear();
        // Comes after the buffer is written and emptied, so two initials never share a row. The
        // next entry exists here because the last one is excluded.
        if (!last && next != current) {
            HTML_Ligne_Vide(c);
            heading(next.toUpper(), c.entries[i + 1]);
        }
    }
    p.line(sp10 + QStringLiteral("<tr>"));
    p.line(sp10 + QStringLiteral("</tr>"));
    HTML_Ligne_Vide(c);
    // Needs the page name set at the top, as this call writes the file.
    HTML_Fin_Page(c);
    if (count >= 2)
        wait.unload();
}

} // namespace ombrix::web
