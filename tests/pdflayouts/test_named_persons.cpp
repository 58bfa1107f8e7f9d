// The end boxes of an export that name persons (letters the fonts cannot show, photos that cannot
// be read): each person is named once, by its grid row, with that row, so that two persons of one
// name and first name are both named.
#include "outputs/pdf/layouts/UnshowableNames.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::pdflayouts;

TEST(NamedPersons, TwoPersonsOfOneNameAreNamedTwiceEachWithItsRowAndARowOnce)
{
    PersonTexts martin;
    martin.name = QStringLiteral("MARTIN");
    martin.firstName = QStringLiteral("Léa");
    PersonTexts nameless;
    nameless.bookmark = QStringLiteral("Sans nom");
    LeftOutPhotos photos;
    photos.note(martin, 3);
    photos.note(martin, 5);
    photos.note(martin, 3); // the same person met again (a second value of a multi-valued level)
    photos.note(nameless, 7);
    EXPECT_EQ(photos.persons(), QStringList({QStringLiteral("Léa MARTIN (ligne 3)"), QStringLiteral("Léa MARTIN (ligne 5)"),
                                             QStringLiteral("Sans nom (ligne 7)")}));
    const QString box = photos.report();
    EXPECT_TRUE(box.endsWith(QStringLiteral("\r\n - Léa MARTIN (ligne 3)\r\n - Léa MARTIN (ligne 5)\r\n - Sans nom (ligne 7)")))
        << box.toStdString();
}

TEST(NamedPersons, CutLabelsNameThePersonsWhoseBlocksWereCutAndListLongNamesShortened)
{
    PersonTexts dupont;
    dupont.name = QStringLiteral("DUPONT");
    dupont.firstName = QStringLiteral("Marie");
    PersonTexts longName;
    longName.firstName = QStringLiteral("Léa");
    while (longName.name.size() < 100000)
        longName.name += QStringLiteral("Lyon   école ");
    CutLabels cut;
    cut.note(dupont, 2, 0, 0); // nothing cut while her labels were written
    EXPECT_TRUE(cut.persons().isEmpty());
    EXPECT_TRUE(cut.report(QStringLiteral("le PDF les montre coupés")).isEmpty());
    cut.note(dupont, 1, 3, 4);
    cut.note(dupont, 1, 4, 6); // her second entry: named once
    cut.note(longName, 9, 6, 7);
    ASSERT_EQ(cut.persons().size(), 2);
    EXPECT_EQ(cut.persons()[0], QStringLiteral("Marie DUPONT (ligne 1)"));
    // A name of a workbook's cell: its blanks folded, 60 characters then "…".
    EXPECT_EQ(cut.persons()[1], QStringLiteral("Léa ") + QStringLiteral("Lyon école ").repeated(6).left(60)
                                    + QStringLiteral("… (ligne 9)"));
    const QString box = cut.report(QStringLiteral("le PDF les montre coupés"));
    EXPECT_TRUE(box.startsWith(QStringLiteral("Les libellés de ces personnes sont trop longs pour leur case, même écrits "
                                              "en corps 1 : le PDF les montre coupés :\r\n - Marie DUPONT (ligne 1)")))
        << box.toStdString();
    // In the one end box, after the letters and the photos.
    UnshowableNames letters;
    LeftOutPhotos photos;
    photos.note(dupont, 1);
    const QString all = namedPersonsReport(letters, photos, box);
    EXPECT_TRUE(all.startsWith(photos.report() + QStringLiteral("\r\n\r\n") + box)) << all.toStdString();
}
