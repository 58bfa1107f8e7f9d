// The person card written as a PDF file and read back with the PDF clients.
#include "Fixture.h"
#include "LabelTexts.h"
#include "PhonePhotos.h"

#include "outputs/pdf/writer/PdfText.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/pdf/furniture/PersonCardPdf.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramFolder.h"
#include "outputs/toolkit/PrintText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace pftest;
using namespace ombrix;
using namespace ombrix::pdffurniture;

namespace {

class PersonCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        boxes = std::make_unique<MsgBoxResponder>();
        QDir(dir.path()).mkpath("data");
        in.iniPath = dir.filePath("ombrix.ini");
        in.dataFolder = dir.filePath("data");
        in.fontsFolder = ProgramFolder::path() + "Fonts";
        in.labels = &labels;
        in.openInReader = [this](const QString &base) { opened << base; };
        in.nameLabel = "DURAND";
        in.firstNameLabel = "Marc";
        in.fields = {{"Service", "Achats", QStringLiteral("þ")}, {"Téléphone", "0102030405", "q"}};
        in.rowHeightLines = 2;
    }
    int images(const QString &path)
    {
        const Tool t = run("pdfimages", {"-list", path});
        return t.code == 0 ? std::max(0, int(t.out.split(u'\n', Qt::SkipEmptyParts).size()) - 2) : -1;
    }
    QString text(const QString &path) { return run("pdftotext", {"-layout", path, "-"}).out; }
    bool clean(const QString &path)
    {
        const Tool t = run("qpdf", {"--check", path});
        return t.code == 0 && !t.out.contains("WARNING");
    }

    QTemporaryDir dir;
    std::unique_ptr<MsgBoxResponder> boxes;
    PdfLabelJob labels;
    PersonCardInput in;
    QStringList opened;
};

// A writer with an open A4 landscape page, for the fitting routines.
struct Writer {
    explicit Writer(const QString &path)
    {
        pdf.PDFFileName(path);
        pdf.PDFLoadAfm(ProgramFolder::path() + "Fonts");
        pdf.PDFSetUnit(0);
        pdf.PDFFormatPage(4);
        pdf.PDFOrientation(0);
        pdf.PDFBeginDoc();
    }
    ZeltPDF pdf;
};

} // namespace

TEST_F(PersonCard, LongNameApostropheAccentsAndNoPhoto)
{
    in.nameLabel = QStringLiteral("D'ARTAGNAN-CASTELMORE DE LA GRANDE FORÊT");
    in.firstNameLabel = QStringLiteral("Hélène-Françoise");
    in.photoPath = dir.filePath("absente.jpg");
    in.fields = {{"Service", QStringLiteral("Direction générale") + print::kSepCell + QStringLiteral("Comptabilité"),
                  QStringLiteral("þ")},
                 {"Commentaire", QString(60, u'x') + " " + QString(40, u'y') + QStringLiteral(" fin."), QStringLiteral("þ")},
                 {"Salaire", "secret", "q"}};
    const PersonCardResult r = FichePersoPDF(in);
    ASSERT_TRUE(r.written) << r.errorText.toStdString();
    EXPECT_EQ(QFileInfo(r.path).fileName(),
              QStringLiteral("D'ARTAGNAN_CASTELMORE_DE_LA_GRANDE_FORÊT_Hélène_Françoise.pdf"));
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), QFileInfo(in.dataFolder).absoluteFilePath());
    EXPECT_TRUE(clean(r.path));
    EXPECT_EQ(images(r.path), 0);
    const QString t = text(r.path);
    EXPECT_TRUE(t.contains(QStringLiteral("Hélène-Françoise")));
    EXPECT_TRUE(t.contains(QStringLiteral("Direction générale - Comptabilité")));
    EXPECT_TRUE(t.contains("fin."));
    EXPECT_FALSE(t.contains("secret"));
    EXPECT_TRUE(t.contains(QStringLiteral("Date édition : ")));
    // The folder key held nothing: it now holds the data folder.
    EXPECT_EQ(LireINI(in.iniPath, "File", "Path PDF Files"), in.dataFolder + "/");
    EXPECT_EQ(opened, QStringList{QFileInfo(r.path).completeBaseName()});
    EXPECT_TRUE(boxes->boxes().isEmpty());
}

TEST_F(PersonCard, TallPhotoStaysOnItsPage)
{
    in.photoPath = writePicture(dir.filePath("haute.jpg"), 100, 1000);
    const PersonCardResult r = FichePersoPDF(in);
    ASSERT_TRUE(r.written) << r.errorText.toStdString();
    EXPECT_TRUE(clean(r.path));
    const Tool t = run("pdfimages", {"-list", r.path});
    const QStringList rows = t.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    // The drawn height in points is 1000 pixels / y-ppi × 72: within the page less its margins.
    const QStringList cols = rows[2].simplified().split(u' ');
    const double yppi = cols.value(13).toDouble();
    ASSERT_GT(yppi, 0) << rows[2].toStdString();
    EXPECT_LE(1000.0 / yppi * 72.0, 595.28 - 2 * 28.35 + 1);
}

TEST_F(PersonCard, FileNameCannotLeaveTheFolder)
{
    EXPECT_EQ(personCardBaseName("../../etc", "pass/wd"), "etc_passwd");
    EXPECT_EQ(personCardBaseName("AB CD", "Ef-Gh"), "AB_CD_Ef_Gh");
    EXPECT_EQ(personCardBaseName("", ""), "Fiche");
    EXPECT_EQ(personCardBaseName("..", ""), "Fiche");
    EXPECT_EQ(personCardBaseName(".cache", "x"), "cache_x");
    in.nameLabel = "../../x";
    in.firstNameLabel = "y";
    EcrireINI(in.iniPath, "File", "Path PDF Files", dir.filePath("out"));
    QDir(dir.path()).mkpath("out");
    const PersonCardResult r = FichePersoPDF(in);
    ASSERT_TRUE(r.written) << r.errorText.toStdString();
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), QFileInfo(dir.filePath("out")).absoluteFilePath());
}

// A person of a very long name, or with a value of a mebibyte: the card is written, its file named
// by the name's start, the value that no row can hold written on the pages after the card as far
// as they hold it (its first 200,000 characters) and the rest told by its field, the name whole.
TEST_F(PersonCard, AVeryLongNameOrValueStillMakesTheCard)
{
    QString longName;
    while (longName.size() < 300)
        longName += QStringLiteral("élève 😀 ");
    const QString base = personCardBaseName(longName, "Marc");
    EXPECT_LE(QFile::encodeName(base + ".pdf").size(), 255);
    EXPECT_GE(QFile::encodeName(base + ".pdf").size(), 250);
    EXPECT_TRUE(base.startsWith(QStringLiteral("élève_😀_élève")));
    EXPECT_FALSE(base.back().isHighSurrogate()); // cut after a whole character
    QString value;
    while (value.size() < (1 << 20))
        value += QStringLiteral("élève classe année école Lyon Paris rue numéro ");
    in.nameLabel = longName;
    in.fields = {{"Service", value, QStringLiteral("þ")}, {"Bureau", "B12", QStringLiteral("þ")}};
    const PersonCardResult r = FichePersoPDF(in);
    ASSERT_TRUE(r.written) << r.errorText.toStdString();
    EXPECT_EQ(QFileInfo(r.path).fileName(), base + ".pdf");
    EXPECT_TRUE(clean(r.path));
    const QString t = text(r.path);
    EXPECT_TRUE(t.contains("B12"));
    EXPECT_TRUE(t.contains(QStringLiteral("numéro élève")));
    EXPECT_TRUE(t.contains(QStringLiteral(" Marc : Service")));
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral(" - Service : 200") + QChar(0x202F)
                                                + QStringLiteral("000 caractères sur 1") + QChar(0x202F)))
        << boxes->boxes()[0].text.toStdString();
}

// A fitting stopped past the lines a row holds gives the start of the whole one, holding more lines
// than asked; the whole one when it has no more.
TEST_F(PersonCard, AFittingStoppedPastTheLinesAskedIsTheStartOfTheWholeOne)
{
    Writer w(dir.filePath("stop.pdf"));
    ::testsupport::LabelTexts texts(31);
    int stopped = 0;
    for (int round = 0; round < 150; ++round) {
        const QString text = texts.text(60);
        const double room = 40 + texts.next(300);
        const QStringList whole =
            FichePDF_Ajuste_Texte(w.pdf, labels, 18, 0, 0, room, text).split(print::kSepLine, Qt::SkipEmptyParts);
        for (int most = 0; most <= whole.size(); ++most) {
            const QStringList part = FichePDF_Ajuste_Texte(w.pdf, labels, 18, 0, 0, room, text, most)
                                         .split(print::kSepLine, Qt::SkipEmptyParts);
            if (part.size() == whole.size()) {
                ASSERT_EQ(part, whole) << text.toStdString();
                continue;
            }
            ASSERT_GT(part.size(), most) << text.toStdString();
            ASSERT_EQ(part.first(part.size() - 1), whole.first(part.size() - 1)) << text.toStdString();
            ++stopped;
        }
    }
    EXPECT_GT(stopped, 100);
}

// The card's wrapping as its plain reading: each piece cut from a copy of the rest, measured whole
// (a model for short texts).
QStringList modelWrapLine(ZeltPDF &pdf, const QString &line, double room)
{
    QStringList out;
    QString rest = line;
    bool first = true;
    while (!rest.isEmpty()) {
        const double width = pdf.PDFGetStringWidth(first ? pdf::stripAccents(rest) : rest);
        first = false;
        int start = 1;
        int b = Position_Coupure(rest, start);
        if (b == 0 || width <= room)
            break;
        QString previous, candidate = pdf::vbTrim(rest.left(b - 1));
        double cw = pdf.PDFGetStringWidth(candidate);
        while (b != 0 && cw < room) {
            previous = candidate;
            int from = b;
            b = Position_Coupure(rest, from);
            candidate = pdf::vbTrim(b == 0 ? rest : rest.left(b - 1));
            cw = pdf.PDFGetStringWidth(candidate);
        }
        QString taken = (b != 0 || cw >= room) ? previous : candidate;
        if (taken.isEmpty())
            taken = pdf::vbTrim(rest.left(qMax(1, Position_Coupure(rest, start = 1) - 1)));
        const qsizetype at = rest.indexOf(taken);
        if (at < 0 || taken.isEmpty())
            break;
        out.append(taken);
        rest = pdf::vbTrim(rest.mid(at + taken.size()));
    }
    if (!rest.isEmpty() || out.isEmpty())
        out.append(rest);
    return out;
}

// The card's wrapping reads a line once, whatever its length, and cuts it where its plain reading
// does.
TEST_F(PersonCard, TheWrappingCutsWhereItsPlainReadingDoes)
{
    Writer w(dir.filePath("model.pdf"));
    ::testsupport::LabelTexts texts(47);
    const QStringList marks = {QString(), QStringLiteral(" info@ecole.fr"), QStringLiteral(" www.ecole.fr x"),
                               QStringLiteral("  ")};
    int wrapped = 0;
    for (int round = 0; round < 300; ++round) {
        QString line = texts.text(50).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        line.insert(texts.next(int(line.size()) + 1), marks[texts.next(int(marks.size()))]);
        const double room = 20 + texts.next(300);
        const int size = 6 + texts.next(4); // below 10: the fitting wraps at the size it is given
        const QString fitted = FichePDF_Ajuste_Texte(w.pdf, labels, size, 0, 0, room, line);
        w.pdf.PDFSetFont(0, size, 0);
        if (w.pdf.PDFGetStringWidth(pdf::stripAccents(line)) < room) {
            ASSERT_EQ(fitted, line); // a line that fits comes back as it was
            continue;
        }
        QStringList pieces = modelWrapLine(w.pdf, line, room).join(print::kSepLine).split(print::kSepLine);
        for (QString &p : pieces)
            p = pdf::vbTrim(p);
        ASSERT_EQ(fitted, pieces.join(print::kSepLine)) << line.toStdString() << " in " << room;
        wrapped += int(pieces.size() > 1);
    }
    EXPECT_GT(wrapped, 150);
}

TEST_F(PersonCard, MissingFolderIsReportedAndNothingOpens)
{
    EcrireINI(in.iniPath, "File", "Path PDF Files", dir.filePath("nowhere/deeper"));
    const PersonCardResult r = FichePersoPDF(in);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.startsWith(QStringLiteral("Erreur n°")));
    EXPECT_TRUE(boxes->boxes()[0].text.endsWith(QStringLiteral("dans la procédure FichePersoPDF.")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PersonCard, RowsOfNoHeightWarnOnce)
{
    in.rowHeightLines = 0;
    in.fields = {{"Service", "Achats", QStringLiteral("þ")}, {"Fonction", "Chef", QStringLiteral("þ")}};
    boxes->queue(vbNo);
    const PersonCardResult r = FichePersoPDF(in);
    ASSERT_TRUE(r.written);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.startsWith(QStringLiteral("La hauteur réservée aux libellés")));
    EXPECT_TRUE(labels.Annulation_Demandee);
    // The values no row holds are on the page after the card.
    EXPECT_TRUE(text(r.path).contains("Achats"));
}

// A comment of 1,500 characters, which no row holds even in the smallest letters, is written whole
// on the page after the card, after its person and field; nothing is asked or left out.
TEST_F(PersonCard, ACommentTooLongForItsRowGoesWholeOnTheNextPage)
{
    QString comment;
    while (comment.size() < 1500)
        comment += QStringLiteral("commentaire sur l'élève ");
    in.fields = {{"Commentaire", comment.trimmed(), QStringLiteral("þ")}, {"Bureau", "B12", QStringLiteral("þ")}};
    const PersonCardResult r = FichePersoPDF(in);
    ASSERT_TRUE(r.written);
    EXPECT_TRUE(boxes->boxes().isEmpty());
    QString t = text(r.path);
    EXPECT_TRUE(t.contains(QStringLiteral(" : Commentaire")));
    EXPECT_TRUE(t.contains(QStringLiteral("B12")));
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(t.contains(QString(comment).remove(u' ')));
}

TEST_F(PersonCard, WordWrapAlwaysEnds)
{
    Writer w(dir.filePath("wrap.pdf"));
    struct Case {
        QString text;
        double room;
        bool fitsRoom; // every line is narrower than the room
    };
    const QList<Case> cases = {
        {QString(300, u'M'), 50, false},                               // one word wider than the room
        {QString(40, u'M') + " " + QString(40, u'M'), 30, false},      // two such words
        {"un deux trois quatre cinq six sept huit neuf dix", 60, true}, // ordinary words
        {"AAAA-BBBB-CCCC/DDDD. EEEE", 20, false},                       // break characters start lines
        {" - / . ", 1, false},
        {"mot", 0, false},
        {"x y", -5, false},
    };
    for (const Case &k : cases) {
        const QString fitted = FichePDF_Ajuste_Texte(w.pdf, labels, 18, 0, 0, k.room, k.text);
        const QStringList lines = fitted.split(print::kSepLine);
        EXPECT_FALSE(lines.isEmpty());
        // Nothing is lost but the blanks at the breaks.
        QString joined = lines.join(QString());
        joined.remove(u' ');
        QString expected = k.text;
        expected.remove(u' ');
        EXPECT_EQ(joined, expected) << k.text.toStdString();
        if (k.fitsRoom) {
            for (const QString &l : lines)
                EXPECT_LE(w.pdf.PDFGetStringWidth(l), k.room + 0.01) << l.toStdString();
        } else if (k.text.count(u'M') == 80) {
            EXPECT_EQ(lines.size(), 2);
        }
    }
    const QString dashes = FichePDF_Ajuste_Texte(w.pdf, labels, 18, 0, 0, 70, "AAAA-BBBB-CCCC");
    EXPECT_TRUE(dashes.split(print::kSepLine).value(1).startsWith(u'-')) << dashes.toStdString();
    // A text that fits comes back as it was given.
    EXPECT_EQ(FichePDF_Ajuste_Texte(w.pdf, labels, 18, 0, 0, 500, "Court\r\ntexte"), "Court\r\ntexte");
}

TEST_F(PersonCard, ValueOfSeveralLinesIsDrawnLineByLine)
{
    in.rowHeightLines = 3;
    in.fields = {{"Bureau", QStringLiteral("Bureau 12\r\nBâtiment B"), QStringLiteral("þ")}};
    const PersonCardResult r = FichePersoPDF(in);
    ASSERT_TRUE(r.written);
    const QStringList lines = text(r.path).split(u'\n');
    int a = -1, b = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("Bureau 12"))
            a = i;
        if (lines[i].contains(QStringLiteral("Bâtiment B")))
            b = i;
    }
    ASSERT_GE(a, 0);
    EXPECT_GT(b, a);
}

TEST_F(PersonCard, PhotosFromPhonesAndPrintShopsShowAsAViewerShowsThem)
{
    const QString folder = dir.filePath("phone");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(ombrix::testsupport::writePhonePhotos(folder), QString());
    for (const QString &name : ombrix::testsupport::phonePhotoNames()) {
        SCOPED_TRACE(name.toStdString());
        in.photoPath = folder + u'/' + name + ".jpg";
        const PersonCardResult r = FichePersoPDF(in);
        ASSERT_TRUE(r.written) << r.errorText.toStdString();
        EXPECT_TRUE(clean(r.path));
        const QList<ombrix::testsupport::ImagePlacement> placed = ombrix::testsupport::imagePlacements(r.path, dir.path());
        ASSERT_EQ(placed.size(), 1);
        const QImage want(folder + u'/' + name + ".png");
        // Fitted by the picture as shown (portrait), and drawn upright in its true colours.
        EXPECT_NEAR(placed[0].box.width() / placed[0].box.height(), double(want.width()) / want.height(), 0.02);
        const QImage page = ombrix::testsupport::renderPage(r.path, 1, 72, dir.path());
        ASSERT_FALSE(page.isNull());
        const auto m = ombrix::testsupport::matchPicture(page.copy(placed[0].box.toAlignedRect().adjusted(1, 1, -1, -1)), want);
        EXPECT_TRUE(m.close()) << "mean " << m.mean << ", worst " << m.worst;
    }
    EXPECT_TRUE(boxes->boxes().isEmpty());
}
