// A person whose name holds hundreds of thousands of characters (a workbook's cell imported whole):
// every print layout prints the other persons whole. A layout of cells prints no more of the name
// than its cell can show, its names index holds the name cut the same way, and the job's end names
// the person cut; a layout of columns or rows, whose text may take the page, indexes the name whole,
// prints it cut to what its row holds at 1 point, and names her for that.
#include "PrintJobFixture.h"

#include "platform/grid/FlexGrid.h"

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

namespace {
struct LongNameCase {
    const char *layout;
    int format;
    bool cut; // the name is longer than a cell of the layout can show
};
class LongNamePrint : public PrintJobTest, public ::testing::WithParamInterface<LongNameCase> {};
} // namespace

TEST_P(LongNamePrint, TheNameIsCutWherePrintedAndIndexed)
{
    QString name = QStringLiteral("Dupont");
    while (name.size() < 400000)
        name += QStringLiteral(" Lyon école");
    name += QStringLiteral(" FINDUNOM");
    setPersons({{name, QStringLiteral("Léa"), QStringLiteral("Accueil"), QStringLiteral("Cheffe"), QString()},
                {QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("Accueil"), QStringLiteral("Agent"),
                 QString()}});
    s.optFormat = GetParam().format;
    s.chkTitre = {1, 1};
    s.chkTri = {1, 0, 0, 0};
    s.chkOption[6] = 1; // the names index
    print::RecordingCanvas canvas(210, 297);
    const printlayouts::PrintJobResult r = print(canvas, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed) << r.error.toStdString();
    QString all;
    for (const print::CanvasOp &op : canvas.texts())
        all += op.text + u'\n';
    // The name's label, too tall for its cell at the smallest size, is cut there after the height
    // warning; the other person is printed whole.
    EXPECT_TRUE(all.contains(QStringLiteral("Paul")));
    ASSERT_EQ(r.nameIndex.size(), 2);
    const QString index = r.nameIndex.join(u'|');
    EXPECT_TRUE(index.contains(QStringLiteral("Dupont Lyon école"), Qt::CaseInsensitive));
    EXPECT_EQ(index.contains(QStringLiteral("FINDUNOM")), !GetParam().cut);
    if (!GetParam().cut) {
        // Whole in the index; in its row the label is cut to what the row holds at 1 point, and the
        // end names her for that alone.
        EXPECT_FALSE(r.endReport.contains(QStringLiteral("trop longs pour être placés en entier")))
            << r.endReport.left(500).toStdString();
        EXPECT_TRUE(r.endReport.contains(QStringLiteral("trop longs pour leur case"))) << r.endReport.left(500).toStdString();
        EXPECT_TRUE(r.endReport.contains(QStringLiteral("(ligne 1)")));
        EXPECT_LT(r.endReport.size(), 1000); // her name listed shortened
        EXPECT_FALSE(r.endReport.contains(QStringLiteral("Paul")));
        EXPECT_TRUE(all.contains(QStringLiteral("Dupont Lyon"), Qt::CaseInsensitive)) << all.left(500).toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
        return;
    }
    EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
    for (const QString &entry : r.nameIndex)
        EXPECT_LT(entry.size(), name.size()) << entry.left(80).toStdString();
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("trop longs pour être placés en entier"))) << r.endReport.left(500).toStdString();
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("Léa DUPONT LYON ÉCOLE")) || r.endReport.contains(QStringLiteral("Léa Dupont Lyon école")))
        << r.endReport.left(500).toStdString();
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("(ligne 1)")));
    EXPECT_FALSE(r.endReport.contains(QStringLiteral("Paul")));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LongNamePrint,
                         ::testing::Values(LongNameCase{"Portrait", 0, true}, LongNameCase{"Paysage", 2, true},
                                           LongNameCase{"Colonnes", 4, false}, LongNameCase{"Rangees", 5, false}),
                         [](const ::testing::TestParamInfo<LongNameCase> &i) { return std::string(i.param.layout); });

namespace {
class FieldsAfterLongNamePrint : public PrintJobTest, public ::testing::WithParamInterface<LongNameCase> {};
} // namespace

// The values printed after a giant name (its service and function) keep their place in the cell, at
// worst cut: the name cannot push them out of the page.
TEST_P(FieldsAfterLongNamePrint, KeepTheirPlaceInTheCell)
{
    QString name = QStringLiteral("Dupont");
    while (name.size() < 400000)
        name += QStringLiteral(" Lyon école");
    name += QStringLiteral(" FINDUNOM");
    setPersons({{name, QStringLiteral("Léa"), QStringLiteral("Comptabilité"), QStringLiteral("Cheffe"), QString()},
                {QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("Accueil"), QStringLiteral("Agent"),
                 QString()}});
    s.optFormat = GetParam().format;
    s.flgNameCol[0].shown = QStringLiteral("þ");
    s.flgNameCol[1].shown = QStringLiteral("þ");
    s.chkSousLabel = 1;
    print::RecordingCanvas canvas(210, 297);
    const printlayouts::PrintJobResult r = print(canvas, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed) << r.error.toStdString();
    QString all;
    for (const print::CanvasOp &op : canvas.texts())
        all += op.text + u'\n';
    EXPECT_TRUE(all.contains(QStringLiteral("Comptabilit"))) << r.endReport.left(500).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Cheffe"))) << r.endReport.left(500).toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
    EXPECT_TRUE(all.contains(QStringLiteral("Agent")));
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("(ligne 1)"))) << r.endReport.left(500).toStdString();
}

INSTANTIATE_TEST_SUITE_P(CellLayouts, FieldsAfterLongNamePrint,
                         ::testing::Values(LongNameCase{"Portrait", 0, true}, LongNameCase{"Paysage", 2, true}),
                         [](const ::testing::TestParamInfo<LongNameCase> &i) { return std::string(i.param.layout); });
