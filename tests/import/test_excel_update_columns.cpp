// A monthly list against a board whose columns go beyond the sheet's count: the pupils' number,
// after the photo path's column, is fed by its title; a column the new pupils get no value for is
// named; a pupil whose name the list writes anew is named beside the new one in the question, with
// the photo and typed values she would lose. Each case reads the board file back after each step.
#include "ExcelUpdateWindow.h"

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
// Grid titles (entry 5 the sort key): the number after the photo path, then the meals, typed by hand.
const QStringList kTitles = {u("Nom"),    u("Prénom"),   u("Classe"), u("Né(e) le"), u("Répertoire photographie"),
                             QString(), u("N° élève"), u("Régime")};

// Name, first name, class, birth date, photo, (sort key), number, meals: as restartOn takes them.
QStringList pupil(const QString &name, const QString &first, const QString &cls, const QString &born,
                  const QString &photo, const QString &number, const QString &meals = QString())
{
    return {name, first, cls, born, photo, QString(), number, meals};
}

// The mapping rows as "label <- source".
QStringList mappingOf(FrmImportXLS *d)
{
    QStringList rows;
    for (int r = 1; r < d->flgGrid().Rows(); ++r)
        rows << d->flgGrid().TextMatrix(r, 0) + u(" <- ") + d->flgGrid().TextMatrix(r, 1);
    return rows;
}

class ExcelUpdateColumnsTest : public ExcelUpdateWindowTest {
public:
    // Each person of the board file: "name|first name|class|birth date|photo|number|meals", sorted.
    QStringList onDisk() const
    {
        QDomDocument d;
        if (!XmlDocument::load(d, boardPath))
            return {u("<no board file>")};
        QStringList out;
        for (const QDomElement &p : persons::personElements(d)) {
            QStringList cells;
            for (int g : {0, 1, 2, 3, 4, 6, 7})
                cells << persons::personCell(p, g);
            out << cells.join(u("|"));
        }
        out.sort();
        return out;
    }
    static QStringList lines(const Records &people)
    {
        QStringList out;
        for (const QStringList &p : people)
            out << QStringList{p[0], p[1], p[2], p[3], p[4], p[6], p[7]}.join(u("|"));
        out.sort();
        return out;
    }
};
} // namespace

// December's list (an .ods) gives Nom, Prénom, Classe, Né(e) le and N° élève; the board's number is
// its sixth column, after the photo path: the update's mapping has a row for it, fed by the sheet's
// column of that title though the count box says 5, and the pupils added get their number. The
// meals, which no list gives, are named as left empty for them, in the end box and in the question.
TEST_F(ExcelUpdateColumnsTest, EveryBoardColumnTheSheetTitlesIsFedAndTheColumnsLeftEmptyAreNamed)
{
    const Records school = {
        pupil(u("Alpha"), u("Anne"), u("6A"), u("01/02/2013"), u("/photos/anne.jpg"), u("1101"), u("sans porc")),
        pupil(u("Bravo"), u("Bob"), u("6A"), u("02/03/2013"), u("/photos/bob.jpg"), u("1102")),
        pupil(u("Charlie"), u("Cléo"), u("5B"), u("03/04/2012"), u("/photos/cleo.jpg"), u("1203"), u("végétarien")),
    };
    workbook(u("decembre"), {{u("Nom"), u("Prénom"), u("Classe"), u("Né(e) le"), u("N° élève")},
                             {u("Alpha"), u("Anne"), u("6A"), u("01/02/2013"), u("1101")},
                             {u("Bravo"), u("Bob"), u("6B"), u("02/03/2013"), u("1102")},
                             {u("Charlie"), u("Cléo"), u("5B"), u("03/04/2012"), u("1203")},
                             {u("Delta"), u("Dan"), u("6B"), u("04/05/2013"), u("1104")},
                             {u("Echo"), u("Eva"), u("5B"), u("05/06/2012"), u("1205")}});
    restartOn(school, kTitles);
    ASSERT_EQ(onDisk(), lines(school));
    QStringList mapping;
    QString count;
    inDialog([&](FrmImportXLS *d) {
        chooseBook(d, u("decembre.ods"));
        d->optXLS(2)->click();
        mapping = mappingOf(d);
        count = d->txtNbrCol()->text();
        d->cmdStart()->click();
    });
    EXPECT_EQ(count, u("5"));
    EXPECT_EQ(mapping, QStringList({u("Nom <- Colonne A : Nom"), u("Prénom <- Colonne B : Prénom"),
                                    u("Classe <- Colonne C : Classe"), u("Né(e) le <- Colonne D : Né(e) le"),
                                    u("Répertoire photographie <- (aucune colonne)"),
                                    u("N° élève <- Colonne E : N° élève"), u("Régime <- (aucune colonne)")}));
    EXPECT_TRUE(questions().isEmpty()) << questions().join(u("|")).toStdString();
    ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    const QString end = endBoxes().first();
    EXPECT_TRUE(end.contains(u("Personnes mises à jour : 3\r\nPersonnes ajoutées : 2\r\nPersonnes supprimées : 0")))
        << end.toStdString();
    EXPECT_TRUE(end.contains(
        u("Colonnes que la feuille ne remplit pour aucune des personnes ajoutées (elles y resteront vides) : Régime.")))
        << end.toStdString();
    quit();
    Records after = school;
    after[1][2] = u("6B");
    after << pupil(u("Delta"), u("Dan"), u("6B"), u("04/05/2013"), QString(), u("1104"))
          << pupil(u("Echo"), u("Eva"), u("5B"), u("05/06/2012"), QString(), u("1205"));
    EXPECT_EQ(onDisk(), lines(after));

    // January's list carries no numbers and drops Charlie: the question, asked for the deletion,
    // names the number and the meals as left empty for the pupil added; "Non" keeps the board.
    workbook(u("janvier"), {{u("Nom"), u("Prénom"), u("Classe"), u("Né(e) le")},
                            {u("Alpha"), u("Anne"), u("6A"), u("01/02/2013")},
                            {u("Bravo"), u("Bob"), u("6B"), u("02/03/2013")},
                            {u("Foxtrot"), u("Fanny"), u("6A"), u("06/07/2013")}});
    restartOn(school, kTitles);
    boxes.queue(vbNo);
    inDialog([&](FrmImportXLS *d) {
        chooseBook(d, u("janvier.ods"));
        d->optXLS(2)->click();
        mapping = mappingOf(d);
        d->cmdStart()->click();
    });
    EXPECT_EQ(mapping.mid(4), QStringList({u("Répertoire photographie <- (aucune colonne)"),
                                           u("N° élève <- (aucune colonne)"), u("Régime <- (aucune colonne)")}));
    ASSERT_EQ(questions().size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_TRUE(questions().first().contains(u("Colonnes que la feuille ne remplit pour aucune des personnes ajoutées "
                                               "(elles y resteront vides) : N° élève, Régime.")))
        << questions().first().toStdString();
    EXPECT_TRUE(endBoxes().isEmpty());
    quit();
    EXPECT_EQ(onDisk(), lines(school));
}

// "Julien Noah" becomes "Julien-Lemoine Noah" and "Kenza" becomes "Benali Kenza": the keys differ, so
// each is deleted and added again (the keys work as they do); the question names each beside the new
// one, with the photo and the meals she carries that the new one will not get. A pupil who leaves,
// and one who arrives, whose values match no one, are not named so. "Non" keeps the board; "Oui"
// does what the question said.
TEST_F(ExcelUpdateColumnsTest, APupilRenamedIsNamedBesideTheNewOneWithWhatSheLoses)
{
    const Records school = {
        pupil(u("Julien"), u("Noah"), u("6A"), u("04/03/2013"), u("/photos/noah.jpg"), u("1201"), u("sans porc")),
        pupil(u("Kenza"), QString(), u("5B"), u("11/09/2012"), u("/photos/kenza.jpg"), u("1305")),
        pupil(u("Martin"), u("Paul"), u("6A"), u("12/12/2013"), u("/photos/paul.jpg"), u("1202"), u("végétarien")),
        pupil(u("Petit"), u("Tom"), u("5B"), u("01/01/2012"), u("/photos/tom.jpg"), u("1306")),
    };
    workbook(u("fevrier"), {{u("Nom"), u("Prénom"), u("Classe"), u("Né(e) le"), u("N° élève")},
                            {u("Julien-Lemoine"), u("Noah"), u("6A"), u("04/03/2013"), u("1201")},
                            {u("Benali"), u("Kenza"), u("5B"), u("11/09/2012"), u("1305")},
                            {u("Martin"), u("Paul"), u("6A"), u("12/12/2013"), u("1202")},
                            {u("Roux"), u("Ana"), u("5B"), u("02/02/2012"), u("1307")}});
    const QString pairs =
        u("Personnes qui seront supprimées alors qu'une personne ajoutée a toutes leurs autres valeurs (Classe, "
          "Né(e) le, N° élève) ; si c'est la même personne sous un autre nom, elle perdra ce qui suit, que la "
          "personne ajoutée n'aura pas :\r\n"
          "- Julien Noah → Julien-Lemoine Noah : la photo, Régime « sans porc »\r\n"
          "- Kenza → Benali Kenza : la photo\r\n\r\n");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Oui" : "Non");
        restartOn(school, kTitles);
        boxes.queue(yes ? vbYes : vbNo);
        inDialog([&](FrmImportXLS *d) {
            chooseBook(d, u("fevrier.ods"));
            d->optXLS(2)->click();
            d->cmdStart()->click();
        });
        ASSERT_EQ(questions().size(), 1) << boxTexts().join(u("|")).toStdString();
        const QString question = questions().first();
        EXPECT_TRUE(question.contains(u("Personnes qui seront supprimées (absentes de la feuille) : Julien Noah, "
                                        "Kenza, Petit Tom.\r\n\r\n")
                                      + pairs))
            << question.toStdString();
        EXPECT_EQ(endBoxes().size(), yes ? 1 : 0);
        quit();
        if (!yes) {
            EXPECT_EQ(onDisk(), lines(school));
            continue;
        }
        const Records after = {
            school[2],
            pupil(u("Julien-Lemoine"), u("Noah"), u("6A"), u("04/03/2013"), QString(), u("1201")),
            pupil(u("Benali"), u("Kenza"), u("5B"), u("11/09/2012"), QString(), u("1305")),
            pupil(u("Roux"), u("Ana"), u("5B"), u("02/02/2012"), QString(), u("1307")),
        };
        EXPECT_EQ(onDisk(), lines(after));
    }
}
