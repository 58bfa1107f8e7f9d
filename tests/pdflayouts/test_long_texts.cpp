// A person whose name holds hundreds of thousands of characters (a workbook's cell imported whole):
// every layout writes a valid file whose other persons are whole. A layout of cells (and a business
// card) places the name as far as its cell can show it and its end box names the person cut, with
// the characters kept; a layout of columns or rows, whose text may take the page, keeps it whole
// (its index and bookmarks) but writes it cut to what its row holds at size 1, and names her for that.
#include "Fixture.h"

#include "platform/grid/FlexGrid.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace pltest;
using namespace ombrix;
using pdflayouts::PdfJobResult;

namespace {

// "Dupont" then words up to `chars` characters, the last word "FINDUNOM".
QString longName(qsizetype chars)
{
    QString v = QStringLiteral("Dupont");
    while (v.size() < chars - 9)
        v += QStringLiteral(" Lyon école");
    return v + QStringLiteral(" FINDUNOM");
}

struct LongNameCase {
    const char *layout;
    int format;
    bool cut; // the name is longer than a cell of the layout can show
};

class LongName : public LayoutTest, public ::testing::WithParamInterface<LongNameCase> {};

} // namespace

TEST_P(LongName, TheNameIsCutTheFileIsValidAndTheEndBoxNamesThePerson)
{
    const QString name = longName(400000);
    setPersons({{name, QStringLiteral("Léa"), QStringLiteral("Comptabilité"), QStringLiteral("Cheffe"), photo(1)},
                {QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("Accueil"), QStringLiteral("Agent"),
                 photo(2)}});
    settings.optFormat = GetParam().format;
    // The name everywhere a page shows it: the cells, the sort's band and page header, the bookmarks
    // and the names index.
    settings.chkTitre = {1, 1};
    settings.cboTri = {1, 0, 0, 0};
    settings.chkTri = {1, 0, 0, 0};
    settings.chkOption = {1, 0, 0, 1, 1, 1, 1, 0, 1};
    const PdfJobResult r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    ASSERT_FALSE(r.files.isEmpty());
    QString all;
    for (const QString &file : r.files) {
        SCOPED_TRACE(file.toStdString());
        QString report;
        EXPECT_TRUE(qpdfClean(file, &report)) << report.toStdString();
        all += text(file);
    }
    // The name's label, too tall for its cell at the smallest size, is cut there after the height
    // warning; the other person is placed whole.
    EXPECT_TRUE(all.contains(QStringLiteral("Paul"))) << all.left(2000).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Martin")));
    if (!GetParam().cut) {
        // Whole in the index and bookmarks; in its row the label is cut to what the row holds at
        // size 1, and the end names her for that alone, her name shortened.
        EXPECT_FALSE(r.endReport.contains(QStringLiteral("trop longs pour être placés en entier")))
            << r.endReport.left(500).toStdString();
        EXPECT_TRUE(r.endReport.contains(QStringLiteral("trop longs pour leur case"))) << r.endReport.left(500).toStdString();
        EXPECT_TRUE(r.endReport.contains(QStringLiteral("(ligne 1)")));
        EXPECT_FALSE(r.endReport.contains(QStringLiteral("Paul")));
        EXPECT_LT(r.endReport.size(), 1000);
        return;
    }
    EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
    // The end box names the person cut, by first name, the name's start and row, and how many of
    // her characters were kept: more than a grid shows, fewer than the name holds.
    static const QRegularExpression kept(QStringLiteral("seuls leurs ([0-9\\x{202F}]+) premiers caractères"));
    const QRegularExpressionMatch m = kept.match(r.endReport);
    ASSERT_TRUE(m.hasMatch()) << r.endReport.left(500).toStdString();
    const qsizetype chars = m.captured(1).remove(QChar(0x202F)).toLongLong();
    EXPECT_GT(chars, FlexGridModel::kShownChars);
    EXPECT_LT(chars, name.size());
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("Léa Dupont Lyon école"))) << r.endReport.left(500).toStdString();
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("(ligne 1)")));
    EXPECT_FALSE(r.endReport.contains(QStringLiteral("Paul")));
    EXPECT_LT(r.endReport.size(), 1000);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LongName,
                         ::testing::Values(LongNameCase{"Portrait", 0, true}, LongNameCase{"Paysage", 2, true},
                                           LongNameCase{"Colonnes", 4, false}, LongNameCase{"Rangees", 5, false},
                                           LongNameCase{"Cartes", 6, true}),
                         [](const ::testing::TestParamInfo<LongNameCase> &i) { return std::string(i.param.layout); });

namespace {
class FieldsAfterLongName : public LayoutTest, public ::testing::WithParamInterface<LongNameCase> {};
} // namespace

// The values written after a giant name (its service and function) keep their place in the cell, at
// worst cut: the name cannot push them out of the page.
TEST_P(FieldsAfterLongName, KeepTheirPlaceInTheCell)
{
    setPersons({{longName(400000), QStringLiteral("Léa"), QStringLiteral("Comptabilité"), QStringLiteral("Cheffe"),
                 photo(1)},
                {QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("Accueil"), QStringLiteral("Agent"),
                 photo(2)}});
    settings.optFormat = GetParam().format;
    settings.chkSousLabel = 1;
    const PdfJobResult r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    ASSERT_FALSE(r.files.isEmpty());
    QString all;
    for (const QString &file : r.files)
        all += text(file);
    EXPECT_TRUE(all.contains(QStringLiteral("Comptabilit"))) << r.endReport.left(500).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Cheffe"))) << r.endReport.left(500).toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
    EXPECT_TRUE(all.contains(QStringLiteral("Agent")));
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("(ligne 1)"))) << r.endReport.left(500).toStdString();
}

INSTANTIATE_TEST_SUITE_P(CellLayouts, FieldsAfterLongName,
                         ::testing::Values(LongNameCase{"Portrait", 0, true}, LongNameCase{"Paysage", 2, true},
                                           LongNameCase{"Cartes", 6, true}),
                         [](const ::testing::TestParamInfo<LongNameCase> &i) { return std::string(i.param.layout); });
