// PORTRAIT boards written end to end and read back with the PDF clients.
#include "Fixture.h"

#include <QFile>
#include <QRegularExpression>

using namespace pltest;
using namespace ombrix;

namespace {
class Portrait : public LayoutTest {};

// Lines of the text that hold a word, in order.
int lineOf(const QString &text, const QString &word)
{
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(word))
            return i;
    return -1;
}
} // namespace

TEST_F(Portrait, SmallBoardHasNamesFieldsAndPhotosInCellOrder)
{
    // Five persons, 2 x 2 cells a page: two pages, read left to right then down.
    QList<Person> people;
    const QStringList noms = {"Arnaud", "Bertin", "Chevalier", "Dumont", "Estienne"};
    for (int i = 0; i < 5; ++i)
        people.append({noms[i], QStringLiteral("Prénom%1").arg(i), QStringLiteral("Service%1").arg(i),
                       QStringLiteral("Fonction%1").arg(i), photo(i)});
    setPersons(people);
    settings.optFormat = 0;
    settings.vsbNbrPicPDF = {2, 2};
    settings.chkOption[2] = 1; // names in capitals
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    QString report;
    EXPECT_TRUE(qpdfClean(pdfPath(), &report)) << report.toStdString();
    EXPECT_EQ(pages(pdfPath()), 2);
    EXPECT_EQ(imageCount(pdfPath()), 5);
    const QString p1 = text(pdfPath(), 1);
    // Row 1: ARNAUD | BERTIN side by side; row 2: CHEVALIER | DUMONT below them.
    const int a = lineOf(p1, "ARNAUD"), b = lineOf(p1, "BERTIN"), c = lineOf(p1, "CHEVALIER");
    ASSERT_GE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_GT(c, a);
    EXPECT_EQ(lineOf(p1, "DUMONT"), c);
    EXPECT_LT(p1.split(u'\n')[a].indexOf("ARNAUD"), p1.split(u'\n')[a].indexOf("BERTIN"));
    // The fields stand under the name of their cell.
    EXPECT_GT(lineOf(p1, "Service0"), a);
    EXPECT_GT(lineOf(p1, "Fonction0"), lineOf(p1, "Service0"));
    EXPECT_LT(lineOf(p1, "Fonction0"), c);
    EXPECT_TRUE(text(pdfPath(), 2).contains("ESTIENNE"));
    EXPECT_EQ(r.lastPage, r.plannedPages);
}

TEST_F(Portrait, SortChangesBreakPagesOrInsertTitleBands)
{
    setPersons({{"Arnaud", "A", "Compta", "", ""},
                {"Bertin", "B", "Compta", "", ""},
                {"Chevalier", "C", "Ventes", "", ""},
                {"Dumont", "D", "Ventes", "", ""}});
    settings.optFormat = 0;
    settings.vsbNbrPicPDF = {3, 3};
    settings.cboTri[0] = 3; // by service
    settings.chkSousLabel = 0;
    // A new page for every service.
    settings.chkTri[0] = 1;
    auto r = exportBoard(entries(true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written);
    EXPECT_EQ(pages(pdfPath()), 2);
    EXPECT_TRUE(text(pdfPath(), 2).contains("Chevalier", Qt::CaseInsensitive));
    EXPECT_EQ(r.lastPage, r.plannedPages);
    // One page; the second service starts a new line under its title band.
    settings.chkTri[0] = 0;
    settings.chkTitre[1] = 1;
    r = exportBoard(entries(true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written);
    EXPECT_EQ(pages(pdfPath()), 1);
    const QString t = text(pdfPath());
    const int a = lineOf(t, "Arnaud"), band = lineOf(t, "Ventes"), c = lineOf(t, "Chevalier");
    ASSERT_GE(band, 0) << t.toStdString();
    EXPECT_EQ(lineOf(t, "Bertin"), a);
    EXPECT_LT(a, band);
    EXPECT_LT(band, c);
    // Without bands and breaks the next service follows on the same line.
    settings.chkTitre[1] = 0;
    r = exportBoard(entries(true));
    EXPECT_EQ(lineOf(text(pdfPath()), "Chevalier"), lineOf(text(pdfPath()), "Arnaud"));
}
