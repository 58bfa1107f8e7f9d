// The end boxes of an export that name persons (letters the fonts cannot show, photos that cannot
// be read): each person is named once, by its grid row, with that row, so that two persons of one
// name and first name are both named.
#include "pdflayouts/UnshowableNames.h"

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
