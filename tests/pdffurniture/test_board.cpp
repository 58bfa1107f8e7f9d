// Boards written end to end with the page furniture and read back with the PDF clients.
#include "Fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace pftest;
using namespace ombrix;

namespace {

class Board : public BoardTest {
protected:
    // Seven persons in two services, one page per service (2 x 2 cells a page).
    void sevenPersons()
    {
        setPersons({{"Arnaud", "Anne", "Achats", "Acheteuse", ""},
                    {"Bertin", "Bruno", "Achats", "Acheteur", ""},
                    {"Chevalier", "Chloé", "Achats", "Assistante", ""},
                    {"Dumont", "Denis", "Ventes", "Vendeur", ""},
                    {"Estienne", "Eric", "Ventes", "Vendeur", ""},
                    {"Élisée", "Fanny", "Ventes", "Vendeuse", ""},
                    {"Garnier", "Gilles", "Ventes", "Chef", ""}});
        settings.optFormat = 0;
        settings.vsbNbrPicPDF = {2, 2};
        settings.cboTri[0] = 3; // Service
    }

    void allFurniture()
    {
        settings.chkOption[0] = 1; // cover page
        settings.txtTitrePageGarde = QStringLiteral("Visagerie du personnel\r\nAnnée 2026");
        settings.txtCommentaires = QStringLiteral("Bienvenue dans le visagerie.\r\n\r\nBonne lecture.");
        settings.optComPos = 0; // right after the cover
        settings.picAlign = 4;
        settings.txtTitre = QStringLiteral("Visagerie de la société");
        settings.chkTitre = {1, 1};
        settings.chkTri[0] = 1;
        settings.chkLogo = {1, 1};
        settings.Chemin_Logo = writePicture(dir.filePath("logo.jpg"), 120, 60);
        settings.txtAdresse = QStringLiteral("12 rue des Lilas\r\n75000 Paris");
        settings.chkCartouche = {1, 1, 0};
        settings.txtCartouche = {QString(), QStringLiteral("Direction"), QStringLiteral("Tous")};
        settings.chkOption[5] = 1; // category index
        settings.chkOption[6] = 1; // names index
    }
};

// The page numbers that an index page refers to, by the entry text before the leader.
QList<QPair<QString, int>> indexReferences(const QString &pageText)
{
    QList<QPair<QString, int>> refs;
    static const QRegularExpression line(QStringLiteral("^\\s*(\\S.*?)\\s+p\\.(\\d+)\\s*$"));
    for (const QString &l : pageText.split(u'\n')) {
        const auto m = line.match(l);
        if (m.hasMatch())
            refs.append({m.captured(1).trimmed(), m.captured(2).toInt()});
    }
    return refs;
}

} // namespace

TEST_F(Board, EveryPieceStandsOnItsPageAndTheIndexesPointAtThePersons)
{
    sevenPersons();
    allFurniture();
    // Level-2 bands on the function, each group on a row of its own (three rows a page).
    settings.vsbNbrPicPDF = {2, 3};
    settings.cboTri[1] = 4;
    settings.chkTri[1] = 1;
    const auto r = exportBoard(entries(true, true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    QString report;
    EXPECT_TRUE(qpdfClean(pdfPath(), &report)) << report.toStdString();
    // Cover, comments, Achats, Ventes, category index, names index.
    ASSERT_EQ(pages(pdfPath()), 6);

    const QString cover = text(pdfPath(), 1);
    EXPECT_TRUE(cover.contains("Visagerie du personnel"));
    EXPECT_TRUE(cover.contains(QStringLiteral("Année 2026")));
    EXPECT_TRUE(cover.contains("12 rue des Lilas"));      // logo and address on the cover
    EXPECT_TRUE(cover.contains("Page 1/"));                // cartouche
    EXPECT_TRUE(cover.contains(QRegularExpression(QStringLiteral("Emis par :\\s+Direction")))) << cover.toStdString();
    EXPECT_FALSE(cover.contains("Achats"));

    const QString comments = text(pdfPath(), 2);
    EXPECT_TRUE(comments.contains("Bienvenue dans le visagerie."));
    EXPECT_TRUE(comments.contains("Bonne lecture."));
    EXPECT_TRUE(comments.contains("Page 2/"));

    const QString achats = text(pdfPath(), 3);
    EXPECT_TRUE(achats.contains(QStringLiteral("Visagerie de la société")));
    EXPECT_TRUE(achats.contains("Achats"));               // the page title
    EXPECT_TRUE(achats.contains("75000 Paris"));
    EXPECT_TRUE(achats.contains("Page 3/"));
    EXPECT_FALSE(achats.contains("Ventes"));
    // The function bands stand on the pages of their persons (the cells do not show the function).
    EXPECT_TRUE(achats.contains("Acheteuse"));
    EXPECT_TRUE(achats.contains("Assistante"));
    const QString ventes = text(pdfPath(), 4);
    EXPECT_TRUE(ventes.contains("Ventes"));
    EXPECT_TRUE(ventes.contains("Vendeuse"));
    EXPECT_TRUE(ventes.contains("Chef"));
    EXPECT_FALSE(ventes.contains("Acheteur"));

    // Category index: each service with the page its group starts on.
    const QString cats = text(pdfPath(), 5);
    EXPECT_TRUE(cats.contains("INDEX Service"));
    const auto catRefs = indexReferences(cats);
    ASSERT_EQ(catRefs.size(), 2);
    EXPECT_EQ(catRefs[0], qMakePair(QStringLiteral("Achats"), 3));
    EXPECT_EQ(catRefs[1], qMakePair(QStringLiteral("Ventes"), 4));

    // Names index: every person once, in order, under letter headings; each reference names the
    // page where the person's cell stands.
    const QString names = text(pdfPath(), 6);
    EXPECT_TRUE(names.contains("INDEX des personnes"));
    const auto refs = indexReferences(names);
    ASSERT_EQ(refs.size(), 7) << names.toStdString();
    for (const auto &ref : refs) {
        const QString family = ref.first.section(u' ', 0, 0);
        EXPECT_TRUE(text(pdfPath(), ref.second).contains(family, Qt::CaseInsensitive))
            << family.toStdString() << " is not on page " << ref.second;
    }
    // The accented initial is grouped under the plain letter, after Dumont and before Estienne.
    EXPECT_TRUE(refs[3].first.startsWith("DUMONT", Qt::CaseInsensitive));
    EXPECT_TRUE(refs[4].first.startsWith(QStringLiteral("ÉLISÉE"), Qt::CaseInsensitive));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(?m)^\\s*E\\s*$")).match(names).hasMatch());
    EXPECT_FALSE(names.contains(QStringLiteral("\n É\n")));

    // Outline entries of the furniture point at their pages.
    QHash<QString, int> at;
    for (const Outline &o : outlines(pdfPath()))
        at.insert(o.title, o.page);
    EXPECT_EQ(at.value("Page de garde"), 1);
    EXPECT_EQ(at.value("Titre"), 1);
    EXPECT_EQ(at.value("Commentaires"), 2);
    EXPECT_EQ(at.value(QStringLiteral("INDEX Service : de Achats à Ventes")), 5);
    bool namesBookmark = false;
    for (auto it = at.cbegin(); it != at.cend(); ++it)
        if (it.key().startsWith(QStringLiteral("INDEX des personnes : de "))) {
            namesBookmark = true;
            EXPECT_EQ(it.value(), 6);
            EXPECT_TRUE(it.key().endsWith(QStringLiteral("Gilles"))) << it.key().toStdString();
        }
    EXPECT_TRUE(namesBookmark);
}

TEST_F(Board, PageSelectionSkipsTheCoverButKeepsItsNumber)
{
    sevenPersons();
    allFurniture();
    settings.optPages = 0;
    settings.cboPagesPaires = 2; // even pages only
    const auto r = exportBoard(entries(true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    EXPECT_TRUE(qpdfClean(pdfPath()));
    // Pages 2 (comments), 4 (Ventes) and 6 (names index) are written; the comments use the first
    // page the writer opened.
    ASSERT_EQ(pages(pdfPath()), 3);
    EXPECT_TRUE(text(pdfPath(), 1).contains("Bienvenue"));
    EXPECT_TRUE(text(pdfPath(), 1).contains("Page 2/"));
    EXPECT_TRUE(text(pdfPath(), 2).contains("Ventes"));
    EXPECT_TRUE(text(pdfPath(), 3).contains("INDEX des personnes"));
    EXPECT_FALSE(text(pdfPath()).contains("Visagerie du personnel"));
    for (const Outline &o : outlines(pdfPath()))
        EXPECT_NE(o.title, "Page de garde");
}

TEST_F(Board, SortBandsInsideAPageLeaveEveryRowOnThePage)
{
    // Level-1 bands inside the pages (no page break per service), level-2 bands on the function.
    QList<Person> people;
    const QStringList services = {"Achats", "Achats", "Achats", "Compta", "Compta", "Ventes", "Ventes", "Ventes",
                                  "Ventes", "Ventes", "Ventes", "Ventes"};
    for (int i = 0; i < services.size(); ++i)
        people.append({QStringLiteral("Nom%1").arg(i, 2, 10, QChar(u'0')), "P", services[i],
                       i % 3 == 0 ? "Chef" : "Agent", ""});
    setPersons(people);
    settings.optFormat = 0;
    settings.vsbNbrPicPDF = {3, 4};
    settings.cboTri = {3, 4, 0, 0};
    settings.chkTri = {0, 1, 0, 0};
    settings.chkTitre = {1, 1};
    settings.txtTitre = QStringLiteral("Organisation");
    const auto r = exportBoard(entries(true, true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    EXPECT_TRUE(qpdfClean(pdfPath()));
    // Every name lies above the bottom margin of its page.
    const Tool bbox = run("pdftotext", {"-bbox", pdfPath(), "-"});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">(Nom\\d+|NOM\\d+)</word>"));
    int seen = 0;
    auto it = word.globalMatch(bbox.out);
    const double bottom = 842 - 20 * 2.83467;
    while (it.hasNext()) {
        const auto m = it.next();
        ++seen;
        EXPECT_LE(m.captured(1).toDouble(), bottom) << m.captured(2).toStdString();
    }
    EXPECT_EQ(seen, services.size());
    // The groups are announced by their bands.
    const QString all = text(pdfPath());
    EXPECT_TRUE(all.contains("Compta"));
    EXPECT_TRUE(all.contains("Chef"));
    EXPECT_TRUE(all.contains("Agent"));
}

TEST_F(Board, BadInputGivesASoundDocument)
{
    // Persons without names, a cover title of 500 characters, a logo of 1 x 1000 pixels.
    setPersons({{"", "", "Achats", "", ""}, {"", "", "", "", ""}, {"Zoé", "", "Ventes", "", ""}});
    settings.optFormat = 0;
    settings.vsbNbrPicPDF = {2, 2};
    settings.cboTri[0] = 3;
    settings.chkOption[0] = 1;
    settings.txtTitrePageGarde = QString(500, u'W');
    settings.chkLogo = {1, 1};
    settings.Chemin_Logo = writePicture(dir.filePath("thin.jpg"), 1, 1000);
    settings.txtAdresse = QString(300, u'M') + QStringLiteral("\r\n\r\n");
    settings.txtTitre = QString(400, u'T');
    settings.chkTitre = {1, 1};
    settings.chkCartouche = {1, 1, 1};
    settings.txtCartouche = {QString(200, u'N'), QString(), QStringLiteral("   ")};
    settings.chkOption[5] = 1;
    settings.chkOption[6] = 1;
    settings.vsbMarge = {0, 0, 0, 0, 0, 0};
    const auto r = exportBoard(entries(true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    QString report;
    EXPECT_TRUE(qpdfClean(pdfPath(), &report)) << report.toStdString();
    const int n = pages(pdfPath());
    EXPECT_GE(n, 4);
    const QString names = text(pdfPath(), n);
    EXPECT_TRUE(names.contains("INDEX des personnes"));
    EXPECT_TRUE(names.contains(QStringLiteral("Zoé"), Qt::CaseInsensitive));
    EXPECT_TRUE(text(pdfPath(), 1).contains("WWWWWWWWWW"));
}

TEST_F(Board, IndexesLeftOutTakeNoPageAndNoNumber)
{
    sevenPersons();
    settings.chkTri[0] = 1;
    settings.chkCartouche = {1, 1, 0};
    const auto r = exportBoard(entries(true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    EXPECT_EQ(pages(pdfPath()), 2);
    EXPECT_TRUE(text(pdfPath(), 2).contains("Page 2/2"));
    for (const Outline &o : outlines(pdfPath()))
        EXPECT_FALSE(o.title.startsWith("INDEX")) << o.title.toStdString();
}

TEST_F(Board, RowsSizedByTheBandCountStayAboveTheBottomMargin)
{
    // Boards of random groups in the three layouts that size their rows by the band count, with
    // every combination of page breaks, row breaks and titles: no name runs below the margin.
    QRandomGenerator rng(20261212);
    const QStringList services = {"Achats", "Compta", "Direction", "Ventes"};
    const QStringList functions = {"Agent", "Chef", "Stagiaire"};
    for (int round = 0; round < 12; ++round) {
        QList<Person> people;
        const int n = 6 + int(rng.bounded(14));
        for (int i = 0; i < n; ++i)
            people.append({QStringLiteral("Nom%1").arg(i, 2, 10, QChar(u'0')), "P",
                           services[qMin<int>(3, i * 4 / n + int(rng.bounded(2)))],
                           functions[int(rng.bounded(3))], ""});
        std::stable_sort(people.begin(), people.end(), [](const Person &a, const Person &b) {
            return a.service != b.service ? a.service < b.service : a.fonction < b.fonction;
        });
        setPersons(people);
        const int layouts[] = {0, 2, 4};
        settings.optFormat = layouts[round % 3];
        settings.optOrientation = settings.optFormat == 2 ? 1 : 0;
        settings.vsbNbrPicPDF = {1 + int(rng.bounded(4)), 2 + int(rng.bounded(4))};
        settings.cboTri = {3, 4, 0, 0};
        settings.chkTri = {int(rng.bounded(2)), int(rng.bounded(2)), 0, 0};
        settings.chkTitre = {int(rng.bounded(2)), int(rng.bounded(2))};
        settings.chkIMAGES_View = int(rng.bounded(2));
        settings.txtTitre = rng.bounded(2) ? QStringLiteral("Organisation") : QString();
        const auto r = exportBoard(entries(true, true));
        ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
        const Tool bbox = run("pdftotext", {"-bbox", pdfPath(), "-"});
        static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
        static const QRegularExpression word(
            QStringLiteral("yMax=\"([\\d.]+)\">(?:Nom|NOM)\\d+</word>"));
        const double height = page.match(bbox.out).captured(2).toDouble();
        ASSERT_GT(height, 0);
        const double bottom = height - 20 * 2.83467 + 0.5;
        int seen = 0;
        auto it = word.globalMatch(bbox.out);
        while (it.hasNext()) {
            ++seen;
            EXPECT_LE(it.next().captured(1).toDouble(), bottom)
                << "round " << round << " layout " << settings.optFormat << " breaks " << settings.chkTri[0]
                << settings.chkTri[1] << " titles " << settings.chkTitre[1];
        }
        EXPECT_EQ(seen, n) << "round " << round;
    }
}

TEST_F(Board, IndexAloneInTheSelectionUsesTheFirstPage)
{
    sevenPersons();
    settings.chkTri[0] = 1;
    settings.chkOption[6] = 1;
    settings.optPages = 1;
    settings.txtPages = QStringLiteral("3");
    const auto r = exportBoard(entries(true));
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    EXPECT_TRUE(qpdfClean(pdfPath()));
    ASSERT_EQ(pages(pdfPath()), 1);
    EXPECT_TRUE(text(pdfPath(), 1).contains("Garnier", Qt::CaseInsensitive));
    const QList<Outline> o = outlines(pdfPath());
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o[0].page, 1);
    EXPECT_TRUE(o[0].title.startsWith(QStringLiteral("INDEX des personnes : de Arnaud")));
}
