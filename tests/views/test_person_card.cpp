// The person card without its window: filling, the photo's place, phone photos upright in true
// colours and large ones reduced smoothly, person and group walks, one edit's write-back with the
// column's list, and the write-back of the whole card.
#include "ViewsFixture.h"

#include "outputs/pdf/furniture/PersonCardPdf.h"
#include "platform/desktop/Units.h"
#include "outputs/views/PersonCard.h"

#include "PhonePhotos.h"

#include <QTemporaryDir>

using namespace ombrix;
using namespace ombrix::views;
using namespace views_test;

namespace {
QString xmlOf(std::vector<FixturePerson> persons = classPersons())
{
    return fixtureXml(classTitles(), persons, {"", "", classLists(), cityLists(), ""});
}

// The values of column 1 of the card.
QStringList values(const PersonCard &card)
{
    QStringList v;
    for (int r = 1; r <= card.lastRow(); ++r)
        v << card.Grid().TextMatrix(r, 1);
    return v;
}
} // namespace

TEST(PersonCardFill, ShowsTitlesValuesLabelsAndTicksEveryField)
{
    LoadedBoard b(xmlOf());
    b.buildList(2);
    b.select("Berthe");
    int shownRow = -1;
    PersonCard card(b.pg, b.list);
    card.hooks().setPersonNumber = [&](int row) { shownRow = row; };
    card.load();

    ASSERT_EQ(card.lastRow(), 3); // two free columns and the photo path
    EXPECT_EQ(card.Grid().TextMatrix(0, 0), "Champ");
    EXPECT_EQ(card.Grid().TextMatrix(0, 2), "A publier");
    EXPECT_EQ(card.Grid().TextMatrix(1, 0), "Classe");
    EXPECT_EQ(card.Grid().TextMatrix(3, 0), "Photo");
    EXPECT_EQ(values(card), (QStringList{"6A" + sep164() + "6B", "Lyon", ""}));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(card.Grid().TextMatrix(r, 2), kMarkTicked);
    EXPECT_EQ(card.nameLabel(), "BERTHE");
    EXPECT_EQ(card.firstNameLabel(), "Paul");
    EXPECT_EQ(card.sortLabel(), "Classement par Classe : 6A");
    EXPECT_EQ(shownRow, b.rowOf("Berthe"));
    EXPECT_EQ(card.Grid().Row(), 1);
    EXPECT_EQ(card.Grid().Col(), 1);
}

TEST(PersonCardFill, NameAndFirstNameLabels)
{
    struct Case {
        QString name, first, nameLabel, firstLabel;
    };
    const Case cases[] = {
        {"Du\nPont", "jean-paul", "DUPONT", "Jean-paul"},  // a line feed is taken out, hyphen stays small
        {"Martin", "MARIE", "MARTIN", "Marie"},           // a first name in capitals
        {"Lopez", "\u00e9lodie", "LOPEZ", "\u00c9lodie"}, // an accented initial
    };
    for (const Case &c : cases) {
        LoadedBoard b(xmlOf({{"x*y", {"Col0=" + c.name, "Col1=" + c.first, "Col2=", "Col3=", "Col4="}}}));
        PersonCard card(b.pg, b.list);
        card.load();
        EXPECT_EQ(card.nameLabel(), c.nameLabel);
        EXPECT_EQ(card.firstNameLabel(), c.firstLabel);
    }
}

TEST(PersonCardFill, AnEmptyGroupReadsVideAndAnEmptyListDisablesBothButtons)
{
    LoadedBoard b(xmlOf());
    b.buildList(2);
    b.select("Dumas");
    PersonCard card(b.pg, b.list);
    card.load();
    EXPECT_EQ(card.sortLabel(), "Classement par Classe : <vide>");
    EXPECT_FALSE(card.previousEnabled()); // Dumas's empty class comes first
    EXPECT_TRUE(card.nextEnabled());

    b.buildList(2, "zz"); // nobody
    ASSERT_EQ(b.list.count(), 0);
    card.Affiche_Fiche();
    EXPECT_FALSE(card.previousEnabled());
    EXPECT_FALSE(card.nextEnabled());
    EXPECT_EQ(card.sortLabel(), "Classement par Classe : <vide>");
}

TEST(PersonCardFill, APersonWithoutACellShowsItEmptyAndWriteBackCreatesNothing)
{
    LoadedBoard b(xmlOf());
    // The loaded board completes every person; take Lise's Ville away afterwards.
    QDomElement lise = persons::personElements(b.fx.board.DocXML())[0];
    lise.removeChild(lise.firstChildElement("Col3"));
    b.select("Arvanne");
    PersonCard card(b.pg, b.list);
    card.load();
    EXPECT_EQ(card.Grid().TextMatrix(2, 1), "");
    card.Grid().setTextMatrix(2, 1, "Rome");
    card.Grid().setTextMatrix(1, 1, "5C");
    card.Reporte_Fiche();
    EXPECT_TRUE(lise.firstChildElement("Col3").isNull());
    EXPECT_EQ(persons::personCell(lise, 2), "5C");
}

TEST(PersonCardPhoto, PhotoFillsTheBoxWidthOrHeight)
{
    struct Case {
        QSize image;
        QRect expected;
    };
    const Case cases[] = {
        {QSize(300, 200), QRect(7200, 120, 2500, 1667)}, // wider: full width, at the top
        {QSize(100, 200), QRect(7565, 120, 1770, 3540)}, // narrower: full height, centred across
        {QSize(2500, 3540), QRect(7200, 120, 2500, 3540)},
        {QSize(), QRect(7200, 120, 2500, 3540)},         // no picture: the whole box
        {QSize(0, 10), QRect(7200, 120, 2500, 3540)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(photoPlacement(c.image), c.expected) << c.image.width() << "x" << c.image.height();
}

// The card shows photos as image viewers do: upright whatever their orientation tag, CMYK in true
// colours, grey and progressive ones too, decoded at the pixel size of their place.
TEST(PersonCardPhoto, PhonePhotosAreShownUprightInTrueColours)
{
    QString why;
    ASSERT_FALSE(ombrix::testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    for (const QString &name : ombrix::testsupport::phonePhotoNames()) {
        QRect place;
        const QImage image = cardPhoto(ombrix::testsupport::phonePhoto(name), &place);
        EXPECT_EQ(place, photoPlacement(QSize(240, 320))) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(Units::twipsToPixels(place.width()), Units::twipsToPixels(place.height())))
            << name.toStdString();
        ombrix::testsupport::expectShownAsViewersShow(image, name, QStringLiteral("card"));
    }
}

// A large photo, turned by its tag or not, is reduced smoothly: fine stripes become an even grey.
TEST(PersonCardPhoto, LargePhotosAreReducedSmoothly)
{
    QTemporaryDir dir;
    for (const int orientation : {1, 6, 8}) {
        const QString path = dir.filePath(QString("stripes%1.jpg").arg(orientation));
        ASSERT_TRUE(ombrix::testsupport::writeStripes(path, QSize(2400, 1800), orientation));
        QRect place;
        const QImage image = cardPhoto(path, &place);
        ASSERT_FALSE(image.isNull()) << orientation;
        EXPECT_EQ(place, photoPlacement(orientation == 1 ? QSize(2400, 1800) : QSize(1800, 2400))) << orientation;
        EXPECT_LT(ombrix::testsupport::greySpread(image), 12) << orientation;
    }
}

TEST(PersonCardWalk, ByPersonOverAMultiValuedColumnMeetsAPersonOncePerValue)
{
    LoadedBoard b(xmlOf());
    b.buildList(2);
    b.select("Dumas");
    PersonCard card(b.pg, b.list);
    int previews = 0;
    card.hooks().Affiche_Personne_Sel = [&] { ++previews; };
    card.load();
    QStringList seen{card.nameLabel() + " " + card.sortLabel().section(" : ", 1)};
    while (card.nextEnabled()) {
        ASSERT_TRUE(card.nextPerson());
        seen << card.nameLabel() + " " + card.sortLabel().section(" : ", 1);
    }
    EXPECT_EQ(seen, (QStringList{"DUMAS <vide>", "ARVANNE 6A", "BERTHE 6A", "BERTHE 6B", "CAZAL 6B"}));
    EXPECT_EQ(previews, 4);
    EXPECT_EQ(b.model.Row(), b.rowOf("Cazal"));
    // At the end "Fiche suivante" stays; back by one goes to Berthe in 6B.
    EXPECT_TRUE(card.nextPerson());
    EXPECT_EQ(b.list.Tri_Pos_Courant, 4);
    EXPECT_TRUE(card.previousPerson());
    EXPECT_EQ(card.nameLabel(), "BERTHE");
    EXPECT_EQ(card.sortLabel(), "Classement par Classe : 6B");
    EXPECT_TRUE(card.previousEnabled());
}

TEST(PersonCardWalk, ByGroup)
{
    OrderedPersonList list;
    auto entry = [](const QString &g, const QString &n) { return OrderedEntry::write({g}, n, "x", 0); };
    // Groups: "" (0), 6A (1, 2), 6b and 6B (3, 4: one group, case aside), 6C (5).
    list.entries = {entry("", "a"), entry("6A", "b"), entry("6A", "c"), entry("6b", "d"), entry("6B", "e"),
                    entry("6C", "f")};
    list.Tri_Pos_Premier = 0;
    list.Tri_Pos_Dernier = 5;
    struct Case {
        int from;
        bool next;
        int to;
    };
    const Case cases[] = {
        {1, true, 3},  {2, true, 3}, {3, true, 5}, {5, true, 5}, // the last group stays
        {4, false, 1}, {5, false, 3}, {1, false, 0}, {2, false, 0},
        {0, false, 0}, // no group before the first: the first entry
        {0, true, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(groupStep(list, c.from, c.next), c.to) << c.from << (c.next ? " next" : " previous");

    OrderedPersonList one;
    one.entries = {entry("6A", "a")};
    one.Tri_Pos_Dernier = 0;
    EXPECT_EQ(groupStep(one, 0, true), 0);
    EXPECT_EQ(groupStep(one, 0, false), 0);
    OrderedPersonList none;
    none.Tri_Pos_Dernier = -1;
    EXPECT_EQ(groupStep(none, 0, true), 0);
    EXPECT_EQ(groupStep(none, 0, false), 0);
}

TEST(PersonCardWalk, GroupWalkOnTheCardMovesTheGridRowWithoutWritingBack)
{
    LoadedBoard b(xmlOf());
    b.buildList(2);
    b.select("Arvanne");
    PersonCard card(b.pg, b.list);
    card.load();
    card.Grid().setTextMatrix(2, 1, "Changed");
    card.nextGroup();
    EXPECT_EQ(card.sortLabel(), "Classement par Classe : 6B");
    EXPECT_EQ(b.model.Row(), b.rowOf("Berthe"));
    EXPECT_EQ(persons::personCell(persons::personElements(b.fx.board.DocXML())[0], 3), "Paris");
}

TEST(PersonCardWalk, ARowWithoutNameOrFirstNameDoesNotMove)
{
    LoadedBoard b(xmlOf());
    b.buildList(0);
    b.select("Arvanne");
    PersonCard card(b.pg, b.list);
    card.load();
    b.model.setTextMatrix(1, 0, " ");
    b.model.setTextMatrix(1, 1, "");
    const int before = b.list.Tri_Pos_Courant;
    EXPECT_FALSE(card.nextPerson());
    EXPECT_FALSE(card.previousPerson());
    EXPECT_EQ(b.list.Tri_Pos_Courant, before);
}

TEST(PersonCardWalk, NextPersonWritesTheCardBackWithoutSavingTheFile)
{
    LoadedBoard b(xmlOf());
    b.select("Arvanne");
    PersonCard card(b.pg, b.list);
    card.load();
    card.Grid().setTextMatrix(2, 1, "Rome");
    ASSERT_TRUE(card.nextPerson());
    EXPECT_EQ(persons::personCell(persons::personElements(b.fx.board.DocXML())[0], 3), "Rome");
    EXPECT_EQ(b.cellOnDisk("Arvanne*Lise", 3), "Paris");
}

TEST(PersonCardEdit, TheEditIsInTheFileAndTheGridAtOnce)
{
    LoadedBoard b(xmlOf());
    b.select("Cazal");
    PersonCard card(b.pg, b.list);
    card.load();
    ASSERT_TRUE(card.Enregistre_Donnee_Fiche(2, "Brest"));
    EXPECT_EQ(b.cellOnDisk("Cazal*Anne", 3), "Brest");
    EXPECT_EQ(b.model.TextMatrix(b.rowOf("Cazal"), 3), "Brest");
    // Paris is still Lise's: it stays; Brest is added once.
    const QDomDocument disk = b.fx.reread();
    EXPECT_EQ(b.listOf(disk, 3), "Brest" + sep159() + "Lyon" + sep159() + "Nice" + sep159() + "Paris");
}

TEST(PersonCardEdit, AssistedInputListFollowsTheEdits)
{
    struct Step {
        QString person;
        int cardRow;
        QString value;
        QString expectedList; // Ville after the edit (values joined by " | ")
    };
    const Step steps[] = {
        {"Dumas", 2, "Toulon", "Lyon | Paris | Toulon"},          // Nice was Léo's only: it leaves
        {"Berthe", 2, "paris", "Paris | Toulon"},                  // Lyon leaves; "paris" is already there
        {"Arvanne", 2, "PARIS", "Paris | Toulon"},                 // only the case changed: nothing leaves
        {"Cazal", 2, "Par", "Par | Paris | Toulon"},               // a beginning of an entry is another value
        {"Cazal", 2, "", " | Paris | Toulon"},                     // Par leaves; the empty value is listed...
        {"Dumas", 2, "", " | Paris"},                              // ...once, however many edits make one
        {"Berthe", 2, "", " | Paris"},
    };
    LoadedBoard b(xmlOf());
    for (const Step &s : steps) {
        b.select(s.person);
        PersonCard card(b.pg, b.list);
        card.load();
        ASSERT_TRUE(card.Enregistre_Donnee_Fiche(s.cardRow, s.value));
        EXPECT_EQ(b.listOf(b.fx.reread(), 3).split(sep159()).join(" | "), s.expectedList)
            << s.person.toStdString() << " -> " << s.value.toStdString();
    }
}

TEST(PersonCardEdit, MarksToggleAndOnlyTheMarkedFieldsGoToThePdf)
{
    LoadedBoard b(xmlOf());
    b.select("Arvanne");
    PersonCard card(b.pg, b.list);
    card.load();
    card.Cocher_Champ_Publie(1, 2);
    card.Cocher_Champ_Publie(2, 1); // a value, not a mark: left alone
    card.Cocher_Champ_Publie(0, 2); // the title row
    EXPECT_EQ(card.Grid().TextMatrix(1, 2), kMarkEmpty);
    EXPECT_EQ(card.Grid().TextMatrix(2, 1), "Paris");
    EXPECT_EQ(card.Grid().TextMatrix(0, 2), "A publier");
    const QList<pdffurniture::PersonCardField> fields = card.pdfFields();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].publish, kMarkEmpty);
    EXPECT_EQ(fields[1].name, "Ville");
    EXPECT_EQ(fields[1].value, "Paris");
    EXPECT_EQ(fields[1].publish, kMarkTicked);
    // Marks stay while walking; a toggle back ticks again.
    card.nextPerson();
    EXPECT_EQ(card.Grid().TextMatrix(1, 2), kMarkEmpty);
    card.Cocher_Champ_Publie(1, 2);
    EXPECT_EQ(card.Grid().TextMatrix(1, 2), kMarkTicked);
}
