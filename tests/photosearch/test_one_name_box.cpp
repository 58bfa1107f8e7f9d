// The part of the search's end box that names the photos found for several persons of one name: each
// file with its persons, the persons cut after forty, and how to choose their photos by hand.
#include "photos/search/PhotoSearch.h"

#include <gtest/gtest.h>

using namespace ombrix::photos;

TEST(OneNameBox, NamesEachFileWithItsPersonsCutAfterForty)
{
    QStringList many;
    for (int r = 1; r <= 43; ++r)
        many << QStringLiteral("Tom DUPONT (ligne %1)").arg(r);
    const QString box = sharedPhotosText({{QStringLiteral("/photos/martin_lea.jpg"),
                                           {QStringLiteral("Léa MARTIN (ligne 3)"), QStringLiteral("Léa MARTIN (ligne 5)")}},
                                          {QStringLiteral("/photos/dupont_tom.jpg"), many}});
    EXPECT_TRUE(box.startsWith(QStringLiteral("Une photographie est trouvée par le nom de la personne : ")));
    EXPECT_TRUE(box.contains(QStringLiteral("\n\nLe fichier /photos/martin_lea.jpg convient à :\nLéa MARTIN (ligne 3)\n"
                                            "Léa MARTIN (ligne 5)\n\nLe fichier /photos/dupont_tom.jpg convient à :\n"
                                            "Tom DUPONT (ligne 1)\n")))
        << box.toStdString();
    // 2 + 38 persons shown, then the count of the 5 others.
    EXPECT_TRUE(box.contains(QStringLiteral("\nTom DUPONT (ligne 38)\n... et 5 autres personnes\n\n"))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("(ligne 39)")));
    EXPECT_TRUE(box.endsWith(QStringLiteral("Vous pouvez leur choisir leur photographie une par une (menu Photos > "
                                            "Sélection et retouche individuelles).")));
}
