// PAYSAGE, COLONNES, RANGEES and business cards written end to end and read back with the PDF
// clients.
#include "Fixture.h"

#include <QFile>
#include <QFileInfo>

using namespace pltest;
using namespace ombrix;
using pdflayouts::PdfJobResult;

namespace {

// Each test fills the persons and the settings, calls exportBoard, then judges the result by what
// the PDF clients read back from the file. The members added here are shared by the layout tests.
class Layouts : public LayoutTest {
protected:
    // The number in each text ties it to one person (Service0 is Arnaud's, Service4 Estienne's),
    // so a test can tell whose field it found. An odd count leaves a last page partly filled: two
    // persons a page give 2 + 2 + 1, so three pages.
    void fivePersons()
    {
        QList<Person> people;
        const QStringList noms = {"Arnaud", "Bertin", "Chevalier", "Dumont", "Estienne"};
        for (int i = 0; i < 5; ++i)
            people.append({noms[i], QStringLiteral("Prenom%1").arg(i), QStringLiteral("Service%1").arg(i),
                           QStringLiteral("Fonction%1").arg(i), photo(i)});
        setPersons(people);
    }
    // Images are counted over the whole file, so the number expected is that of the photos plus
    // any header image. The checks are non-fatal: one failure still lets the others report.
    void expectSound(const QString &path, int pageCount, int images)
    {
        QString report;
        EXPECT_TRUE(qpdfClean(path, &report)) << report.toStdString();
        EXPECT_EQ(pages(path), pageCount);
        EXPECT_EQ(imageCount(path), images);
    }
};

// Zero-based index of the first line holding the word, as a case-sensitive substring. A missing
// word gives -1, which is below any real line and equal to the result for another missing word.
int lineOf(const QString &text, const QString &word)
{
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(word))
            return i;
    return -1;
}
// Character offset within the first line that holds the word; later lines are not looked at. The
// -1 test comes first because the line index is used to subscript the list.
int columnOf(const QString &text, const QString &word)
{
    const int l = lineOf(text, word);
    return l < 0 ? -1 : int(text.split(u'\n')[l].indexOf(word));
}

} // namespace

TEST_F(Layouts, PaysagePutsLabelsBesidePhotoAndMirrorsWithFormat3)
{
    fivePersons();
    // Two columns by two rows hold four persons, so the fifth opens page 2. Arnaud and Bertin
    // share the first row and Chevalier starts the second.
    settings.vsbNbrPicPDF = {2, 2};
    settings.chkEntete = 1;
    settings.optEnteteBadge = 0;
    settings.txtAdresse = QStringLiteral("Société Kavel");
    for (int format : {2, 3}) {
        settings.optFormat = format;
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
        expectSound(pdfPath(), 2, 5);
        const QString p1 = text(pdfPath(), 1);
        EXPECT_EQ(lineOf(p1, "Arnaud"), lineOf(p1, "Bertin"));
        EXPECT_GT(lineOf(p1, "Chevalier"), lineOf(p1, "Arnaud"));
        EXPECT_GT(lineOf(p1, "Service0"), lineOf(p1, "Arnaud"));
        EXPECT_TRUE(p1.contains("Société Kavel"));
        // The page count worked out for the job has to agree with the last page really written.
        EXPECT_EQ(r.lastPage, r.plannedPages);
    }
}

TEST_F(Layouts, PaysagePhotoSideFollowsTheFormat)
{
    QList<Person> one{{"Zola", "Emile", "Lettres", "Auteur", photo(1, 200, 200)}};
    setPersons(one);
    // One person in a single cell leaves the side of the photo as what decides where the name
    // falls.
    settings.vsbNbrPicPDF = {1, 1};
    settings.cboLargPic = 8; // 50 %
    QList<double> nameColumns;
    for (int format : {2, 3}) {
        settings.optFormat = format;
        ASSERT_EQ(exportBoard(entries()).status, PdfJobResult::Written);
        // Appended in loop order: index 0 holds format 2 and index 1 holds format 3.
        nameColumns << wordX(pdfPath(), "Zola");
    }
    // Photo on the right: the labels in the left half; photo on the left: in the right half.
    const double middle = 595.0 / 2;
    // A negative position would also pass the "left of the middle" check below, so it is ruled out
    // first. The middle is 297.5 points on a page 595 wide.
    EXPECT_GE(nameColumns[0], 0);
    EXPECT_LT(nameColumns[0], middle);
    EXPECT_GT(nameColumns[1], middle);
}

TEST_F(Layouts, ColonnesTableHasHeaderRowsAndOnePersonPerRow)
{
    fivePersons();
    settings.optFormat = 4;
    // The second value sets the persons per page here, since each takes a row: five persons at two
    // a page need three pages. The 3 does not change that count.
    settings.vsbNbrPicPDF = {3, 2};
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    expectSound(pdfPath(), 3, 5);
    for (int page = 1; page <= 3; ++page) {
        const QString t = text(pdfPath(), page);
        const int header = lineOf(t, "NOM Prénom");
        // Fatal, because a header missing altogether would give -1 for each caption and the
        // equalities below would still hold.
        ASSERT_GE(header, 0) << page;
        EXPECT_EQ(lineOf(t, "Photo"), header);
        EXPECT_EQ(lineOf(t, "Service"), header);
        EXPECT_LT(columnOf(t, "NOM Prénom"), columnOf(t, "Service"));
        EXPECT_LT(columnOf(t, "Service"), columnOf(t, "Fonction"));
    }
    // Each person's fields on the person's own row, in the fields' columns; rows in list order.
    const QRectF arnaud = wordBoxes(pdfPath(), "Arnaud").value(0), bertin = wordBoxes(pdfPath(), "Bertin").value(0);
    const QRectF service = wordBoxes(pdfPath(), "Service0").value(0), fonction = wordBoxes(pdfPath(), "Fonction0").value(0);
    // value(0) yields an empty rectangle for a word not found, so a zero width means the name is
    // absent and the comparisons that follow would be meaningless.
    ASSERT_GT(arnaud.width(), 0);
    EXPECT_GT(bertin.top(), arnaud.bottom());
    for (const QRectF &field : {service, fonction}) {
        // The field may start up to 4 units above the name's top, but must end before Bertin's row
        // begins. Tops grow down the page.
        EXPECT_GT(field.top(), arnaud.top() - 4);
        EXPECT_LT(field.bottom(), bertin.top());
    }
    EXPECT_LT(arnaud.right(), service.left());
    EXPECT_LT(service.right(), fonction.left());
    EXPECT_TRUE(text(pdfPath(), 3).contains("Estienne"));
    EXPECT_EQ(r.lastPage, r.plannedPages);
}

TEST_F(Layouts, RangeesTableHasOneColumnPerPersonAndCaptionsAtTheLeft)
{
    fivePersons();
    settings.optFormat = 5;
    // Here the first value counts the persons per page, one column each: Arnaud and Bertin,
    // Chevalier and Dumont, then Estienne alone on page 3.
    settings.vsbNbrPicPDF = {2, 4};
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    expectSound(pdfPath(), 3, 5);
    const QString p1 = text(pdfPath(), 1);
    EXPECT_EQ(lineOf(p1, "Arnaud"), lineOf(p1, "Bertin"));
    EXPECT_LT(columnOf(p1, "Arnaud"), columnOf(p1, "Bertin"));
    EXPECT_LT(columnOf(p1, "NOM"), columnOf(p1, "Arnaud"));
    EXPECT_EQ(lineOf(p1, "Service0"), lineOf(p1, "Service1"));
    EXPECT_GT(lineOf(p1, "Service0"), lineOf(p1, "Arnaud"));
    EXPECT_GT(lineOf(p1, "Fonction0"), lineOf(p1, "Service0"));
    EXPECT_TRUE(text(pdfPath(), 3).contains("Estienne"));
    EXPECT_FALSE(text(pdfPath(), 3).contains("Dumont"));
    EXPECT_EQ(r.lastPage, r.plannedPages);
}

TEST_F(Layouts, RangeesBreaksPageOnLevel1ChangeWhenAsked)
{
    QList<Person> people{{"A1", "x", "Compta", "", ""}, {"A2", "x", "Compta", "", ""}, {"B1", "x", "Ventes", "", ""}};
    setPersons(people);
    settings.optFormat = 5;
    // Four columns are enough for all three persons, so a second page can come only from the
    // change of service between A2 and B1.
    settings.vsbNbrPicPDF = {4, 1};
    settings.cboTri[0] = 3; // the service column
    for (int tri : {0, 1}) {
        settings.chkTri[0] = tri;
        const auto r = exportBoard(entries(true));
        ASSERT_EQ(r.status, PdfJobResult::Written);
        EXPECT_EQ(pages(pdfPath()), tri ? 2 : 1);
        EXPECT_EQ(r.lastPage, r.plannedPages);
    }
}

TEST_F(Layouts, BusinessCardsWriteOneSafeFilePerPerson)
{
    // The second name loses its slash and colon in the file name. The third person's names are
    // made wholly of characters dropped there, so nothing remains and the file falls back to
    // carte.pdf.
    QList<Person> people{{"Martin", "Anne", "Compta", "Directrice", photo(1)},
                         {"Roy/Le:Grand", "Luc", "Ventes", "Vendeur", photo(2)},
                         {"/:*?", "\"<>|", "Ventes", "Vendeur", QString()}};
    setPersons(people);
    settings.optFormat = 6;
    settings.optOrientation = 1; // 85 x 55 mm
    settings.vsbMarge = {4, 4, 4, 4, 0, 0};
    settings.cboLargPic = 6; // 40 % for the photo
    settings.chkEntete = 1;
    settings.txtAdresse = QStringLiteral("Kavel\r\nParis");
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    const QStringList expected = {dir.filePath("Martin Anne.pdf"), dir.filePath("RoyLeGrand Luc.pdf"),
                                  dir.filePath("carte.pdf")};
    // Compares order as well as names: files are reported in the order of the persons.
    EXPECT_EQ(r.files, expected);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].toStdString());
        ASSERT_TRUE(QFileInfo::exists(expected[i]));
        expectSound(expected[i], 1, i < 2 ? 1 : 0);
    }
    const QString card = text(expected[0]);
    EXPECT_TRUE(card.contains("Martin Anne"));
    EXPECT_TRUE(card.contains("Directrice"));
    // Paris is the second line of the address, so finding it shows that the text after the line
    // break is kept.
    EXPECT_TRUE(card.contains("Paris"));
    // The card shows the name as the grid holds it, the file name does not.
    EXPECT_TRUE(text(expected[1]).contains("Roy/Le:Grand", Qt::CaseInsensitive)) << text(expected[1]).toStdString();
    // The export raised no message box, even though two of the file names had to be altered.
    EXPECT_TRUE(boxes->boxes().isEmpty());
    const QString info = run("pdfinfo", {expected[0]}).out;
    // 85 mm / 25.4 x 72 = 240.9 points and 55 mm gives 155.9, which round to 241 x 156.
    EXPECT_TRUE(info.contains("241 x 156 pts")) << info.toStdString();
}

TEST_F(Layouts, PaysageHeaderBandShowsTheCategoryImageAndTitle)
{
    setPersons({{"Arnaud", "A", "Compta", "Chef", photo(1)}, {"Bertin", "B", "Ventes", "Agent", photo(2)}});
    const QString image = writeJpeg(dir.filePath("compta.jpg"), 90, 30, 7);
    QDomDocument doc;
    // In the list, 0xA0 parts a category from its image path and 0x178 parts one entry from the
    // next. The entry "compta" must match the service "Compta" despite the capital; "Absent"
    // matches no person.
    doc.setContent(QStringLiteral("<DONNEES><IMAGES><IMAGECat IMAGE_NameCol=\"service\"><IMAGE_List>compta")
                   + QChar(0xA0) + image + QChar(0x178) + QStringLiteral("Absent") + QChar(0xA0)
                   + dir.filePath("absent.jpg") + QStringLiteral("</IMAGE_List></IMAGECat></IMAGES></DONNEES>"));
    // This takes the address of a local, so doc must stay alive until exportBoard has returned.
    input.doc = &doc;
    settings.optFormat = 2;
    settings.vsbNbrPicPDF = {2, 1};
    settings.chkEntete = 1;
    settings.optEnteteBadge = 1;
    settings.cboTri[0] = 3; // the service column, "Service" in the sort list
    const auto r = exportBoard(entries(true));
    ASSERT_EQ(r.status, PdfJobResult::Written);
    expectSound(pdfPath(), 1, 3); // two photos and the one category image
    const QString t = text(pdfPath());
    EXPECT_LT(lineOf(t, "Compta"), lineOf(t, "Arnaud"));
    // The two persons sit side by side in one row, so both category titles are expected on the
    // same line, above the names.
    EXPECT_EQ(lineOf(t, "Ventes"), lineOf(t, "Compta"));
}

TEST_F(Layouts, NoToTheLabelHeightQuestionStopsAfterTheCurrentPerson)
{
    QList<Person> people;
    for (int i = 0; i < 4; ++i)
        people.append({QStringLiteral("Nom%1").arg(i), "P", QStringLiteral("mot ").repeated(600), "F", ""});
    setPersons(people);
    settings.optFormat = 0;
    settings.vsbNbrPicPDF = {4, 12};
    settings.chkOption[3] = 1;
    // The answer has to be queued before the export, which asks while it runs.
    boxes->queue(vbNo); // the question is asked once for the whole job
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written);
    int asked = 0;
    // Each match adds 1, so asked counts the boxes that carry this question and other boxes do not
    // disturb it.
    for (const auto &b : boxes->boxes())
        asked += b.text.contains(QStringLiteral("Voulez-vous néanmoins continuer la création du visagerie ?"));
    ASSERT_EQ(asked, 1);
    // Answering No still ends with status Written: the file is kept and valid, cancelled records
    // the stop, and the last person, Nom3, is not in it.
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(qpdfClean(pdfPath()));
    EXPECT_FALSE(text(pdfPath()).contains("Nom3"));
}
