// Photos as a school hands them in, exported from the PDF dialog as the program runs it: "Créer le
// visagerie PDF", the photo-format questions, the choice window's "Créer le fichier", the export.
// Eighteen pupils: twelve JPEG photos (.jpg, .JPG, .jpeg), a .png, a .gif and a .bmp, and three
// files named .jpg that the PDF cannot take: an empty one, one cut short, and a PNG named .jpg.
// Create asks once for each photo that is not a JPEG file; a "No" stops before the choice window. A
// photo the PDF cannot take (after "Oui", or a .jpg that cannot be read) leaves its cell (or card)
// without photo, and the end of the export names those pupils, with those whose letters the fonts
// changed, in one box that the window shows once the job is over. The cards' files: pupils of one
// name, a file of a card's name that the program did not write, a name too long for a file name.
// The files are read back with qpdf, pdfinfo, pdftotext and pdfimages, or byte for byte.
#include "BoardFixture.h"
#include "ExportFromDialog.h"

#include "outputs/pdf/export/PdfExport.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include "PdfBoardFixture.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

using testsupport::Tool;
using testsupport::run;

// The images of a PDF file as `pdfimages -list` lists them (its two title lines apart).
int imagesIn(const QString &pdf)
{
    const Tool t = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_EQ(t.code, 0) << t.out.toStdString();
    return int(t.out.split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

void expectClean(const QString &pdf)
{
    const Tool t = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(t.code, 0) << pdf.toStdString() << "\n" << t.out.toStdString();
    EXPECT_TRUE(t.out.contains(QStringLiteral("No syntax or stream encoding errors"))) << t.out.toStdString();
}

QImage picture(int seed)
{
    QImage img(90, 120, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + seed * 40) & 255, (y * 3 + seed) & 255, (x ^ y) & 255));
    return img;
}

QByteArray encoded(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, 90);
    return bytes;
}

// A GIF of one pixel, as an old camera or a web page gives it (Qt writes no GIF).
const QByteArray kGif = QByteArray::fromHex("474946383961010001008000000000" "00ffffff21f90401000000002c00000000"
                                            "010001000002024401003b");

enum Kind { Jpeg, NotJpeg, Unreadable };

struct SchoolPhoto {
    const char *nom, *prenom, *file;
    Kind kind;
};

// The class in grid order. Files named .jpg that the writer cannot read: Lucas Moreau (empty),
// Chloé Petit (cut short), Hugo Roux (a PNG inside).
const SchoolPhoto kClass[] = {
    {"Arnaud", "Léa", "arnaud_lea.jpg", Jpeg},          {"Bernard", "Tom", "IMG_0412.JPG", Jpeg},
    {"Blanc", "Inès", "blanc.jpeg", Jpeg},              {"Bonnet", "Jules", "bonnet.png", NotJpeg},
    {"Chevalier", "Emma", "chevalier.jpg", Jpeg},       {"Dubois", "Nathan", "dubois.gif", NotJpeg},
    {"Durand", "Manon", "durand.jpg", Jpeg},            {"Fontaine", "Louis", "fontaine.bmp", NotJpeg},
    {"Garnier", "Camille", "garnier.jpg", Jpeg},        {"Girard", "Sarah", "girard.jpg", Jpeg},
    {"Lambert", "Enzo", "lambert.jpg", Jpeg},           {"Moreau", "Lucas", "moreau.jpg", Unreadable},
    {"Mercier", "Jade", "mercier.jpg", Jpeg},           {"Petit", "Chloé", "petit.jpg", Unreadable},
    {"Robin", "Adam", "robin.jpg", Jpeg},               {"Roux", "Hugo", "roux.jpg", Unreadable},
    {"Simon", "Zoé", "simon.jpg", Jpeg},                {"Vincent", "Paul", "vincent.jpg", Jpeg},
};
constexpr int kPupils = int(std::size(kClass));

QByteArray bytesOf(int i)
{
    const QString file = QString::fromUtf8(kClass[i].file);
    const QByteArray jpeg = encoded(picture(i), "JPG");
    if (file == u"moreau.jpg")
        return QByteArray();
    if (file == u"petit.jpg")
        return jpeg.left(jpeg.size() / 2);
    if (file == u"roux.jpg" || file.endsWith(u".png"))
        return encoded(picture(i), "PNG");
    if (file.endsWith(u".bmp"))
        return encoded(picture(i), "BMP");
    if (file.endsWith(u".gif"))
        return kGif;
    return jpeg;
}

// A pupil as the boxes name it: the first name, then the name as the board writes it (in capitals).
QString fullName(int i)
{
    return QString::fromUtf8(kClass[i].prenom) + u' ' + QString::fromUtf8(kClass[i].nom).toUpper();
}

class SchoolPhotos : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgressWindow(&wait);
        photos = b.dir.filePath(QStringLiteral("photos 6A"));
        out = b.dir.filePath(QStringLiteral("sortie"));
        ASSERT_TRUE(QDir().mkpath(photos));
        ASSERT_TRUE(QDir().mkpath(out));
        test::setClassColumns(grid, kPupils);
        for (int i = 0; i < kPupils; ++i) {
            const QString path = QDir(photos).filePath(QString::fromUtf8(kClass[i].file));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytesOf(i));
            f.close();
            grid.setTextMatrix(i + 1, 0, QString::fromUtf8(kClass[i].nom));
            grid.setTextMatrix(i + 1, 1, QString::fromUtf8(kClass[i].prenom));
            grid.setTextMatrix(i + 1, 2, QStringLiteral("Sixième"));
            grid.setTextMatrix(i + 1, 4, path);
        }
        pdflayouts::installPdfExport([this] { return &grid; });
    }
    void TearDown() override
    {
        pdfdialog::setPdfExportRunner({});
        setProgressWindow(nullptr);
    }

    // "Créer le visagerie PDF" in the dialog set to the layout `format`, the questions answered with
    // `answers`, then "Créer le fichier" of the choice window when it comes. Whether it came.
    // `inChoice` acts in the choice window first (unticks an entry).
    bool create(int format, const QList<int> &answers, const std::function<void(pdfdialog::frmChoicePDF *)> &inChoice = {})
    {
        for (int a : answers)
            boxes.queue(a);
        pdfdialog::PdfBoardContext ctx = b.context();
        ctx.persons = &grid;
        return test::createFromDialog(ctx, format, out, QStringLiteral("Classe 6A"), inChoice);
    }

    // The questions asked, by the extension each names, and the other boxes' texts.
    QStringList questions() const
    {
        QStringList ext;
        for (const MsgBoxResponder::Box &box : boxes.boxes())
            if (box.text.startsWith(QStringLiteral("Un de vos fichiers porte l'extension : "))) {
                EXPECT_EQ(box.style, vbInformation + vbYesNo);
                EXPECT_TRUE(box.text.endsWith(
                    QStringLiteral("\r\nSeules les photos au format jpg peuvent être exportées vers un fichier PDF."
                                   "\r\nL'un de vos fichiers-photos ne porte pas cette extension."
                                   "\r\nSouhaitez-vous néanmoins continuer l'exportation ?")))
                    << box.text.toStdString();
                ext << box.text.section(u':', 1, 1).section(u'\r', 0, 0).trimmed();
            }
        return ext;
    }
    QStringList others() const
    {
        QStringList t;
        for (const MsgBoxResponder::Box &box : boxes.boxes())
            if (!box.text.startsWith(QStringLiteral("Un de vos fichiers porte l'extension : ")))
                t << box.text;
        return t;
    }
    // The end box names exactly the pupils whose photo was left out: the .png, .gif and .bmp let
    // through by "Oui", and the .jpg that could not be read.
    void expectLeftOutNamed() const
    {
        const QStringList t = others();
        ASSERT_EQ(t.size(), 1) << t.join(u"\n----\n").toStdString();
        EXPECT_TRUE(t[0].startsWith(QStringLiteral("Les photos de ces personnes ne peuvent pas être lues")))
            << t[0].toStdString();
        for (int i = 0; i < kPupils; ++i)
            EXPECT_EQ(t[0].contains(QStringLiteral("\r\n - ") + fullName(i)), kClass[i].kind != Jpeg)
                << fullName(i).toStdString() << "\n" << t[0].toStdString();
        const MsgBoxResponder::Box &box = boxes.boxes().last();
        EXPECT_EQ(box.style, vbExclamation);
        EXPECT_EQ(box.title, QStringLiteral("OMBRIX - création PDF"));
    }

    struct Pupil {
        QString nom, prenom, classe;
    };
    // The class replaced by these pupils, each with the first pupil's JPEG photo.
    void setPupils(const QList<Pupil> &pupils)
    {
        const QString jpeg = grid.TextMatrix(1, 4);
        grid.setRows(int(pupils.size()) + 1);
        for (int i = 0; i < pupils.size(); ++i) {
            grid.setTextMatrix(i + 1, 0, pupils[i].nom);
            grid.setTextMatrix(i + 1, 1, pupils[i].prenom);
            grid.setTextMatrix(i + 1, 2, pupils[i].classe);
            grid.setTextMatrix(i + 1, 4, jpeg);
        }
    }
    // Every file of the output folder, hidden ones included (the cards' record aside), sorted by
    // their bytes.
    QStringList outFiles() const
    {
        QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral(".ombrix_cartes.lst"));
        files.sort();
        return files;
    }
    QString outPath(const QString &name) const { return QDir(out).filePath(name); }

    fixture::Board b;
    MsgBoxResponder boxes;
    SilentProgressWindow wait;
    FlexGridModel grid;
    QString photos, out;
};

} // namespace

// The board layouts PORTRAIT, PAYSAGE, COLONNES and RANGEES: Yes to the three questions (png, gif,
// bmp in the class's order); the board holds the eighteen names and the twelve JPEG photos, and the
// end box names the six pupils shown without their photo.
TEST_F(SchoolPhotos, BoardAsksForEachPhotoThatIsNotJpegAndNamesThePupilsLeftWithoutPhoto)
{
    const QString pdf = QDir(out).filePath(QStringLiteral("Classe 6A.pdf"));
    for (const int format : {0, 2, 4, 5}) {
        SCOPED_TRACE(format);
        boxes.clear();
        QFile::remove(pdf);
        ASSERT_TRUE(create(format, {vbYes, vbYes, vbYes}));
        EXPECT_EQ(questions(), (QStringList{"png", "gif", "bmp"}));
        expectLeftOutNamed();

        ASSERT_TRUE(QFile::exists(pdf));
        expectClean(pdf);
        EXPECT_EQ(imagesIn(pdf), 12);
        const Tool text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_EQ(text.code, 0);
        for (int i = 0; i < kPupils; ++i)
            EXPECT_TRUE(text.out.contains(QString::fromUtf8(kClass[i].nom).toUpper())) << kClass[i].nom;
    }
}

// Business cards, photo on the right: one card per pupil; the twelve JPEG photos on their cards, the
// six others without photo, and the same end box.
TEST_F(SchoolPhotos, BusinessCardsAskTheSameAndNameThePupilsLeftWithoutPhoto)
{
    ASSERT_TRUE(create(6, {vbYes, vbYes, vbYes}));
    EXPECT_EQ(questions(), (QStringList{"png", "gif", "bmp"}));
    expectLeftOutNamed();

    const QStringList cards = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(cards.size(), kPupils) << cards.join(u", ").toStdString();
    for (int i = 0; i < kPupils; ++i) {
        const QString card = QDir(out).filePath(QString::fromUtf8(kClass[i].nom) + u' '
                                                + QString::fromUtf8(kClass[i].prenom) + QStringLiteral(".pdf"));
        SCOPED_TRACE(card.toStdString());
        ASSERT_TRUE(QFile::exists(card));
        expectClean(card);
        EXPECT_EQ(imagesIn(card), kClass[i].kind == Jpeg ? 1 : 0);
    }
}

QByteArray bytesAt(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString pdfText(const QString &pdf)
{
    const Tool t = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_EQ(t.code, 0) << pdf.toStdString();
    return t.out;
}

// The "Creator:" line of pdfinfo: what wrote the file.
QString creatorOf(const QString &pdf)
{
    const Tool t = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : t.out.split(u'\n'))
        if (line.startsWith(QStringLiteral("Creator:")))
            return line.mid(8).trimmed();
    return QString();
}

// The letters the PDF fonts lack: "Nguyễn" prints "NGUYEN", "Łukasz" prints "Lukasz". Those pupils
// are named in the same end box as the pupils left without photo (letters first), the pupils whose
// letters print as typed are not; the box comes from the window once the export is over.
TEST_F(SchoolPhotos, LettersTheFontsChangeAreNamedInTheSameEndBoxAsThePhotosLeftOut)
{
    grid.setTextMatrix(7, 0, QString::fromUtf8("Nguyễn")); // Durand Manon, a JPEG photo
    grid.setTextMatrix(7, 1, QStringLiteral("Manon"));
    grid.setTextMatrix(4, 0, QStringLiteral("Kowalski"));    // Bonnet Jules, the .png
    grid.setTextMatrix(4, 1, QString::fromUtf8("Łukasz"));
    const QString nguyen = QStringLiteral("Manon ") + QString::fromUtf8("NGUYỄN");
    const QString lukasz = QString::fromUtf8("Łukasz") + QStringLiteral(" KOWALSKI");
    for (const int format : {0, 6}) {
        SCOPED_TRACE(format);
        boxes.clear();
        for (const QString &f : outFiles())
            QFile::remove(outPath(f));
        ASSERT_TRUE(create(format, {vbYes, vbYes, vbYes}));
        const QStringList t = others();
        ASSERT_EQ(t.size(), 1) << t.join(u"\n----\n").toStdString();
        const QString box = t[0];
        EXPECT_EQ(boxes.boxes().last().style, vbExclamation);
        EXPECT_EQ(boxes.boxes().last().title, QStringLiteral("OMBRIX - création PDF"));
        ASSERT_TRUE(box.startsWith(QStringLiteral("Le fichier PDF a été créé, mais les polices du PDF"))) << box.toStdString();
        const qsizetype photos = box.indexOf(QStringLiteral("\r\n\r\nLes photos de ces personnes ne peuvent pas être lues"));
        ASSERT_GT(photos, 0) << box.toStdString();
        const QString letters = box.left(photos);
        const QString leftOut = box.mid(photos);
        EXPECT_TRUE(letters.contains(QStringLiteral("\r\n - ") + nguyen)) << box.toStdString();
        EXPECT_TRUE(letters.contains(QStringLiteral("\r\n - ") + lukasz)) << box.toStdString();
        EXPECT_EQ(letters.count(QStringLiteral("\r\n - ")), 2) << box.toStdString();
        EXPECT_TRUE(leftOut.contains(QStringLiteral("\r\n - ") + lukasz)) << box.toStdString();
        for (int i = 0; i < kPupils; ++i) {
            if (i == 3)
                continue;
            EXPECT_EQ(leftOut.contains(QStringLiteral("\r\n - ") + fullName(i)), kClass[i].kind != Jpeg)
                << fullName(i).toStdString() << "\n" << box.toStdString();
        }

        QString printed;
        for (const QString &f : outFiles()) {
            expectClean(outPath(f));
            printed += pdfText(outPath(f));
        }
        EXPECT_TRUE(printed.contains(QStringLiteral("NGUYEN"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("Lukasz"))) << printed.toStdString();
    }
}

// Three pupils "Martin Paul": two of that name and first name, and one whose first name is
// "Paul (2)". Each gets a card of its own: the pupil named "Paul (2)" keeps "Martin Paul (2).pdf",
// and the second "Martin Paul" takes the next number free among all the names of the run.
TEST_F(SchoolPhotos, PupilsOfOneNameEachGetACardOfTheirOwn)
{
    setPupils({{"Martin", "Paul", QString::fromUtf8("Sixième")},
               {"Martin", "Paul", QString::fromUtf8("Cinquième")},
               {"Martin", "Paul (2)", QString::fromUtf8("Quatrième")}});
    ASSERT_TRUE(create(6, {}));
    EXPECT_TRUE(others().isEmpty()) << others().join(u"\n").toStdString();
    ASSERT_EQ(outFiles(), (QStringList{"Martin Paul (2).pdf", "Martin Paul (3).pdf", "Martin Paul.pdf"}));
    QStringList classes;
    for (const QString &f : outFiles()) {
        expectClean(outPath(f));
        const QString t = pdfText(outPath(f));
        for (const char *c : {"Sixi", "Cinqui", "Quatri"})
            if (t.contains(QString::fromUtf8(c)))
                classes << f + u':' + QString::fromUtf8(c);
    }
    classes.sort();
    EXPECT_TRUE(classes == (QStringList{"Martin Paul (2).pdf:Quatri", "Martin Paul (3).pdf:Cinqui", "Martin Paul.pdf:Sixi"})
                || classes == (QStringList{"Martin Paul (2).pdf:Quatri", "Martin Paul (3).pdf:Sixi", "Martin Paul.pdf:Cinqui"}))
        << classes.join(u", ").toStdString();
}

// A letter "Zola Emile.pdf" and a draft "Hugo Victor.pdf" stand in the folder under the names of two
// cards. One question for the run names them and opens on "Non": answered so, both files stay byte
// for byte and only the third card is written; "Oui" replaces them. The program's own cards are
// replaced without a question, and a file of no card's name is never touched.
TEST_F(SchoolPhotos, AFileOfACardsNameIsReplacedOnlyAfterOneQuestionThatOpensOnNon)
{
    setPupils({{"Zola", "Emile", QString::fromUtf8("Sixième")},
               {"Hugo", "Victor", QString::fromUtf8("Sixième")},
               {"Sand", "George", QString::fromUtf8("Sixième")}});
    const QByteArray letter("%PDF-1.4\n1 0 obj\n<< /Title (Lettre a Emile Zola) /Creator (Traitement de texte) >>\n"
                            "endobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
    const QByteArray draft("Brouillon : J'accuse...!\n");
    const QByteArray notes("notes de la classe\n");
    writeBytes(outPath("Zola Emile.pdf"), letter);
    writeBytes(outPath("Hugo Victor.pdf"), draft);
    writeBytes(outPath("notes.txt"), notes);
    const auto expectQuestion = [this] {
        const QStringList t = others();
        ASSERT_EQ(t.size(), 1) << t.join(u"\n----\n").toStdString();
        const MsgBoxResponder::Box &q = boxes.boxes().last();
        EXPECT_TRUE(q.text.contains(QStringLiteral("\r\n - Zola Emile.pdf"))) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains(QStringLiteral("\r\n - Hugo Victor.pdf"))) << q.text.toStdString();
        EXPECT_FALSE(q.text.contains(QStringLiteral("Sand"))) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains(QStringLiteral("Voulez-vous remplacer ces fichiers"))) << q.text.toStdString();
        EXPECT_EQ(q.style & 7, vbYesNo);
        EXPECT_EQ(q.openingAnswer(), vbNo);
    };

    // "Non", the button the question opens on.
    ASSERT_TRUE(create(6, {vbNo}));
    expectQuestion();
    EXPECT_EQ(outFiles(), (QStringList{"Hugo Victor.pdf", "Sand George.pdf", "Zola Emile.pdf", "notes.txt"}));
    EXPECT_EQ(bytesAt(outPath("Zola Emile.pdf")), letter);
    EXPECT_EQ(bytesAt(outPath("Hugo Victor.pdf")), draft);
    EXPECT_EQ(bytesAt(outPath("notes.txt")), notes);
    expectClean(outPath("Sand George.pdf"));
    EXPECT_EQ(creatorOf(outPath("Sand George.pdf")), QStringLiteral("Ombrix - carte de visite"));

    // "Oui": the two files become cards; the card of the first run is replaced without being named.
    boxes.clear();
    ASSERT_TRUE(create(6, {vbYes}));
    expectQuestion();
    EXPECT_EQ(outFiles(), (QStringList{"Hugo Victor.pdf", "Sand George.pdf", "Zola Emile.pdf", "notes.txt"}));
    for (const char *card : {"Zola Emile.pdf", "Hugo Victor.pdf", "Sand George.pdf"}) {
        SCOPED_TRACE(card);
        expectClean(outPath(card));
        EXPECT_EQ(creatorOf(outPath(card)), QStringLiteral("Ombrix - carte de visite"));
    }
    EXPECT_TRUE(pdfText(outPath("Zola Emile.pdf")).contains(QStringLiteral("ZOLA")));
    EXPECT_EQ(bytesAt(outPath("notes.txt")), notes);

    // Only cards of the program now: no question, each replaced by its new card.
    boxes.clear();
    grid.setTextMatrix(3, 2, QString::fromUtf8("Troisième"));
    ASSERT_TRUE(create(6, {}));
    EXPECT_TRUE(others().isEmpty()) << others().join(u"\n").toStdString();
    EXPECT_TRUE(pdfText(outPath("Sand George.pdf")).contains(QStringLiteral("Troisi")));
    EXPECT_EQ(outFiles(), (QStringList{"Hugo Victor.pdf", "Sand George.pdf", "Zola Emile.pdf", "notes.txt"}));
}

// A name of 300 letters, twice: each pupil gets a card, under a name shortened to what every file
// system takes (as the web pages shorten theirs), the second told apart by its number.
TEST_F(SchoolPhotos, AVeryLongNameGetsACardUnderAShortenedName)
{
    const QString longName = QStringLiteral("Delacroix-") + QString(290, QChar(0xE9)); // "é", two bytes each
    setPupils({{longName, QString::fromUtf8("Eugène"), QString::fromUtf8("Sixième")},
               {longName, QString::fromUtf8("Eugène"), QString::fromUtf8("Cinquième")}});
    ASSERT_TRUE(create(6, {}));
    for (const QString &t : others())
        EXPECT_FALSE(t.contains(QStringLiteral("Erreur"))) << t.toStdString();
    const QStringList files = outFiles();
    ASSERT_EQ(files.size(), 2) << files.join(u", ").toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(" (2).pdf"))) << files[0].toStdString();
    EXPECT_EQ(files[0].left(files[0].size() - 8), files[1].left(files[1].size() - 4));
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(f.startsWith(QStringLiteral("Delacroix-") + QString(20, QChar(0xE9))));
        EXPECT_LE(f.toUtf8().size(), 255);
        expectClean(outPath(f));
        EXPECT_EQ(creatorOf(outPath(f)), QStringLiteral("Ombrix - carte de visite"));
    }
}

// Two pupils of one name, "Léa ARNAUD" of Sixième (the first row) and of Cinquième (the last row, a
// class list appended): the choice window lists two lines, and the second unticked leaves her card
// alone out; the other is written, with her own class.
TEST_F(SchoolPhotos, TwoPupilsOfOneNameAreTickedApartInTheChoiceWindow)
{
    grid.setTextMatrix(kPupils, 0, QStringLiteral("Arnaud"));
    grid.setTextMatrix(kPupils, 1, QStringLiteral("Léa"));
    grid.setTextMatrix(kPupils, 2, QStringLiteral("Cinquième"));
    int lines = 0;
    ASSERT_TRUE(create(6, {vbYes, vbYes, vbYes}, [&](pdfdialog::frmChoicePDF *w) {
        FlexGridModel *g = w->grille();
        QList<int> lea;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == QStringLiteral("Arnaud") + QChar(0xA0) + QStringLiteral("Léa"))
                lea << r;
        lines = int(lea.size());
        if (lines == 2)
            w->HfgdSelect_MouseDown(Qt::LeftButton, lea[1], 1);
    }));
    ASSERT_EQ(lines, 2) << "the two pupils of one name as two lines";
    const QStringList cards = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    EXPECT_EQ(cards.size(), kPupils - 1) << cards.join(u", ").toStdString();
    EXPECT_TRUE(cards.contains(QStringLiteral("Arnaud Léa.pdf"))) << cards.join(u", ").toStdString();
    EXPECT_FALSE(cards.contains(QStringLiteral("Arnaud Léa (2).pdf")));
    const Tool text = run(QStringLiteral("pdftotext"), {QDir(out).filePath(QStringLiteral("Arnaud Léa.pdf")), QStringLiteral("-")});
    ASSERT_EQ(text.code, 0);
    EXPECT_TRUE(text.out.contains(QStringLiteral("Sixi"))) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(QStringLiteral("Cinqui"))) << text.out.toStdString();
}

// "Non" to the first question: the settings are stored and the board saved, but no choice window,
// no file, and the PDF folder of the settings file is not written.
TEST_F(SchoolPhotos, NoToTheQuestionStopsBeforeTheChoiceWindow)
{
    const int savesBefore = b.saves;
    EXPECT_FALSE(create(0, {vbNo}));
    EXPECT_EQ(questions(), QStringList{"png"});
    EXPECT_TRUE(others().isEmpty()) << others().join(u"\n").toStdString();
    EXPECT_GT(b.saves, savesBefore);
    EXPECT_EQ(b.fileDoc().elementsByTagName(QStringLiteral("PDFTri")).item(0).toElement().attribute(
                  QStringLiteral("PDFTriValue")),
              QStringLiteral("1"));
    EXPECT_TRUE(QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_NE(LireINI(b.ini, QStringLiteral("File"), QStringLiteral("Path PDF Files")).trimmed(), out + u'/');
}
