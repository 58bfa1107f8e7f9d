// The office's monthly lists applied to a school's board from the main window: what the sheet does
// not speak of stays (notes, photo paths), the question counts a column against its own values and
// names the sheet's column that feeds it with an example, a wrong sheet is seen in the question,
// persons of one name are told apart, and "Non" brings the import window back as it was left. Each
// case reads the board file back once the program has closed.
#include "ExcelUpdateWindow.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/widgets/FrmWait.h"

#include <QTest>

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
const QStringList kTitles = {u("Nom"), u("Prénom"), u("Classe"), u("Note"), u("Répertoire photographie")};

// Chooses the source of mapping row `row` in its list, as a click on the row and a choice do.
void chooseSource(FrmImportXLS *d, int row, const QString &entry)
{
    d->flgGrid_Click(row, 1);
    const int item = d->cboGrid()->findText(entry);
    ASSERT_GE(item, 0) << entry.toStdString();
    d->cboGrid()->setCurrentIndex(item);
    d->cboGrid_Commit();
    EXPECT_EQ(d->flgGrid().TextMatrix(row, 1), entry);
}

// The mapping rows as "label <- source".
QStringList mappingOf(FrmImportXLS *d)
{
    QStringList rows;
    for (int r = 1; r < d->flgGrid().Rows(); ++r)
        rows << d->flgGrid().TextMatrix(r, 0) + u(" <- ") + d->flgGrid().TextMatrix(r, 1);
    return rows;
}

FrmImportXLS *shownImportWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<FrmImportXLS *>(w); d && d->isVisible())
            return d;
    return nullptr;
}
} // namespace

TEST_F(ExcelUpdateWindowTest, AListWithoutTheSchoolsOwnColumnsKeepsTheirValues)
{
    // Five pupils, two with a note, all with a photo; the office's list gives names and classes
    // only (one pupil changed class, one new pupil).
    const Records school = {
        {u("Alpha"), u("Anne"), u("6A"), u("PAI asthme"), u("/photos/anne.jpg")},
        {u("Bravo"), u("Bob"), u("6A"), u(""), u("/photos/bob.jpg")},
        {u("Charlie"), u("Cléo"), u("5B"), u("allergie"), u("/photos/cleo.jpg")},
        {u("Delta"), u("Dan"), u("5B"), u(""), u("/photos/dan.jpg")},
        {u("Echo"), u("Eva"), u("4C"), u(""), u("/photos/eva.jpg")},
    };
    workbook(u("octobre"), {{u("NOM"), u("PRENOM"), u("CLASSE")},
                            {u("Alpha"), u("Anne"), u("6A")},
                            {u("Bravo"), u("Bob"), u("6B")},
                            {u("Charlie"), u("Cléo"), u("5B")},
                            {u("Delta"), u("Dan"), u("5B")},
                            {u("Echo"), u("Eva"), u("4C")},
                            {u("Foxtrot"), u("Fanny"), u("4C")}});
    restartOn(school, kTitles);
    QStringList mapping;
    inDialog([&](FrmImportXLS *d) {
        chooseBook(d, u("octobre.xlsx"));
        d->optXLS(2)->click();
        mapping = mappingOf(d);
        d->cmdStart()->click();
    });
    EXPECT_EQ(mapping, QStringList({u("Nom <- Colonne A : NOM"), u("Prénom <- Colonne B : PRENOM"),
                                    u("Classe <- Colonne C : CLASSE"), u("Note <- (aucune colonne)"),
                                    u("Répertoire photographie <- (aucune colonne)")}));
    EXPECT_TRUE(questions().isEmpty()) << questions().join(u("|")).toStdString();
    ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_TRUE(endBoxes().first().contains(
        u("Personnes mises à jour : 5\r\nPersonnes ajoutées : 1\r\nPersonnes supprimées : 0")))
        << endBoxes().first().toStdString();
    quit();
    Records after = school;
    after[1][2] = u("6B");
    after << QStringList{u("Foxtrot"), u("Fanny"), u("4C"), u(""), u("")};
    EXPECT_EQ(sorted(recordsOnDisk()), sorted(after)) << show(recordsOnDisk());
}

TEST_F(ExcelUpdateWindowTest, AFifthColumnOfMealsLeavesThePhotoPathsAlone)
{
    const QStringList titles = {u("Nom"), u("Prénom"), u("Naissance"), u("Classe"), u("Répertoire photographie")};
    const Records school = {
        {u("Dupont"), u("Jean"), u("2014-02-01"), u("6A"), u("photos/dupont.jpg")},
        {u("Lenoir"), u("Eva"), u("2014-03-02"), u("6A"), u("photos/lenoir.jpg")},
        {u("Martin"), u("Paul"), u("2013-04-03"), u("5B"), u("photos/martin.jpg")},
        {u("Petit"), u("Tom"), u("2013-05-04"), u("5B"), u("photos/petit.jpg")},
    };
    workbook(u("novembre"), {{u("NOM"), u("PRENOM"), u("NE LE"), u("CLASSE"), u("REGIME")},
                             {u("DUPONT"), u("Jean"), u("01/02/2014"), u("6A"), u("DP")},
                             {u("LENOIR"), u("Eva"), u("02/03/2014"), u("6A"), u("Interne")},
                             {u("MARTIN"), u("Paul"), u("03/04/2013"), u("5B"), u("Externe")},
                             {u("PETIT"), u("Tom"), u("04/05/2013"), u("5B"), u("DP")},
                             {u("ROUX"), u("Ana"), u("05/06/2014"), u("6A"), u("DP")}});

    // The default mapping: the photo paths and the birth dates, whose titles the sheet does not
    // carry, are fed by no column; nothing is asked, every photo path stays.
    restartOn(school, titles);
    QStringList mapping;
    inDialog([&](FrmImportXLS *d) {
        chooseBook(d, u("novembre.xlsx"));
        d->optXLS(2)->click();
        mapping = mappingOf(d);
        d->cmdStart()->click();
    });
    EXPECT_EQ(mapping, QStringList({u("Nom <- Colonne A : NOM"), u("Prénom <- Colonne B : PRENOM"),
                                    u("Naissance <- (aucune colonne)"), u("Classe <- Colonne D : CLASSE"),
                                    u("Répertoire photographie <- (aucune colonne)")}));
    EXPECT_TRUE(questions().isEmpty()) << questions().join(u("|")).toStdString();
    ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    quit();
    Records after = school;
    after << QStringList{u("Roux"), u("Ana"), u(""), u("6A"), u("")};
    EXPECT_EQ(sorted(recordsOnDisk()), sorted(after)) << show(recordsOnDisk());

    // The meals given to the photo paths by hand: the question names the sheet's column that
    // feeds them and what becomes of a path; "Non" keeps them.
    restartOn(school, titles);
    const QByteArray before = readBytes(boardPath);
    boxes.queue(vbNo);
    inDialog([&](FrmImportXLS *d) {
        chooseBook(d, u("novembre.xlsx"));
        d->optXLS(2)->click();
        chooseSource(d, 5, u("Colonne E : REGIME"));
        d->cmdStart()->click();
    });
    ASSERT_EQ(questions().size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_TRUE(questions().first().contains(
        u("- Répertoire photographie ← Colonne E « REGIME » : « photos/dupont.jpg » devient « DP » (4 valeurs "
          "remplacées ou effacées sur 4)")))
        << questions().first().toStdString();
    quit();
    EXPECT_EQ(readBytes(boardPath), before);
}

TEST_F(ExcelUpdateWindowTest, TheQuestionCountsAColumnAgainstTheValuesItHolds)
{
    // Ten pupils, three with a note; the sheet erases two of the three notes.
    Records school;
    for (int i = 0; i < 10; ++i)
        school << QStringList{u("Eleve") + QChar(u'A' + i), u("Prenom"), u("6A"), QString(), QString()};
    school[0][3] = u("PAI asthme");
    school[4][3] = u("lunettes");
    school[7][3] = u("allergie");
    Records sheet{{u("Nom"), u("Prénom"), u("Classe"), u("Note")}};
    for (const QStringList &p : school)
        sheet << QStringList{p[0], p[1], p[2], p[3] == u("allergie") ? p[3] : QString()};
    workbook(u("notes"), sheet);
    for (int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer == vbNo ? "Non" : "Oui");
        restartOn(school, kTitles);
        const QByteArray before = readBytes(boardPath);
        boxes.queue(answer);
        update(u("notes.xlsx"));
        ASSERT_EQ(questions().size(), 1) << boxTexts().join(u("|")).toStdString();
        EXPECT_TRUE(questions().first().contains(
            u("Colonnes dont la feuille remplacera ou effacera la plupart des valeurs :\r\n- Note ← Colonne D « Note » "
              ": « PAI asthme » est effacé (2 valeurs remplacées ou effacées sur 3)")))
            << questions().first().toStdString();
        quit();
        if (answer == vbNo) {
            EXPECT_EQ(readBytes(boardPath), before);
        } else {
            Records after = school;
            after[0][3] = after[4][3] = QString();
            EXPECT_EQ(sorted(recordsOnDisk()), sorted(after)) << show(recordsOnDisk());
        }
    }
}

TEST_F(ExcelUpdateWindowTest, AWrongSheetIsSeenInTheQuestion)
{
    const Records school = {
        {u("Alpha"), u("Anne"), u("6A"), u("PAI asthme"), u("/photos/anne.jpg")},
        {u("Bravo"), u("Bob"), u("6A"), u(""), u("/photos/bob.jpg")},
        {u("Charlie"), u("Cléo"), u("5B"), u("allergie"), u("/photos/cleo.jpg")},
    };
    const struct {
        const char *what;
        Records sheet;
        QStringList says;
        QStringList saysNot;
    } cases[] = {
        {"an empty Nom column",
         {{u("Nom"), u("Prénom"), u("Classe")}, {u(""), u("Anne"), u("6A")}, {u(""), u("Bob"), u("6A")},
          {u(""), u("Cléo"), u("5B")}, {u(""), u("Dan"), u("5B")}, {u(""), u("Eva"), u("4C")}, {u(""), u("Fanny"), u("4C")},
          {u(""), u("Gus"), u("4C")}},
         {u("Personnes mises à jour : 0\r\nPersonnes ajoutées : 7\r\nPersonnes supprimées : 3"),
          u("Attention : toutes les personnes du visagerie (3) seront supprimées"),
          u("Premières personnes qui seront ajoutées, telles que la feuille les donne : Nom (vide), prénom « Anne » ; "
            "Nom (vide), prénom « Bob » ; Nom (vide), prénom « Cléo » ; Nom (vide), prénom « Dan » ; Nom (vide), prénom « Eva » et "
            "2 autres.")},
         {}},
        {"names and first names swapped",
         {{u("Nom"), u("Prénom"), u("Classe")}, {u("Anne"), u("Alpha"), u("6A")}, {u("Bob"), u("Bravo"), u("6A")},
          {u("Cléo"), u("Charlie"), u("5B")}},
         {u("toutes les personnes du visagerie (3) seront supprimées"),
          u("Personnes qui seront ajoutées, telles que la feuille les donne : Nom « Anne », prénom « Alpha » ; "
            "Nom « Bob », prénom « Bravo » ; Nom « Cléo », prénom « Charlie ».")},
         {}},
        {"a sheet of one class: some are kept, so not all are deleted",
         {{u("Nom"), u("Prénom"), u("Classe")}, {u("Alpha"), u("Anne"), u("6A")}, {u("Bravo"), u("Bob"), u("6A")},
          {u("Roux"), u("Ana"), u("6A")}},
         {u("Personnes qui seront ajoutées, telles que la feuille les donne : Nom « Roux », prénom « Ana ».")},
         {u("toutes les personnes")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        workbook(u("faux"), c.sheet);
        restartOn(school, kTitles);
        const QByteArray before = readBytes(boardPath);
        boxes.queue(vbNo);
        update(u("faux.xlsx"));
        ASSERT_EQ(questions().size(), 1) << boxTexts().join(u("|")).toStdString();
        for (const QString &words : c.says)
            EXPECT_TRUE(questions().first().contains(words)) << questions().first().toStdString();
        for (const QString &words : c.saysNot)
            EXPECT_FALSE(questions().first().contains(words)) << questions().first().toStdString();
        quit();
        EXPECT_EQ(readBytes(boardPath), before);
    }
}

TEST_F(ExcelUpdateWindowTest, TheQuestionListsThePersonsToDeleteInTheGridsOrderEachToldApart)
{
    // The board's file holds its pupils out of order; the grid shows them sorted on the name.
    restartOn({{u("Echo"), u("Eva"), u("4C"), u(""), u("")},
               {u("Martin"), u("Léa"), u("6A"), u(""), u("")},
               {u("Charlie"), u("Cléo"), u("5B"), u(""), u("")},
               {u("Martin"), u("Léa"), u("5B"), u(""), u("")},
               {u("Alpha"), u("Anne"), u("6A"), u(""), u("")}},
              kTitles);
    QStringList gridOrder; // the persons to delete as the grid shows them
    for (int r = 1; r < window->grid().Rows(); ++r) {
        const QDomElement p = persons::recordOfRow(window->grid(), r, board().DocXML());
        const QString name = persons::personCell(p, 0) + u(" ") + persons::personCell(p, 1);
        if (name != u("Alpha Anne"))
            gridOrder << name + (name == u("Martin Léa") ? u(" (Classe : ") + persons::personCell(p, 2) + u(")") : QString());
    }
    ASSERT_EQ(gridOrder.mid(0, 2), QStringList({u("Charlie Cléo"), u("Echo Eva")}));
    workbook(u("alpha"), {{u("Nom"), u("Prénom"), u("Classe")}, {u("Alpha"), u("Anne"), u("6A")}});
    const QByteArray before = readBytes(boardPath);
    boxes.queue(vbNo);
    update(u("alpha.xlsx"));
    ASSERT_EQ(questions().size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_TRUE(questions().first().contains(u("Personnes qui seront supprimées (absentes de la feuille) : ")
                                             + gridOrder.join(u(", ")) + u(".")))
        << questions().first().toStdString();
    quit();
    EXPECT_EQ(readBytes(boardPath), before);
}

// "Non" to the update's question: the import window comes back as it was left (the workbook, the
// mode, the mapping changed by hand), modal, the focus on "Lancer l'importation", no progress window
// behind; two seconds later it is still there and answers, and a second start from it runs the
// update. Then every menu and the main window's close answer.
TEST_F(ExcelUpdateWindowTest, NonBringsTheImportWindowBackAsItWasLeft)
{
    const Records school = {
        {u("Alpha"), u("Anne"), u("6A"), u("PAI asthme"), u("/photos/anne.jpg")},
        {u("Bravo"), u("Bob"), u("6A"), u("lunettes"), u("/photos/bob.jpg")},
        {u("Charlie"), u("Cléo"), u("5B"), u("allergie"), u("/photos/cleo.jpg")},
        {u("Delta"), u("Dan"), u("5B"), u(""), u("/photos/dan.jpg")},
    };
    workbook(u("classe6A"), {{u("Nom"), u("Prénom"), u("Classe"), u("Note")},
                             {u("Alpha"), u("Anne"), u("6B"), u("autre note")},
                             {u("Bravo"), u("Bob"), u("6B"), u("")}});
    restartOn(school, kTitles);
    const QByteArray before = readBytes(boardPath);
    bool looked = false, secondStart = false;
    QByteArray afterNon;
    whenShown<FrmImportXLS>([&](FrmImportXLS *d) {
        chooseBook(d, u("classe6A.xlsx"));
        d->optXLS(2)->click();
        chooseSource(d, 4, u("(aucune colonne)")); // the notes fed by nothing, by hand
        boxes.queue(vbNo);
        d->cmdStart()->click(); // the Enter of the question: "Non"
        QTimer::singleShot(2000, [&] {
            looked = true;
            afterNon = readBytes(boardPath);
            FrmImportXLS *again = shownImportWindow();
            ASSERT_NE(again, nullptr) << "the import window is gone after Non";
            EXPECT_EQ(QApplication::activeModalWidget(), again);
            EXPECT_FALSE(progressWindowShown());
            EXPECT_FALSE(ProgramJob::busy());
            EXPECT_EQ(again->focusWidget(), again->cmdStart());
            EXPECT_TRUE(again->optXLS(2)->isChecked());
            ASSERT_NE(again->flbXLS()->currentItem(), nullptr);
            EXPECT_EQ(again->flbXLS()->currentItem()->text(), u("classe6A.xlsx"));
            EXPECT_EQ(again->flgGrid().TextMatrix(4, 1), u("(aucune colonne)"));
            EXPECT_EQ(again->flgGrid().TextMatrix(3, 1), u("Colonne C : Classe"));
            // It answers: the space bar on its focused "Lancer l'importation" starts the update again.
            boxes.queue(vbYes);
            QTest::keyClick(again->windowHandle(), Qt::Key_Space);
            secondStart = !questions().isEmpty() && questions().size() == 2;
        });
    });
    trigger("Mnu_ImportXLS");
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, 5000));
    EXPECT_EQ(afterNon, before);
    EXPECT_TRUE(secondStart) << boxTexts().join(u("|")).toStdString();
    ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(shownImportWindow(), nullptr);

    // Every menu answers: "A propos de Ombrix", and the import again.
    QString about;
    test::whenModalUp([&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            about = w->windowTitle();
            w->close();
        }
    });
    trigger("Mnu_About");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about.isEmpty(); }, 3000)) << "A propos de Ombrix did not open";
    bool importOpened = false;
    whenShown<FrmImportXLS>([&](FrmImportXLS *d) {
        importOpened = true;
        d->cmdCancel()->click();
    });
    trigger("Mnu_ImportXLS");
    EXPECT_TRUE(QTest::qWaitFor([&] { return importOpened; }, 3000)) << "the import did not open again";

    // The main window's close request (Alt+F4) closes it.
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    quit();
    // The second start ran with the mapping as it was left: the notes kept, the classes updated.
    EXPECT_EQ(sorted(recordsOnDisk()), sorted({{u("Alpha"), u("Anne"), u("6B"), u("PAI asthme"), u("/photos/anne.jpg")},
                                              {u("Bravo"), u("Bob"), u("6B"), u("lunettes"), u("/photos/bob.jpg")}}))
        << show(recordsOnDisk());
}
