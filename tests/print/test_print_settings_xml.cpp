/*
 * Checks how the print settings saved in a board's XML are read into the structures used for
 * layout, page planning, conditions and page choice. One helper builds a document that mixes
 * normal, empty and out-of-range values, and each test reads it through different functions. The
 * conditions and the page list are then followed one step further, through compilation and
 * evaluation or through parsePageList, to show that the text read is in the form those expect.
 */
#include "outputs/toolkit/FilterConditions.h"
#include "outputs/toolkit/PrintSettingsXml.h"
#include "outputs/toolkit/PrintText.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix::print;

namespace {
QDomDocument board(const QString &logoPath)
{
    const QString nb = QString(kSepLine);
    const QString list = QString(kSepList);
    // The placeholders stand for separator constants that can't be written inside the literal. The
    // logo path is put in last, so that nothing in it is taken for a placeholder.
    QString xml = QStringLiteral(
        "<DONNEES><COLONNES><COL NameCOL=\"NOM\"/><COL NameCOL=\"PRENOM\"/><COL NameCOL=\"Ville\"/>"
        "<COL NameCOL=\"Classe\"/><COL NameCOL=\"Photo\"/><COL NameCOL=\"Note\"/></COLONNES>"
        "<PARAMETRES><PRINT><PRINTDisposition><PRINTTitre_Texte>Classe{NB}de 6e</PRINTTitre_Texte>"
        "<PRINTTitre_Position></PRINTTitre_Position><PRINTType>5</PRINTType><PRINTPics_X>4</PRINTPics_X>"
        "<PRINTPics_Y>99</PRINTPics_Y><PRINTOrientation>1</PRINTOrientation></PRINTDisposition>"
        "<PRINTFiltre><PRINTViewLabel>1</PRINTViewLabel>"
        "<PRINTCOL PRINTNameCOL=\"NOM\"><PRINTCheckedCOL>þ</PRINTCheckedCOL></PRINTCOL>"
        "<PRINTCOL PRINTNameCOL=\"PRENOM\"><PRINTCheckedCOL>þ</PRINTCheckedCOL></PRINTCOL>"
        "<PRINTCOL PRINTNameCOL=\"Ville\"><PRINTCheckedCOL>þ</PRINTCheckedCOL></PRINTCOL>"
        "<PRINTCOL PRINTNameCOL=\"Classe\"><PRINTCheckedCOL>q</PRINTCheckedCOL></PRINTCOL>"
        "<PRINTCOL PRINTNameCOL=\"Photo\"><PRINTCheckedCOL>þ</PRINTCheckedCOL></PRINTCOL>"
        "<PRINTCOL PRINTNameCOL=\"Note\"><PRINTCheckedCOL></PRINTCheckedCOL></PRINTCOL></PRINTFiltre>"
        "<PRINTConditions LIST_CONDITIONS=\"1:{NB}Ville{NB}égal à{NB}Lyon{LIST}2:{NB}Note{NB}vide{NB}\">"
        "<PRINTConditions_Equation>1 OU 2</PRINTConditions_Equation></PRINTConditions>"
        "<PRINTMarges><PRINTMarge PRINTMargeValue=\"\"/><PRINTMarge PRINTMargeValue=\"35\"/>"
        "<PRINTMarge PRINTMargeValue=\"abc\"/><PRINTMarge PRINTMargeValue=\"500\"/>"
        "<PRINTMarge PRINTMargeValue=\"\"/><PRINTMarge PRINTMargeValue=\"8\"/></PRINTMarges>"
        "<PRINTTris><PRINTTri PRINTTriValue=\"4\"/><PRINTTri PRINTTriValue=\"-1\"/><PRINTTri PRINTTriValue=\"9\"/>"
        "<PRINTTri PRINTTriValue=\"\"/><PRINTTri_ChangePage PRINTTriValue_ChangePage=\"\"/>"
        "<PRINTTri_SautLigne PRINTTriValue_SautLigne=\"1\"/></PRINTTris>"
        "<PRINTOptions><PRINTLogo PRINTLogo_Path=\"{LOGO}\"><PRINTLogo_Adresse>Rue A{NB}Paris</PRINTLogo_Adresse>"
        "<PRINTLogo_Size>-15</PRINTLogo_Size></PRINTLogo>")
                      .replace(QStringLiteral("{NB}"), nb)
                      .replace(QStringLiteral("{LIST}"), list)
                      .replace(QStringLiteral("{LOGO}"), logoPath);
    // The options share one tag and differ only by position, so their order matters. Counting from
    // 0, item 9 is the empty one and item 16 holds the page list text.
    const char *options[] = {"0", "1", "1", "1", "1", "1", "1", "1", "1", "", "1", "1", "1", "1", "1", "1", "5; 8-9"};
    for (const char *o : options)
        xml += QStringLiteral("<PRINTOption PRINTOptionValue=\"%1\"/>").arg(QString::fromUtf8(o));
    // Here arg() works on this literal alone and not on the whole of xml, so a %1 in the logo path
    // would be left as it is.
    xml += QStringLiteral("</PRINTOptions><PRINTCommentaires><PRINTCommentaires_Position>0</PRINTCommentaires_Position>"
                          "<PRINTCommentaires_Texte>Bonne%1année</PRINTCommentaires_Texte></PRINTCommentaires>"
                          "</PRINT></PARAMETRES></DONNEES>")
               .arg(nb);
    QDomDocument doc;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(bool(doc.setContent(xml)));
    return doc;
}
} // namespace

TEST(PrintSettingsXml, PageLayout)
{
    // The folder and the logo in it are deleted when dir goes out of scope, so dir must live until
    // the layout has been read.
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QImage(40, 20, QImage::Format_RGB32).save(logo);
    const QDomDocument doc = board(logo);
    const PageLayoutSettings s = readPrintPageLayout(doc, 297, 210);
    EXPECT_FALSE(s.portrait);
    EXPECT_EQ(s.format, FormatRangees);
    EXPECT_EQ(s.across, 4);
    EXPECT_EQ(s.down, 4); // 99 is out of range: the default
    // Empty, non-numeric and too large values fall back to the margin's own default: 20 for the
    // first, third and fourth, 5 for the fifth. The valid 35 and 8 are kept.
    const double margins[] = {20, 35, 20, 20, 5, 8};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.margins[i], margins[i]) << i;
    // The stored line separator comes back as a CR LF pair, here and in the address.
    EXPECT_EQ(s.title, QStringLiteral("Classe\r\nde 6e"));
    EXPECT_EQ(s.titlePosition, 1);
    EXPECT_EQ(s.address, QStringLiteral("Rue A\r\nParis"));
    EXPECT_TRUE(s.logoInHeader);
    EXPECT_TRUE(s.logo.present);
    EXPECT_EQ(s.logo.boxWidth, 40);
    EXPECT_EQ(s.logo.boxHeight, 20);
    EXPECT_EQ(s.logo.sizePosition, 21); // "-15"
    EXPECT_TRUE(s.showSortTitles);      // empty option 9 reads as ticked
    EXPECT_TRUE(s.showLabels);
    // NOM and PRENOM are ticked as well but don't add to this count.
    EXPECT_EQ(s.printedFields, 2); // Ville and Note (empty mark is printed); Classe not; photo never
    EXPECT_FALSE(s.titlePicture.present);
}

TEST(PrintSettingsXml, MissingLogoFileMeansNoLogo)
{
    const PageLayoutSettings s = readPrintPageLayout(board(QStringLiteral("/nonexistent/logo.png")), 210, 297);
    EXPECT_FALSE(s.logo.present);
}

TEST(PrintSettingsXml, PagePlanAndConditions)
{
    const QDomDocument doc = board(QString());
    const PagePlanSettings p = readPrintPagePlan(doc);
    EXPECT_EQ(p.format, FormatRangees);
    EXPECT_EQ(p.sortLevel1, 4);
    // A negative sort column becomes 0, the same as no sorting on that level.
    EXPECT_EQ(p.sortLevel2, 0); // "-1"
    EXPECT_FALSE(p.coverPage);
    EXPECT_TRUE(p.newPageOnLevel1); // empty reads as ticked
    EXPECT_TRUE(p.newLineOnLevel2);
    EXPECT_TRUE(p.showSortTitles);
    EXPECT_EQ(p.commentsPosition, 0);
    EXPECT_EQ(p.commentsText, QStringLiteral("Bonne\r\nannée"));

    const ConditionSettings c = readPrintConditions(doc);
    // Each line holds a number, a column, an operator and a value; the equation refers to the
    // lines by that number.
    ASSERT_EQ(c.lines.size(), 2);
    EXPECT_EQ(c.equation, QStringLiteral("1 OU 2"));
    const CompiledConditions cc =
        CompiledConditions::compile(c.lines, c.equation, conditionFieldList(boardColumnTitles(doc)));
    ASSERT_TRUE(cc.isValid());
    // Town and note are captured by value because the inner lambda outlives the call that makes
    // it. Other columns answer with an empty string, which "vide" accepts, so a wrong column
    // number for the note would make the third check below fail.
    auto person = [](const QString &town, const QString &note) {
        return [town, note](const ConditionField &f) { return f.gridColumn == 2 ? town : f.gridColumn == 6 ? note : QString(); };
    };
    EXPECT_TRUE(cc.evaluate(person(QStringLiteral("LYON"), QStringLiteral("x")), -1, QString()));
    EXPECT_TRUE(cc.evaluate(person(QStringLiteral("Paris"), QString()), -1, QString()));
    EXPECT_FALSE(cc.evaluate(person(QStringLiteral("Paris"), QStringLiteral("x")), -1, QString()));

    // The choice carries the list as raw text; parsePageList expands "5; 8-9" to 5, 8 and 9.
    const PageChoice pages = readPrintPageChoice(doc);
    EXPECT_FALSE(pages.allPages);
    EXPECT_EQ(parsePageList(pages.pageListText).pages, QStringList({QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("9")}));
}
