// The text import as logic: the new board built from a file, the stops, the assisted-input lists,
// and the write that makes it the open board.
#include <gtest/gtest.h>

#include "ImportTestUtil.h"
#include "import/AssistedInputBatch.h"
#include "boardfiles/BoardSwap.h"
#include "import/TextFields.h"
#include "import/TextFile.h"
#include "import/TextImport.h"
#include "persons/BoardPersons.h"
#include "persons/ValueLists.h"
#include "platform/jobs/Progress.h"

#include <QProcess>
#include <functional>

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {

// Runs the text import without its dialog: bytes go into a temporary file, Import_Fichier_Texte
// turns that file and a TextImportSpec into a board document, and the tests read persons, columns
// and error fields back from the result. The fixture's run() fills in the spec and personsOf()
// flattens the document, so a case can be one row of a table. The last two tests leave that path:
// one compares the batch lists with the lists built value after value, the other installs a
// finished document as the open board and looks at the files on disk.
persons::NameFormatOptions nameOptions() { return persons::NameFormatOptions::fromValues(u("1"), QString(), QString()); }

// What the tests compare of one person. The key is the NOM_COMPLET attribute, name and first name
// joined by a star; the star stays when the first name is missing, so the line "Lefebvre" has the
// key "Lefebvre*".
struct Person {
    QString key;
    QStringList cells; // Col0, Col1, Col2, Col3, Col4, then Col6 onward
};

// Lists the persons in document order and keeps those with equal keys apart. The number of cells
// comes from the board's column elements, not from the person, so a short line still gives one
// cell per column, the later ones empty.
QVector<Person> personsOf(const QDomDocument &doc)
{
    QVector<Person> out;
    for (const QDomElement &e : persons::personElements(doc)) {
        Person p{e.attribute(u("NOM_COMPLET")), {}};
        const int cols = persons::colElements(doc).size();
        // Cell index 5 is skipped. A board of 7 columns is read at the indexes 0, 1, 2, 3, 4, 6
        // and 7.
        for (int k = 0; k < cols; ++k)
            p.cells << persons::personCell(e, k <= 4 ? k : k + 1);
        out << p;
    }
    return out;
}

// One temporary folder and one progress window serve a whole test. In a test that loops over
// cases, each run() writes the same classe.txt again, and wait keeps what the latest import left
// in it.
class TextImportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SilentProgressWindow wait;

    // Imports the bytes into a board of n columns. In the mapping, position j is the board column
    // and the value is the field that feeds it, counted from 1, with 0 for no field. An empty
    // mapping means "field j to column j", so it cannot be used to ask for a board without any
    // field mapped; {0, 0, ...} does that.
    TextImportResult run(const QByteArray &bytes, int n = 5, QVector<int> mapping = {}, const QString &sep = u("*"))
    {
        const QString path = dir.filePath(u("classe.txt"));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a result.
        EXPECT_TRUE(writeBytes(path, bytes));
        TextImportSpec spec;
        spec.textPath = path;
        spec.separator = sep;
        spec.columnCount = n;
        if (mapping.isEmpty())
            for (int j = 1; j <= n; ++j)
                mapping << j;
        spec.mapping = mapping;
        for (int j = 1; j <= n; ++j)
            spec.mappingNames << defaultColumnName(j);
        return Import_Fichier_Texte(spec, fixedInputs(), wait, nameOptions());
    }
};

} // namespace

TEST_F(TextImportTest, SmallImportGivesTheGoldenBoard)
{
    // The fourth column gets no field and the sixth takes field 3 a second time, so one file
    // covers both an unmapped column and a field used twice.
    const TextImportResult res = run(readBytes(u(IMPORT_TEST_DATA "/small_import.txt")), 6, {1, 2, 3, 0, 5, 3});
    ASSERT_EQ(res.end, TextImportEnd::Termine);
    EXPECT_EQ(res.persons, 3);
    // Trimmed, so that a line break at the end of a golden file does not count as a difference.
    auto golden = [](const char *name) {
        return QString::fromUtf8(readBytes(u(IMPORT_TEST_DATA "/") + u(name))).trimmed();
    };
    EXPECT_EQ(fragment(res.document, u("COLONNES")), golden("small_import.colonnes.xml"));
    EXPECT_EQ(fragment(res.document, u("UTILISATEUR")), golden("small_import.persons.xml"));
    EXPECT_EQ(fragment(res.document, u("HIERARCHIE")), golden("small_import.hierarchie.xml"));
    // Every output family has one column setting per column, with the default names.
    const QStringList names = {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie"),
                               u("Colonne n°6")};
    EXPECT_EQ(attributes(res.document, u("PRINTCOL"), u("PRINTNameCOL")), names);
    EXPECT_EQ(attributes(res.document, u("PDFCOL"), u("PDFNameCOL")), names);
    EXPECT_EQ(attributes(res.document, u("HTMLCOL"), u("HTMLNameCOL")), names);
    // Grid columns count from 0 but the titles count from 1: the 0 in fourth place of the mapping
    // is reported as grid column 3 with the title "Colonne n°4".
    EXPECT_EQ(res.unmappedGridCols, QVector<int>({3}));
    EXPECT_EQ(res.unmappedTitles, QStringList({u("Colonne n°4")}));
    // The progress ran over the three non-empty lines and never beyond.
    EXPECT_EQ(wait.max, 3);
    EXPECT_LE(wait.value, wait.max);
    EXPECT_EQ(wait.info, u("Importation des données depuis le fichier texte ..."));
}

TEST_F(TextImportTest, LinesBecomePersonsAsTheMappingSays)
{
    // The first two cells are names and come out capitalised, "a" becoming "A", while the cells
    // after them keep their case. A mapping of {} lets run() supply the default one.
    struct Case {
        const char *what;
        QByteArray file;
        int n;
        QVector<int> mapping;
        QVector<Person> persons;
    } cases[] = {
        {"default mapping, photo in grid column 4", "dupont*jean*6A*Brest*p.jpg", 5, {},
         {{u("Dupont*Jean"), {u("Dupont"), u("Jean"), u("6A"), u("Brest"), u("p.jpg")}}}},
        {"board column 6 and on go to grid column 6 and on", "a*b*c*d*e*f*g", 7, {},
         {{u("A*B"), {u("A"), u("B"), u("c"), u("d"), u("e"), u("f"), u("g")}}}},
        {"a short line leaves later columns empty (nothing from the line before)", "a*b*c*d*e\r\nf*g", 5, {},
         {{u("A*B"), {u("A"), u("B"), u("c"), u("d"), u("e")}}, {u("F*G"), {u("F"), u("G"), u(""), u(""), u("")}}}},
        {"a line without separator is a name", "Lefebvre", 5, {},
         {{u("Lefebvre*"), {u("Lefebvre"), u(""), u(""), u(""), u("")}}}},
        {"two columns from one field", "a*b*c", 5, {1, 2, 3, 3, 0},
         {{u("A*B"), {u("A"), u("B"), u("c"), u("c"), u("")}}}},
        {"same key twice gives two persons", "a*b\r\na*b", 5, {},
         {{u("A*B"), {u("A"), u("B"), u(""), u(""), u("")}}, {u("A*B"), {u("A"), u("B"), u(""), u(""), u("")}}}},
        {"other columns stored as read, trimmed; quotes are text; a leading blank keeps the name small",
         "  a *b* \"x y\" *  *", 5, {},
         {{u("a*B"), {u("a"), u("B"), u("\"x y\""), u(""), u("")}}}},
        {"blank lines are skipped, a lone LF stays in its field", "\r\n\r\na*b*l1\nl2\r\n\r\n", 5, {},
         {{u("A*B"), {u("A"), u("B"), u("l1\nl2"), u(""), u("")}}}},
        {"a file without any non-empty line gives a board with no person", "\r\n\r\n", 5, {}, {}},
    };
    for (const Case &c : cases) {
        const TextImportResult res = run(c.file, c.n, c.mapping);
        EXPECT_EQ(res.end, TextImportEnd::Termine) << c.what;
        const QVector<Person> got = personsOf(res.document);
        // Stops the test on a wrong count, since the loop below uses the same index in both lists.
        ASSERT_EQ(got.size(), c.persons.size()) << c.what;
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, c.persons[i].key) << c.what;
            EXPECT_EQ(got[i].cells, c.persons[i].cells) << c.what;
        }
        // Checked for the file without persons as well: the columns come from the spec, not from
        // the lines that were read.
        EXPECT_EQ(persons::colElements(res.document).size(), c.n) << c.what;
    }
}

// Files as Linux programs write them: `ed` (LF line ends, a final line break), a script that writes
// its lines with LF and no final line break, the same lines in UTF-8 with a byte-order mark and in
// Windows-1252 (through `iconv`), a spreadsheet's CSV export (LF, as LibreOffice writes it on Linux;
// produced by Python's csv module, since an office suite is too heavy for the test machine), and,
// to show that CR LF files read as before, the csv module's own CR LF. Each gives one person a line.
TEST_F(TextImportTest, FilesWrittenByLinuxProgramsGiveOnePersonALine)
{
    // The final line break matters to ed: the text is followed by ".", which ends the input only
    // when it stands alone on its line.
    const QString lines = u("Dupont*Jean*6A\nMartin*Léa*5B\nPetit*Zoé*6A\n");
    // Hides the fixture's run() inside this test. It returns false when the program cannot be
    // started, does not end in time, crashes or gives a non-zero exit code, so a missing tool
    // fails its case by name.
    auto run = [&](const QString &program, const QStringList &args, const QByteArray &input = {}) {
        QProcess p;
        // The cases use bare file names such as "ed.txt"; this makes them land in the temporary
        // folder, where dir.filePath() finds them later.
        p.setWorkingDirectory(dir.path());
        p.start(program, args);
        if (!p.waitForStarted(10000))
            return false;
        p.write(input);
        // Gives the program the end of its input; one that reads standard input to the end would
        // otherwise wait until the time limit.
        p.closeWriteChannel();
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // The file name travels as sys.argv[1], so it needs no quoting inside the Python code.
    auto python = [&](const QString &file, const QString &code) {
        return run(u("python3"), {u("-c"), code, file});
    };
    struct Case {
        const char *what;
        QString file, sep;
        std::function<bool(const QString &)> write;
        QByteArray lineEnd; // what the file must hold, to be sure of the case
    } cases[] = {
        {"ed, UTF-8", u("ed.txt"), u("*"),
         [&](const QString &f) { return run(u("ed"), {u("-s")}, (u("a\n") + lines + u(".\nw ") + f + u("\nq\n")).toUtf8()); },
         "6A\n"},
        {"LF, no final line break", u("sansfin.txt"), u("*"),
         [&](const QString &f) {
             // newline='\n' makes Python write LF whatever the platform. The backslash is doubled
             // so that Python, not C++, reads the escape. The last line ends at "6A", which is why
             // this case looks for "5B\n".
             return python(f, u("import sys; open(sys.argv[1], 'w', encoding='utf-8', newline='\\n')"
                                ".write('Dupont*Jean*6A\\nMartin*Léa*5B\\nPetit*Zoé*6A')"));
         },
         "5B\n"},
        {"UTF-8 with a byte-order mark", u("bom.txt"), u("*"),
         [&](const QString &f) {
             // The utf-8-sig codec puts the bytes EF BB BF before the text. If the import kept the
             // mark, it would become part of the first name and the key would no longer be
             // "Dupont*Jean".
             return python(f, u("import sys; open(sys.argv[1], 'w', encoding='utf-8-sig', newline='\\n')"
                                ".write('Dupont*Jean*6A\\nMartin*Léa*5B\\nPetit*Zoé*6A\\n')"));
         },
         "\xEF\xBB\xBF"},
        {"Windows-1252 through iconv", u("ansi.txt"), u("*"),
         [&](const QString &f) {
             // ed writes the UTF-8 file first, then iconv converts it. The shell is needed for the
             // ">" redirection, which QProcess does not interpret.
             return run(u("ed"), {u("-s")}, (u("a\n") + lines + u(".\nw utf8.txt\nq\n")).toUtf8())
                 && run(u("sh"), {u("-c"), u("iconv -f UTF-8 -t WINDOWS-1252 utf8.txt > ") + f});
         },
         "L\xE9" "a"},
        {"spreadsheet CSV export, LF", u("export.csv"), u(";"),
         [&](const QString &f) {
             // The csv writer ends its rows with CR LF unless told otherwise, so the LF case has
             // to set lineterminator, and the CR LF case gets its line ends by leaving it out.
             // newline='' keeps Python from changing either.
             return python(f, u("import csv, sys\n"
                                "with open(sys.argv[1], 'w', encoding='utf-8', newline='') as out:\n"
                                "    w = csv.writer(out, delimiter=';', lineterminator='\\n')\n"
                                "    w.writerows([['Dupont', 'Jean', '6A'], ['Martin', 'Léa', '5B'], ['Petit', 'Zoé', '6A']])\n"));
         },
         "6A\n"},
        {"CSV with CR LF, read as before", u("crlf.csv"), u(";"),
         [&](const QString &f) {
             return python(f, u("import csv, sys\n"
                                "with open(sys.argv[1], 'w', encoding='utf-8', newline='') as out:\n"
                                "    csv.writer(out, delimiter=';').writerows("
                                "[['Dupont', 'Jean', '6A'], ['Martin', 'Léa', '5B'], ['Petit', 'Zoé', '6A']])\n"));
         },
         "6A\r\n"},
    };
    // Three fields go into five columns, so the last two cells are empty.
    const QVector<Person> expected = {
        {u("Dupont*Jean"), {u("Dupont"), u("Jean"), u("6A"), u(""), u("")}},
        {u("Martin*Léa"), {u("Martin"), u("Léa"), u("5B"), u(""), u("")}},
        {u("Petit*Zoé"), {u("Petit"), u("Zoé"), u("6A"), u(""), u("")}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.write(c.file)) << c.what;
        const QString path = dir.filePath(c.file);
        const QByteArray bytes = readBytes(path);
        // Makes sure the tool wrote what the case is about before the import is judged. For iconv
        // the bytes looked for are "L", E9, "a": in UTF-8 the é would be C3 A9, and the search
        // would fail.
        ASSERT_TRUE(bytes.contains(c.lineEnd)) << c.what << ": " << bytes.toHex().constData();
        // The dialog counts the fields of the first line, not of the whole file.
        const TextFileRead read = readTextFile(path);
        ASSERT_TRUE(read.ok) << c.what;
        // Read as one line, the starred text would give 7 fields and not 3, because "6A\nMartin"
        // and "5B\nPetit" would each be a single field.
        EXPECT_EQ(countColumnsInLines(read.lines, c.sep), 3) << c.what;

        // Filled in by hand because the file is already there; the fixture's run() would write its
        // own bytes to classe.txt.
        TextImportSpec spec;
        spec.textPath = path;
        spec.separator = c.sep;
        spec.columnCount = 5;
        spec.mapping = {1, 2, 3, 4, 5};
        for (int j = 1; j <= 5; ++j)
            spec.mappingNames << defaultColumnName(j);
        const TextImportResult res = Import_Fichier_Texte(spec, fixedInputs(), wait, nameOptions());
        EXPECT_EQ(res.end, TextImportEnd::Termine) << c.what;
        EXPECT_EQ(res.persons, 3) << c.what;
        const QVector<Person> got = personsOf(res.document);
        ASSERT_EQ(got.size(), expected.size()) << c.what;
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, expected[i].key) << c.what;
            EXPECT_EQ(got[i].cells, expected[i].cells) << c.what;
        }
    }
}

TEST_F(TextImportTest, StopsKeepThePersonsBefore)
{
    struct Case {
        const char *what;
        QByteArray file;
        QVector<int> mapping;
        QString sep;
        TextImportEnd end;
        int error;
        int persons;
        int line;
    } cases[] = {
        {"more fields than columns", "a*b\r\nc*d*e*f*g*h", {}, u("*"), TextImportEnd::ErreurExecution, 9, 1, 2},
        {"no name nor first name", "a*b\r\n*\r\nc*d", {}, u("*"), TextImportEnd::SansNom, 0, 1, 2},
        {"a line of spaces has no name", "a*b\r\n   ", {}, u("*"), TextImportEnd::SansNom, 0, 1, 2},
        {"names unmapped: the first line stops", "a*b", {0, 0, 3, 4, 5}, u("*"), TextImportEnd::SansNom, 0, 0, 1},
        {"empty separator, line of N characters or more", "abcde", {}, u("  "), TextImportEnd::ErreurExecution, 9, 0, 1},
        {"empty separator, shorter line", "abc", {}, QString(), TextImportEnd::SansNom, 0, 0, 1},
    };
    for (const Case &c : cases) {
        const TextImportResult res = run(c.file, 5, c.mapping, c.sep);
        EXPECT_EQ(res.end, c.end) << c.what;
        EXPECT_EQ(res.errorNumber, c.error) << c.what;
        EXPECT_EQ(res.persons, c.persons) << c.what;
        // The counter in the result and the persons really in the document must agree, so a line
        // that stops the import may not leave a half-built person behind.
        EXPECT_EQ(persons::personCount(res.document), c.persons) << c.what;
        EXPECT_EQ(res.lineNumber, c.line) << c.what;
        // True even when the very first line stops the import and no person was added; only a file
        // that cannot be read leaves no board begun.
        EXPECT_TRUE(res.boardBegun()) << c.what;
    }
    EXPECT_EQ(noNameMessage(), u("Erreur sur traitement des données. Aucun nom ni prénom n'ont été décelés.\r\n"
                                  "Vérifiez la saisie de vos données ou le caractère de séparation de vos données."));
    EXPECT_EQ(runErrorMessage(9, u("L'indice n'appartient pas à la sélection")),
              u("Erreur n°9 (L'indice n'appartient pas à la sélection) \r\nErreur lors de l'importation d'un fichier texte."));
}

TEST_F(TextImportTest, UnreadableFileBeginsNoBoard)
{
    TextImportSpec spec;
    spec.textPath = dir.filePath(u("absent.txt"));
    spec.separator = u("*");
    spec.columnCount = 5;
    TextImportResult res = Import_Fichier_Texte(spec, fixedInputs(), wait, nameOptions());
    EXPECT_EQ(res.end, TextImportEnd::FichierIllisible);
    EXPECT_EQ(res.errorNumber, 53);
    // A null document, as opposed to a board without persons, is what distinguishes this end from
    // the stops above.
    EXPECT_TRUE(res.document.isNull());
    // The length is given because the bytes contain a zero: without it QByteArray would stop there
    // and hold "a*b", a good line. The file exists but its content is refused, hence 54 and not
    // 53.
    res = run(QByteArray("a*b\0\x01\x02", 6));
    EXPECT_EQ(res.end, TextImportEnd::FichierIllisible);
    EXPECT_EQ(res.errorNumber, 54);
}

TEST_F(TextImportTest, ControlCharactersNeverReachTheBoardFile)
{
    // The literal is split before "d" because d is a hexadecimal digit and would otherwise be read
    // as part of the \x0b escape.
    const TextImportResult res = run("a\x01\x02*b\x1f*c\x0b" "d");
    ASSERT_EQ(res.end, TextImportEnd::Termine);
    QDomDocument again;
    // XML 1.0 does not allow these control characters, so parsing the serialized board again shows
    // whether one got through.
    ASSERT_TRUE(XmlDocument::parse(again, XmlDocument::serialize(res.document), u("import")));
    EXPECT_EQ(personsOf(again).value(0).cells.mid(0, 3), QStringList({u("A"), u("B"), u("cd")}));
}

// A file whose accents are combining marks (as another system may write it) gives the board of the
// same file composed.
TEST_F(TextImportTest, CombiningAccentsComeInComposed)
{
    const QString composed = u("Lefèvre*Noël*Équipe*Maître\r\nPetit*Zoé*A*Élève\r\n");
    const TextImportResult c = run(composed.toUtf8());
    // Decomposed, "è" becomes "e" followed by U+0300, so the two files differ in their bytes
    // although they show the same text.
    const TextImportResult d = run(composed.normalized(QString::NormalizationForm_D).toUtf8());
    ASSERT_EQ(c.end, TextImportEnd::Termine);
    ASSERT_EQ(d.end, TextImportEnd::Termine);
    EXPECT_EQ(XmlDocument::serialize(d.document), XmlDocument::serialize(c.document));
    const QVector<Person> persons = personsOf(d.document);
    ASSERT_EQ(persons.size(), 2);
    // Equal boards could still both be wrong, so the composed names are also checked against
    // literals.
    EXPECT_EQ(persons[0].key, u("Lefèvre*Noël"));
    EXPECT_EQ(persons[1].cells.mid(0, 4), QStringList({u("Petit"), u("Zoé"), u("A"), u("Élève")}));
}

// The batch lists give what the person writer gives value after value.
TEST(AssistedInputBatch, SameListsAsThePersonWriter)
{
    const QChar multi = persons::valueSeparator();
    // Values chosen to upset a list built in one go: empty and blank ones, the same town in
    // another case, several values in one cell with an empty one between them, one date in two
    // spellings, a date that does not exist, and "Classe 10" beside "Classe 2" for the sort order.
    const QStringList cells = {u("Brest"), u(""), u("brest"), u("Lyon") + multi + u("Paris"), u("12/03/2001"),
                               u("12.03.2001"), u(" "), u("Pau") + multi + multi + u("lyon"), u("Classe 10"),
                               u("Classe 2"), u("31/02/2001")};
    for (int gridCol : {2, 6}) {
        QDomDocument one = buildBoardDocument([] {
            NewBoardInputs in = fixedInputs();
            // The default board has five columns, 0 to 4; the extra free columns are there so that
            // grid column 6 exists.
            in.freeColumnCount = 4;
            return in;
        }());
        // A deep copy is needed: copying a QDomDocument only shares the same tree, and both ways
        // of writing would then fill one document and always compare equal.
        QDomDocument batchDoc = one.cloneNode(true).toDocument();
        AssistedInputBatch batch;
        for (const QString &c : cells) {
            // The slow way adds and sorts after every value, while the batch only collects here
            // and writes once in store(). The results must match even so.
            persons::Ajout_SaisieAssistee(one, gridCol, c);
            persons::Tri_SaisieAssistee(one);
            batch.add(gridCol, c);
        }
        batch.store(batchDoc);
        EXPECT_EQ(fragment(batchDoc, u("COLONNES")), fragment(one, u("COLONNES"))) << gridCol;
        EXPECT_EQ(fragment(batchDoc, u("HIERARCHIE")), fragment(one, u("HIERARCHIE"))) << gridCol;
    }
}

TEST(BoardSwap, TheOpenBoardChangesOnlyOnceTheNewOneIsWritten)
{
    QTemporaryDir dir;
    Board b;
    b.DocXML() = buildBoardDocument(fixedInputs());
    const QString oldPath = dir.filePath(u("ancien.obz"));
    b.setFichier_Courant(oldPath);
    ASSERT_TRUE(b.saveFile());
    const QByteArray oldBytes = readBytes(oldPath);

    NewBoardInputs in = fixedInputs();
    // A different number of columns lets the column count tell the new board from the open one.
    in.freeColumnCount = 3;
    const QDomDocument fresh = buildBoardDocument(in);

    // A folder that does not exist: nothing changes.
    QString why;
    // The write fails because the folder "absent" is missing. The path, and the five columns
    // checked below, must still be those of the old board: the swap may come only after a
    // successful write.
    EXPECT_FALSE(installNewBoard(b, fresh, dir.filePath(u("absent/nouveau.obz")), &why));
    EXPECT_EQ(b.Fichier_Courant(), oldPath);
    EXPECT_EQ(persons::colElements(b.DocXML()).size(), 5);
    // Replacing an existing file: it holds the new board afterwards, and the board is open.
    const QString target = dir.filePath(u("cible.obz"));
    ASSERT_TRUE(writeBytes(target, "ancien contenu"));
    EXPECT_TRUE(installNewBoard(b, fresh, target, &why));
    EXPECT_EQ(b.Fichier_Courant(), target);
    EXPECT_EQ(readBytes(target), XmlDocument::serialize(fresh));
    // Installing the new board must not save anything into the file of the board it replaces.
    EXPECT_EQ(readBytes(oldPath), oldBytes);

    // The first free "(n)" name.
    EXPECT_EQ(firstFreeName(dir.path() + u("/"), u("cm2")), dir.filePath(u("cm2(1).obz")));
    ASSERT_TRUE(writeBytes(dir.filePath(u("cm2(1).obz")), "x"));
    ASSERT_TRUE(writeBytes(dir.filePath(u("cm2(2).obz")), "x"));
    EXPECT_EQ(firstFreeName(dir.path() + u("/"), u("cm2")), dir.filePath(u("cm2(3).obz")));
}
