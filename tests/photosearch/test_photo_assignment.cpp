// Who gets which photo file when several persons' names fit one file: the fit of a file to a person
// (every word of the file hers, then her name's words first), each file to the person it fits best,
// a file fitting several persons equally well to none, and the persons left without the file that
// went to another; then the whole run on a visagerie, the end box naming what it left out.
#include "PhotoFixture.h"

#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::photos;
using fixture::PhotoBoard;
using fixture::u;

namespace {
// "Nom|Prénom" to a person's words, as the search makes them (case and accents aside).
PersonWords personOf(const QString &person)
{
    PersonWords p;
    p.nameWords = Mots(normaliseName(person.section(u'|', 0, 0), false, false), QStringLiteral(" "));
    const QString first = person.section(u'|', 1, 1);
    if (!first.trimmed().isEmpty())
        p.firstWords = Mots(normaliseName(first, false, false), QStringLiteral(" "));
    return p;
}
QStringList fileWordsOf(const QString &file)
{
    return Mots(normaliseName(fileBaseName(file), false, false), QStringLiteral("_"));
}
} // namespace

TEST(PhotoAssignment, TheFitOfAFileToAPerson)
{
    struct Case {
        const char *person, *file;
        int fit;
    } const cases[] = {
        {"Nicolas|Vincent", "NICOLAS_Vincent.jpg", 3},  // every word hers, her name first
        {"Vincent|Nicolas", "NICOLAS_Vincent.jpg", 2},  // every word hers, her first name first
        {"Aubert|Lucas", "AUBERT_Lucas.jpg", 3},
        {"Lucas|Lucas", "AUBERT_Lucas.jpg", 1},         // "aubert" is none of her words
        {"Lucas|Lucas", "LUCAS_Lucas.jpg", 3},
        {"Moreau|Luc", "moreau.jpg", 3},                // the name alone: nothing left over
        {"Le Roux|Anne", "le_roux_anne.jpg", 3},
        {"Le Roux|Anne", "anne_le_roux.jpg", 2},
        {"Le Roux|Anne", "le_anne_roux.jpg", 2},        // a name word after the first name
        {"Moreau|Paul", "moreau_luc.jpg", 1},
        {"Martin|Léa", "MARTIN_Lea.jpg", 3},            // accents and case aside
    };
    for (const Case &c : cases) {
        const PersonWords p = personOf(u(c.person));
        EXPECT_EQ(fileFit(p.nameWords, p.firstWords, fileWordsOf(u(c.file))), c.fit) << c.person << " " << c.file;
    }
}

// Each case: the persons ("Nom|Prénom"), the files, at precision 4 of 5 unless given; what each
// person gets ("-" for none), the files withheld with their persons, the persons left out with the
// file they lost and to whom.
TEST(PhotoAssignment, EachFileToThePersonItFitsBestAndATieToNone)
{
    struct Case {
        const char *what;
        QStringList persons, files;
        int precision;
        QStringList got;        // file of each person, "-" for none
        QStringList withheld;   // "file:p,q" (person indexes)
        QStringList leftOut;    // "person:file>taker"
    };
    const Case cases[] = {
        {"the issue's four pupils",
         {"Nicolas|Vincent", "Vincent|Nicolas", "Aubert|Lucas", "Lucas|Lucas"},
         {"NICOLAS_Vincent.jpg", "VINCENT_Nicolas.jpg", "AUBERT_Lucas.jpg"}, 4,
         {"NICOLAS_Vincent.jpg", "VINCENT_Nicolas.jpg", "AUBERT_Lucas.jpg", "-"},
         {},
         {"3:AUBERT_Lucas.jpg>2"}},
        {"the same, the files in another order",
         {"Lucas|Lucas", "Vincent|Nicolas", "Aubert|Lucas", "Nicolas|Vincent"},
         {"AUBERT_Lucas.jpg", "VINCENT_Nicolas.jpg", "NICOLAS_Vincent.jpg"}, 4,
         {"-", "VINCENT_Nicolas.jpg", "AUBERT_Lucas.jpg", "NICOLAS_Vincent.jpg"},
         {},
         {"0:AUBERT_Lucas.jpg>2"}},
        {"a pupil whose name and first name are one word gets her own file",
         {"Aubert|Lucas", "Lucas|Lucas"}, {"AUBERT_Lucas.jpg", "LUCAS_Lucas.jpg"}, 4,
         {"AUBERT_Lucas.jpg", "LUCAS_Lucas.jpg"}, {}, {}},
        {"his own file absent, the swapped one is his",
         {"Vincent|Nicolas"}, {"NICOLAS_Vincent.jpg"}, 4, {"NICOLAS_Vincent.jpg"}, {}, {}},
        {"one file for two persons of one name: to none",
         {"Martin|Léa", "Martin|Lea", "Petit|Zoé"}, {"martin_lea.jpg", "petit_zoe.jpg"}, 4,
         {"-", "-", "petit_zoe.jpg"}, {"martin_lea.jpg:0,1"}, {}},
        {"a name alone fits two first names equally: to none, their own files to each",
         {"Martin|Paul", "Martin|Anne"}, {"martin.jpg", "martin_paul.jpg", "martin_anne.jpg"}, 4,
         {"martin_paul.jpg", "martin_anne.jpg"}, {"martin.jpg:0,1"}, {}},
        {"at precision 0 each takes her own file, not the first that passes",
         {"Moreau|Luc", "Moreau|Paul"}, {"moreau_luc.jpg", "moreau_paul.jpg"}, 0,
         {"moreau_luc.jpg", "moreau_paul.jpg"}, {}, {}},
        {"at precision 0 a file fitting two goes to the better fit, the other named",
         {"Moreau|Luc", "Moreau|Paul"}, {"moreau_luc.jpg"}, 0,
         {"moreau_luc.jpg", "-"}, {}, {"1:moreau_luc.jpg>0"}},
        {"the first of two files of one fit, in list order",
         {"Moreau|Luc"}, {"moreau.jpg", "moreau_luc.jpg"}, 4, {"moreau.jpg"}, {}, {}},
        {"a better fit later in the list wins",
         {"Moreau|Luc"}, {"luc_moreau.jpg", "moreau_luc.jpg"}, 4, {"moreau_luc.jpg"}, {}, {}},
        {"no name: takes part in nothing",
         {"|Luc", "Moreau|Luc"}, {"moreau_luc.jpg"}, 4, {"-", "moreau_luc.jpg"}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVector<PersonWords> persons;
        for (const QString &p : c.persons)
            persons.append(personOf(p));
        QVector<QStringList> files;
        for (const QString &f : c.files)
            files.append(fileWordsOf(f));
        const FileAssignment a = assignFiles(persons, files, c.precision, 5);
        QStringList got, withheld, leftOut;
        for (const int f : a.fileOfPerson)
            got << (f < 0 ? QStringLiteral("-") : c.files[f]);
        for (const auto &w : a.withheld) {
            QStringList who;
            for (const int p : w.persons)
                who << QString::number(p);
            withheld << c.files[w.file] + u':' + who.join(u',');
        }
        for (const auto &l : a.leftOut)
            leftOut << QString::number(l.person) + u':' + c.files[l.file] + u'>' + QString::number(l.takenBy);
        EXPECT_EQ(got, c.got);
        EXPECT_EQ(withheld, c.withheld);
        EXPECT_EQ(leftOut, c.leftOut);
    }
}

// A file is never given to two persons, whatever the names and the files: a board of many persons
// sharing a few name words, all over one folder.
TEST(PhotoAssignment, NoFileGoesToTwoPersons)
{
    const QStringList words = {"martin", "paul", "anne", "lucas", "aubert", "le", "roux"};
    QVector<PersonWords> persons;
    QVector<QStringList> files;
    for (int i = 0; i < 200; ++i) {
        persons.append({{words[i % 7]}, {words[(i / 7) % 7]}});
        files.append({words[(i * 3) % 7], words[(i / 3) % 7]});
    }
    for (const int precision : {0, 4, 5}) {
        const FileAssignment a = assignFiles(persons, files, precision, 5);
        QVector<int> takers(files.size(), 0);
        for (const int f : a.fileOfPerson)
            if (f >= 0)
                ++takers[f];
        for (int f = 0; f < files.size(); ++f) {
            EXPECT_LE(takers[f], 1) << f;
            for (const auto &w : a.withheld) {
                if (w.file == f) {
                    EXPECT_EQ(takers[f], 0) << f;
                }
            }
        }
    }
}

// The run on a visagerie with the four pupils: each her own photo or none, Lucas Lucas's old photo
// erased (the default), and the end box names who was left out and why; the board file holds it.
TEST(PhotoAssignment, TheRunGivesEachPupilHerOwnPhotoAndNamesWhoWasLeftOut)
{
    PhotoBoard b({{u("Nicolas"), u("Vincent")}, {u("Vincent"), u("Nicolas")}, {u("Aubert"), u("Lucas")},
                  {u("Lucas"), u("Lucas"), u(""), u(""), u("/photos/ancienne.jpg")}});
    const auto files = b.files({u("NICOLAS_Vincent.jpg"), u("VINCENT_Nicolas.jpg"), u("AUBERT_Lucas.jpg")});
    MsgBoxResponder boxes;
    SearchPicBoard t = b.target();
    SearchPicOptions o;
    o.files = files;
    o.separator = QStringLiteral("_");
    SearchPic_with_Name(o, t);

    const QString f = b.photoFolder();
    const QDomDocument onDisk = b.reread();
    const QStringList expected = {f + u("NICOLAS_Vincent.jpg"), f + u("VINCENT_Nicolas.jpg"), f + u("AUBERT_Lucas.jpg"),
                                  QString()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.grid.TextMatrix(i + 1, 4), expected[i]) << i;
        EXPECT_EQ(persons::personCell(persons::personElements(onDisk)[i], 4), expected[i]) << i;
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              u("Fin de la recherche des photographies.\n\n3 personnes ont reçu une photographie.\n"
                "1 ancienne référence a été effacée.\n\n")
                  + leftOutText({{u("Lucas LUCAS (ligne 4)"), f + u("AUBERT_Lucas.jpg"), u("Lucas AUBERT (ligne 3)")}}));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("Lucas LUCAS (ligne 4) : ") + f + u("AUBERT_Lucas.jpg, donné à Lucas "
                                                                                      "AUBERT (ligne 3)")));
}

TEST(PhotoAssignment, TheLeftOutTextIsCutAfterFortyAndEndsOnTheHintWhenAsked)
{
    QVector<LeftOutPerson> many;
    for (int i = 1; i <= 43; ++i)
        many.append({QStringLiteral("Tom DUPONT (ligne %1)").arg(i), QStringLiteral("/p/dupont.jpg"),
                     QStringLiteral("Tom DUPONT (ligne 99)")});
    const QString text = leftOutText(many);
    EXPECT_TRUE(text.startsWith(u("Ces personnes n'ont pas reçu le fichier qui leur convenait : il convient mieux à une "
                                  "autre personne, qui l'a reçu.\nTom DUPONT (ligne 1) : /p/dupont.jpg, donné à Tom "
                                  "DUPONT (ligne 99)\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u("(ligne 40) : ")));
    EXPECT_FALSE(text.contains(u("(ligne 41) : ")));
    EXPECT_TRUE(text.contains(u("\n... et 3 autres personnes\n\nVous pouvez leur choisir")));
    EXPECT_FALSE(leftOutText(many.mid(0, 1), false).contains(u("Vous pouvez")));
}
