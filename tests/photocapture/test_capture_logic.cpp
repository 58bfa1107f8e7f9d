// The capture windows' shared logic without a window: the person list and its walk, the photo's
// file name, the JPEG written from memory, the person record, the save folder, the folder listing and
// the options of the photo search at closing.
#include "photos/capture/CaptureLogic.h"

#include "photo/DIBSection.h"
#include "photo/JpegWriter.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::photos::capture;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
const QChar nbsp(0x00A0);

std::unique_ptr<FlexGridModel> gridPtr(const QList<QPair<QString, QString>> &people)
{
    auto p = std::make_unique<FlexGridModel>();
    FlexGridModel &g = *p;
    g.setCols(6);
    g.setRows(people.size() + 1);
    for (int i = 0; i < people.size(); ++i) {
        g.setTextMatrix(i + 1, 0, people[i].first);
        g.setTextMatrix(i + 1, 1, people[i].second);
    }
    return p;
}
QVector<PersonEntry> entriesOf(const QList<QPair<QString, QString>> &people) { return personList(*gridPtr(people)); }

QImage testPicture(int w = 64, int h = 48)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 5, 120));
    return img;
}
} // namespace

TEST(CapturePersons, EntriesShowTheNameInCapitalsAndTheFirstNameWithOneCapital)
{
    const auto gp = gridPtr({{u("Lorem"), u("ébène-arc")}, {u("Ipsum"), u("ARC")}, {u("dolor"), QString()}});
    const QVector<PersonEntry> list = personList(*gp);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].text(), u("LOREM") + nbsp + u("Ébène-arc"));
    EXPECT_EQ(list[1].text(), u("IPSUM") + nbsp + u("Arc"));
    EXPECT_EQ(list[2].text(), u("DOLOR") + nbsp);
}

TEST(CapturePersons, AutomaticWalkMovesOnAndStopsAtTheEndOfTheList)
{
    PersonWalk w;
    w.setEntries(entriesOf({{u("Lorem"), u("ébène")}, {u("Ipsum"), u("arc")}}));
    w.select(0);
    EXPECT_EQ(w.nameBox(), u("LOREM"));
    EXPECT_EQ(w.firstBox(), u("Ébène"));
    EXPECT_TRUE(w.advance());
    EXPECT_EQ(w.index(), 1);
    EXPECT_EQ(w.nameBox(), u("IPSUM"));
    // At the end: false at every further photo, the boxes keep the last person.
    EXPECT_FALSE(w.advance());
    EXPECT_FALSE(w.advance());
    EXPECT_EQ(w.nameBox(), u("IPSUM"));
    EXPECT_EQ(w.firstBox(), u("Arc"));
}

TEST(CapturePersons, ManualModeDoesNotMoveAndTypingEmptiesTheBoxes)
{
    PersonWalk w;
    w.setEntries(entriesOf({{u("Lorem"), u("ébène")}, {u("Ipsum"), u("arc")}}));
    w.select(0);
    w.setMode(false, w.entries()[0].text());
    EXPECT_TRUE(w.advance());
    EXPECT_EQ(w.index(), 0);
    EXPECT_EQ(w.nameBox(), u("LOREM"));
    w.typed(u("X"));
    EXPECT_EQ(w.nameBox(), QString());
    EXPECT_EQ(w.firstBox(), QString());
    // Automatic mode: typing an entry's text selects it; another text is cut at its first chr(160).
    w.setMode(true, w.entries()[1].text());
    EXPECT_EQ(w.index(), 1);
    w.typed(u("NOUVEAU") + nbsp + u("Nom"));
    EXPECT_EQ(w.index(), -1);
    EXPECT_EQ(w.nameBox(), u("NOUVEAU"));
    EXPECT_EQ(w.firstBox(), u("Nom"));
    // A text without chr(160) goes whole to the name box; the first-name box keeps its text.
    w.typed(u("SEUL"));
    EXPECT_EQ(w.nameBox(), u("SEUL"));
    EXPECT_EQ(w.firstBox(), u("Nom"));
}

TEST(CapturePersons, ANameHoldingANonBreakingSpaceKeepsItsParts)
{
    // "VAN" + chr(160) + "DAM" / "Eva": the entry's text has two chr(160); choosing the person gives
    // the name and the first name as the grid has them, not the text cut at its first chr(160).
    PersonWalk w;
    w.setEntries(entriesOf({{u("van") + nbsp + u("dam"), u("eva")}, {u("Ipsum"), u("arc")}}));
    w.select(0);
    EXPECT_EQ(w.nameBox(), u("VAN") + nbsp + u("DAM"));
    EXPECT_EQ(w.firstBox(), u("Eva"));
    w.setMode(true, w.entries()[0].text());
    EXPECT_EQ(w.index(), 0);
    EXPECT_EQ(w.nameBox(), u("VAN") + nbsp + u("DAM"));
    EXPECT_EQ(w.firstBox(), u("Eva"));
    w.select(1);
    w.typed(w.entries()[0].text());
    EXPECT_EQ(w.firstBox(), u("Eva"));
    EXPECT_EQ(w.findPerson(u("van") + nbsp + u("dam"), u("EVA")), 0);
}

TEST(CaptureFileName, NamesAreCleanedAndStayInTheirFolder)
{
    struct Case {
        const char *name, *first, *file;
    } cases[] = {
        {"LOREM", "Ébène-arc", "/img/LOREM Ebene-arc.jpg"},
        {"  LOREM ", "", "/img/LOREM.jpg"},
        {"../x", "", "/img/..x.jpg"},
        {"..", "/..", "/img/.. ...jpg"},
        {"a/b\\c:d*e?f\"g<h>i|j", "", "/img/abcdefghij.jpg"},
        {"/etc/passwd", "", "/img/etcpasswd.jpg"},
    };
    for (const Case &c : cases) {
        QString refusal;
        EXPECT_EQ(photoFileName(u("/img"), u(c.name), u(c.first), &refusal), u(c.file)) << c.name;
        EXPECT_TRUE(refusal.isEmpty()) << c.name;
    }
    // Nothing left of the name, or dots only: refused with a message.
    for (const char *bad : {"///", "..", ".", ":*?"}) {
        QString refusal;
        EXPECT_EQ(photoFileName(u("/img/"), u(bad), QString(), &refusal), QString()) << bad;
        EXPECT_FALSE(refusal.isEmpty()) << bad;
    }
    // The root folder gives one separator.
    EXPECT_EQ(photoFileName(u("/"), u("LOREM"), u("Ébène"), nullptr), u("/LOREM Ebene.jpg"));
}

TEST(CaptureJpeg, EverySliderCodeWritesAJpegAtItsQuality)
{
    QTemporaryDir dir;
    const QImage img = testPicture();
    photo::cDIBSection section;
    section.CreateFromPicture(img);
    for (int code : {0, 1, 2, 3, 10, 60, 90}) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(code));
        saveJpeg(img, path, code);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << code;
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(QImageReader(path).format(), QByteArray("jpeg")) << code;
        // The very bytes of the JPEG writer at the expected quality (100 for 0, 1 and 2).
        EXPECT_EQ(bytes, photo::encodeJpeg(section, code < 3 ? 100 : code)) << code;
    }
    EXPECT_EQ(jpegQuality(0), 100);
    EXPECT_EQ(jpegQuality(2), 100);
    EXPECT_EQ(jpegQuality(60), 60);
    // A second photo replaces the first; no other file is left in the folder.
    const QString again = dir.filePath(QStringLiteral("p60.jpg"));
    saveJpeg(testPicture(20, 10), again, 60);
    EXPECT_EQ(QImageReader(again).size(), QSize(20, 10));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 7);
}

TEST(CaptureJpeg, AFolderThatIsNotThereIsAnError)
{
    QTemporaryDir dir;
    try {
        saveJpeg(testPicture(), dir.filePath(QStringLiteral("absent/x.jpg")), 60);
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_THROW(saveJpeg(QImage(), dir.filePath(QStringLiteral("y.jpg")), 60), VbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("y.jpg"))));
}

TEST(CaptureRecord, TheListedPersonsRecordGetsThePhoto)
{
    QDomDocument doc;
    doc.setContent(u("<DONNEES><UTILISATEUR NOM_COMPLET=\"Lorem*ébène\"><Col0>Lorem</Col0><Col4>old.jpg</Col4>"
                     "</UTILISATEUR><UTILISATEUR NOM_COMPLET=\"LOREM*\"><Col0>LOREM</Col0></UTILISATEUR></DONNEES>"));
    PersonWalk w;
    w.setEntries(entriesOf({{u("Lorem"), u("ébène")}, {u("LOREM"), QString()}}));
    EXPECT_TRUE(storePersonPhoto(doc, w, u("LOREM"), u("Ébène"), u("/img/LOREM Ebene.jpg")));
    const QDomElement first = doc.documentElement().firstChildElement();
    EXPECT_EQ(first.firstChildElement(u("Col4")).text(), u("/img/LOREM Ebene.jpg"));
    // An empty first name: the key "LOREM*"; its Col4 is created.
    EXPECT_TRUE(storePersonPhoto(doc, w, u("LOREM"), QString(), u("/img/LOREM.jpg")));
    EXPECT_EQ(first.nextSiblingElement().firstChildElement(u("Col4")).text(), u("/img/LOREM.jpg"));
    // A name typed that is not in the list writes nothing.
    EXPECT_FALSE(storePersonPhoto(doc, w, u("AUTRE"), u("Nom"), u("/img/AUTRE Nom.jpg")));
}

TEST(CaptureFolders, TheSaveFolderFallsBackOnTheDataFolder)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("c.ini"));
    const QString data = dir.filePath(QStringLiteral("data"));
    EXPECT_EQ(initialSaveFolder(ini, webcamKey(), data), data);
    EcrireINI(ini, QStringLiteral("File"), webcamKey(), dir.filePath(QStringLiteral("absent")));
    EXPECT_EQ(initialSaveFolder(ini, webcamKey(), data), data);
    EcrireINI(ini, QStringLiteral("File"), cameraKey(), dir.path());
    EXPECT_EQ(initialSaveFolder(ini, cameraKey(), data), dir.path());
}

TEST(CaptureFolders, TheListingIsBoundedAndTheSearchTakesTheFolderPhotos)
{
    QTemporaryDir dir;
    const auto touch = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    for (int i = 0; i < 5; ++i) {
        QDir(dir.path()).mkdir(QStringLiteral("s%1").arg(i));
        touch(dir.filePath(QStringLiteral("s%1/f%1.txt").arg(i)));
    }
    touch(dir.filePath(u("a") + nbsp + u("b.jpg")));
    touch(dir.filePath(QStringLiteral("c.gif")));
    touch(dir.filePath(QStringLiteral("d.png")));
    EXPECT_EQ(Lister_Fichiers_Dossier(dir.path()).size(), 8);
    EXPECT_TRUE(Lister_Fichiers_Dossier(dir.path()).contains(u("a b.jpg")));
    // Three sub-folders at most entered; four files at most listed.
    EXPECT_EQ(Lister_Fichiers_Dossier(dir.path(), 3, 10000).size(), 6);
    EXPECT_EQ(Lister_Fichiers_Dossier(dir.path(), 120, 4).size(), 4);

    const photos::SearchPicOptions o = searchOptions(dir.path(), 0, 10);
    QStringList names;
    for (const photos::PhotoFile &f : o.files)
        names << f.path();
    EXPECT_EQ(names, (QStringList{dir.path() + u("/a") + nbsp + u("b.jpg"), dir.path() + u("/c.gif")}));
    EXPECT_EQ(o.precision, 0);
    EXPECT_EQ(o.precisionMax, 10);
    EXPECT_FALSE(o.erase);
    EXPECT_FALSE(o.respectCase);
    EXPECT_FALSE(o.respectAccents);
}
