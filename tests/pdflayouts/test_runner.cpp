// The choice window's Create action: ticked groups, filter conditions and the custom value order of
// sort level 1 decide which persons the board holds, and in which order.
#include "Fixture.h"

#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/export/PdfExport.h"
#include "outputs/toolkit/PrintText.h"

#include <QFile>

using namespace pltest;
using namespace ombrix;

namespace {
// Adds nothing to LayoutTest but a suite name. The export runner and the nothing-exported flag
// outlive a fixture, so a test that sets one puts it back.
class Runner : public LayoutTest {};
} // namespace

TEST_F(Runner, CreateExportsTheTickedGroupsThatPassTheConditionsInTheChosenOrder)
{
    // Two persons are there to be dropped, each by one filter alone: Arnaud is a Chef in the
    // unticked Compta, Dumont an Agent in the ticked Ventes.
    setPersons({{"Arnaud", "A", "Compta", "Chef", ""},
                {"Bertin", "B", "Ventes", "Chef", ""},
                {"Chevalier", "C", "RH", "Chef", ""},
                {"Dumont", "D", "Ventes", "Agent", ""},
                {"Estienne", "E", "RH", "Chef", ""}});
    settings.optFormat = 4;
    settings.vsbNbrPicPDF = {1, 10};
    settings.cboTri = {3, 1, 0, 0};             // the service, then the name
    // Deliberately not alphabetical: a plain sort would put RH, so Chevalier and Estienne, ahead
    // of Bertin.
    settings.flgTri[0] = {"Ventes", "RH", "Compta"}; // the service's own order
    const QString nb(print::kSepLine);
    settings.lstConditionsChamps = {"Nom", "Prénom", "Service", "Fonction", "Photo"};
    settings.lstListeConditions = {"1:" + nb + "Fonction" + nb + QStringLiteral("égal à") + nb + "Chef"};
    // The equation refers to the condition by the number before its colon.
    settings.txtEquaCond = "1";
    pdfdialog::PdfChoiceList choice = pdfdialog::buildPdfChoiceList(settings, &grid);
    // Five persons but three entries: with level 1 on the service, the window lists services.
    ASSERT_EQ(choice.entries.size(), 3);
    for (auto &e : choice.entries)
        e.ticked = e.text != "Compta";

    pdflayouts::installPdfExport([this] { return &grid; });
    ASSERT_TRUE(bool(pdfdialog::pdfExportRunner()));
    pdfdialog::pdfExportRunner()(settings, choice);
    // The installed lambda captures this fixture, so the runner must not outlive the test.
    pdfdialog::setPdfExportRunner({});

    ASSERT_TRUE(qpdfClean(pdfPath()));
    const QString t = text(pdfPath());
    EXPECT_FALSE(t.contains("Arnaud")); // group not ticked
    EXPECT_FALSE(t.contains("Dumont")); // condition not met
    const qsizetype b = t.indexOf("Bertin"), c = t.indexOf("Chevalier"), e = t.indexOf("Estienne");
    // A missing name gives -1. With b at least 0, the two comparisons below also prove that the
    // other names were found.
    ASSERT_GE(b, 0);
    EXPECT_LT(b, c); // Ventes before RH
    EXPECT_LT(c, e); // then by name
}

TEST_F(Runner, ConditionsThatLeaveNobodyAreReportedToTheChoiceWindow)
{
    setPersons({{"Arnaud", "A", "Compta", "Chef", ""}, {"Bertin", "B", "Ventes", "Agent", ""}});
    settings.optFormat = 4;
    settings.vsbNbrPicPDF = {1, 10};
    settings.cboTri = {1, 0, 0, 0};
    const QString nb(print::kSepLine);
    settings.lstConditionsChamps = {"Nom", "Prénom", "Service", "Fonction", "Photo"};
    // Neither person is a Directeur, so the condition alone empties the board although every entry
    // is ticked.
    settings.lstListeConditions = {"1:" + nb + "Fonction" + nb + QStringLiteral("égal à") + nb + "Directeur"};
    settings.txtEquaCond = "1";
    pdfdialog::PdfChoiceList choice = pdfdialog::buildPdfChoiceList(settings, &grid);
    for (auto &e : choice.entries)
        e.ticked = true;

    pdflayouts::installPdfExport([this] { return &grid; });
    // Cleared first, so that a true value afterwards can only come from this run.
    pdfdialog::pdfNothingExported() = false;
    pdfdialog::pdfExportRunner()(settings, choice);
    pdfdialog::setPdfExportRunner({});

    EXPECT_TRUE(pdfdialog::pdfNothingExported());
    ASSERT_FALSE(boxes->boxes().isEmpty());
    EXPECT_TRUE(boxes->boxes().last().text.startsWith(QStringLiteral("Aucune donnée n'est exportable")));
    EXPECT_FALSE(QFile::exists(pdfPath()));
    pdfdialog::pdfNothingExported() = false;
}
