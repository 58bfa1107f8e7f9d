// The grid export: what each target receives, and the dialog from Fichier > "Exporter la grille ...".
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "ImportWindow.h"
#include "PrivateMounts.h"
#include "OfficeFixtures.h"
#include "export/GridExport.h"
#include "export/forms/FrmExport.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/desktop/Shell.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
// Byte 159 of Windows-1252 is the character U+0178, so this is the chr(159) that the case names
// below speak of.
const QString kSep159 = QString(QChar(0x178));

// A small grid with one trap per rule: blanks around a name, a separator inside a cell, a line
// break, a no-break space. The "^ " mark stands on the title of column 1, the same column as
// sortedCol, while the data cell "^x" shows that only a title loses its mark. Column 5, "clé", is
// the hidden one and appears in none of the expected tables.
GridSnapshot sample()
{
    GridSnapshot g;
    g.boardPath = u("/donnees/Classe A.obz");
    g.sortedCol = 1;
    g.cells = {
        {u("Nom"), u("^ Prénom"), u("ville"), u("Groupe"), u("Répertoire photographie"), u("clé"), u("Sport")},
        {u(" Dupont "), u("vélo"), u("Brest"), u("a") + kSep159 + u("b"), u("p.jpg"), u("k1"), u("x\u00a4y\u00a0z")},
        {u("Martin"), u("^x"), u("l1\nl2"), u(""), u(""), u("k2"), u("")},
    };
    return g;
}
} // namespace

TEST(GridExport, eachTargetGetsItsTable)
{
    // An empty ticked list exports every visible column. Otherwise its entries count visible
    // columns only, skipping "clé": in the Calc case the sixth entry, index 5, selects "Sport",
    // which is index 6 in the cells of the sample.
    const struct {
        const char *what;
        ExportTarget target;
        QVector<bool> ticked;
        QVector<QStringList> rows;
    } cases[] = {
        {"Excel: mark off the sorted title, cells trimmed, chr(159) a blank, hidden column dropped", ExportTarget::Excel, {},
         {{u("Nom"), u("Prénom"), u("ville"), u("Groupe"), u("Répertoire photographie"), u("Sport")},
          {u("Dupont"), u("vélo"), u("Brest"), u("a b"), u("p.jpg"), u("x\u00a4y\u00a0z")},
          {u("Martin"), u("^x"), u("l1\nl2"), u(""), u(""), u("")}}},
        {"Word: mark off, cells as the grid holds them", ExportTarget::Word, {true, true, false, false, true, false},
         {{u("Nom"), u("Prénom"), u("Répertoire photographie")},
          {u(" Dupont "), u("vélo"), u("p.jpg")},
          {u("Martin"), u("^x"), u("")}}},
        {"Calc: board name first, titles with the mark", ExportTarget::Calc, {false, true, false, false, false, true},
         {{u("OMBRIX - Classe A.obz")}, {u("^ Prénom"), u("Sport")}, {u("vélo"), u("x\u00a4y\u00a0z")}, {u("^x"), u("")}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportTable(sample(), c.ticked, c.target), c.rows) << c.what;

    EXPECT_EQ(proposedExportFile(u("/donnees/Classe A.obz"), ExportTarget::Word), u("/donnees/Classe A.docx"));
    // Only the last suffix is replaced: "cm2.v2.obz" becomes "cm2.v2.ods", not "cm2.ods".
    EXPECT_EQ(proposedExportFile(u("/donnees/cm2.v2.obz"), ExportTarget::Calc), u("/donnees/cm2.v2.ods"));
}

namespace {
// Adds nothing to ImportWindow; it gives the dialog tests a suite name of their own.
class ExportDialogTest : public ImportWindow {};
} // namespace

TEST_F(ExportDialogTest, ExportWritesTheFileBesideTheBoardAndOpensIt)
{
    // In the third row the shell finds no program to open the file. The export itself still
    // succeeds, so the content checks below apply to it as well.
    const struct {
        int option;
        const char *suffix;
        bool opener;
        const char *says;
    } cases[] = {
        {0, ".xlsx", true, "vers Excel a réussi."},
        {1, ".docx", true, "vers Word a réussi."},
        {2, ".ods", false, "aucune application"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.suffix);
        boxes.clear();
        CommonDialogResponder dialogs;
        const QString path = scratch.filePath(u("export") + u(c.suffix));
        dialogs.queueFile(path);
        ShellResponder shell(c.opener);
        // Registered before the trigger because the dialog is handled while trigger() runs; the
        // checks after it take the export as finished.
        whenShown<FrmExport>([&](FrmExport *d) {
            EXPECT_EQ(d->windowTitle(), u("Exporter le visagerie"));
            d->optExport(c.option)->click();
            // The Word format choices are usable only while Word is the chosen target.
            EXPECT_EQ(d->optFormatWord(3)->isEnabled(), c.option == 1);
            d->lsbListeCol()->item(2)->setCheckState(Qt::Unchecked);
            d->cmdExport()->click();
        });
        trigger("mnu_Export");
        ASSERT_EQ(dialogs.requests().size(), 1);
        // The proposed name comes from the open board, "Ouverte.obz", whereas the queued answer is
        // "export" plus the suffix. As the two differ, the path checks below show that the user's
        // choice is the one used.
        EXPECT_EQ(dialogs.requests().first().fileName, u("Ouverte") + u(c.suffix));
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_TRUE(boxes.boxes().last().text.contains(u(c.says))) << boxes.boxes().last().text.toStdString();
        // The request to open is recorded even when the shell answers that no program can take it,
        // so one entry is expected for all three targets.
        ASSERT_EQ(shell.opened().size(), 1);
        EXPECT_EQ(shell.opened().first().toLocalFile(), path);
        const QJsonObject o = QJsonDocument::fromJson(
                                  office_test::runPython({office_test::script("read_office.py"), path}))
                                  .object();
        const QJsonArray rows = o.value(u("rows")).toArray();
        // Calc puts the board's name on row 0, which moves the titles to row 1.
        const int titleRow = c.option == 2 ? 1 : 0;
        // Asks for the titles and at least two persons, and stops the test before the indexing
        // below could run past the end of the array.
        ASSERT_GT(rows.size(), titleRow + 2);
        // The grid is sorted on the name: Calc shows the title with its mark, the others without.
        EXPECT_EQ(rows[titleRow].toArray().first().toString(), c.option == 2 ? u("^ Nom") : u("Nom"));
        if (c.option == 2) {
            EXPECT_EQ(rows[0].toArray().first().toString(), u("OMBRIX - Ouverte.obz"));
        }
        for (const QJsonValue &v : rows[titleRow].toArray())
            EXPECT_NE(v.toString(), u("Colonne n°3")); // the unticked column
        EXPECT_EQ(rows[titleRow + 1].toArray().first().toString(), u("Durand"));
        expectOpenBoardUntouched();
    }
}

TEST_F(ExportDialogTest, AFileThatCannotBeWrittenIsReportedNeverASuccess)
{
    CommonDialogResponder dialogs;
    dialogs.queueFile(u("/nonexistent-folder/x.xlsx"));
    ShellResponder shell;
    // No target is clicked, so this goes through the choice the dialog opens with.
    whenShown<FrmExport>([](FrmExport *d) { d->cmdExport()->click(); });
    trigger("mnu_Export");
    // Exactly one box: a success message following the error would make this fail.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().title, u("OMBRIX - Erreur dans l'exportation"));
    EXPECT_TRUE(shell.opened().isEmpty());
}

// On a full disk the box names the file and says "Disque plein.", the file that was there stays, and
// neither the file is opened nor a success shown.
TEST_F(ExportDialogTest, AFullDiskNamesTheFileAndTheCauseAndKeepsTheOldFile)
{
    const QString full = scratch.filePath(u("plein"));
    ASSERT_TRUE(QDir().mkpath(full));
    PrivateMounts mounts;
    // Where private mounts cannot be had the test is skipped, not failed, since the disk could not
    // be filled without them.
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.mountSmallTmpfs(full, 8 * 1024)) << mounts.why().toStdString();
    const QString path = full + u("/grille.xlsx");
    {
        // The old file is written before the filler takes the remaining room, and its 15 bytes are
        // checked so that the comparison at the end starts from a complete file.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("ancienne grille"), 15);
        old.close();
        QFile filler(full + u("/remplissage"));
        // Unbuffered, so that write() itself meets the full disk. With a buffer it could accept
        // bytes that had not reached the disk yet.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Goes on until a write stores nothing more or fails, which leaves no room for the export.
        // Both files are closed at the end of this block, before the dialog is used.
        while (filler.write(QByteArray(512, 'x')) > 0) {
        }
    }
    CommonDialogResponder dialogs;
    dialogs.queueFile(path);
    ShellResponder shell;
    whenShown<FrmExport>([](FrmExport *d) {
        d->optExport(0)->click();
        d->cmdExport()->click();
    });
    trigger("mnu_Export");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, u("Le fichier ") + path + u(" n'a pas pu être écrit : Disque plein.\r\n"
                                                                      "L'exportation de la grille vers Excel a échoué."));
    EXPECT_TRUE(shell.opened().isEmpty());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("ancienne grille"));
}

// The empty row that "Ajouter une personne" leaves current is no person: the export has none.
TEST_F(ExportDialogTest, TheEmptyRowBeingFilledIsNotExported)
{
    window->grid().setRow(1);
    trigger("Mnu_Add");
    // Two rows are taken off: the titles and the empty row just added.
    const int persons = window->grid().Rows() - 2;
    // Checks the starting point: without an empty current row the test would prove nothing.
    ASSERT_TRUE(window->grid().TextMatrix(window->grid().Row(), 0).isEmpty());
    CommonDialogResponder dialogs;
    const QString path = scratch.filePath(u("export.xlsx"));
    dialogs.queueFile(path);
    ShellResponder shell(true);
    whenShown<FrmExport>([](FrmExport *d) {
        d->optExport(0)->click();
        d->cmdExport()->click();
    });
    trigger("mnu_Export");
    const QJsonArray rows =
        QJsonDocument::fromJson(office_test::runPython({office_test::script("read_office.py"), path})).object().value(u("rows")).toArray();
    ASSERT_EQ(rows.size(), 1 + persons);
    // The count alone would miss an empty row exported in place of a person, so each first cell is
    // looked at too.
    for (const QJsonValue &row : rows)
        EXPECT_FALSE(row.toArray().first().toString().isEmpty());
}

// A value with characters beyond the first 65536 (emoji in a club's name), runs of blanks and a tab
// reaches every target whole, as each one's reader finds it.
TEST_F(ExportDialogTest, CharactersBeyondTheFirst65536ReachEveryTarget)
{
    // Each emoji and the clef take two UTF-16 units in a QString, so code that handles units
    // singly could split them. The double blank and the tab are there because document formats may
    // collapse plain white space.
    const QString value = u("Club 🎸 guitare 🎹  piano\tsolfège 𝄞");
    window->grid().setTextMatrix(1, 2, value);
    for (const auto &[option, suffix] : {std::pair{0, ".xlsx"}, std::pair{1, ".docx"}, std::pair{2, ".ods"}}) {
        SCOPED_TRACE(suffix);
        CommonDialogResponder dialogs;
        const QString path = scratch.filePath(u("club") + u(suffix));
        dialogs.queueFile(path);
        ShellResponder shell(option != 2);
        // The init-capture makes an ordinary copy of option, a structured binding, which lambdas
        // could not capture by plain name before C++20.
        whenShown<FrmExport>([option = option](FrmExport *d) {
            d->optExport(option)->click();
            d->cmdExport()->click();
        });
        trigger("mnu_Export");
        const QJsonArray rows = QJsonDocument::fromJson(office_test::runPython({office_test::script("read_office.py"), path}))
                                    .object()
                                    .value(u("rows"))
                                    .toArray();
        const int first = option == 2 ? 2 : 1; // Calc: the board's name, then the titles
        ASSERT_GT(rows.size(), first);
        // Index 2 is the grid column filled above; all columns stay ticked, so the position is the
        // same in the exported row.
        EXPECT_EQ(rows[first].toArray().at(2).toString(), value);
    }
}
