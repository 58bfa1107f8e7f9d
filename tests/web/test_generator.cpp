// The generator: rows of persons, pages per group, the index page, progress and messages.
#include "Fixture.h"
#include "WindowTurns.h"
#include "outputs/web/WebScripts.h"

#include <QDir>

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

namespace {

// The body of a page after its head, one letter per line that matters: R/r a row opened/closed,
// P/p a photo cell with/without a photo, N a name cell, L a label cell, S a spacer, E the table end.
QString shape(const QStringList &lines)
{
    const QString sp10(10, u' '), sp15(15, u' ');
    QString s;
    int i = 0;
    // The first line with the empty paragraph marks the end of the head, and the scan starts three
    // lines further on. A page without such a line leaves i at the end, so the result is an empty
    // string.
    while (i < lines.size() && !lines[i].contains(QLatin1String("<p>&nbsp;</p>")))
        ++i;
    for (i += 3; i < lines.size(); ++i) {
        const QString &l = lines[i];
        // The order of the branches matters. A centred paragraph that holds an image would also
        // pass the test for p, so the image test stands first. Lines are told apart by their exact
        // indent, and a line that fits no branch adds no letter.
        if (l == sp10 + "<tr>")
            s += u'R';
        else if (l == sp10 + "</tr>")
            s += u'r';
        else if (l.startsWith(QLatin1String("<img src=")) || l.contains(QLatin1String("><img src=")))
            s += u'P';
        else if (l.startsWith(QString(20, u' ') + "<p align=\"center\">") && l.endsWith(sp15 + "</td>"))
            s += u'p';
        else if (l.startsWith(sp15 + "<td width=\"") && l.endsWith(QLatin1String("valign=\"top\">")))
            s += u'L';
        else if (l.startsWith(sp15 + "<td width=\"") && !l.contains(QLatin1String("colspan")) && i + 1 < lines.size()
                 && lines[i + 1].contains(QLatin1String("<span style")))
            s += u'N';
        else if (l.contains(QLatin1String("<p>&nbsp;</p>")))
            s += u'S';
        else if (l == QLatin1String("</table>"))
            s += u'E';
    }
    return s;
}

// Surnames are the prefix plus a letter counted up from A, so two persons with the prefix B are BA
// and BB, already in order.
QList<Person> people(const QString &service, int n, const QString &prefix)
{
    QList<Person> p;
    for (int i = 0; i < n; ++i)
        p.append({prefix + QString(QChar(u'A' + i)), QStringLiteral("Léa"), service, QStringLiteral("Prof"), {}, {}});
    return p;
}

// One row of persons takes four table rows: photos, names, labels, spacer. A short row has fewer
// cells and no fillers, as the two strings below show.
const QString kRow3 = QStringLiteral("RppprRNNNrRLLLrRSr");
const QString kRow2 = QStringLiteral("RpprRNNrRLLrRSr");
const QString kRow1 = QStringLiteral("RprRNrRLrRSr");

class Generator : public WebBoardTest {};

} // namespace

TEST_F(Generator, SevenPersonsOnOnePageMakeRowsOfThreeThreeAndOne)
{
    // The test sets no row width, so the three per row comes from the fixture. With chkTri[0] at 0
    // the page is named after the sort field, classe_service.htm, and not after the group Chimie.
    setPersons(people(QStringLiteral("Chimie"), 7, QStringLiteral("Nom")));
    settings.chkTri[0] = 0;
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_EQ(shape(lines(QStringLiteral("classe_service.htm"))), kRow3 + kRow3 + kRow1 + u'E');
    // The label row is written, empty, when the labels are off.
    settings.chkSousLabel = 0;
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    // Compared with kRow3, RLLLr shrinks to Rr and the other rows keep their cells, so a block
    // still counts four table rows.
    EXPECT_EQ(shape(lines(QStringLiteral("classe_service.htm"))),
              QStringLiteral("RppprRNNNrRrRSrRppprRNNNrRrRSrRprRNrRrRSrE"));
}

TEST_F(Generator, GroupsOfTwoAndFourMakeTwoPages)
{
    setPersons(people(QStringLiteral("Bio"), 2, QStringLiteral("B")) + people(QStringLiteral("Chimie"), 4, QStringLiteral("C")));
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(r.pages, (QStringList{"classe_bio.htm", "classe_chimie.htm"}));
    // Bio is followed by another page and ends with a second spacer row. Chimie, the last page,
    // goes from its block straight to the table end.
    EXPECT_EQ(shape(lines(QStringLiteral("classe_bio.htm"))), kRow2 + "RSrE");
    EXPECT_EQ(shape(lines(QStringLiteral("classe_chimie.htm"))), kRow3 + kRow1 + u'E');
    EXPECT_EQ(lines(QStringLiteral("classe_chimie.htm")).mid(lines(QStringLiteral("classe_chimie.htm")).size() - 3),
              (QStringList{"</table>", "</body>", "</html>"}));

    // On one page a group change does not close the row.
    settings.chkTri[0] = 0;
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    // Six persons fill two rows of three: BA, BB and CA share the first, although the service
    // changes after BB.
    EXPECT_EQ(shape(lines(QStringLiteral("classe_service.htm"))), kRow3 + kRow3 + u'E');
}

TEST_F(Generator, PageBytesAreWindows1252WithCrLf)
{
    setPersons(people(QStringLiteral("Sciences économiques"), 2, QStringLiteral("Œ")));
    settings.txtTitre = QStringLiteral("Année 2026 — Ω");
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    QFile f(page(QStringLiteral("classe_sciences_economiques.htm")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The equal counts rule out a line feed without a carriage return before it, and a carriage
    // return without a line feed after it.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("</table>\r\n</body>\r\n</html>\r\n"));
    // In Windows-1252 é is the byte E9 and the long dash 97, while Ω has no byte and becomes a
    // numeric reference. The literal is split after E9 because the next letter, e, is a hex digit
    // and would be read as part of the escape.
    EXPECT_TRUE(bytes.contains("Ann\xE9" "e 2026 \x97 &#937;"));
    EXPECT_EQ(bytes.count("<b>\x8C"), 2);
    EXPECT_EQ(bytes.count(" L\xE9" "a\r\n"), 2);
    EXPECT_TRUE(bytes.contains("Sciences \xE9" "conomiques"));
}

TEST_F(Generator, GroupsDifferingInCaseShareAPage)
{
    setPersons(people(QStringLiteral("bio"), 2, QStringLiteral("B")) + people(QStringLiteral("Bio"), 2, QStringLiteral("C")));
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(r.pages, QStringList{"classe_bio.htm"});
    // The four persons run on as one group, three then one, with no break where bio turns into
    // Bio.
    EXPECT_EQ(shape(lines(QStringLiteral("classe_bio.htm"))), kRow3 + kRow1 + u'E');
}

TEST_F(Generator, CollidingPageNamesGetTheirOwnFilesAndLinks)
{
    // Two of the names reduce to mon_groupe, since hyphen and space both become an underscore and
    // capitals are lowered. The third shows that a trailing space also turns into an underscore.
    setPersons(people(QStringLiteral("Mon-Groupe"), 1, QStringLiteral("A")) + people(QStringLiteral("mon groupe"), 1, QStringLiteral("B"))
               + people(QStringLiteral("Maths "), 1, QStringLiteral("C")));
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(r.pages.size(), 3);
    EXPECT_TRUE(r.pages.contains(QStringLiteral("classe_maths_.htm")));
    EXPECT_TRUE(r.pages.contains(QStringLiteral("classe_mon_groupe.htm")));
    EXPECT_TRUE(r.pages.contains(QStringLiteral("classe_mon_groupe_2.htm")));
    // Each page holds its own person, and the group list of every page links each page.
    for (const QString &p : r.pages) {
        // Three pages with three links each are checked, a page's link to itself included. A link
        // built from the group name without the _2 suffix would fail here.
        const QString text = lines(p).join(u'\n');
        for (const QString &q : r.pages)
            EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"") + q + "\">")) << qPrintable(p + " -> " + q);
    }
    // "mon groupe" sorts before "Mon-Groupe" and names the first page.
    EXPECT_TRUE(lines(QStringLiteral("classe_mon_groupe.htm")).join(u'\n').contains(QLatin1String("<a name=\"BA\">")));
    // The anchors tell the two pages apart: people() makes AA for Mon-Groupe and BA for mon
    // groupe.
    EXPECT_TRUE(lines(QStringLiteral("classe_mon_groupe_2.htm")).join(u'\n').contains(QLatin1String("<a name=\"AA\">")));
    EXPECT_FALSE(lines(QStringLiteral("classe_mon_groupe_2.htm")).join(u'\n').contains(QLatin1String("<a name=\"BA\">")));
}

TEST_F(Generator, IndexPageWhenEveryNameHasAPage)
{
    // Capitals, accents and a missing surname are mixed on purpose: Émile and estève must meet
    // under E, Morel and martin under M, and the empty surname still needs a heading and a page.
    setPersons({{QStringLiteral("Morel"), QStringLiteral("Paul"), {}, {}, {}, {}},
                {QStringLiteral("martin"), QStringLiteral("Léa"), {}, {}, {}, {}},
                {QStringLiteral("Émile"), QStringLiteral("Zoé"), {}, {}, {}, {}},
                {QStringLiteral("estève"), QStringLiteral("Jo"), {}, {}, {}, {}},
                {QString(), QStringLiteral("Anne"), {}, {}, {}, {}}});
    settings.cboTri[0] = 1;
    // The list in this order: "" (Anne), Émile, estève, martin, Morel.
    const QStringList list = entries();
    ASSERT_EQ(list.size(), 5);
    const WebJobResult r = exportEntries(list);
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(r.pages.first(), QStringLiteral("index.htm"));
    EXPECT_EQ(r.pages.size(), 6);
    const QStringList ix = lines(QStringLiteral("index.htm"));
    const QString text = ix.join(u'\n');
    EXPECT_TRUE(ix.contains(QStringLiteral("   <td width=\"12%\" rowspan=\"55\" valign=\"top\">")));
    // The index carries the floating-layer script alone, and starts it from its body.
    EXPECT_EQ(ix.count(QStringLiteral("<script language=\"JavaScript\">")), 1);
    // Seven fixed lines come before the script text, so scriptEnd is the index of its closing tag.
    // The end of the head and the body tag follow at once, which leaves no place for a second
    // script.
    const int scriptEnd = 7 + int(HTML_Script_Calques().size());
    EXPECT_EQ(ix.mid(7, scriptEnd - 7), HTML_Script_Calques());
    EXPECT_EQ(ix.value(scriptEnd + 1), QStringLiteral("</head>"));
    EXPECT_EQ(ix.value(scriptEnd + 2).left(25), QStringLiteral("<body bgcolor=\"#FFFFFF\" t"));
    EXPECT_TRUE(ix.value(scriptEnd + 2).contains(QLatin1String("OnLoad=\"ombrix_init_float_layers('layer1', 2);\"")));
    // The empty name heads a group without closing tags, anchored "_"; then E (Émile and Estève), then M.
    EXPECT_TRUE(text.contains(QStringLiteral("<tr><td width=\"100%\" colspan=\"4\"><p align=\"center\"><a name=\"_\"></a>"
                                             "Sans nom          <tr>")));
    EXPECT_TRUE(ix.contains(QStringLiteral("<tr><td width=\"100%\" colspan=\"4\"><p align=\"center\"><a name=\"E\"></a>"
                                           "Noms commençant par E : </p></td></tr>")));
    EXPECT_TRUE(ix.contains(QStringLiteral("<tr><td width=\"100%\" colspan=\"4\"><p align=\"center\"><a name=\"M\"></a>"
                                           "Noms commençant par M : </p></td></tr>")));
    // Each cell carries the anchor of its letter, the heading's and the letter bar's own.
    EXPECT_EQ(text.count(QStringLiteral("<a name=\"M\"></a>")), 3);
    // Three is one heading plus two cells, Émile and estève. The empty name gives one heading and
    // one cell. The letter bar's links are href attributes and do not count.
    EXPECT_EQ(text.count(QStringLiteral("<a name=\"E\"></a>")), 3);
    EXPECT_EQ(text.count(QStringLiteral("<a name=\"_\"></a>")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("<a name=\"E\"></a><a href=\"classe_emile.htm\"><span style=\"font-size:10pt;\">"
                                             "<b>ÉMILE Zoé</font></a>")));
    // Letter bar: E (Émile, estève) and M (Morel, martin) are linked.
    EXPECT_TRUE(text.contains(QStringLiteral("<b>D</b>  <a href=\"#E\"><b>E</b></a><br>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"#M\"><b>M</b></a>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>L</b>  <a href=\"#M\"><b>M</b></a>  <b>N</b>")));
    // Every person link of the index names a written page.
    for (const QString &page : r.pages)
        EXPECT_TRUE(QFile::exists(this->page(page))) << qPrintable(page);
    const QStringList linked = {"classe_.htm", "classe_emile.htm", "classe_esteve.htm", "classe_martin.htm", "classe_morel.htm"};
    // Each name must be both linked and written, so a dead link and a page that cannot be reached
    // both fail.
    for (const QString &p : linked) {
        EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"") + p + "\">")) << qPrintable(p);
        EXPECT_TRUE(r.pages.contains(p)) << qPrintable(p);
    }
    // Each page's home link goes to its letter.
    EXPECT_TRUE(lines(QStringLiteral("classe_morel.htm")).contains(
        QStringLiteral("<p align=\"center\"><font size=\"2\" face=\"Tahoma\">Nom : <br><a href=\"index.htm#M\">")));
    EXPECT_TRUE(lines(QStringLiteral("classe_.htm")).contains(
        QStringLiteral("<p align=\"center\"><font size=\"2\" face=\"Tahoma\">Nom : <br><a href=\"index.htm#_\">")));

    // First-name mode: headings and links by first name.
    settings.cboTri[0] = 2;
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    const QString fn = lines(QStringLiteral("index.htm")).join(u'\n');
    EXPECT_TRUE(fn.contains(QStringLiteral("Prénoms commençant par Z : </p></td></tr>")));
    EXPECT_TRUE(fn.contains(QStringLiteral("<a href=\"classe_zoe.htm\"><span style=\"font-size:10pt;\"><b>Zoé ÉMILE</font></a>")));
    EXPECT_TRUE(QFile::exists(page(QStringLiteral("classe_zoe.htm"))));
}

TEST_F(Generator, NoIndexForAFreeColumnAndOldPagesGo)
{
    setPersons(people(QStringLiteral("Bio"), 2, QStringLiteral("B")));
    settings.cboTri[0] = 1;
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    // Without this check the comparison at the end could pass because no index had been written at
    // all. The second export uses the same folder, and the exact file list shows that the index
    // and the surname pages are gone.
    ASSERT_TRUE(QFile::exists(page(QStringLiteral("index.htm"))));
    settings.cboTri[0] = 3;
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(QDir(out()).entryList({QStringLiteral("*.htm")}, QDir::Files), QStringList{"classe_bio.htm"});
}

TEST_F(Generator, ProgressAndMessages)
{
    setPersons(people(QStringLiteral("Bio"), 1, QStringLiteral("B")));
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    // One person does not bring up the bar, and the window still shows its opening message at the
    // end. Twelve persons, further down, do bring it up.
    EXPECT_FALSE(wait.barVisible);
    EXPECT_EQ(wait.info, QStringLiteral("L'élaboration des pages HTML va débuter ..."));
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_EQ(boxes->boxes()[0].text, QStringLiteral("Création des pages web terminée."));
    EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - Création pages web"));

    setPersons(people(QStringLiteral("Bio"), 12, QStringLiteral("B")));
    boxes->clear();
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_TRUE(wait.barVisible);
    EXPECT_EQ(wait.max, 12);
    EXPECT_EQ(wait.value, 12);
    EXPECT_EQ(wait.info, QStringLiteral("Elaboration des pages HTML ...12/12"));
    EXPECT_FALSE(wait.visible);

    // The live window (which paces its updates) is redrawn at most once every hundredth of the
    // persons, not for each of them, and ends on the last count; its events still run meanwhile.
    struct Counting : SilentProgressWindow {
        int counts = 0;
        void setInfo(const QString &text) override
        {
            // The base call keeps info current for the check after the export. Other texts, such
            // as the opening message, stay out of the tally.
            SilentProgressWindow::setInfo(text);
            if (text.startsWith(QStringLiteral("Elaboration des pages HTML ...")))
                ++counts;
        }
    } live;
    live.paced = true;
    int turns = 0;
    const testsupport::ScopedTurn counting([&turns] { ++turns; });
    QList<Person> many;
    // Zero-padded numbers make alphabetical and numeric order agree. All 600 share one service,
    // which gives one page at level 3, but a page per person plus the index at level 1.
    for (int i = 0; i < 600; ++i)
        many.append({QStringLiteral("Nom%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Léa"),
                     QStringLiteral("Bio"), QStringLiteral("Prof"), {}, {}});
    setPersons(many);
    // A page per group, then a page per name, whose index page lists every person first.
    for (const int level : {3, 1}) {
        SCOPED_TRACE(level);
        settings.cboTri[0] = level;
        live.counts = 0;
        turns = 0;
        setProgressWindow(&live);
        const WebJobResult paced = exportSite();
        // The window goes back before the ASSERT: a failed ASSERT leaves the test at once, and the
        // pointer to the local object would outlive it.
        setProgressWindow(&wait);
        ASSERT_EQ(paced.status, WebJobResult::Written);
        EXPECT_GE(live.counts, 2);
        // A hundredth of 600 is 6, so one pass over the persons gives about 100 redraws, and 102
        // leaves room for two more. Level 1 passes over them twice, for the index and for the
        // pages, hence the doubled bound.
        EXPECT_LE(live.counts, level == 1 ? 2 * 102 : 102);
        EXPECT_EQ(live.info, QStringLiteral("Elaboration des pages HTML ...600/600"));
        EXPECT_EQ(live.value, 600);
        EXPECT_GE(turns, 1);
    }
    EXPECT_TRUE(QFile::exists(page(QStringLiteral("index.htm"))));
}
