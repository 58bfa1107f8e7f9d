// The spreadsheet update run from the main window on boards of pupils that share a name: the board
// file read back once the program has closed keeps every photo and note on its own pupil, the same
// sheet run twice gives the same board, and the update ends on one box that says what it did, each
// pupil of a shared name told apart by her class.
#include "ExcelUpdateWindow.h"

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
const QStringList kHeader = {u("Nom"), u("Prénom"), u("Classe"), u("Note")};
} // namespace

TEST_F(ExcelUpdateWindowTest, PupilsOfOneNameKeepTheirOwnPhotosAndNotesAndTheEndSaysWhatHappened)
{
    struct Case {
        const char *what;
        Records board;
        Records sheet; // data rows under kHeader
        Records after; // the board file once the program closed, in any order
        QStringList says; // words of the end box
    };
    const Case cases[] = {
        {"three pupils of one name, the sheet listing two of them in another order",
         {{u("Martin"), u("Léa"), u("6A"), u("allergie arachide"), u("/photos/lea6a.jpg")},
          {u("Martin"), u("Léa"), u("5B"), u("PAI asthme"), u("/photos/lea5b.jpg")},
          {u("Martin"), u("Léa"), u("4C"), u(""), u("/photos/lea4c.jpg")},
          {u("Durand"), u("Paul"), u("6A"), u(""), u("/photos/paul.jpg")}},
         {{u("Martin"), u("Léa"), u("4C"), u("")}, {u("MARTIN"), u("Léa"), u("6A"), u("allergie arachide")},
          {u("Durand"), u("Paul"), u("5A"), u("lunettes")}},
         {{u("Martin"), u("Léa"), u("6A"), u("allergie arachide"), u("/photos/lea6a.jpg")},
          {u("Martin"), u("Léa"), u("5B"), u("PAI asthme"), u("/photos/lea5b.jpg")},
          {u("Martin"), u("Léa"), u("4C"), u(""), u("/photos/lea4c.jpg")},
          {u("Durand"), u("Paul"), u("5A"), u("lunettes"), u("/photos/paul.jpg")}},
         {u("Personnes mises à jour : 1\r\nPersonnes ajoutées : 0\r\nPersonnes supprimées : 0"),
          u("ni mises à jour ni supprimées"),
          u("plusieurs personnes du visagerie (la ligne n'a pas été ajoutée) : « Martin Léa » (lignes 2, 3) : "
            "Martin Léa (Classe : 6A), Martin Léa (Classe : 5B), Martin Léa (Classe : 4C).")}},
        {"twins new in the sheet, a row written twice, a pupil the board holds once listed twice",
         {{u("Caron"), u("Jules"), u("6A"), u("diabète"), u("/photos/caron.jpg")},
          {u("Alpha"), u("Anne"), u("1A"), u(""), u("/photos/anne.jpg")}},
         {{u("Petit"), u("Tom"), u("X1"), u("")}, {u("Petit"), u("Tom"), u("X2"), u("")},
          {u("Roux"), u("Ana"), u("3C"), u("")}, {u("Roux"), u("Ana"), u("3C"), u("")},
          {u("Caron"), u("Jules"), u("6A"), u("diabète")}, {u("Caron"), u("Jules"), u("6B"), u("")},
          {u("Alpha"), u("Anne"), u("1B"), u("")}},
         {{u("Caron"), u("Jules"), u("6A"), u("diabète"), u("/photos/caron.jpg")},
          {u("Alpha"), u("Anne"), u("1B"), u(""), u("/photos/anne.jpg")},
          {u("Petit"), u("Tom"), u("X1"), u(""), u("")},
          {u("Petit"), u("Tom"), u("X2"), u(""), u("")},
          {u("Roux"), u("Ana"), u("3C"), u(""), u("")}},
         {u("Personnes mises à jour : 1\r\nPersonnes ajoutées : 3\r\nPersonnes supprimées : 0"),
          u("Personnes ajoutées : Petit Tom (Classe : X1), Petit Tom (Classe : X2), Roux Ana."),
          u("personnes que la feuille donne dans des lignes différentes : Caron Jules : lignes 6, 7.")}},
        {"names the sheet writes in capitals without accents, and a pupil who left",
         {{u("Thomas"), u("Noé"), u("5B"), u("PAI"), u("/photos/noe.jpg")},
          {u("Clément"), u("Lucas"), u("4A"), u("lunettes"), u("/photos/lucas.jpg")},
          {u("Leroy"), u("Jean"), u("3A"), u(""), u("/photos/jean.jpg")}},
         {{u("THOMAS"), u("NOE"), u("5C"), u("PAI")}, {u("CLEMENT"), u("LUCAS"), u("4B"), u("lunettes")}},
         {{u("Thomas"), u("Noé"), u("5C"), u("PAI"), u("/photos/noe.jpg")},
          {u("Clément"), u("Lucas"), u("4B"), u("lunettes"), u("/photos/lucas.jpg")}},
         {u("Personnes mises à jour : 2\r\nPersonnes ajoutées : 0\r\nPersonnes supprimées : 1"),
          u("Personnes supprimées (absentes de la feuille) : Leroy Jean.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Records rows{kHeader};
        rows << c.sheet;
        workbook(u("liste"), rows);
        restartOn(c.board);
        update(u("liste.xlsx"));
        // An ASSERT, because first() below needs a list that is not empty. When it fails it leaves
        // the whole test, so the cases after this one do not run.
        ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
        for (const QString &words : c.says)
            EXPECT_TRUE(endBoxes().first().contains(words)) << endBoxes().first().toStdString();
        EXPECT_TRUE(endBoxes().first().startsWith(u("La mise à jour du visagerie est terminée.")));
        quit();
        const Records once = recordsOnDisk();
        EXPECT_EQ(sorted(once), sorted(c.after)) << show(once);

        // The same sheet again, on the program started anew: the same board.
        board().release();
        // make_unique builds the new window before the assignment destroys the old one, so both
        // exist for a moment; the board is released ahead of that.
        window = std::make_unique<MainWindow>();
        window->Form_Load();
        QApplication::processEvents();
        // The boxes of the first run go, so that the count below is about the second run alone.
        boxes.clear();
        // The words in c.says are not checked this time, since their totals describe the first
        // run: Durand Paul, for instance, is already in 5A on the board now.
        update(u("liste.xlsx"));
        EXPECT_EQ(endBoxes().size(), 1);
        quit();
        EXPECT_EQ(sorted(recordsOnDisk()), sorted(c.after)) << show(recordsOnDisk());
    }
}

TEST_F(ExcelUpdateWindowTest, TheMappingNamesTheBoardsOwnColumnsWhenTheBoardIsFilled)
{
    // The sixth board column has an empty title. It gets no label in the mapping, so "Mail",
    // seventh on the board, is expected on mapping row 6, and row 7 has no board title left and
    // falls back to "Colonne n°7".
    restartOn({{u("Durand"), u("Paul")}}, {u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Répertoire photographie"),
                                          u(""), u("Mail")});
    workbook(u("large"), {{u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Photo"), u("Mail"), u("Sport")},
                          {u("a"), u("b"), u("c"), u("d"), u("e"), u("f"), u("g")}});
    // Modes 2 and 1 name the rows after the board's columns. Mode 0 keeps names only for rows 1, 2
    // and 5 and numbers the others, although the board is filled in the same way.
    const struct {
        int mode;
        QStringList labels; // mapping rows 1 to 7
    } cases[] = {
        {2, {u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Répertoire photographie"), u("Mail"), u("Colonne n°7")}},
        {1, {u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Répertoire photographie"), u("Mail"), u("Colonne n°7")}},
        {0, {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie"), u("Colonne n°6"),
             u("Colonne n°7")}},
    };
    inDialog([&](FrmImportXLS *d) {
        chooseBook(d, u("large.xlsx"));
        // The modes are clicked one after the other in the same dialog, so each click has to
        // replace the labels that the previous mode left.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.mode);
            d->optXLS(c.mode)->click();
            QStringList labels;
            // Row 0 is left out because it is the grid's own title row; mapping row r stands for
            // sheet column r.
            for (int r = 1; r < d->flgGrid().Rows(); ++r)
                labels << d->flgGrid().TextMatrix(r, 0);
            EXPECT_EQ(labels, c.labels);
        }
        // A new count of columns keeps the labels of the chosen mode.
        d->optXLS(2)->click();
        // The loop ended on mode 0, where row 6 read "Colonne n°6", hence the click back to mode 2
        // first. With six columns, row 6 is the last one and must still read "Mail".
        d->txtNbrCol()->setText(u("6"));
        EXPECT_EQ(d->flgGrid().TextMatrix(6, 0), u("Mail"));
    });
}
