// Golden lines of the page writers: page names, person cells and their links, head and
// navigation, scripts, and the look taken from the settings.
#include "Fixture.h"

#include "outputs/web/WebScripts.h"

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

namespace {

// The writers put a cell's own tags behind 15 spaces and its content behind 20. The tests compare
// whole lines, so a change of indentation in a writer shows up here as a failure.
const QString sp15(15, u' ');
const QString sp20(20, u' ');
// Separates several values inside one field. The expected results turn it into a line break in a
// label and into a semicolon between mail addresses.
const QChar nbsp(0x00A0);
// Splits a service text into parts chosen by value index: from "red¤green", index 1 gives "green"
// and index 3 gives "red".
const QChar cur(0x00A4);

// An empty subclass is enough to give these tests their own suite name. googletest builds a new
// fixture object for each test, so members changed in one test do not carry over to the next.
class Writers : public WebBoardTest {};

} // namespace

// Letters are lowered and lose their accents, dots stay, and a run of other characters becomes one
// underscore: " -- " gives "_", and so does the pair >" in the last case. A trailing space is not
// trimmed, hence "maths_".
TEST(WebText, SafePageNames)
{
    const struct {
        const char *text, *name;
    } cases[] = {
        {"Mon Groupe 2-B", "mon_groupe_2_b"},
        {"Été -- Groupe", "ete_groupe"},
        {"E\u0301te\u0301 -- Groupe", "ete_groupe"}, // accents as combining marks
        {"Classe_sciences physiques.htm", "classe_sciences_physiques.htm"},
        {"Maths ", "maths_"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a<b>\"c'd|e:f?g*h\\i;j,k", "a_b_c_d_e_f_g_h_i_j_k"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HTML_Nom_Page(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

TEST(WebText, EscapingForEachPlace)
{
    // The apostrophe passes through htmlText unchanged, while the double quote becomes a
    // reference. The result therefore fits text and attributes written in double quotes.
    EXPECT_EQ(htmlText(QStringLiteral("<script>\"a\" & 'b'")), QStringLiteral("&lt;script&gt;&quot;a&quot; &amp; 'b'"));
    EXPECT_EQ(relativeAddress(QStringLiteral("photo 12.jpg")), QStringLiteral("photo%2012.jpg"));
    // The percent sign must be encoded once only. If it were replaced after the other characters,
    // the %23 made from # would turn into %2523.
    EXPECT_EQ(relativeAddress(QStringLiteral("a#b?c%d\"e'f<g.jpg")), QStringLiteral("a%23b%3Fc%25d%22e%27f%3Cg.jpg"));
    // With true as second argument, the accents and the space stay as typed instead of becoming
    // percent codes.
    EXPECT_EQ(relativeAddress(QStringLiteral("élève 1.jpg"), true), QStringLiteral("élève 1.jpg"));
    // The text goes into a quoted string inside a javascript: address, which the browser
    // percent-decodes before running it. Quote and backslash get a backslash, and % becomes %25.
    // Without that last step %41 would reach the script as the letter A.
    EXPECT_EQ(scriptLinkString(QStringLiteral("x/'+alert(1)+'\\%41")), QStringLiteral("x/\\'+alert(1)+\\'\\\\%2541"));
    // The semicolon and the @ must survive because they structure the address list. Only the space
    // and the quote are encoded here.
    EXPECT_EQ(mailAddress(QStringLiteral("a@b.fr;c d@e.fr\"")), QStringLiteral("a@b.fr;c%20d@e.fr%22"));
    // A bare & would start another mailto field, so it becomes %26. The é is encoded from its two
    // UTF-8 bytes, C3 and A9.
    EXPECT_EQ(mailSubject(QStringLiteral("Réunion & co")), QStringLiteral("R%C3%A9union%20%26%20co"));
    const struct {
        const char *text, *link;
    } links[] = {
        {"https://ex.fr/a", "https://ex.fr/a"},
        {"  HTTP://EX.FR ", "HTTP://EX.FR"},
        {"www.ex.fr", "http://www.ex.fr"},
        {"javascript:alert(1)", ""},
        {"data:text/html,x", ""},
        {"../../etc/passwd", ""},
        {"httpfoo", ""},
    };
    for (const auto &l : links)
        EXPECT_EQ(dataWebLink(QString::fromUtf8(l.text)), QString::fromUtf8(l.link)) << l.text;
}

TEST(WebText, PageBytesAreWindows1252WithReferencesBeyond)
{
    PageText p;
    p.line(QStringLiteral("Élève € œ"));
    p.line(QStringLiteral("Ω 😀"));
    // The euro sign and œ have codes in Windows-1252, 80 and 9C, so they stay single bytes. Ω has
    // none and becomes a decimal reference. The emoji is two QChars but must give one reference,
    // 128512. In these literals a hex escape swallows any hex digit that follows it, so take care
    // when editing the letters after one.
    EXPECT_EQ(p.bytes(), QByteArray("\xC9l\xE8ve \x80 \x9C\r\n&#937; &#128512;\r\n"));
    // Accents as combining marks are written as the code page's letters, not as references.
    EXPECT_EQ(pageBytes(QStringLiteral("E\u0301le\u0300ve Zoe\u0308")), QByteArray("\xC9l\xE8ve Zo\xEB"));
}

// A page holding a value of hundreds of thousands of characters is encoded as it is written, in
// parts: its bytes are those of its whole text, accents written as combining marks composed with
// their letters wherever the parts are cut.
TEST(WebText, APageOfALongValueHasTheBytesOfItsWholeText)
{
    // The last: no character below U+0300 at all, the parts cut anyway, never inside a pair.
    for (const QString &pattern : {QStringLiteral("ae\u0301"), QStringLiteral("E\u0301le\u0300ve & <\u03A9> "),
                                   QStringLiteral("o\u0308\u0301\u0300"), QStringLiteral("\u4E2D\U0001F600")}) {
        QString value;
        // Whole patterns are added until the size is reached, so the value may slightly exceed
        // 300000 but never ends in the middle of a letter with its marks or of a surrogate pair.
        while (value.size() < 300000)
            value += pattern;
        PageText p;
        p.line(QStringLiteral("<p>"));
        p.putText(value);
        p.line(QStringLiteral("</p>"));
        // The reference text is built by hand: line() ends with CRLF, whereas putText() escapes
        // its text and adds no line end.
        const QString whole = QStringLiteral("<p>\r\n") + htmlText(value) + QStringLiteral("</p>\r\n");
        const QByteArray expected = pageBytes(whole);
        // bytes() must leave the content in place, since take() is called on the same page just
        // afterwards and has to return all of it.
        EXPECT_EQ(p.bytes(), expected) << qPrintable(pattern);
        const QList<QByteArray> parts = p.take();
        // One or two parts could still come from encoding everything at the end; more than two
        // show that the long value was cut on the way.
        EXPECT_GT(parts.size(), 2) << "encoded as it was written";
        QByteArray joined;
        for (const QByteArray &part : parts)
            joined += part;
        // The parts must join without any separator, in the order returned, to give the same bytes
        // as encoding in one go.
        EXPECT_EQ(joined, expected);
        EXPECT_TRUE(p.bytes().isEmpty()) << "the page starts again empty";
    }
}

TEST(WebState, CellWidthsColoursAndFonts)
{
    // The widths are 88 percent shared among the columns and rounded to the nearest whole number:
    // 88 / 3 = 29.33 gives 29, and 88 / 5 = 17.6 gives 18. The cells expected further down are 29%
    // wide.
    const int widths[] = {88, 44, 29, 22, 18, 15, 13, 11};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(cellWidth(n), QString::number(widths[n - 1])) << n;
    WebExportSettings s;
    s.txtDirWWW = QStringLiteral("/srv/site");
    // Colours are numbers with red in the lowest byte and blue in the third, the reverse of the
    // HTML order. So 255 becomes #FF0000 and 0x00FF0000 becomes #0000FF. The three entries are for
    // title, name and label, in that order.
    s.lblFontColor = {0, 255, 0x00FF0000};
    s.picColor3 = 0x00C0FFEE;
    // A font is stored as name, size and style between semicolons, with or without spaces around
    // them. Entry 1 is deliberately not set in this test, so the name font checked below shows the
    // default.
    s.lblFont[0] = QStringLiteral("Arial ; 12 ; Gras italique");
    s.lblFont[2] = QStringLiteral("Verdana; 9; Italique");
    const WebGeneratorState st = fillWebState(s);
    EXPECT_EQ(st.HTML_Couleur_Titre, QStringLiteral("#000000"));
    EXPECT_EQ(st.HTML_Couleur_Nom, QStringLiteral("#FF0000"));
    EXPECT_EQ(st.HTML_Couleur_Libelle, QStringLiteral("#0000FF"));
    EXPECT_EQ(st.HTML_Couleur_Fond, QStringLiteral("#EEFFC0"));
    // The last two characters are the bold flag, then the italic flag: "11" is both, "10" bold
    // only and "01" italic only. Joining the values lets one comparison cover the whole font.
    EXPECT_EQ(st.HTML_Police_Titre + u'|' + st.HTML_Taille_Titre + u'|' + st.HTML_Gras_Titre + st.HTML_Italique_Titre,
              QStringLiteral("Arial|12|11"));
    EXPECT_EQ(st.HTML_Police_Nom + u'|' + st.HTML_Taille_Nom + u'|' + st.HTML_Gras_Nom + st.HTML_Italique_Nom,
              QStringLiteral("Tahoma|10|10"));
    EXPECT_EQ(st.HTML_Police_Libelle + u'|' + st.HTML_Taille_Libelle + u'|' + st.HTML_Gras_Libelle
                  + st.HTML_Italique_Libelle,
              QStringLiteral("Verdana|9|01"));
    EXPECT_EQ(st.HTML_Dossier_Images, QStringLiteral("/srv/site/ombrix_images"));
}

TEST(WebScriptsText, LetterOfAName)
{
    // Leading spaces are skipped, then the first character decides: accents are removed and the
    // letter is put in upper case. Œ and Æ have no Unicode decomposition, so removing accents
    // alone cannot give O and A. Digits, apostrophes, Greek letters and blank names all fall under
    // "_".
    const struct {
        const char *name, *letter;
    } cases[] = {{"Morel", "M"}, {"martin", "M"}, {"Émile", "E"}, {"èva", "E"}, {"Ôdile", "O"}, {"Œdipe", "O"},
                 {"Æsa", "A"}, {"Çelik", "C"}, {"Ñuñez", "N"}, {"  Zoé", "Z"}, {"1er", "_"}, {"'t Hooft", "_"},
                 {"", "_"}, {"   ", "_"}, {"Ωmega", "_"}};
    for (const auto &k : cases)
        EXPECT_EQ(nameLetter(QString::fromUtf8(k.name)), QString::fromUtf8(k.letter)) << k.name;
}

TEST(WebScriptsText, FixedScripts)
{
    // The size is asserted first because the checks below index the list up to 11, and reading
    // past its end would stop the whole test program.
    ASSERT_EQ(HTML_Script_Popup().size(), 12);
    EXPECT_EQ(HTML_Script_Popup()[1], QStringLiteral("function na_open_window(name, url, left, top, width, height, "
                                                     "toolbar, menubar, statusbar, scrollbar, resizable)"));
    EXPECT_EQ(HTML_Script_Popup()[10], QString());
    // The leading slashes make this line a script comment, so the end of the HTML comment is not
    // read as script code.
    EXPECT_EQ(HTML_Script_Popup()[11], QStringLiteral("// -->"));
    // The floating layer: the standard DOM only, nothing of the old browsers' own objects.
    const QString layers = HTML_Script_Calques().join(u'\n');
    EXPECT_EQ(HTML_Script_Calques().first(), QStringLiteral("<!--"));
    EXPECT_EQ(HTML_Script_Calques().last(), QStringLiteral("// -->"));
    for (const char *gone : {"document.layers", "document.all", "pixelLeft", "pixelTop", "navigator.appName"})
        EXPECT_FALSE(layers.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(layers.contains(QStringLiteral("layer = document.getElementById(name);")));
    // The search is exact, so the two leading spaces and the 200 millisecond interval are both
    // part of what is checked.
    EXPECT_TRUE(layers.contains(QStringLiteral("  document._fl_interval = setInterval(ombrix_process_float_layers, 200);")));
}

TEST_F(Writers, PhotoCellOfA300By400Photo)
{
    // The fields of a person are surname, first name, service, function, photo path, and finally
    // the web or mail address.
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Marie"), QStringLiteral("Sciences"), QString(),
                 jpeg(QStringLiteral("photo 12.jpg"), 300, 400), QStringLiteral("https://ex.fr/d")}});
    WriterRig rig(settings, grid, entries());
    HTML_Cellule_Photo(rig.c, 1, QStringLiteral("Sciences"));
    // The photo is scaled to a height of 165 with its proportions kept: 300 * 165 / 400 = 123.75,
    // rounded to 124. The space in the file name stays as it is in the pop-up address but becomes
    // %20 in the image source.
    EXPECT_EQ(rig.take(), (QStringList{
                              sp15 + QStringLiteral("<td width=\"29%\">"),
                              sp20 + QStringLiteral("<p align=\"center\"><a name=\"Durand\"></a><a name=\"Sciences\"></a>"
                                                    "<a href=\"javascript:na_open_window('win', 'ombrix_images/photo 12.jpg', "
                                                    "0, 0, 800, 600, 0, 0, 0, 1, 1)\" target=\"_self\">"),
                              QStringLiteral("<img src=\"ombrix_images/photo%2012.jpg\" Width=\"124\" Height=\"165\" Border=\"0\">"),
                              QStringLiteral("</a>"),
                              sp15 + QStringLiteral("</td>"),
                          }));

    // A link on the photo to the person's web address closes before the pop-up link.
    settings.chkRef[2] = 1;
    // Entry 3 of the link choice is the person's address, as the href expected below shows.
    settings.cboLink[0] = 3;
    WriterRig linked(settings, grid, entries());
    linked.c.K = 0;
    // This call leads to the single anchor "D", the first letter, where the first call gave one
    // anchor for the surname and one for the heading.
    HTML_Cellule_Photo(linked.c, 1, QStringLiteral("Durand"));
    const QStringList l = linked.take();
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[1], sp20 + QStringLiteral("<p align=\"center\"><a name=\"D\"></a><a href=\"javascript:na_open_window('win', "
                                          "'ombrix_images/photo 12.jpg', 0, 0, 800, 600, 0, 0, 0, 1, 1)\" target=\"_self\">"));
    EXPECT_EQ(l[2], QStringLiteral("<a href=\"https://ex.fr/d\" title=\"https://ex.fr/d\"><img src=\"ombrix_images/photo%2012.jpg\" "
                                   "Width=\"124\" Height=\"165\" Border=\"0\">"));
    EXPECT_EQ(l[3], QStringLiteral("</a>"));
    // There is one closing tag for each of the two nested links, the address link inside and the
    // pop-up link outside.
    EXPECT_EQ(l[4], QStringLiteral("</a>"));
}

TEST_F(Writers, PhotoCellWithoutAShownPhoto)
{
    // The extension promises a photo but the content is plain text, so a writer that trusted the
    // file name would fail this case.
    QFile notImage(dir.path() + QStringLiteral("/texte.jpg"));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    notImage.write("pas une image");
    // Closing the file flushes the text to disk before the writer tries to read it as an image.
    notImage.close();
    // In turn: no path, a file that does not exist, a file that is not an image, and a folder.
    // Each must give the same cell.
    const QString cases[] = {QString(), dir.path() + QStringLiteral("/absente.jpg"), notImage.fileName(), dir.path()};
    for (const QString &photo : cases) {
        setPersons({{QStringLiteral("Durand"), QStringLiteral("Marie"), QStringLiteral("Sciences"), QString(), photo, {}}});
        WriterRig rig(settings, grid, entries());
        HTML_Cellule_Photo(rig.c, 1, QStringLiteral("Sciences"));
        // Without an image no line break follows the anchors, so the end of the cell, with its 15
        // spaces, sits on the same output line.
        EXPECT_EQ(rig.take(), (QStringList{sp15 + QStringLiteral("<td width=\"29%\">"),
                                           sp20 + QStringLiteral("<p align=\"center\"><a name=\"Durand\"></a><a name=\"Sciences\"></a>")
                                               + sp15 + QStringLiteral("</td>")}))
            << qPrintable(photo);
    }
}

TEST_F(Writers, NameCellForms)
{
    setPersons({{QStringLiteral("de la fontaine"), QStringLiteral("jean"), {}, {}, {}, {}},
                {QStringLiteral("Martin"), QString(), {}, {}, {}, {}}});
    // Each word of the surname gets a capital, and the capitals option affects the surname only.
    // In the last case the first name is empty although it should come first, and no stray space
    // may be left before "MARTIN".
    const struct {
        int firstNameFirst, capitals, row;
        const char *text;
    } cases[] = {
        {0, 0, 1, "De La Fontaine Jean"},
        {1, 0, 1, "Jean De La Fontaine"},
        {0, 1, 1, "DE LA FONTAINE Jean"},
        {1, 1, 2, "MARTIN"},
    };
    for (const auto &k : cases) {
        settings.chkRef[3] = k.firstNameFirst;
        settings.chkRef[4] = k.capitals;
        WriterRig rig(settings, grid, entries());
        HTML_Cellule_Nom(rig.c, k.row);
        EXPECT_EQ(rig.take(), (QStringList{sp15 + QStringLiteral("<td width=\"29%\">"),
                                           sp20 + QStringLiteral("<p align=\"center\"><font color=\"#000000\" face=\"Tahoma\">"
                                                                 "<span style=\"font-size:10pt;\"><b>")
                                               + QString::fromUtf8(k.text),
                                           QStringLiteral("</b></font></span></p>"), sp15 + QStringLiteral("</td>")}))
            << k.text;
    }
    WriterRig rig(settings, grid, entries());
    // Rows of persons count from 1. Row 0 stands for an empty place, for which both writers must
    // produce nothing, not even an empty cell.
    HTML_Cellule_Nom(rig.c, 0);
    HTML_Cellule_Libelle(rig.c, 0, 0);
    EXPECT_TRUE(rig.take().isEmpty());
}

TEST_F(Writers, NameLinks)
{
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Marie"), {}, {}, {}, QStringLiteral("a@b.fr") + nbsp + "c@d.fr"},
                {QStringLiteral("Petit"), QStringLiteral("Paul"), {}, {}, {}, QString()},
                {QStringLiteral("Roux"), QStringLiteral("Léa"), {}, {}, {}, QStringLiteral("javascript:alert(1)")}});
    const QString plain = QStringLiteral("<font color=\"#000000\" face=\"Tahoma\">");
    const QString blue = QStringLiteral("<font color=\"blue\" face=\"Tahoma\">");
    // An empty address is treated differently by the two kinds of link: a mail link is still
    // written, with nothing after "mailto:", while a web link is left out. A web address with
    // another scheme also gives plain text.
    const struct {
        int optLink, row;
        const char *subject;
        QString expected;
        // The default lets a case leave this value out; only the last one turns the tooltip off.
        int infoBulle = 1;
    } cases[] = {
        {1, 1, "Réunion", QStringLiteral("<a href=\"mailto:a@b.fr;c@d.fr?subject=R%C3%A9union\" title=\"a@b.fr;c@d.fr\">") + blue},
        {1, 2, "", QStringLiteral("<a href=\"mailto:\" title=\"\">") + blue},
        {0, 2, "", plain},
        {0, 3, "", plain},
        // Without the tooltip the link ends right after its address (it had a second quote).
        {1, 1, "", QStringLiteral("<a href=\"mailto:a@b.fr;c@d.fr\">") + blue, 0},
    };
    for (const auto &k : cases) {
        settings.chkInfoBulle = k.infoBulle;
        settings.chkRef[0] = 1;
        settings.optLink = k.optLink;
        // The address column is chosen separately for each kind of link: index 0 serves web links
        // and index 1 mail links. Only the one that optLink selects is filled in.
        settings.cboLink = {k.optLink == 0 ? 3 : 0, k.optLink == 1 ? 3 : 0};
        settings.txtSujet = QString::fromUtf8(k.subject);
        WriterRig rig(settings, grid, entries());
        // The return value must be true exactly when a link was opened. The font tag is written in
        // both cases, blue inside a link and in the title colour otherwise.
        EXPECT_EQ(HTML_Lien(rig.c, 0, k.row), k.expected != plain);
        EXPECT_EQ(rig.c.page.text(), k.expected) << k.row;
    }
}

TEST_F(Writers, LabelCellLinesAndLinks)
{
    settings.flgNameCol[2].shown = QStringLiteral("q");
    const QString open = sp20 + QStringLiteral("<p align=\"center\"><font color=\"#000000\" face=\"Tahoma\">"
                                               "<span style=\"font-size:8pt;\">");
    const QString close = QStringLiteral("</font></span></p>");
    // The five last numbers are toolbar, menu bar, status bar, scroll bar and resizing, as in
    // na_open_window. A web page opens with all of them, while a photo's window has only the last
    // two.
    auto popup = [](const QString &url) {
        return QStringLiteral("<a href=\"javascript:na_open_window('win', '") + url
               + QStringLiteral("', 0, 0, 800, 600, 1, 1, 1, 1, 1)\" target=\"_self\">");
    };
    // Index 0 lists the service and the function on separate lines, and empty parts are skipped,
    // so two separators alone leave just "Prof" with no break before it. A web link puts its text
    // on a new output line, whereas a mail link stays on one. An address containing a space is not
    // linked.
    const struct {
        QString service, fonction;
        int valueIndex;
        QStringList cellLines; // the lines between the cell's opening and its "</td>"
    } cases[] = {
        {QStringLiteral("a") + nbsp + "b", QStringLiteral("c"), 0, {open + "a<br>b<br>c" + close}},
        {QStringLiteral("red") + cur + "green", {}, 1, {open + "green" + close}},
        {QStringLiteral("red") + cur + "green", {}, 3, {open + "red" + close}},
        {QStringLiteral("www.site.fr"), {}, 0, {open + popup("http://www.site.fr"), "www.site.fr</a>" + close}},
        {QStringLiteral("Chimie"), QStringLiteral("HTTP://X.FR/p?a=1&b=2"), 0,
         {open + "Chimie<br>" + popup("HTTP://X.FR/p?a=1&amp;b=2"), "HTTP://X.FR/p?a=1&amp;b=2</a>" + close}},
        {QStringLiteral("jean@ex.fr"), {}, 0, {open + "<a href=\"mailto:jean@ex.fr\">jean@ex.fr</a>" + close}},
        {QStringLiteral("jean @ex.fr"), {}, 0, {open + "jean @ex.fr" + close}},
        {QStringLiteral("javascript:alert(1)"), {}, 0, {open + "javascript:alert(1)" + close}},
        {QStringLiteral("http://x/'+alert(1)+'"), {}, 0,
         {open + popup("http://x/\\'+alert(1)+\\'"), "http://x/'+alert(1)+'</a>" + close}},
        {QStringLiteral("<b>\"x\"</b>@y"), {}, 0,
         {open + "<a href=\"mailto:%3Cb%3E%22x%22%3C%2Fb%3E@y\">&lt;b&gt;&quot;x&quot;&lt;/b&gt;@y</a>" + close}},
        {QString(cur) + cur, QStringLiteral("Prof"), 0, {open + "Prof" + close}},
    };
    for (const auto &k : cases) {
        setPersons({{QStringLiteral("Durand"), QStringLiteral("Marie"), k.service, k.fonction, {}, {}}});
        WriterRig rig(settings, grid, entries());
        HTML_Cellule_Libelle(rig.c, 1, k.valueIndex);
        const QStringList l = rig.take();
        // The first and last lines are checked on their own and the rest with mid(), so at least
        // two lines must exist before going on.
        ASSERT_GE(l.size(), 2);
        EXPECT_EQ(l.first(), sp15 + QStringLiteral("<td width=\"29%\" valign=\"top\">"));
        EXPECT_EQ(l.last(), sp15 + QStringLiteral("</td>"));
        EXPECT_EQ(l.mid(1, l.size() - 2), k.cellLines) << qPrintable(k.service);
    }

    // Introductory texts, and no label cell when the labels are off.
    settings.flgNameCol[0].intro = QStringLiteral(" Service : ");
    // The introductory text set above loses its leading space but keeps the one after the colon,
    // which separates it from the value.
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Marie"), QStringLiteral("Chimie"), {}, {}, {}}});
    {
        WriterRig rig(settings, grid, entries());
        HTML_Cellule_Libelle(rig.c, 1, 0);
        // value(1) gives an empty string when the list is too short, so a missing line fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(rig.take().value(1), open + "Service : Chimie" + close);
    }
    settings.chkSousLabel = 0;
    WriterRig rig(settings, grid, entries());
    HTML_Cellule_Libelle(rig.c, 1, 0);
    EXPECT_TRUE(rig.take().isEmpty());
}

TEST_F(Writers, SpacerRowAndPageEnd)
{
    // The number of labels per row sets the colspan, so the blank cell stretches across all four
    // columns.
    settings.lblNbrEtq = 4;
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Marie"), {}, {}, {}, {}}});
    WriterRig rig(settings, grid, entries());
    rig.c.pageName = QStringLiteral("p.htm");
    HTML_Ligne_Vide(rig.c);
    EXPECT_EQ(rig.take(), (QStringList{QString(10, u' ') + "<tr>",
                                       sp15 + "<td width=\"100%\" colspan=\"4\"><p align=\"center\"><p>&nbsp;</p>",
                                       sp15 + "</td>", QString(10, u' ') + "</tr>"}));
}

TEST_F(Writers, TitleTexts)
{
    // Each line is trimmed and escaped, and line ends become <br>. Escaping has to come before the
    // breaks are inserted, or the breaks would show as text. A final line end is kept: "  A  "
    // followed by CRLF gives "A<br>".
    const struct {
        QString typed, shown;
    } cases[] = {
        {QStringLiteral("A\r\nB\r\nC"), QStringLiteral("A<br>B<br>C")},
        {QStringLiteral("  A  \r\n"), QStringLiteral("A<br>")},
        {QString(), QString()},
        {QStringLiteral("<b>x</b> & co"), QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; co")},
    };
    for (const auto &k : cases)
        EXPECT_EQ(htmlTitle(k.typed), k.shown) << qPrintable(k.typed);
}
