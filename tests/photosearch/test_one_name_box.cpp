// The box that names the persons of one name left without a photo by the search: its last sentence
// speaks of one person in the singular, of several in the plural.
#include "photos/search/PhotoSearch.h"

#include <gtest/gtest.h>

using namespace ombrix::photos;

TEST(OneNameBox, ItsLastSentenceAgreesWithTheNumberOfPersonsNamed)
{
    struct Case {
        QStringList persons;
        QString named, last;
    };
    const Case cases[] = {
        {{QStringLiteral("Léa MARTIN (ligne 3)")},
         QStringLiteral("Cette personne du même nom est restée sans photographie :\nLéa MARTIN (ligne 3)"),
         QStringLiteral("Vous pouvez lui choisir sa photographie.")},
        {{QStringLiteral("Léa MARTIN (ligne 3)"), QStringLiteral("Léa MARTIN (ligne 5)")},
         QStringLiteral("Ces personnes du même nom sont restées sans photographie :\nLéa MARTIN (ligne 3)\nLéa MARTIN (ligne 5)"),
         QStringLiteral("Vous pouvez leur choisir leur photographie une par une.")},
    };
    for (const Case &c : cases) {
        const QString box = sameNameWithoutPhotoText(c.persons);
        EXPECT_TRUE(box.endsWith(c.named + QStringLiteral("\n\n") + c.last)) << box.toStdString();
    }
}
