// A person whose name holds hundreds of thousands of characters (a workbook's cell imported whole):
// every layout places the name as far as a grid shows it, writes a valid file whose other persons
// are whole, and its end box names the person whose text was cut.
#include "Fixture.h"

#include "platform/FlexGrid.h"

#include <QFileInfo>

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
        // A few pages of two persons: the name's hundreds of kilobytes are not in the file.
        EXPECT_LT(QFileInfo(file).size(), 150 * 1024);
        all += text(file);
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Dupont")));
    EXPECT_TRUE(all.contains(QStringLiteral("Paul"))) << all.left(2000).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Martin")));
    EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
    // The end box names the person cut, by first name, the name's start and row.
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("trop longs pour être placés en entier"))) << r.endReport.toStdString();
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("Léa Dupont Lyon école"))) << r.endReport.left(500).toStdString();
    EXPECT_TRUE(r.endReport.contains(QStringLiteral("(ligne 1)")));
    EXPECT_FALSE(r.endReport.contains(QStringLiteral("Paul")));
    EXPECT_LT(r.endReport.size(), 1000);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LongName,
                         ::testing::Values(LongNameCase{"Portrait", 0}, LongNameCase{"Paysage", 2},
                                           LongNameCase{"Colonnes", 4}, LongNameCase{"Rangees", 5},
                                           LongNameCase{"Cartes", 6}),
                         [](const ::testing::TestParamInfo<LongNameCase> &i) { return std::string(i.param.layout); });
