// A person whose name holds hundreds of thousands of characters (a workbook's cell imported whole):
// every print layout prints no more of the name than a grid shows, the other persons whole, and its
// names index holds the name cut the same way.
#include "PrintJobFixture.h"

#include "platform/FlexGrid.h"

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

namespace {
struct LongNameCase {
    const char *layout;
    int format;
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
    for (const print::CanvasOp &op : canvas.texts()) {
        EXPECT_LE(op.text.size(), FlexGridModel::kShownChars + 200) << op.text.left(80).toStdString();
        all += op.text + u'\n';
    }
    // The name's label, too tall for its cell in a layout of cells, is left out after the height
    // warning; the other person is printed whole.
    EXPECT_TRUE(all.contains(QStringLiteral("Paul")));
    EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
    ASSERT_EQ(r.nameIndex.size(), 2);
    for (const QString &entry : r.nameIndex)
        EXPECT_LE(entry.size(), 3 * FlexGridModel::kShownChars) << entry.left(80).toStdString();
    EXPECT_TRUE(r.nameIndex.join(u'|').contains(QStringLiteral("Dupont Lyon école"), Qt::CaseInsensitive));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LongNamePrint,
                         ::testing::Values(LongNameCase{"Portrait", 0}, LongNameCase{"Paysage", 2},
                                           LongNameCase{"Colonnes", 4}, LongNameCase{"Rangees", 5}),
                         [](const ::testing::TestParamInfo<LongNameCase> &i) { return std::string(i.param.layout); });
