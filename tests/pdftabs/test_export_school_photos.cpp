// Photos as a school hands them in, exported from the PDF dialog as the program runs it: "Créer le
// visagerie PDF", the photo-format questions, the choice window's "Créer le fichier", the export.
// Eighteen pupils: twelve JPEG photos (.jpg, .JPG, .jpeg), a .png, a .gif and a .bmp, and three
// files named .jpg that the PDF cannot take: an empty one, one cut short, and a PNG named .jpg.
// Create asks once for each photo that is not a JPEG file; a "No" stops before the choice window. A
// .jpg that cannot be read leaves its cell (or card) without photo, and the end of the export names
// those pupils in one box. The files are read back with qpdf, pdftotext and pdfimages.
#include "BoardFixture.h"

#include "pdfdialog/forms/frmChoicePDF.h"
#include "pdfdialog/forms/frmExportPDF.h"
#include "pdfexport/PdfExport.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "platform/MsgBox.h"
#include "platform/Progress.h"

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
        grid.setCols(7);
        grid.setRows(kPupils + 1);
        const QStringList titles = {"Nom", QStringLiteral("Prénom"), "Classe", "Ville", "Photo", QString(), "Email"};
        for (int c = 0; c < 7; ++c)
            grid.setTextMatrix(0, c, titles[c]);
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
        pdfdialog::frmExportPDF d(ctx);
        d.optFormat[size_t(format)]->setChecked(true);
        d.chkShell->setChecked(false);
        d.chkSendEmail->setChecked(false);
        d.setDossierPDF(out);
        d.txtNamePDF->setText(QStringLiteral("Classe 6A"));
        d.cboTri[0]->setCurrentIndex(1); // Nom: the choice window lists the pupils, all ticked
        d.show();
        bool choiceShown = false;
        QTimer choice;
        choice.setInterval(10);
        QObject::connect(&choice, &QTimer::timeout, [&] {
            auto *w = qobject_cast<pdfdialog::frmChoicePDF *>(QApplication::activeModalWidget());
            if (!w)
                return;
            choice.stop();
            choiceShown = true;
            if (inChoice)
                inChoice(w);
            QTest::mouseClick(w->cmdPrint, Qt::LeftButton); // "Créer le fichier": the export runs in it
        });
        choice.start();
        QTest::mouseClick(d.cmdCreate, Qt::LeftButton);
        return choiceShown;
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
    // The end box names exactly the pupils whose .jpg could not be read.
    void expectUnreadableNamed() const
    {
        const QStringList t = others();
        ASSERT_EQ(t.size(), 1) << t.join(u"\n----\n").toStdString();
        EXPECT_TRUE(t[0].startsWith(QStringLiteral("Les photos de ces personnes ne peuvent pas être lues")))
            << t[0].toStdString();
        for (int i = 0; i < kPupils; ++i)
            EXPECT_EQ(t[0].contains(QStringLiteral("\r\n - ") + fullName(i)), kClass[i].kind == Unreadable)
                << fullName(i).toStdString() << "\n" << t[0].toStdString();
        const MsgBoxResponder::Box &box = boxes.boxes().last();
        EXPECT_EQ(box.style, vbExclamation);
        EXPECT_EQ(box.title, QStringLiteral("OMBRIX - création PDF"));
    }

    fixture::Board b;
    MsgBoxResponder boxes;
    SilentProgressWindow wait;
    FlexGridModel grid;
    QString photos, out;
};

} // namespace

// The board layouts PORTRAIT, PAYSAGE, COLONNES and RANGEES: Yes to the three questions (png, gif,
// bmp in the class's order); the board holds the eighteen names and the twelve JPEG photos, and the
// end box names the three unreadable .jpg.
TEST_F(SchoolPhotos, BoardAsksForEachPhotoThatIsNotJpegAndNamesTheJpgItCouldNotRead)
{
    const QString pdf = QDir(out).filePath(QStringLiteral("Classe 6A.pdf"));
    for (const int format : {0, 2, 4, 5}) {
        SCOPED_TRACE(format);
        boxes.clear();
        QFile::remove(pdf);
        ASSERT_TRUE(create(format, {vbYes, vbYes, vbYes}));
        EXPECT_EQ(questions(), (QStringList{"png", "gif", "bmp"}));
        expectUnreadableNamed();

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
TEST_F(SchoolPhotos, BusinessCardsAskTheSameAndNameTheJpgTheyCouldNotRead)
{
    ASSERT_TRUE(create(6, {vbYes, vbYes, vbYes}));
    EXPECT_EQ(questions(), (QStringList{"png", "gif", "bmp"}));
    expectUnreadableNamed();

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
