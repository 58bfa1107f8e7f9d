// The runs of the search by name and of the assignment in file order on a visagerie: what lands in
// the person grid, in the board document and in its file; default pictures; the replacement
// questions and their memory; the photo column's value list.
#include "PhotoFixture.h"

#include "photos/search/SearchPicForm.h"
#include "photos/search/SearchPicSettings.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/Win1252.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::photos;
using fixture::PhotoBoard;
using fixture::u;

namespace {
SearchPicOptions byName(const QVector<PhotoFile> &files, const QString &sep = QStringLiteral("_"))
{
    SearchPicOptions o;
    o.files = files;
    o.separator = sep;
    return o;
}

QString saisiePhoto(const QDomDocument &doc)
{
    return persons::childText(persons::colElements(doc).value(4), QStringLiteral("SaisieCOL"));
}
} // namespace

TEST(PhotoSearchByName, AssignsFirstAcceptedFileAndSavesOnce)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}, {u("Moreau"), u("Luc Henri")}, {u("Petit"), u("Hélène")}});
    const auto files = b.files({u("moreau.jpg"), u("moreau_luc_henri.jpg"), u("HÉLÈNE_PETIT.jpg"), u("autre.jpg")});
    SilentProgressWindow wait;
    setProgressWindow(&wait);
    MsgBoxResponder boxes;
    SearchPicBoard t = b.target();
    SearchPic_with_Name(byName(files), t);
    setProgressWindow(nullptr);

    EXPECT_EQ(b.grid.TextMatrix(1, 4), b.photoFolder() + u("moreau.jpg"));
    EXPECT_EQ(b.grid.TextMatrix(2, 4), b.photoFolder() + u("moreau_luc_henri.jpg"));
    EXPECT_EQ(b.grid.TextMatrix(3, 4), b.photoFolder() + u("HÉLÈNE_PETIT.jpg"));
    EXPECT_EQ(b.docPhoto(0), b.grid.TextMatrix(1, 4));
    EXPECT_EQ(b.docPhoto(2), b.grid.TextMatrix(3, 4));
    // One box ends the run and says what it did.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Recherche des photographies"));
    EXPECT_EQ(boxes.boxes()[0].text, u("Fin de la recherche des photographies.\n\n3 personnes ont reçu une photographie.\n"
                                       "Aucune ancienne référence n'a été effacée."));
    EXPECT_EQ(b.saves, 1);
    // The file holds the result, and the photo column's list holds each path once.
    const QDomDocument onDisk = b.reread();
    EXPECT_EQ(persons::personCell(persons::personElements(onDisk)[1], 4), b.photoFolder() + u("moreau_luc_henri.jpg"));
    EXPECT_EQ(saisiePhoto(onDisk).split(Win1252::sepList()).size(), 3);
    // Three persons: a long run with the progress window, closed at the end.
    EXPECT_GE(wait.shows, 2);
    EXPECT_EQ(wait.info, u("Finalisation en cours ..."));
    EXPECT_EQ(wait.unloads, 1);
}

// Pupils of one name and first name: a file found for their name cannot be told to be one's rather
// than another's, so it goes to none of them, whose references stay as they were (the erase flag
// aside), and the end names the file and them. The grid is sorted otherwise than the board file (the
// second record on the first row); "the same name" is the one the files are compared with; the rows a
// caller gave a photo keep theirs.
TEST(PhotoSearchByName, APhotoThatFitsSeveralPersonsOfOneNameGoesToNone)
{
    const QString lea = u("martin_lea.jpg");
    struct Case {
        const char *what;
        std::vector<QStringList> people; // the 4th entry of each: column 3; the 5th: the photo
        QStringList files;
        bool erase, respectAccents;
        QMap<int, QString> rowPhotos; // "<f>": the photo folder
        QStringList paths;            // each record's photo afterwards, in file order
        QString end;                  // the end box ("<f>": the photo folder)
        int saves;
    } cases[] = {
        {"three of one name, one file",
         {{u("Martin"), u("Léa"), u("6A")}, {u("Martin"), u("Léa"), u("5B")}, {u("Martin"), u("Léa"), u("4C"), u(""), u("/photos/lea4c.jpg")}},
         {lea}, false, false, {},
         {QString(), QString(), u("/photos/lea4c.jpg")},
         u("Aucune personne n'a reçu de photographie : aucune référence de photographie n'a été modifiée.\n\n")
             + sharedPhotosText({{u("<f>martin_lea.jpg"),
                                  {u("Léa MARTIN (ligne 1)"), u("Léa MARTIN (ligne 2)"), u("Léa MARTIN (ligne 3)")}}}),
         0},
        {"erased references but theirs; another pupil given her photo",
         {{u("Martin"), u("Léa"), u("6A"), u(""), u("/photos/a.jpg")}, {u("Bernard"), u("Zoé"), u("5B"), u(""), u("/photos/b.jpg")},
          {u("Martin"), u("Léa"), u("4C"), u(""), u("/photos/lea4c.jpg")}, {u("Roux"), u("Anne"), u("4C"), u(""), u("/photos/c.jpg")}},
         {lea, u("bernard_zoe.jpg")}, true, false, {},
         {u("/photos/a.jpg"), u("<f>bernard_zoe.jpg"), u("/photos/lea4c.jpg"), QString()},
         u("Fin de la recherche des photographies.\n\n1 personne a reçu une photographie.\n"
           "1 ancienne référence a été effacée.\n\n")
             + sharedPhotosText({{u("<f>martin_lea.jpg"), {u("Léa MARTIN (ligne 2)"), u("Léa MARTIN (ligne 3)")}}}),
         1},
        {"accents respected: two names, the file fits one",
         {{u("Martin"), u("Léa"), u("6A")}, {u("Martin"), u("Lea"), u("5B")}},
         {lea}, false, true, {},
         {QString(), u("<f>martin_lea.jpg")},
         u("Fin de la recherche des photographies.\n\n1 personne a reçu une photographie.\n"
           "Aucune ancienne référence n'a été effacée."),
         1},
        {"accents aside: one name, the file fits both",
         {{u("Martin"), u("Léa"), u("6A")}, {u("Martin"), u("Lea"), u("5B")}},
         {lea}, false, false, {},
         {QString(), QString()},
         u("Aucune personne n'a reçu de photographie : aucune référence de photographie n'a été modifiée.\n\n")
             + sharedPhotosText({{u("<f>martin_lea.jpg"), {u("Lea MARTIN (ligne 1)"), u("Léa MARTIN (ligne 2)")}}}),
         0},
        {"the caller's photos go to their rows, and to no one else",
         {{u("Martin"), u("Léa"), u("6A")}, {u("Martin"), u("Léa"), u("5B")}, {u("Martin"), u("Léa"), u("4C")}},
         {u("martin_lea.jpg"), u("martin_lea_2.jpg")}, false, false,
         {{1, u("<f>martin_lea.jpg")}, {3, u("<f>martin_lea_2.jpg")}},
         {QString(), u("<f>martin_lea.jpg"), u("<f>martin_lea_2.jpg")},
         u("Fin de la recherche des photographies.\n\n2 personnes ont reçu une photographie.\n"
           "Aucune ancienne référence n'a été effacée."),
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PhotoBoard b(c.people);
        b.grid.swapRows(1, 2); // rows 1 and 2 swapped, each with its record
        const auto files = b.files(c.files);
        const auto inFolder = [&](QString text) { return text.replace(u("<f>"), b.photoFolder()); };
        MsgBoxResponder boxes;
        SearchPicBoard t = b.target();
        SearchPicOptions o = byName(files);
        o.erase = c.erase;
        o.respectAccents = c.respectAccents;
        for (auto it = c.rowPhotos.begin(); it != c.rowPhotos.end(); ++it)
            o.rowPhotos.insert(it.key(), inFolder(it.value()));
        SearchPic_with_Name(o, t);
        const QDomDocument onDisk = b.reread();
        for (int i = 0; i < int(c.people.size()); ++i) {
            EXPECT_EQ(b.docPhoto(i), inFolder(c.paths[i])) << i;
            EXPECT_EQ(b.grid.TextMatrix(persons::rowOfRecord(b.grid, persons::personElements(b.board.DocXML())[i]), 4),
                      inFolder(c.paths[i]))
                << i;
            if (c.saves > 0) {
                EXPECT_EQ(persons::personCell(persons::personElements(onDisk)[i], 4), inFolder(c.paths[i])) << i;
            }
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, inFolder(c.end));
        EXPECT_EQ(b.saves, c.saves);
    }
}

TEST(PhotoSearchByName, DefaultPicturesByProfile)
{
    PhotoBoard b({{u("Martin"), u("Paul"), u("M")}, {u("Durand"), u("Julie"), u("F")}, {u("Petit"), u("Zoé"), u("f")},
                  {u("Moreau"), u("Luc"), u("M")}});
    const auto files = b.files({u("moreau_luc.jpg")});
    const QString man = fixture::touch(b.programFolder() + u("silhouette_homme.jpg"));
    const QString woman = fixture::touch(b.programFolder() + u("silhouette_femme.jpg"));
    const QString anon = fixture::touch(b.programFolder() + u("absent.jpg"));
    MsgBoxResponder boxes;

    // The man's picture for everyone without a file; the woman's instead where column 3 holds "F"
    // (case respected: "f" is no "F").
    SearchPicOptions o = byName(files);
    o.profiles[0].checked = true;
    o.profiles[1] = {true, 3, u(" F ")};
    SearchPicBoard t = b.target();
    SearchPic_with_Name(o, t);
    EXPECT_EQ(b.grid.TextMatrix(1, 4), man);
    EXPECT_EQ(b.grid.TextMatrix(2, 4), woman);
    EXPECT_EQ(b.grid.TextMatrix(3, 4), man);
    EXPECT_EQ(b.grid.TextMatrix(4, 4), b.photoFolder() + u("moreau_luc.jpg"));
    // The stored default paths named files of the program folder already (the man's and woman's
    // defaults of a new board are there); the repaired ones are written into the settings.
    EXPECT_EQ(readSearchPic(b.board.DocXML(), SearchPic::pathTag(0)), man);

    // The anonymous picture wins over the others; its missing "silhouette_absent.jpg" is repaired
    // to the program folder's "absent.jpg".
    o.profiles[2].checked = true;
    SearchPic_with_Name(o, t);
    EXPECT_EQ(b.grid.TextMatrix(1, 4), anon);
    EXPECT_EQ(b.grid.TextMatrix(2, 4), anon);
    EXPECT_EQ(readSearchPic(b.reread(), SearchPic::pathTag(2)), anon);
    // Erased first: nothing to replace, no question; each run ends on its box.
    ASSERT_EQ(boxes.boxes().size(), 2);
    for (const auto &box : boxes.boxes())
        EXPECT_EQ(box.title, u("OMBRIX - Recherche des photographies"));
    EXPECT_TRUE(boxes.boxes()[1].text.contains(u("4 personnes ont reçu une photographie.")));
    // Every old reference was replaced by another: none is left erased.
    EXPECT_TRUE(boxes.boxes()[1].text.contains(u("Aucune ancienne référence n'a été effacée.")));
}

TEST(PhotoSearchByName, ProfileColumnAfterThePhotoColumnTestsThatColumn)
{
    // Free columns 2, 3, then the photo column 4 and the hidden sort column 5: the sixth column
    // definition of a board with three free columns stands in grid column 6.
    PhotoBoard b({{u("Martin"), u("Paul")}});
    b.grid.setCols(7);
    b.grid.setTextMatrix(1, 5, u("F"));
    b.grid.setTextMatrix(1, 6, u("x"));
    const QString woman = fixture::touch(b.programFolder() + u("silhouette_femme.jpg"));
    SearchPicOptions o = byName({});
    o.profiles[1] = {true, 6, u("F")};
    SearchPicBoard t = b.target();
    SearchPic_with_Name(o, t);
    EXPECT_EQ(b.grid.TextMatrix(1, 4), QString());
    b.grid.setTextMatrix(1, 6, u("F"));
    SearchPic_with_Name(o, t);
    EXPECT_EQ(b.grid.TextMatrix(1, 4), woman);
}

TEST(PhotoSearchByName, ReplacementQuestionsAndTheirMemory)
{
    struct Case {
        const char *what;
        QList<int> answers;     // to the boxes, in order
        int questions;          // questions asked (the end box comes after them)
        bool first, second;     // the two persons' paths replaced
    } cases[] = {
        {"No then Yes keeps every later path without asking", {vbNo, vbYes}, 2, false, false},
        {"Yes then Yes replaces every later path without asking", {vbYes, vbYes}, 2, true, true},
        {"Yes then No asks again", {vbYes, vbNo, vbNo, vbNo}, 4, true, false},
    };
    for (const Case &c : cases) {
        PhotoBoard b({{u("Moreau"), u("Luc"), {}, {}, u("/ancien/a.jpg")},
                      {u("Petit"), u("Zoé"), {}, {}, u("/ancien/b.jpg")},
                      {u("Roux"), u("Anne"), {}, {}, u("/ancien/c.jpg")}});
        const auto files = b.files({u("moreau_luc.jpg"), u("petit_zoe.jpg")});
        MsgBoxResponder boxes;
        for (int a : c.answers)
            boxes.queue(a);
        SearchPicOptions o = byName(files);
        o.erase = false;
        SearchPicBoard t = b.target();
        SearchPic_with_Name(o, t);
        ASSERT_EQ(boxes.boxes().size(), c.questions + 1) << c.what;
        EXPECT_EQ(boxes.boxes().last().title, u("OMBRIX - Recherche des photographies")) << c.what;
        EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Confirmer le remplacement de répertoire")) << c.what;
        EXPECT_EQ(boxes.boxes()[0].text,
                  u("Une référence de répertoire pour la photographie de Luc MOREAU existe déjà.\n\n"
                    "Voulez-vous remplacer le fichier existant : \n/ancien/a.jpg\n\npar le fichier suivant : \n")
                      + b.photoFolder() + u("moreau_luc.jpg"))
            << c.what;
        EXPECT_EQ(boxes.boxes()[1].title, u("OMBRIX - Appliquer la réponse aux autres cas")) << c.what;
        EXPECT_EQ(b.grid.TextMatrix(1, 4) != u("/ancien/a.jpg"), c.first) << c.what;
        EXPECT_EQ(b.grid.TextMatrix(2, 4) != u("/ancien/b.jpg"), c.second) << c.what;
        EXPECT_EQ(b.docPhoto(1), b.grid.TextMatrix(2, 4)) << c.what;
        // The person without a file keeps the path: without the erase flag only the assigned persons
        // change.
        EXPECT_EQ(b.grid.TextMatrix(3, 4), u("/ancien/c.jpg")) << c.what;
        EXPECT_EQ(b.docPhoto(2), u("/ancien/c.jpg")) << c.what;
    }
}

TEST(PhotoSearchByName, PathDifferingOnlyInCaseIsReplacedWithoutQuestion)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}});
    const auto files = b.files({u("moreau_luc.jpg")});
    const QString upper = (b.photoFolder() + u("moreau_luc.jpg")).toUpper();
    b.grid.setTextMatrix(1, 4, upper);
    MsgBoxResponder boxes;
    SearchPicOptions o = byName(files);
    o.erase = false;
    SearchPicBoard t = b.target();
    SearchPic_with_Name(o, t);
    ASSERT_EQ(boxes.boxes().size(), 1); // no question: the end box alone
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Recherche des photographies"));
    EXPECT_EQ(b.grid.TextMatrix(1, 4), b.photoFolder() + u("moreau_luc.jpg"));
}

TEST(PhotoSearchByName, EmptyNamesAndEmptyBoards)
{
    // A person without name gets no default picture; nobody got a photo, so nothing changes: the
    // path the erase flag would have emptied stays, and the board is not written. One person: no
    // progress window.
    {
        PhotoBoard b({{QString(), u("Luc"), {}, {}, u("/x.jpg")}});
        fixture::touch(b.programFolder() + u("silhouette_homme.jpg"));
        SilentProgressWindow wait;
        setProgressWindow(&wait);
        SearchPicOptions o = byName({});
        o.profiles[0].checked = true;
        SearchPicBoard t = b.target();
        SearchPic_with_Name(o, t);
        setProgressWindow(nullptr);
        EXPECT_EQ(b.grid.TextMatrix(1, 4), u("/x.jpg"));
        EXPECT_EQ(b.docPhoto(0), u("/x.jpg"));
        EXPECT_EQ(wait.shows, 0);
        EXPECT_EQ(b.saves, 0);
    }
    // A name of non-breaking spaces holds no word: nothing assigned, no crash.
    {
        PhotoBoard b({{u("\u00a0\u00a0"), u("Luc")}});
        const auto files = b.files({u("luc.jpg")});
        SearchPicOptions o = byName(files);
        o.precision = 0;
        SearchPicBoard t = b.target();
        SearchPic_with_Name(o, t);
        EXPECT_EQ(b.grid.TextMatrix(1, 4), QString());
    }
    // A board with no person: nothing found, nothing written, no current row made up; the end says so.
    {
        PhotoBoard b({});
        MsgBoxResponder boxes;
        SearchPicBoard t = b.target();
        SearchPic_with_Name(byName(b.files({u("a.jpg")})), t);
        EXPECT_EQ(b.saves, 0);
        EXPECT_EQ(b.grid.Rows(), 1);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Aucune photographie n'a été trouvée")));
    }
}

TEST(PhotoSearchByName, NamesWithNonBreakingSpacesKeepTheirRealPath)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}});
    const auto files = b.files({u("moreau\u00a0luc.jpg")});
    SearchPicBoard t = b.target();
    SearchPic_with_Name(byName(files, u(" ")), t);
    EXPECT_EQ(b.grid.TextMatrix(1, 4), b.photoFolder() + u("moreau\u00a0luc.jpg"));
    EXPECT_TRUE(QFileInfo::exists(b.grid.TextMatrix(1, 4)));
}

// Names and file names with their accents composed ("é") or as combining marks ("e" + U+0301, as some
// copy tools write file names): every pairing finds the same files, with accents respected or not,
// and the path assigned is the file's own name as it stands on disk.
TEST(PhotoSearchByName, ComposedAndDecomposedAccentsFindTheSameFiles)
{
    const auto decomposed = [](const QString &s) { return s.normalized(QString::NormalizationForm_D); };
    const QString names[][2] = {{u("Lefèvre"), u("Noël")}, {u("Petit"), u("Zoé")}, {u("Dvořák"), u("René")}};
    const QStringList onDisk = {u("Lefèvre_Noël.jpg"), u("ZOÉ_PETIT.jpg"), u("rené_dvořák.jpg")};
    for (const bool boardDecomposed : {false, true})
        for (const bool filesDecomposed : {false, true})
            for (const bool respectAccents : {false, true}) {
                SCOPED_TRACE(testing::Message() << "board decomposed " << boardDecomposed << ", files decomposed "
                                                << filesDecomposed << ", accents respected " << respectAccents);
                std::vector<QStringList> people;
                for (const auto &n : names)
                    people.push_back(boardDecomposed ? QStringList{decomposed(n[0]), decomposed(n[1])}
                                                     : QStringList{n[0], n[1]});
                PhotoBoard b(people);
                QStringList fileNames;
                for (const QString &f : onDisk)
                    fileNames << (filesDecomposed ? decomposed(f) : f);
                b.files(fileNames);
                // The files as the listing reads them from the folder.
                ListingOptions l;
                l.folder = b.photoFolder();
                SearchPicOptions o = byName(SearchFiles_in_DIR_and_SubDIRde(l).sorted);
                ASSERT_EQ(o.files.size(), 3);
                o.respectAccents = respectAccents;
                MsgBoxResponder boxes;
                SearchPicBoard t = b.target();
                SearchPic_with_Name(o, t);
                for (int i = 0; i < 3; ++i) {
                    const QString path = b.grid.TextMatrix(i + 1, 4);
                    EXPECT_EQ(path, b.photoFolder() + fileNames[i]) << i;
                    EXPECT_TRUE(QFileInfo::exists(path)) << i;
                }
                ASSERT_EQ(boxes.boxes().size(), 1); // the end box alone
                EXPECT_TRUE(boxes.boxes()[0].text.contains(u("3 personnes ont reçu une photographie.")));
            }
}

TEST(PhotoSearchByName, PhotoColumnListHoldsEachPathOnce)
{
    PhotoBoard b({{u("A"), u("a"), {}, {}, u("")}, {u("B"), u("b"), {}, {}, u("/p/x.jpg")}, {u("C"), u("c"), {}, {}, u("")},
                  {u("D"), u("d"), {}, {}, u("/P/X.JPG")}, {u("E"), u("e"), {}, {}, u("/p/y.jpg")},
                  {u("F"), u("f"), {}, {}, u("")}});
    const QChar s = Win1252::sepList();
    // The first empty path comes before any other and is left out; the next joins once; case ignored.
    EXPECT_EQ(photoPathList(b.board.DocXML()), u("/p/x.jpg") + s + QString() + s + u("/p/y.jpg"));
}

TEST(PhotoSearchInOrder, FilesGivenOneAfterTheOther)
{
    struct Case {
        int persons, files;
        bool asked;
    } cases[] = {{3, 5, true}, {5, 3, true}, {3, 3, false}};
    for (const Case &c : cases) {
        std::vector<QStringList> people;
        for (int i = 0; i < c.persons; ++i)
            people.push_back({QStringLiteral("P%1").arg(i), u("x"), {}, {}, u("/ancien.jpg")});
        PhotoBoard b(people);
        QStringList names;
        for (int i = 0; i < c.files; ++i)
            names << QStringLiteral("f%1.jpg").arg(i);
        MsgBoxResponder boxes;
        if (c.asked)
            boxes.queue(vbYes); // the question asked when the counts differ
        SearchPicOptions o;
        o.files = b.files(names);
        SearchPicBoard t = b.target();
        SearchPic_in_Order(o, t);
        EXPECT_EQ(boxes.boxes().size(), c.asked ? 1 : 0);
        for (int r = 1; r <= c.persons; ++r) {
            const QString expected = r <= c.files ? b.photoFolder() + names[r - 1] : QString();
            EXPECT_EQ(b.grid.TextMatrix(r, 4), expected) << c.persons << " " << c.files << " row " << r;
            EXPECT_EQ(b.docPhoto(r - 1), expected);
        }
        EXPECT_EQ(b.saves, 0); // the dialog's closing saves
    }
}

TEST(PhotoSearchInOrder, NoFileOrNoToTheQuestionChangesNothing)
{
    PhotoBoard b({{u("A"), u("a"), {}, {}, u("/ancien.jpg")}, {u("B"), u("b"), {}, {}, u("/ancien.jpg")}});
    MsgBoxResponder boxes;
    SearchPicBoard t = b.target();
    SearchPic_in_Order(SearchPicOptions{}, t);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Il n'y a aucune photographie dans le(s) dossier(s) sélectionné(s).\n"
                                       "Veuillez choisir un autre dossier."));
    boxes.queue(vbNo);
    SearchPicOptions o;
    o.files = b.files({u("un.jpg")});
    SearchPic_in_Order(o, t);
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(b.grid.TextMatrix(1, 4), u("/ancien.jpg"));
    EXPECT_EQ(b.grid.TextMatrix(2, 4), u("/ancien.jpg"));
}

// What the dialog shows when it opens, read without a window: each faulty stored value gives its
// control's fallback, and the first one met is told with its error number and step.
TEST(SearchPicLoadForm, AFaultyValueTakesItsFallbackAndTheFirstIsTold)
{
    struct Case {
        const char *tag;
        const char *value;
        int number, step;
        std::function<bool(const SearchPicForm &)> fallback;
    };
    const Case cases[] = {
        {"Search_DIR", "x", 13, 4, [](const SearchPicForm &f) { return f.directories; }},
        {"Files_sorted", "3", 380, 5, [](const SearchPicForm &f) { return !f.sortedOrder; }},
        {"Sensibility", "9", 380, 6, [](const SearchPicForm &f) { return f.precision == 4; }},
        {"MajMin", "2", 0, 0, [](const SearchPicForm &f) { return f.caseSensitive; }}, // 2 shows ticked
        {"ExtGIF", "-1", 380, 8, [](const SearchPicForm &f) { return f.extensions[2]; }},
        {"EraseRefPic", "5", 380, 10, [](const SearchPicForm &f) { return f.eraseReference; }},
        {"PhotoDefaut_Colonne_1", "12", 380, 16, [](const SearchPicForm &f) { return f.profiles[1].column == 0; }},
        {"PhotoDefaut_Colonne_0", "a", 13, 16, [](const SearchPicForm &f) { return f.profiles[0].column == 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        PhotoBoard b({{u("Moreau"), u("Luc")}});
        QDomDocument &doc = b.board.DocXML();
        writeSearchPic(doc, u(c.tag), u(c.value));
        writeSearchPic(doc, SearchPic::CarSeparation, u("_"));
        int saves = 0;
        const SearchPicForm f =
            loadSearchPicForm({&doc, [&saves] { ++saves; }, b.dataFolder(), b.programFolder(), b.iniPath()});
        EXPECT_EQ(f.errorNumber, c.number);
        EXPECT_EQ(f.errorStep, c.step);
        EXPECT_TRUE(c.fallback(f));
        EXPECT_EQ(f.separatorEntry, 4);
        EXPECT_EQ(f.columns.size(), persons::colElements(doc).size());
        EXPECT_EQ(saves, 0); // a whole board: nothing to add, nothing saved
    }
    // Two faults: the first step's is told.
    PhotoBoard b({{u("Moreau"), u("Luc")}});
    QDomDocument &doc = b.board.DocXML();
    writeSearchPic(doc, SearchPic::columnTag(2), u("x"));
    writeSearchPic(doc, SearchPic::Sensibility, u("-3"));
    const SearchPicForm f = loadSearchPicForm({&doc, {}, b.dataFolder(), b.programFolder(), b.iniPath()});
    EXPECT_EQ(f.errorNumber, 380);
    EXPECT_EQ(f.errorStep, 6);
    EXPECT_EQ(f.profiles[2].column, 0);
}

// A board that lacks part of its photo-search settings gains it and is saved once; without a board
// every value is its fallback and the missing settings are told.
TEST(SearchPicLoadForm, MissingSettingsAreAddedAndSavedOnceAndNoBoardGivesTheFallbacks)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}});
    QDomDocument &doc = b.board.DocXML();
    QDomElement gone = xmlElement(doc, u("Files_sorted"));
    gone.parentNode().removeChild(gone);
    int saves = 0;
    SearchPicForm f = loadSearchPicForm({&doc, [&saves] { ++saves; }, b.dataFolder(), b.programFolder(), b.iniPath()});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(f.errorNumber, 0);
    EXPECT_EQ(xmlCount(doc, u("Files_sorted")), 1);
    f = loadSearchPicForm({&doc, [&saves] { ++saves; }, b.dataFolder(), b.programFolder(), b.iniPath()});
    EXPECT_EQ(saves, 1);

    f = loadSearchPicForm({nullptr, {}, b.dataFolder(), b.programFolder(), b.iniPath()});
    EXPECT_EQ(f.errorNumber, 91);
    EXPECT_EQ(f.errorStep, 1);
    EXPECT_EQ(f.folder, b.dataFolder());
    EXPECT_TRUE(f.columns.isEmpty());
    EXPECT_EQ(f.precision, 4);
}

// The end box counts the persons given a photo and the old references the erase flag left empty;
// a run that gives nobody a photo keeps every reference, in the grid and in the file.
TEST(PhotoSearchByName, TheEndCountsThePhotosGivenAndTheReferencesCleared)
{
    struct Case {
        const char *what;
        QStringList files;
        QString end;
        QStringList paths; // the three grid rows' photo paths afterwards ("<f>": the photo folder)
        int saves;
    } cases[] = {
        {"one found, two old references cleared", {u("moreau_luc.jpg")},
         u("Fin de la recherche des photographies.\n\n1 personne a reçu une photographie.\n"
           "2 anciennes références ont été effacées."),
         {u("<f>moreau_luc.jpg"), QString(), QString()}, 1},
        {"none found: nothing changes", {u("Luc Moreau.jpg")},
         u("Aucune photographie n'a été trouvée : aucune référence de photographie n'a été modifiée.\n\n"
           "Vérifiez le dossier choisi et le séparateur des noms de fichiers."),
         {u("/old/a.jpg"), u("/old/b.jpg"), u("/old/c.jpg")}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PhotoBoard b({{u("Moreau"), u("Luc"), {}, {}, u("/old/a.jpg")},
                      {u("Petit"), u("Zoé"), {}, {}, u("/old/b.jpg")},
                      {u("Roux"), u("Anne"), {}, {}, u("/old/c.jpg")}});
        const auto files = b.files(c.files);
        MsgBoxResponder boxes;
        SearchPicOptions o = byName(files); // "_" between the words, old references erased
        ASSERT_TRUE(o.erase);
        SearchPicBoard t = b.target();
        SearchPic_with_Name(o, t);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, c.end);
        for (int r = 1; r <= 3; ++r) {
            const QString expected = QString(c.paths[r - 1]).replace(u("<f>"), b.photoFolder());
            EXPECT_EQ(b.grid.TextMatrix(r, 4), expected) << r;
            EXPECT_EQ(b.docPhoto(r - 1), expected) << r;
        }
        EXPECT_EQ(b.saves, c.saves);
    }
}
