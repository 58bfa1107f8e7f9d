// The spreadsheet update asks before it takes a school's data away: a sheet without names changes
// nothing, an update that deletes pupils asks first and "Non" keeps the board as it was, the mapping
// gives each board column the sheet's column of its title (none to a column whose title the sheet
// lacks, which keeps its values), and names written otherwise are matched and named. Each case reads the board file back once the
// program has closed.
#include "ExcelUpdateWindow.h"

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
// The order of the titles is the order of the cells in a record: index 2 is the class, 3 the note
// and 4 the photo path.
const QStringList kTitles = {u("Nom"), u("Prénom"), u("Classe"), u("Note"), u("Répertoire photographie")};

// The two 6A pupils come first, so that kSchool.mid(0, 2) is what remains once a sheet of that
// class has been applied. Dan's empty note lets a blank value travel through the file as well.
const Records kSchool = {
    {u("Alpha"), u("Anne"), u("6A"), u("PAI asthme"), u("/photos/anne.jpg")},
    {u("Bravo"), u("Bob"), u("6A"), u("lunettes"), u("/photos/bob.jpg")},
    {u("Charlie"), u("Cléo"), u("5B"), u("allergie"), u("/photos/cleo.jpg")},
    {u("Delta"), u("Dan"), u("5B"), u(""), u("/photos/dan.jpg")},
    {u("Echo"), u("Eva"), u("4C"), u("dyslexie"), u("/photos/eva.jpg")},
};
} // namespace

// Runs three sheets whose name cells are blank in different ways, each against a fresh board. The
// classes are filled in, so the rows are not empty; it is the lack of a name and first name that
// must stop the import.
TEST_F(ExcelUpdateWindowTest, ASheetWithoutNamesChangesNothing)
{
    // In the formula case the four empty cells after the class push the lower-case names to the
    // eighth and ninth columns, H and I, which the formulas in A and B refer to. The header takes
    // row 1, so the formulas start at H2 and I2.
    const struct {
        const char *what;
        Records sheet; // under a header "Nom, Prénom, Classe"
    } cases[] = {
        {"empty names beside filled classes",
         {{u(""), u(""), u("6A")}, {u(""), u(""), u("6B")}, {u(""), u(""), u("5B")}}},
        {"names of invisible characters",
         {{u("\u200B"), u("\u00A0"), u("6A")}, {u("\u200B"), u("\u200B"), u("6B")}, {u("\u2060"), u("\u00AD"), u("5B")}}},
        {"formulas saved without their value",
         {{u("=UPPER(H2)"), u("=PROPER(I2)"), u("6A"), u(""), u(""), u(""), u(""), u("alpha"), u("anne")},
          {u("=UPPER(H3)"), u("=PROPER(I3)"), u("6B"), u(""), u(""), u(""), u(""), u("bravo"), u("bob")},
          {u("=UPPER(H4)"), u("=PROPER(I4)"), u("5B"), u(""), u(""), u(""), u(""), u("charlie"), u("cléo")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // With the header as row 1, the three rows of a case are rows 2, 3 and 4 of the sheet, the
        // numbers the message must give.
        Records rows{{u("Nom"), u("Prénom"), u("Classe")}};
        rows << c.sheet;
        workbook(u("sansnoms"), rows);
        restartOn(kSchool, kTitles);
        // Read after the restart, so that the comparison covers just the update and the closing of
        // the program.
        const QByteArray before = readBytes(boardPath);
        update(u("sansnoms.xlsx"));
        // One box in all: the refusal comes without a question before it or an end box after it.
        // ASSERT stops the case here, since first() needs a list that is not empty.
        ASSERT_EQ(boxTexts().size(), 1) << boxTexts().join(u("|")).toStdString();
        EXPECT_EQ(boxTexts().first(), u("Aucune ligne de la feuille ne donne de nom ni de prénom (lignes 2, 3, 4).\r\n"
                                        "Rien n'a été importé et le visagerie n'a pas été modifié."));
        // The header row and the five pupils: the open window still shows the whole board, before
        // the file is looked at.
        EXPECT_EQ(window->grid().Rows(), 6);
        quit();
        // Equal bytes say more than equal records: the file was not even rewritten with the same
        // content. The records are then compared sorted, as their order in the file is not what is
        // tested.
        EXPECT_EQ(readBytes(boardPath), before);
        EXPECT_EQ(sorted(recordsOnDisk()), sorted(kSchool)) << show(recordsOnDisk());
    }
}

TEST_F(ExcelUpdateWindowTest, AnUpdateThatDeletesAsksFirstOpeningOnNonAndNonKeepsTheBoard)
{
    // The sheet of one class, applied to the school.
    workbook(u("classe6A"), {{u("Nom"), u("Prénom"), u("Classe"), u("Note")},
                             {u("Alpha"), u("Anne"), u("6A"), u("PAI asthme")},
                             {u("Bravo"), u("Bob"), u("6A"), u("lunettes")}});
    // The board is put back for each answer, so the "Oui" pass does not depend on what "Non" left.
    for (int answer : {vbNo, vbYes}) {
        SCOPED_TRACE(answer == vbNo ? "Non" : "Oui");
        restartOn(kSchool, kTitles);
        const QByteArray before = readBytes(boardPath);
        // The answer must be queued before the click on cmdStart, because the question comes up
        // during that click.
        boxes.queue(answer);
        bool shownAgain = false;
        inDialog([&](FrmImportXLS *d) {
            chooseBook(d, u("classe6A.xlsx"));
            d->optXLS(2)->click();
            d->cmdStart()->click();
            // Read as soon as the click returns, while d can still be used: the window is visible
            // again after "Non" and hidden after "Oui".
            shownAgain = d->isVisible();
        });
        ASSERT_EQ(questions().size(), 1) << boxTexts().join(u("|")).toStdString();
        // The box itself is looked up, not just its text, because the answer it opens on and its
        // style are checked too.
        const auto question = std::find_if(boxes.boxes().cbegin(), boxes.boxes().cend(),
                                           [](const auto &b) { return b.text.startsWith(u("La mise à jour va")); });
        EXPECT_EQ(question->openingAnswer(), vbNo);
        // The low four bits of a message box style hold the set of buttons; the mask drops the
        // icon and default button flags.
        EXPECT_EQ(question->style & 0xF, 4); // Oui, Non
        for (const QString &words :
             {u("Personnes mises à jour : 2\r\nPersonnes ajoutées : 0\r\nPersonnes supprimées : 3"),
              u("Personnes qui seront supprimées (absentes de la feuille) : Charlie Cléo, Delta Dan, Echo Eva."),
              u("Voulez-vous effectuer cette mise à jour ?")})
            EXPECT_TRUE(question->text.contains(words)) << question->text.toStdString();
        // Anne and Bob have the same class and note in the sheet as on the board, so the deletions
        // are the sole reason for the question.
        EXPECT_FALSE(question->text.contains(u("Colonnes dont"))) << "no column changes most of its values";
        quit();
        if (answer == vbNo) {
            EXPECT_TRUE(shownAgain) << "the import's choices come back after Non";
            EXPECT_TRUE(endBoxes().isEmpty());
            EXPECT_EQ(readBytes(boardPath), before);
        } else {
            EXPECT_FALSE(shownAgain);
            ASSERT_EQ(endBoxes().size(), 1);
            // Both pupils are expected with their photo paths, though the sheet has no column for
            // them.
            EXPECT_EQ(sorted(recordsOnDisk()), sorted(kSchool.mid(0, 2))) << show(recordsOnDisk());
        }
    }
}

// Checks the mapping twice: with a board column moved between two that the sheet gives, then with
// titles that differ in case, accents and order.
TEST_F(ExcelUpdateWindowTest, TheMappingFollowsTheTitlesAndAColumnNoSheetColumnFeedsKeepsItsValues)
{
    // The notes moved to the third place of the board: the sheet's classes go to the classes, and
    // the notes and photo paths, which the sheet does not give, are fed by no column and stay.
    const QStringList moved = {u("Nom"), u("Prénom"), u("Note"), u("Classe"), u("Répertoire photographie")};
    // Swaps cells 2 and 3 of each record to fit the moved titles: Anne becomes Alpha, Anne, "PAI
    // asthme", 6A, photo.
    Records board;
    for (const QStringList &p : kSchool)
        board << QStringList{p[0], p[1], p[3], p[2], p[4]};
    // The classes are the sheet's third column and the notes the board's third, so a mapping by
    // position would write classes over the notes. "Naissance" matches no board title, and Anne's
    // class is the one value that differs.
    workbook(u("mois"), {{u("Nom"), u("Prénom"), u("CLASSE"), u("Naissance")},
                         {u("Alpha"), u("Anne"), u("5A"), u("2014-01-02")},
                         {u("Bravo"), u("Bob"), u("6A"), u("2014-03-04")},
                         {u("Charlie"), u("Cléo"), u("5B"), u("2015-05-06")},
                         {u("Delta"), u("Dan"), u("5B"), u("2015-07-08")},
                         {u("Echo"), u("Eva"), u("4C"), u("2016-09-10")}});
    restartOn(board, moved);
    QStringList mapping;
    inDialog([&](FrmImportXLS *d) {
        chooseBook(d, u("mois.xlsx"));
        d->optXLS(2)->click();
        // Row 0 of the mapping grid is its header. The rows are copied before the start, while the
        // window still shows them.
        for (int r = 1; r < d->flgGrid().Rows(); ++r)
            mapping << d->flgGrid().TextMatrix(r, 0) + u(" <- ") + d->flgGrid().TextMatrix(r, 1);
        d->cmdStart()->click();
    });
    EXPECT_EQ(mapping.mid(0, 5), QStringList({u("Nom <- Colonne A : Nom"), u("Prénom <- Colonne B : Prénom"),
                                              u("Note <- (aucune colonne)"), u("Classe <- Colonne C : CLASSE"),
                                              u("Répertoire photographie <- (aucune colonne)")}));
    // Nobody is missing from the sheet and one class in five changes, so the update runs without
    // asking.
    EXPECT_TRUE(questions().isEmpty()) << questions().join(u("|")).toStdString();
    ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_TRUE(endBoxes().first().contains(u("Personnes mises à jour : 5")));
    quit();
    Records after = board;
    // Index 3 is the class in the moved order, not the note as in kTitles.
    after[0][3] = u("5A");
    EXPECT_EQ(sorted(recordsOnDisk()), sorted(after)) << show(recordsOnDisk());

    // Titles the sheet writes otherwise, in another order: each column gets its own values.
    restartOn({{u("Alpha"), u("Anne"), u("externe"), u("6A")}, {u("Bravo"), u("Bob"), u("demi-pension"), u("6A")}},
              {u("Nom"), u("Prénom"), u("REGIME"), u("CLASSE"), u("Répertoire photographie")});
    // The sheet has the class before the meals, the board the reverse. Feeding by position would
    // put "5A" under REGIME and "externe" under CLASSE.
    workbook(u("regimes"), {{u("Nom"), u("Prénom"), u("Classe"), u("Régime")},
                            {u("Alpha"), u("Anne"), u("5A"), u("externe")},
                            {u("Bravo"), u("Bob"), u("6A"), u("demi-pension")}});
    update(u("regimes.xlsx"));
    EXPECT_TRUE(questions().isEmpty());
    ASSERT_EQ(endBoxes().size(), 1);
    quit();
    // The board was given four cells a pupil for five titles, so the photo path reads back as an
    // empty fifth cell.
    EXPECT_EQ(sorted(recordsOnDisk()), sorted({{u("Alpha"), u("Anne"), u("externe"), u("5A"), u("")},
                                              {u("Bravo"), u("Bob"), u("demi-pension"), u("6A"), u("")}}))
        << show(recordsOnDisk());
}

// Covers a name that matches one pupil despite its spelling, which updates him, and a name that
// matches two, which must touch neither.
TEST_F(ExcelUpdateWindowTest, ANameWrittenOtherwiseIsTheSamePupilAndTheEndNamesEachMatch)
{
    // Lefèvre and Lefêvre differ by one accent, so a name without accents fits both.
    restartOn({{u("Kowalski"), u("Lukasz"), u("6A"), u("PAI"), u("/photos/lukasz.jpg")},
               {u("Thomas"), u("Noé"), u("5B"), u("lunettes"), u("/photos/noe.jpg")},
               {u("Lefèvre"), u("Zoé"), u("4C"), u("asthme"), u("/photos/zoe1.jpg")},
               {u("Lefêvre"), u("Zoé"), u("3D"), u(""), u("/photos/zoe2.jpg")}},
              kTitles);
    // Ł has no Unicode decomposition into L and a mark, so stripping accents after decomposing
    // would not make it match Lukasz. The zero-width space inside "Thomas" cannot be seen in the
    // sheet. "LEFEVRE ZOE" is on row 4, the row number the end box must give.
    workbook(u("noms"), {{u("Nom"), u("Prénom"), u("Classe"), u("Note")},
                         {u("Kowalski"), u("Łukasz"), u("5A"), u("PAI")},
                         {u("Tho\u200Bmas"), u("Noé"), u("4B"), u("lunettes")},
                         {u("LEFEVRE"), u("ZOE"), u("3C"), u("")}});
    update(u("noms.xlsx"));
    ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    // The counts are 2, 0 and 0: the ambiguous row adds no one, and the two pupils it could mean
    // are not deleted as absent.
    const QString end = endBoxes().first();
    for (const QString &words :
         {u("Personnes mises à jour : 2\r\nPersonnes ajoutées : 0\r\nPersonnes supprimées : 0"),
          u("Personnes mises à jour d'après leur nom écrit autrement dans la feuille : Kowalski Lukasz : « Kowalski "
            "Łukasz » ; Thomas Noé : « Tho\u200Bmas Noé » (avec des caractères invisibles)."),
          u("noms de la feuille auxquels répondent plusieurs personnes du visagerie (la ligne n'a pas été ajoutée) : "
            "« LEFEVRE ZOE » (ligne 4) : Lefèvre Zoé, Lefêvre Zoé.")})
        EXPECT_TRUE(end.contains(words)) << end.toStdString();
    quit();
    // The matched pupils take the sheet's classes, 5A and 4B, but keep the board's spelling of
    // their names. The two Zoés keep 4C and 3D, as the 3C of the ambiguous row goes to neither.
    EXPECT_EQ(sorted(recordsOnDisk()),
              sorted({{u("Kowalski"), u("Lukasz"), u("5A"), u("PAI"), u("/photos/lukasz.jpg")},
                      {u("Thomas"), u("Noé"), u("4B"), u("lunettes"), u("/photos/noe.jpg")},
                      {u("Lefèvre"), u("Zoé"), u("4C"), u("asthme"), u("/photos/zoe1.jpg")},
                      {u("Lefêvre"), u("Zoé"), u("3D"), u(""), u("/photos/zoe2.jpg")}}))
        << show(recordsOnDisk());
}
