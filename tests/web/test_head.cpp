// Golden lines of the page head: page file names, rowspan, navigation by mode (group list, home
// link, letter bar), title and group-title rows, the surname row.
#include "Fixture.h"
#include "outputs/web/WebScripts.h"

#include <QRegularExpression>

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

namespace {

class Head : public WebBoardTest {
protected:
    // Writes the head of the page that starts with `group` and gives its lines.
    QStringList head(const QString &group)
    {
        // A new rig for each call works from the current settings and list, so a test can change a
        // setting between two calls and compare the heads.
        WriterRig rig(settings, grid, entries());
        HTML_Entete_Page(rig.c, group, QStringLiteral("p.htm"));
        return rig.take();
    }
    static QString lineWith(const QStringList &lines, const QString &part)
    {
        // The first match wins, so the part must not occur in an earlier line. No match gives an
        // empty string, which the tests use to show that a line is absent.
        for (const QString &l : lines)
            if (l.contains(part))
                return l;
        return QString();
    }
    QList<Person> named(const QStringList &names, const QString &service = QStringLiteral("Chimie"))
    {
        QList<Person> p;
        for (const QString &n : names)
            p.append({n, QStringLiteral("Léa"), service, {}, {}, {}});
        return p;
    }
};

// The line of the body tag: after the head's fixed lines and its two scripts.
int bodyLine()
{
    // The 23 is made of 7 fixed lines, the first script's closing tag, the second's opening tag,
    // its 12 lines, its closing tag and the end of the head. A line added to any of these shifts
    // every index taken from here.
    return 23 + int(HTML_Script_Calques().size());
}

const QString kDivTahoma = QStringLiteral("<div id=\"layer1\" style=\"width:121px; height:144px; position:absolute; left:17px; "
                                          "top:22px; z-index:1;\"><p align=\"center\"><font size=\"2\" face=\"Tahoma\">");

} // namespace

TEST_F(Head, PageFileNames)
{
    setPersons(named({QStringLiteral("Durand")}));
    // With pagePerGroup at 0 the group plays no part in the name: the sort level gives nom_prenom,
    // prenom_nom or service. At 1 the group itself names the file.
    const struct {
        int level1, pagePerGroup;
        const char *board, *group, *file;
    } cases[] = {
        {1, 0, "Classe.obz", "Durand", "classe_nom_prenom.htm"},
        {2, 0, "Classe.obz", "Léa", "classe_prenom_nom.htm"},
        {3, 0, "Classe.obz", "Chimie", "classe_service.htm"},
        {3, 1, "Classe.obz", "Sciences Physiques", "classe_sciences_physiques.htm"},
        {3, 1, "Classe.obz", "Maths ", "classe_maths_.htm"},
        {1, 0, "Classe 2024.obz", "Durand", "classe_2024_nom_prenom.htm"},
    };
    for (const auto &k : cases) {
        settings.cboTri[0] = k.level1;
        settings.chkTri[0] = k.pagePerGroup;
        WriterRig rig(settings, grid, entries());
        // Chopping four characters removes the .obz ending. rawPageName then builds the name from
        // base and group, and add turns it into the final file name, so both steps are checked
        // together.
        rig.c.base = QString::fromUtf8(k.board).chopped(4);
        EXPECT_EQ(rig.pages.add(rawPageName(rig.c, QString::fromUtf8(k.group)), PageNames::key(QString::fromUtf8(k.group))),
                  QString::fromUtf8(k.file))
            << k.group;
    }
}

TEST_F(Head, RegistryKeepsEveryPageAndItsLinks)
{
    PageNames pages;
    EXPECT_EQ(pages.add(QStringLiteral("classe_Mon-Groupe.htm"), PageNames::key(QStringLiteral("Mon-Groupe"))),
              QStringLiteral("classe_mon_groupe.htm"));
    // Both raw names reduce to classe_mon_groupe.htm but their keys differ, so the later call gets
    // the suffix. The order of the calls decides which group keeps the plain name.
    EXPECT_EQ(pages.add(QStringLiteral("classe_mon groupe.htm"), PageNames::key(QStringLiteral("mon groupe"))),
              QStringLiteral("classe_mon_groupe_2.htm"));
    EXPECT_EQ(pages.add(QStringLiteral("classe_maths_.htm"), PageNames::key(QStringLiteral("Maths "))),
              QStringLiteral("classe_maths_.htm"));
    // A known key gives back the file that add stored, and the second argument, here x, is
    // ignored.
    EXPECT_EQ(pages.link(PageNames::key(QStringLiteral("mon groupe")), QStringLiteral("x")),
              QStringLiteral("classe_mon_groupe_2.htm"));
    // The key leaves out the trailing space, so Maths finds the page added for the name that has
    // one.
    EXPECT_EQ(pages.link(PageNames::key(QStringLiteral("Maths")), QStringLiteral("classe_maths.htm")),
              QStringLiteral("classe_maths_.htm"));
    // Nothing was added under this key, so the second argument is used instead, in lower case.
    EXPECT_EQ(pages.link(PageNames::key(QStringLiteral("Absent")), QStringLiteral("classe_Absent.htm")),
              QStringLiteral("classe_absent.htm"));
    // The plain name index.htm is held back even before it has been added, so a group page cannot
    // take the place of the index.
    EXPECT_EQ(pages.add(QStringLiteral("index.htm"), QStringLiteral("index")), QStringLiteral("index_2.htm"));
    // The raw name has 7 + 400 + 4 = 411 characters. The cut must spare the ending, and the limit
    // counts UTF-8 bytes.
    const QString longName = pages.add(QStringLiteral("classe_") + QString(400, u'x') + QStringLiteral(".htm"),
                                           QStringLiteral("long"));
    EXPECT_LE(longName.toUtf8().size(), 200);
    EXPECT_TRUE(longName.endsWith(QLatin1String(".htm")));
}

TEST_F(Head, RowspanOfTheNavigationCell)
{
    // Each row of persons takes four table rows, and four more are added: 23 persons at 4 per row
    // need 6 rows, so 6 x 4 + 4 = 28. The case of 6 at 3 divides evenly and must not count a third
    // row, which gives 12.
    const struct {
        int persons, perRow, rowspan;
    } cases[] = {{23, 4, 28}, {1, 8, 8}, {7, 3, 16}, {6, 3, 12}};
    for (const auto &k : cases) {
        QStringList names;
        for (int i = 0; i < k.persons; ++i)
            names << QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0'));
        setPersons(named(names));
        settings.lblNbrEtq = k.perRow;
        EXPECT_EQ(head(QStringLiteral("Chimie")).value(bodyLine() + 3),
                  QStringLiteral("   <td width=\"12%\" rowspan=\"%1\" valign=\"top\">").arg(k.rowspan))
            << k.persons;
    }
}

TEST_F(Head, HeadScriptsBodyAndTable)
{
    setPersons(named({QStringLiteral("Durand")}));
    settings.cboBorder = 2;
    const QStringList l = head(QStringLiteral("Chimie"));
    const int b = bodyLine();
    EXPECT_EQ(l.mid(0, 7), (QStringList{"<html>", "<head>",
                                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
                                        "<title>Visagerie</title>", "<meta name=\"author\" content=\"Ombrix\">",
                                        "<meta name=\"generator\" content=\"Ombrix\">",
                                        "<script language=\"JavaScript\">"}));
    // b - 23 undoes bodyLine() and gives the length of the first script. The indexes below count
    // back from the body tag.
    EXPECT_EQ(l.mid(7, b - 23), HTML_Script_Calques());
    EXPECT_EQ(l[b - 16], QStringLiteral("</script>"));
    EXPECT_EQ(l[b - 15], QStringLiteral("<script language=\"JavaScript\">"));
    EXPECT_EQ(l.mid(b - 14, 12), HTML_Script_Popup());
    EXPECT_EQ(l[b - 2], QStringLiteral("</script>"));
    EXPECT_EQ(l[b - 1], QStringLiteral("</head>"));
    EXPECT_EQ(l[b], QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\" >"));
    EXPECT_EQ(l[b + 1], QStringLiteral("<table cellspacing=\"0\" width=\"100%\"  border=\"1\" bordercolordark=\"white\" "
                                     "bordercolorlight=\"black\">"));
    EXPECT_EQ(l[b + 2], QStringLiteral("<tr>"));

    // A background picture is copied and named; the body of a one-page name list starts the layer.
    settings.txtBkg = jpeg(QStringLiteral("fond d'écran.jpg"), 8, 8);
    settings.cboTri[0] = 1;
    settings.chkTri[0] = 0;
    // In the file name the space and the apostrophe are percent-encoded, while é stays as it is.
    // The index b still fits, because these settings change the body tag and not the number of
    // lines before it.
    EXPECT_EQ(head(QStringLiteral("Durand"))[b],
              QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\" "
                             "OnLoad=\"ombrix_init_float_layers('layer1', 2);\" background=\"ombrix_images/"
                             "fond%20d%27écran.jpg\" >"));
    settings.txtBkg = dir.path() + QStringLiteral("/absent.jpg");
    EXPECT_FALSE(head(QStringLiteral("Durand"))[b].contains(QLatin1String("background")));
}

TEST_F(Head, GroupListLinksEveryGroup)
{
    // Bio is the start of Biologie, and Martin of Martinez, so matching by prefix would lose a
    // link.
    QList<Person> p = named({QStringLiteral("Durand")}, QStringLiteral("Biologie"));
    p += named({QStringLiteral("Martin"), QStringLiteral("Martinez")}, QStringLiteral("Bio"));
    p += named({QStringLiteral("Petit")}, QStringLiteral("A & <B>"));
    setPersons(p);
    const QString perGroup = lineWith(head(QStringLiteral("Bio")), QStringLiteral("<div id=\"layer1\""));
    // One group name takes two forms here. In the file name the space and the angle bracket next
    // to it give a single underscore, and the ampersand stays, written %26 in the link. The
    // visible text uses HTML entities.
    EXPECT_EQ(perGroup, kDivTahoma + "Service : <br><a href=\"classe_a_%26_b_.htm\">A &amp; &lt;B&gt;</a><br>"
                                     "<a href=\"classe_bio.htm\">Bio</a><br>"
                                     "<a href=\"classe_biologie.htm\">Biologie</a><br></div>");
    settings.chkTri[0] = 0;
    const QStringList onePage = head(QStringLiteral("Bio"));
    EXPECT_EQ(lineWith(onePage, QStringLiteral("<div id=\"layer1\"")),
              kDivTahoma + "Service : <br><a href=\"#A &amp; &lt;B&gt;\">A &amp; &lt;B&gt;</a><br><a href=\"#Bio\">Bio</a><br>"
                           "<a href=\"#Biologie\">Biologie</a><br></div>");
    // The group-title row shows the field title; the surname row lists every surname.
    EXPECT_TRUE(lineWith(onePage, QStringLiteral("pt;\">Service")).endsWith(QLatin1String("pt;\">Service")));
    // Surnames run in alphabetical order across the groups; in group order Petit would come first.
    // The separator follows the last name too.
    EXPECT_EQ(lineWith(onePage, QStringLiteral("#Martinez")),
              QStringLiteral("<a href=\"#Durand\">Durand</a> - <a href=\"#Martin\">Martin</a> - "
                             "<a href=\"#Martinez\">Martinez</a> - <a href=\"#Petit\">Petit</a> - </font></p>"));

    // Every level-1 value empty: the list shows its title only.
    setPersons(named({QStringLiteral("Durand")}, QString()));
    EXPECT_EQ(lineWith(head(QString()), QStringLiteral("<div id=\"layer1\"")), kDivTahoma + "Service : <br></div>");
}

TEST_F(Head, SurnameRowBreaksAfterTheTenth)
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
    setPersons(named(names));
    const QStringList l = head(QStringLiteral("Chimie"));
    QString tenth, rest;
    // After the tenth name the break replaces the separator and ends the output line, so names 11
    // and 12 form a line of their own.
    for (int i = 1; i <= 10; ++i)
        tenth += QStringLiteral("<a href=\"#N%1\">N%1</a>").arg(i, 2, 10, QLatin1Char('0')) + (i < 10 ? " - " : "<br>");
    rest = QStringLiteral("<a href=\"#N11\">N11</a> - <a href=\"#N12\">N12</a> - </font></p>");
    // indexOf compares whole lines and gives -1 when none is equal, so the ASSERT also keeps l[at
    // - 1] in range.
    const int at = int(l.indexOf(tenth));
    ASSERT_GT(at, 0);
    EXPECT_EQ(l[at - 1], QString(15, u' ') + "<td width=\"88%\" colspan=\"3\"><p align=\"center\">"
                                             "<font face=\"MS Sans Serif\" size=\"1\">");
    EXPECT_EQ(l[at + 1], rest);
}

TEST_F(Head, LetterBarAndHomeLink)
{
    // Morel and martin share M, Émile counts as E and 1er has no letter, so the bar links B, E and
    // M and leaves the rest plain.
    setPersons(named({QStringLiteral("Bernard"), QStringLiteral("Morel"), QStringLiteral("martin"),
                      QStringLiteral("Émile"), QStringLiteral("1er")}));
    settings.cboTri[0] = 1;
    settings.chkTri[0] = 0;
    const QStringList l = head(QStringLiteral("Bernard"));
    EXPECT_EQ(lineWith(l, QStringLiteral("<div id=\"layer1\"")),
              kDivTahoma + "Nom : <br><b>A</b>  <a href=\"#B\"><b>B</b></a>  <b>C</b>  <b>D</b>  "
                           "<a href=\"#E\"><b>E</b></a><br>"
                           "<b>F</b>  <b>G</b>  <b>H</b>  <b>I</b>  <b>J</b><br>"
                           "<b>K</b>  <b>L</b>  <a href=\"#M\"><b>M</b></a>  <b>N</b>  <b>O</b><br>"
                           "<b>P</b>  <b>Q</b>  <b>R</b>  <b>S</b>  <b>T</b><br>"
                           "<b>U</b>  <b>V</b>  <b>W</b>  <b>X</b>  <b>Y</b><br><b>Z</b>  </div>");
    EXPECT_EQ(l[l.indexOf(lineWith(l, QStringLiteral("<div id=\"layer1\""))) + 1], QStringLiteral("</font></p>"));
    // No surname row in name order.
    EXPECT_TRUE(lineWith(l, QStringLiteral("MS Sans Serif\" size=\"1\"")).isEmpty());

    settings.chkTri[0] = 1;
    // With a page for each name the letter bar is gone from the page, and a link to the name's
    // letter on the index takes its place.
    const QStringList home = head(QStringLiteral("Émile"));
    EXPECT_TRUE(lineWith(home, QStringLiteral("<div id=\"layer1\"")).isEmpty());
    const int at = int(home.indexOf(QStringLiteral("<p align=\"center\"><font size=\"2\" face=\"Tahoma\">Nom : <br>"
                                                   "<a href=\"index.htm#E\">")));
    ASSERT_GT(at, 0);
    EXPECT_EQ(home[at + 1], QStringLiteral("Accueil</a></font></p>"));
    EXPECT_EQ(home[at + 2], QStringLiteral("    </td>"));
    // The home link names the anchor of the name's letter, "_" for a name that starts with no letter.
    const struct {
        const char *group, *anchor;
    } homes[] = {{"martin", "M"}, {"1er", "_"}, {"Œdipe", "O"}, {" Ñuñez", "N"}, {"", "_"}};
    // Œ counts as O and Ñ as N, and a leading space is skipped. A digit and an empty name both
    // lead to the underscore.
    for (const auto &h : homes) {
        const QString link = QStringLiteral("<a href=\"index.htm#") + QString::fromUtf8(h.anchor) + "\">";
        // No layer is written in this mode, so the first line with Tahoma is the one that holds
        // the home link.
        EXPECT_TRUE(lineWith(head(QString::fromUtf8(h.group)), QStringLiteral("Tahoma")).endsWith(link)) << h.group;
    }
}

TEST_F(Head, TitleRows)
{
    setPersons(named({QStringLiteral("Durand")}));
    settings.txtTitre = QStringLiteral("A\r\nB\r\nC");
    settings.lblFont[0] = QStringLiteral("Arial ; 20 ; Gras");
    // Red sits in the lowest byte, as in Windows colour values, so 255 becomes #FF0000 and not
    // #0000FF.
    settings.lblFontColor[0] = 255;
    const QStringList l = head(QStringLiteral("Sciences  "));
    const QString open = QString(15, u' ')
                         + "<td width=\"100%\" colspan=\"3\"><p align=\"center\"><font color=\"#FF0000\" face=\"Arial\">"
                           "<span style=\"font-size:20pt;\"><b>";
    // Each CR LF pair in the title becomes one break, not two.
    const int at = int(l.indexOf(open + "A<br>B<br>C</b></font></span></p>"));
    ASSERT_GT(at, 0);
    // The group title opens with the same font as the title, and the two spaces at the end of the
    // group name are cut.
    EXPECT_EQ(l.mid(at + 1, 5), (QStringList{QString(15, u' ') + "</td>", QString(10, u' ') + "<tr>",
                                             open + "Sciences</b></font></span></p>", QString(15, u' ') + "</td>",
                                             QString(10, u' ') + "</tr>"}));
}
