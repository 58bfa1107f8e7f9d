// The help pages the build lays into the program folder: a page for every window's topic, in French
// and UTF-8 as they declare, each linking only to pages and anchors that exist; the contents and the
// index reach every page, the index in alphabetical order.
#include "HelpPageText.h"

#include "outputs/pdf/layouts/CardFiles.h"
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "prefs/PreferencesForm.h"
#include "photos/capture/Acquisition.h"
#include "photos/search/PhotoSearch.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/ProgramFolder.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::test;

namespace {

QStringList allPages()
{
    return QDir(Help::folder()).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

// The targets of a page's links (href values, entities decoded).
QStringList links(const QString &html)
{
    QStringList out;
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    for (auto m = href.globalMatch(html); m.hasNext();)
        out << m.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

// The anchors a page defines (id or name attributes).
QSet<QString> anchors(const QString &html)
{
    QSet<QString> out;
    static const QRegularExpression id(QStringLiteral("\\s(?:id|name)\\s*=\\s*\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    for (auto m = id.globalMatch(html); m.hasNext();)
        out.insert(m.next().captured(1));
    return out;
}

} // namespace

TEST(HelpPages, EveryWindowTopicHasAFrenchPageOfItsOwn)
{
    ProgramFolder::setPath(QString());
    QSet<QString> titles;
    for (const HelpTopic &t : helpTopics()) {
        QFile f(Help::topicPage(t.topic));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t.topic << " " << t.windows;
        const QByteArray bytes = f.readAll();
        // The page declares UTF-8 and is UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString html = utf8(bytes);
        EXPECT_FALSE(utf8.hasError()) << t.topic;
        EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << t.topic;
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"fr\">"))) << t.topic;
        static const QRegularExpression h1(QStringLiteral("<h1>(.*?)</h1>"), QRegularExpression::DotMatchesEverythingOption);
        const QString title = squeezed(h1.match(html).captured(1));
        EXPECT_FALSE(title.isEmpty()) << t.topic;
        EXPECT_FALSE(titles.contains(title)) << t.topic << " repeats the title " << title.toStdString();
        titles.insert(title);
        // No product is named but the ones the windows' own captions name (the workbook and document
        // formats of the import and export windows).
        const QString text = pageText(html);
        for (const char *word : {"Adobe", "Acrobat", "Windows", "Microsoft",
                                 "Internet Explorer", "Outlook"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                << t.topic << " names " << word;
    }
}

TEST(HelpPages, EveryLinkReachesAPageAndAnchorThatExist)
{
    ProgramFolder::setPath(QString());
    const QStringList pages = allPages();
    ASSERT_TRUE(pages.contains(QStringLiteral("index.htm")));
    ASSERT_TRUE(pages.contains(QStringLiteral("motscles.htm")));
    for (const QString &name : pages) {
        const QString html = readPage(Help::folder() + name);
        for (const QString &target : links(html)) {
            const QUrl url(target);
            ASSERT_TRUE(url.isValid()) << name.toStdString() << " -> " << target.toStdString();
            // The pages are read without a network: every link stays in the folder.
            EXPECT_TRUE(url.scheme().isEmpty() && url.host().isEmpty())
                << name.toStdString() << " -> " << target.toStdString();
            const QString file = url.path().isEmpty() ? name : url.path();
            EXPECT_FALSE(file.contains(QLatin1Char('/'))) << name.toStdString() << " -> " << target.toStdString();
            const QString path = Help::folder() + file;
            if (!QFileInfo::exists(path)) {
                ADD_FAILURE() << name.toStdString() << " links to the missing page " << target.toStdString();
                continue;
            }
            if (url.hasFragment()) {
                EXPECT_TRUE(anchors(readPage(path)).contains(url.fragment()))
                    << name.toStdString() << " links to the missing anchor " << target.toStdString();
            }
        }
    }
}

TEST(HelpPages, TheContentsAndTheIndexReachEveryPage)
{
    ProgramFolder::setPath(QString());
    const QString contents = readPage(Help::folder() + QStringLiteral("index.htm"));
    const QString index = readPage(Help::folder() + QStringLiteral("motscles.htm"));
    auto targets = [](const QString &html) {
        QSet<QString> out;
        for (const QString &l : links(html))
            out.insert(QUrl(l).path());
        return out;
    };
    const QSet<QString> fromContents = targets(contents);
    const QSet<QString> fromIndex = targets(index);
    for (const QString &page : allPages()) {
        if (page == QLatin1String("index.htm") || page == QLatin1String("motscles.htm"))
            continue;
        EXPECT_TRUE(fromContents.contains(page)) << "the contents do not link " << page.toStdString();
        EXPECT_TRUE(fromIndex.contains(page)) << "the index does not link " << page.toStdString();
    }
    for (const HelpTopic &t : helpTopics())
        EXPECT_TRUE(fromContents.contains(QStringLiteral("%1.htm").arg(t.topic))) << t.topic;

    // The index's keywords (the texts of its links) come in alphabetical order, as French sorts them.
    static const QRegularExpression entry(QStringLiteral("<a href=\"[^\"]*\">(.*?)</a>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const int listStart = index.indexOf(QStringLiteral("<ul"));
    ASSERT_GE(listStart, 0);
    const int listEnd = index.indexOf(QStringLiteral("</ul>"), listStart);
    QStringList keywords;
    for (auto m = entry.globalMatch(index.mid(listStart, listEnd - listStart)); m.hasNext();)
        keywords << pageText(m.next().captured(1));
    ASSERT_GE(keywords.size(), helpTopics().size());
    QCollator french{QLocale(QLocale::French, QLocale::France)};
    french.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < keywords.size(); ++i)
        EXPECT_LE(french.compare(keywords[i - 1], keywords[i]), 0)
            << keywords[i - 1].toStdString() << " comes before " << keywords[i].toStdString();
}

// What the pages say of their windows, sentence by sentence, as the program does it; and what they
// must no longer say.
TEST(HelpPages, ThePagesSayWhatTheWindowsDo)
{
    ProgramFolder::setPath(QString());
    struct Sentence {
        int topic;
        QString said;
        QString unsaid;
    };
    const QString unchanged;
    const QString equationAlone =
        QStringLiteral("Seule l'équation filtre : tant qu'elle est vide, toutes les personnes sont gardées");
    const QString noCondition = QStringLiteral("Sans condition, toutes les personnes sont gardées.");
    // The photo search's end box, a line at a time.
    const QStringList endLines = photos::searchEndText(12, 3, true).split(u'\n', Qt::SkipEmptyParts);
    // The grid's longest shown text, as French writes the number.
    const QString shownChars = squeezed(QLocale(QLocale::French).toString(int(FlexGridModel::kShownChars)));
    // The box of the cards a folder keeps from being written, its last line.
    QString cardFoldersLastLine;
    {
        MsgBoxResponder boxes;
        pdflayouts::tellCardFolders({QStringLiteral("/tmp/cartes/Martin Anne.pdf")});
        ASSERT_EQ(boxes.boxes().size(), 1);
        cardFoldersLastLine = squeezed(boxes.boxes()[0].text.section(QStringLiteral("\r\n"), -1));
    }
    const std::vector<Sentence> sentences = {
        // A click on the photo column opens the photo dialog, not an edit in the cell.
        {4000, QStringLiteral("la colonne de la photo, dont un clic ouvre la fenêtre de sélection et retouche"),
         QStringLiteral("sauf les colonnes Nom, Prénom et photo")},
        // Conditions filter nothing while the equation is empty.
        {1800, equationAlone, noCondition},
        {3400, equationAlone, noCondition},
        {2200, equationAlone, noCondition},
        // The PDF job: the e-mail question, a file per business card, Annuler by phase.
        {3400, QStringLiteral("« Etes-vous sûr de vouloir diffuser par email le visagerie ? »"),
         QStringLiteral("part aussitôt par courriel")},
        {3400, QStringLiteral("Ombrix écrit un fichier PDF par personne dans le dossier choisi, nommé d'après la personne"),
         unchanged},
        {3400, QStringLiteral("il abandonne le fichier : aucun fichier n'est écrit"), unchanged},
        {3400, QStringLiteral("le fichier est écrit avec elles seules"), unchanged},
        // Every new visagerie starts from the last saved print and PDF settings.
        {1700, QStringLiteral("servent de point de départ à tout nouveau visagerie"),
         QStringLiteral("un visagerie créé par import reprend la présentation du précédent")},
        // A folder kept for its sub-folders has lost its files to the trash already.
        {2200, QStringLiteral("mais ses fichiers sont déjà partis à la corbeille"), unchanged},
        // The page view's first value, as the window shows it.
        {3600, QStringLiteral("« (Toutes les personnes) »"), QStringLiteral("(toutes les personnes)")},
        // The box shown when no scanner or camera is found, word for word.
        {3300, squeezed(photos::capture::noSourceMessage()), unchanged},
        // Keys.
        {1500, QStringLiteral("Ctrl+Début et Ctrl+Fin à la première et à la dernière personne"), unchanged},
        // One board, one writer: the two questions and what "Non" keeps.
        {1500, QStringLiteral("la question « OMBRIX - Visagerie déjà ouvert » vous le dit avant de l'ouvrir : par qui, "
                              "sur quel ordinateur et depuis quand"),
         unchanged},
        {1500, QStringLiteral("« Non » : le fichier de l'autre programme est gardé tel quel ; ce que vous venez de "
                              "modifier n'est pas enregistré, et le visagerie est relu depuis le fichier"),
         unchanged},
        // Préférences' column list: no key wipes a title; Space on a mark ticks it.
        {1700, QStringLiteral("Sur un libellé, Entrée, F2 ou Espace ouvre le nouveau libellé de la ligne, le curseur à la fin du texte"),
         QStringLiteral("Entrée ou F2 ouvre le nouveau libellé")},
        {1700, QStringLiteral("une lettre tapée sur un libellé ne fait rien, si bien qu'aucune touche n'efface un libellé"), unchanged},
        {1700, QStringLiteral("Espace coche ou décoche la case « A afficher »"), unchanged},
        {1700, QStringLiteral("les flèches passent d'une cellule à l'autre sans rien modifier"), unchanged},
        // The person card: a typed character replaces the value; Enter, F2 and Space keep it.
        {2500, QStringLiteral("Sur une valeur, Entrée, F2 ou Espace ouvre la saisie avec le texte de la case, le curseur à la fin"),
         QStringLiteral("s'ajoute à la fin du texte")},
        {2500, QStringLiteral("Un caractère tapé ouvre aussi la saisie, mais avec ce seul caractère : ce que vous tapez remplace la "
                              "valeur (Échap la rend)"),
         QStringLiteral("elle n'efface jamais la valeur")},
        {2500, QStringLiteral("Espace coche ou décoche la case, comme un clic ; une autre touche n'y ouvre aucune saisie"), unchanged},
        {2500, QStringLiteral("une flèche ne fait que déplacer la case en cours, elle n'ouvre jamais la saisie"), unchanged},
        // The org chart editor's tree: Space renames, Suppr takes the whole branch, Left closes first.
        {4200, QStringLiteral("Espace renomme le noeud choisi"), QStringLiteral("Cliquez deux fois lentement sur un noeud pour le renommer")},
        {4200, QStringLiteral("Suppr supprime le noeud choisi et tous les noeuds qui sont sous lui, sans poser de question"), unchanged},
        {4200, QStringLiteral("Ctrl+Inser ajoute un noeud au premier niveau de l'arbre"), unchanged},
        {4200, QStringLiteral("La flèche gauche referme un noeud déployé ; sur un noeud refermé ou sans noeud-enfant, elle remonte "
                              "au noeud parent"),
         QStringLiteral("la flèche gauche remonte au noeud parent (puis referme sa branche)")},
        // The separator of names in photo file names, in French.
        {2700, QStringLiteral("un tiret bas « _ »"), QStringLiteral("underscore")},
        {1100, QStringLiteral("allez sur la ligne avec les flèches et appuyez sur Espace"), unchanged},
        {4400, QStringLiteral("allez sur la personne avec les flèches et appuyez sur Espace"), unchanged},
        {4400, QStringLiteral("la fenêtre s'ouvre sur la liste des colonnes d'adresses, jamais sur ce bouton"), unchanged},
        {2100, QStringLiteral("Entrée choisit la colonne affichée et trie, sans fermer la fenêtre"), unchanged},
        {2000, QStringLiteral("la touche Entrée pressée aussitôt ne supprime personne"), unchanged},
        // The main grid's editor keeps the text on F2, Enter and Space; Valider makes the first person current.
        {1500, QStringLiteral("F2, Entrée ou Espace ouvrent la saisie sur le texte de la cellule, le curseur à la fin"),
         QStringLiteral("appuyez sur F2 pour modifier la cellule sans effacer son texte")},
        {1500, QStringLiteral("l'aperçu indique « Image trop grande (largeur x hauteur pixels). »"), unchanged},
        {1700, QStringLiteral("la première personne de la grille devient alors la personne sélectionnée"), unchanged},
        // The org chart's "Enregistrer": what enables it, and that a deletion alone does not.
        {4200, QStringLiteral("une suppression (Suppr ou un nom laissé vide) ne l'active pas à elle seule"),
         QStringLiteral("il devient actif dès que l'arbre a changé")},
        // "Identique à la source" replaces the photos, after the confirmation in its own words; no
        // other file is written over.
        {3800, QStringLiteral("replace les fichiers traités dans leur dossier d'origine, sous le même nom : les fichiers "
                              "sources sont donc écrasés"),
         QStringLiteral("à côté des originaux : un nom déjà pris y est suivi d'un numéro")},
        {3800, QStringLiteral("« Si vous confirmez ce choix, les fichiers du répertoire Source seront écrasés. »"),
         QStringLiteral("un fichier d'origine n'est jamais effacé ni écrasé")},
        {3800, QStringLiteral("la question s'ouvre sur « Non »"), unchanged},
        // The e-mail window's box when none of the ticked persons has an address.
        {4400, QStringLiteral("« Aucun message n'a été envoyé : les personnes cochées n'ont pas d'adresse dans la colonne "
                              "choisie. »"),
         unchanged},
        // The card's editor is told by its field and value.
        {2500, QStringLiteral("la saisie est annoncée par le nom du champ et sa valeur"),
         QStringLiteral("la saisie porte le nom du champ et de la personne")},
        {1500, QStringLiteral("« Diaporama du visagerie », la « Fiche de la personne »"), unchanged},
        // The text import's field count and its stop box, the PDF's cards of one name, its question
        // before photos that are not JPEG files and the card opened after "Annuler", the photo search
        // and persons of one name, the batch's question, the e-mail window's end box.
        {2600, QStringLiteral("les champs vides comptent aussi, même celui qui suit un séparateur en fin de ligne"),
         QStringLiteral("les champs vides ne comptent pas")},
        {2600, QStringLiteral("« Importation arrêtée à la ligne 41 du fichier : ... »"), unchanged},
        {2600, QStringLiteral("et dit combien de personnes contient le visagerie"), unchanged},
        {3400, QStringLiteral("« Martin Anne (2).pdf »"), unchanged},
        {3400, QStringLiteral("une question par photo : « Oui » continue, « Non » revient à la fenêtre sans rien créer"),
         unchanged},
        {3400, QStringLiteral("la première d'entre elles s'ouvre, comme après la dernière carte"), unchanged},
        {2700, QStringLiteral("la recherche ne peut pas savoir de laquelle est la photo trouvée pour ce nom : elle ne la donne à "
                              "aucune d'elles, et leur référence de photographie reste telle qu'elle était"),
         QStringLiteral("va à la première d'entre elles dans la grille")},
        {2700,
         QStringLiteral("« %1 »")
             .arg(photos::sharedPhotosText({{QStringLiteral("/home/prof/Photos/martin_lea.jpg"), {QStringLiteral("Léa MARTIN (ligne 3)")}}})
                      .section(u'\n', 2, 2)),
         unchanged},
        // The photo dialog leaves the grid on its person's row; the capture windows keep another
        // person's photo of the name.
        {1300, QStringLiteral("La grille reste ensuite sur la ligne de cette personne, même quand d'autres personnes portent le même "
                              "nom et le même prénom"),
         unchanged},
        {3200, QStringLiteral("ce fichier reste et la nouvelle photo s'appelle « MARTIN Paul (2).jpg »"), unchanged},
        {3300, QStringLiteral("ce fichier reste et la nouvelle image s'appelle « MARTIN Paul (2).jpg »"), unchanged},
        // A folder or a link at the PDF's name; photos an output could not read, named at its end.
        {3400, QStringLiteral("Si un dossier porte le nom du fichier, Ombrix le dit et ne crée rien"), unchanged},
        {3400, QStringLiteral("« Oui » remplace le lien lui-même, jamais le fichier vers lequel il mène"), unchanged},
        {3400, QStringLiteral("ou une photo HEIC ou WebP nommée « .jpg »"), unchanged},
        {2200, QStringLiteral("« Création des pages web terminée. », nomme alors ces personnes avec leur ligne dans la grille"),
         unchanged},
        {1800, QStringLiteral("un message nomme ces personnes avec leur ligne dans la grille"), unchanged},
        // The spreadsheet update and persons of one name: nothing guessed, its end names who went.
        {2800, QStringLiteral("ces personnes restent telles qu'elles étaient, avec leurs photos et leurs notes"), unchanged},
        {2800, QStringLiteral("il nomme les personnes supprimées et les personnes ajoutées, chaque personne reconnue sous un nom "
                              "écrit autrement dans le classeur"),
         QStringLiteral("nomme les personnes supprimées et les noms laissés tels quels")},
        {2800, QStringLiteral("« THOMAS NOE » désigne « Thomas Noé », « Kowalski Łukasz » désigne « Kowalski Lukasz »"), unchanged},
        // Keyless rows, the question before a deletion, and the mapping by titles.
        {2800, QStringLiteral("Une feuille qui ne donne aucun nom ne change rien"), unchanged},
        {2800, QStringLiteral("La question s'ouvre sur « Non » : « Non » laisse le visagerie tel qu'il était"), unchanged},
        {2800, QStringLiteral("reçoit d'office la colonne du classeur qui porte le même titre"), unchanged},
        {2800, QStringLiteral("Plusieurs personnes d'un même nom que le classeur ne donne plus du tout sont supprimées"),
         QStringLiteral("plusieurs personnes du même nom et du même prénom, ou quand")},
        {3800, QStringLiteral("Quand les fichiers d'un répertoire sont traités dans ce même répertoire, Ombrix demande d'abord confirmation"),
         QStringLiteral(". Quand la source et la destination sont le même dossier")},
        {4400, QStringLiteral("si des personnes cochées n'ont pas d'adresse dans la colonne choisie, ce message dit combien"),
         unchanged},
        // The web export replaces only what it wrote; the school's own files after a question that
        // opens on "Non".
        {2200, QStringLiteral("Ombrix ne remplace et ne retire que les fichiers qu'il a écrits lui-même"),
         QStringLiteral("les anciennes pages du dossier sont remplacées par les nouvelles")},
        {2200, QStringLiteral("sa liste des fichiers écrits"), unchanged},
        {2200, QStringLiteral("« Voulez-vous remplacer ces fichiers ? ». La question s'ouvre sur « Non » : Entrée ou « Non » ne "
                              "crée aucune page et garde ces fichiers"),
         unchanged},
        // A photo search that gives nothing changes nothing; its end box, in the program's words.
        {2700, QStringLiteral("Une recherche qui ne donne aucune photo ne change rien"),
         QStringLiteral("une personne dont aucun fichier n'est trouvé n'a alors plus de photo")},
        {2700, QStringLiteral("il dit combien de personnes ont reçu une photographie et combien d'anciennes références ont été "
                              "effacées"),
         unchanged},
        {2700, QStringLiteral("« %1 »").arg(squeezed(photos::searchEndText(0, 0, true))), unchanged},
        {2700, QStringLiteral("« %1 »").arg(squeezed(photos::searchEndText(0, 0, false)).section(QStringLiteral(" Vérifiez"), 0, 0)),
         unchanged},
        {2700, QStringLiteral("« %1 », « %2 » et « %3 »").arg(endLines.value(0), endLines.value(1), endLines.value(2)), unchanged},
        {2700, QStringLiteral("(ou « %1 »)").arg(photos::searchEndText(1, 0, true).section(u'\n', -1)), unchanged},
        // Mail: STARTTLS whenever offered, never a password in clear (the send stops and says why).
        {1700, QStringLiteral("STARTTLS est utilisé chaque fois que le serveur le propose"),
         QStringLiteral("« SSL requis » pour une connexion chiffrée.")},
        {1700, QStringLiteral("Aucun mot de passe n'est jamais envoyé sur une connexion qui n'est pas chiffrée"), unchanged},
        {1700, QStringLiteral("cocher « SSL requis » et indiquer le port chiffré du serveur"), unchanged},
        {4400, QStringLiteral("chiffrée par STARTTLS chaque fois que le serveur le propose"), unchanged},
        {4400, QStringLiteral("Aucun mot de passe n'est envoyé sur une connexion qui n'est pas chiffrée : si la case est cochée, "
                              "avec un identifiant ou un mot de passe, et que le serveur ne propose pas STARTTLS, l'envoi s'arrête"),
         QStringLiteral("si un identifiant ou un mot de passe est réglé")},
        // The login and password serve only with their box ticked; a port that is none is refused
        // by Valider, in the box's own words.
        {1700, QStringLiteral("décocher « Le serveur nécessite une authentification »"),
         QStringLiteral("effacer l'identifiant et le mot de passe")},
        {4400, QStringLiteral("décocher « Le serveur nécessite une authentification »"),
         QStringLiteral("effacez l'identifiant et le mot de passe")},
        {4400, QStringLiteral("décochée, aucun n'est envoyé au serveur"), unchanged},
        {1700, QStringLiteral("« %1 »").arg(squeezed(prefs::portProblem(QStringLiteral("12a")).section(QStringLiteral("\r\n"), 0, 0))),
         unchanged},
        {1700, QStringLiteral("vous êtes de nouveau dans la zone « Port : » de l'onglet « Connexion »"), unchanged},
        // A bitmap whose JPEG name is taken stays, named at the end; numbers only elsewhere.
        {3800, QStringLiteral("l'image BMP n'est pas traitée et reste telle quelle"),
         QStringLiteral("Un autre fichier du dossier dont le nom serait pris n'est jamais écrasé : la photo traitée reçoit")},
        // Cards and pages: the program's own are those of its list; older ones, links and folders.
        {3400, QStringLiteral("une carte écrite par une version plus ancienne d'Ombrix, qui ne tenait pas cette liste"),
         QStringLiteral("Une carte qu'Ombrix a écrite auparavant sous ce nom est remplacée")},
        {3400, QStringLiteral("Un lien remplacé l'est lui-même"), unchanged},
        {3400, QStringLiteral("« %1 »").arg(cardFoldersLastLine), unchanged},
        {2200, QStringLiteral("écrites par une version plus ancienne d'Ombrix, qui ne tenait pas cette liste"),
         QStringLiteral("les pages qu'il a créées et les images de sa liste")},
        {2200, QStringLiteral("c'est le lien lui-même qui est remplacé"), unchanged},
        // The text import reads wide text behind its mark.
        {2600, QStringLiteral("en UTF-16 ou en UTF-32"),
         QStringLiteral("avec ou sans marque d'ordre des octets, ou dans l'ancien codage")},
        // What a cell shows, and what the assisted input leaves out.
        {1500, QStringLiteral("Une cellule montre au plus les %1 premiers caractères de sa valeur").arg(shownChars), unchanged},
        {1500, QStringLiteral("une valeur de plus de %1 caractères n'est pas proposée par la saisie assistée").arg(shownChars),
         unchanged},
        // The update from a workbook: names in capitals without accents, twins, the same sheet again.
        {2800, QStringLiteral("Les noms sont comparés en mettant de côté les majuscules, les accents et ce qui ne se voit pas"),
         unchanged},
        {2800, QStringLiteral("La personne est alors mise à jour, et non supprimée puis ajoutée"), unchanged},
        {2800, QStringLiteral("ajoute une personne par ligne ; deux lignes qui donnent les mêmes valeurs n'en ajoutent qu'une"),
         unchanged},
        {2800, QStringLiteral("Refaire la même mise à jour donne donc le même visagerie"), unchanged},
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

// A key has one name in every page, the one French keyboards print on it.
TEST(HelpPages, EveryKeyHasOneNameInEveryPage)
{
    ProgramFolder::setPath(QString());
    struct KeyName {
        const char *name;
        const char *others; // a pattern of the names not used
    };
    const std::vector<KeyName> keys = {
        {"Début", "\\b(Origine|Home)\\b"},
        {"Pg Préc", "\\bPage préc\\.|\\b(PgUp|Page Up)\\b"},
        {"Pg Suiv", "\\bPage suiv\\.|\\b(PgDn|Page Down)\\b"},
        {"Échap", "\\b(Esc|Echap|Escape)\\b"},
    };
    for (const QString &name : allPages()) {
        const QString text = pageText(readPage(Help::folder() + name));
        for (const KeyName &k : keys) {
            const QRegularExpression other(QString::fromUtf8(k.others));
            const QRegularExpressionMatch m = other.match(text);
            EXPECT_FALSE(m.hasMatch()) << name.toStdString() << " calls " << k.name << " \"" << m.captured().toStdString()
                                       << "\"";
        }
    }
}
