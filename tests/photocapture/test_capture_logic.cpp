// The capture windows' shared logic without a window: the person list and its walk, the person a
// photo stands for, the photo's file name (another person's photo of that name kept), the JPEG written
// from memory, the person record, the save folder, the folder listing and the options of the photo
// search at closing.
#include "photos/capture/CaptureLogic.h"

#include "photos/picture/DIBSection.h"
#include "photos/picture/JpegWriter.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/xml/Utf8.h"
#include "platform/desktop/VbError.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::photos::capture;

namespace {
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

// The first name as the board holds it, its first letter raised: a compound first name keeps the
// capitals of each of its words ("Lucas Pierre" was shown "Lucas pierre").
TEST(CapturePersons, EntriesShowTheNameInCapitalsAndTheFirstNameAsTheBoardHoldsIt)
{
    const auto gp = gridPtr({{u("Lorem"), u("ébène-arc")}, {u("Ipsum"), u("ARC")}, {u("dolor"), QString()},
                             {u("Bernard"), u("Lucas Pierre")}, {u("Roux"), u("Jean-Marc")},
                             {u("de la Tour"), u("Anne") + nbsp + u("Sophie")}});
    const QVector<PersonEntry> list = personList(*gp);
    QStringList texts;
    for (const PersonEntry &e : list)
        texts << e.text();
    EXPECT_EQ(texts, (QStringList{u("LOREM") + nbsp + u("Ébène-arc"), u("IPSUM") + nbsp + u("ARC"), u("DOLOR") + nbsp,
                                  u("BERNARD") + nbsp + u("Lucas Pierre"), u("ROUX") + nbsp + u("Jean-Marc"),
                                  u("DE LA TOUR") + nbsp + u("Anne") + nbsp + u("Sophie")}));
}

TEST(CapturePersons, PersonsOfOneNameAreToldApartByTheirClassOrTheirRow)
{
    // Grid columns 0, 1, 2 (titled Classe), 3 (titled Note), 4 (the photo path): the first free
    // column whose values differ between the namesakes names them, else their grid row.
    const struct {
        const char *what;
        QList<QStringList> rows; // name, first name, Classe, Note, photo
        QStringList texts;       // what follows the first name in the list
    } cases[] = {
        {"three of one name in three classes, and a name held once",
         {{u("Martin"), u("Léa"), u("6A")}, {u("Dupont"), u("Tom"), u("6A")}, {u("MARTIN"), u("léa"), u("5B")},
          {u("Martin"), u("Léa"), u("4C")}},
         {u(" (Classe : 6A)"), u(""), u(" (Classe : 5B)"), u(" (Classe : 4C)")}},
        {"one class shared: the note tells them apart",
         {{u("Martin"), u("Léa"), u("6A"), u("PAI")}, {u("Martin"), u("Léa"), u("6A"), u("lunettes")}},
         {u(" (Note : PAI)"), u(" (Note : lunettes)")}},
        {"nothing but the photo path differs: their grid rows",
         {{u("Martin"), u("Léa"), u("6A"), u(""), u("a.jpg")}, {u("Alpha"), u("Anne")},
          {u("Martin"), u("Léa"), u("6A"), u(""), u("b.jpg")}},
         {u(" (ligne 1)"), u(""), u(" (ligne 3)")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FlexGridModel g;
        g.setCols(7);
        g.setRows(int(c.rows.size()) + 1);
        g.setTextMatrix(0, 2, u("Classe"));
        g.setTextMatrix(0, 3, u("Note"));
        for (int i = 0; i < c.rows.size(); ++i)
            for (int col = 0; col < c.rows[i].size(); ++col)
                g.setTextMatrix(i + 1, col, c.rows[i][col]);
        const QVector<PersonEntry> list = personList(g);
        ASSERT_EQ(list.size(), c.texts.size());
        PersonWalk w;
        w.setEntries(list);
        for (int i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].text(), list[i].name + nbsp + list[i].first + c.texts[i]);
            // Each entry is found by its own text, and fills the name boxes with her name alone.
            EXPECT_EQ(w.find(list[i].text()), i);
            w.typed(list[i].text());
            EXPECT_EQ(w.nameBox(), list[i].name);
            EXPECT_EQ(w.firstBox(), list[i].first);
        }
    }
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
    EXPECT_EQ(w.personOf(u("van") + nbsp + u("dam"), u("EVA")), 0);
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

// Two persons of one name and first name are two entries: a photo stands for the person of the walk
// when the names are hers, for the only person of the names otherwise, and for nobody when the names
// are those of two persons and neither is the walk's.
TEST(CapturePersons, APhotoStandsForThePersonOfItsEntry)
{
    PersonWalk w;
    w.setEntries(entriesOf({{u("Martin"), u("Paul")}, {u("Martin"), u("paul")}, {u("Dupont"), u("Tom")}}));
    EXPECT_EQ(w.entries()[1].row, 2);
    struct Case {
        const char *path;
        int walked; // -1: nobody chosen; 3: past the end of the list
        const char *name, *first;
        int entry;
    } cases[] = {
        {"the walk on the second of the name", 1, "MARTIN", "Paul", 1},
        {"the walk on the first of the name", 0, "martin", "PAUL", 0},
        {"past the end, the last person", 3, "DUPONT", "Tom", 2},
        {"the only person of a name typed", 0, "dupont", "tom", 2},
        {"a name of two persons typed elsewhere", 2, "Martin", "Paul", -1},
        {"a name of two persons, nobody chosen", -1, "Martin", "Paul", -1},
        {"a name of nobody", 0, "Autre", "Nom", -1},
    };
    for (const Case &c : cases) {
        if (c.walked == 3) {
            w.select(2);
            w.setMode(true, w.entries()[2].text(), 2);
            EXPECT_FALSE(w.advance()) << c.path;
        } else {
            w.select(c.walked);
        }
        EXPECT_EQ(w.personOf(u(c.name), u(c.first)), c.entry) << c.path;
    }
    // A mode button keeps the entry the person box shows, not the first of its text.
    w.select(1);
    w.setMode(false, w.entries()[1].text(), 1);
    w.setMode(true, w.entries()[1].text(), 1);
    EXPECT_EQ(w.index(), 1);
    EXPECT_TRUE(w.advance());
    EXPECT_EQ(w.nameBox(), u("DUPONT"));
}

// The record of the entry's grid row gets the photo, whatever the document's order; `Col4` is created
// when the record has none.
TEST(CaptureRecord, TheRecordOfTheEntrysRowGetsThePhoto)
{
    QDomDocument doc;
    doc.setContent(u("<DONNEES><UTILISATEUR NOM_COMPLET=\"Martin*Paul\"><Col0>Martin</Col0><Col2>5B</Col2></UTILISATEUR>"
                     "<UTILISATEUR NOM_COMPLET=\"Martin*Paul\"><Col0>Martin</Col0><Col2>6A</Col2><Col4>old.jpg</Col4>"
                     "</UTILISATEUR></DONNEES>"));
    const auto g = gridPtr({{u("Martin"), u("Paul")}, {u("Martin"), u("Paul")}});
    const QVector<QDomElement> records = persons::personElements(doc);
    persons::linkRow(*g, 1, records[1]); // the 6A pupil on the first row
    persons::linkRow(*g, 2, records[0]);
    PersonWalk w;
    w.setEntries(personList(*g));
    w.select(1);
    const int entry = w.personOf(u("MARTIN"), u("Paul"));
    ASSERT_EQ(entry, 1);
    EXPECT_TRUE(storePersonPhoto(persons::recordOfRow(*g, w.entries()[entry].row, doc), u("/img/MARTIN Paul (2).jpg")));
    EXPECT_EQ(persons::personCell(records[0], 4), u("/img/MARTIN Paul (2).jpg"));
    EXPECT_EQ(persons::personCell(records[1], 4), u("old.jpg"));
    EXPECT_FALSE(storePersonPhoto(QDomElement(), u("/img/x.jpg")));
}

// The file of a photo: a file of the person's name that is another person's photo stays, and the name
// takes " (2)", " (3)" ...; her own photo among those names is replaced by a retake, and so is a file
// of the name that is nobody's photo.
TEST(CaptureFileName, AnotherPersonsPhotoOfTheNameStays)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u("photos"));
    QDir().mkpath(folder);
    QDir().mkpath(dir.filePath(u("autre")));
    const QString base = folder + u("/MARTIN Paul.jpg"), two = folder + u("/MARTIN Paul (2).jpg"),
                  three = folder + u("/MARTIN Paul (3).jpg");
    struct Case {
        const char *path;
        QStringList files;  // the files of the folder
        QStringList photos; // the photo of the 6A pupil, the 5B pupil, Dupont
        int own;            // the record the photo is for (-1: none)
        QString expected;
    } cases[] = {
        {"no file yet", {}, {"", "", ""}, 1, base},
        {"the name is the other's photo", {base}, {base, "", ""}, 1, two},
        {"her own photo: a retake", {base}, {"", base, ""}, 1, base},
        {"her own photo is the second name", {base, two}, {base, two, ""}, 1, two},
        {"the second name is a third person's", {base, two}, {base, "", two}, 1, three},
        {"a file that is nobody's photo", {base}, {"", "", ""}, 1, base},
        {"the other's photo written otherwise", {base}, {folder + u("//./MARTIN Paul.jpg"), "", ""}, 1, two},
        {"the other's photo through a link", {base}, {dir.filePath(u("lien/MARTIN Paul.jpg")), "", ""}, 1, two},
        {"a name of no listed person", {base}, {base, "", ""}, -1, two},
        {"her own photo elsewhere", {base}, {base, dir.filePath(u("autre/MARTIN Paul.jpg")), ""}, 1, two},
        {"her own photo gone, the second name free", {base}, {base, two, ""}, 1, two},
    };
    QFile::link(folder, dir.filePath(u("lien")));
    for (const Case &c : cases) {
        for (const QString &f : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + u("/") + f);
        for (const QString &f : c.files) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.path;
        }
        QFile(dir.filePath(u("autre/MARTIN Paul.jpg"))).open(QIODevice::WriteOnly);
        QDomDocument doc;
        doc.setContent(u("<DONNEES/>"));
        for (const QString &p : c.photos) {
            QDomElement e = doc.createElement(persons::personTag());
            doc.documentElement().appendChild(e);
            persons::setChildText(e, persons::colTag(4), p);
        }
        const QDomElement own = c.own < 0 ? QDomElement() : persons::personElements(doc)[c.own];
        QString refusal;
        EXPECT_EQ(personPhotoFile(folder, u("MARTIN"), u("Paul"), doc, own, &refusal), c.expected) << c.path;
        EXPECT_TRUE(refusal.isEmpty()) << c.path;
    }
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
