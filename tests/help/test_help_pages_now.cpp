// What the help pages say of what the windows now do: the text import's field count and its stop
// box, the PDF's cards of one name, its question before photos that are not JPEG files and the card
// opened after "Annuler", the photo search and persons of one name, the batch's question (asked only
// of a folder given as the source), the e-mail window's end box.
#include "HelpPageText.h"

#include "platform/Help.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::test;

TEST(HelpPagesNow, ThePagesSayWhatTheProgramNowDoes)
{
    ProgramFolder::setPath(QString());
    struct Sentence {
        int topic;
        QString said;
        QString unsaid;
    };
    const std::vector<Sentence> sentences = {
        {2600, QStringLiteral("les champs vides comptent aussi, même celui qui suit un séparateur en fin de ligne"),
         QStringLiteral("les champs vides ne comptent pas")},
        {2600, QStringLiteral("« Importation arrêtée à la ligne 41 du fichier : ... »"), QString()},
        {2600, QStringLiteral("et dit combien de personnes contient le visagerie"), QString()},
        {3400, QStringLiteral("« Martin Anne (2).pdf »"), QString()},
        {3400, QStringLiteral("une question par photo : « Oui » continue, « Non » revient à la fenêtre sans rien créer"),
         QString()},
        {3400, QStringLiteral("la première d'entre elles s'ouvre, comme après la dernière carte"), QString()},
        {2700, QStringLiteral("la photo trouvée pour ce nom va à la première d'entre elles dans la grille"), QString()},
        {3800, QStringLiteral("Quand les fichiers d'un répertoire sont traités dans ce même répertoire, Ombrix demande d'abord confirmation"),
         QStringLiteral(". Quand la source et la destination sont le même dossier")},
        {4400, QStringLiteral("si des personnes cochées n'ont pas d'adresse dans la colonne choisie, ce message dit combien"),
         QString()},
    };
    for (const Sentence &s : sentences) {
        const QString text = pageText(readPage(Help::topicPage(s.topic)));
        ASSERT_FALSE(text.isEmpty()) << s.topic;
        EXPECT_TRUE(text.contains(s.said)) << s.topic << " does not say: " << s.said.toStdString();
        if (!s.unsaid.isEmpty()) {
            EXPECT_FALSE(text.contains(s.unsaid)) << s.topic << " still says: " << s.unsaid.toStdString();
        }
    }
}
