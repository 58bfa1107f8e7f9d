// The spreadsheet import in its three modes, on workbooks written at test time in the three
// formats; each case must give the same board whatever the format.
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "AnswerProbe.h"
#include "ImportTestUtil.h"
#include "OfficeFixtures.h"
#include "import/AssistedInputBatch.h"
#include "import/ExcelImport.h"
#include "import/PersonRows.h"
#include "import/TextImport.h"
#include "import/UpdatePlan.h"
#include "platform/office/Spreadsheet.h"
#include "persons/BoardPersons.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"

using namespace ombrix;
using namespace ombrix::import;
using importtest::fragment;
using importtest::readBytes;
using importtest::u;

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stand in the
// namespace of QString itself. The two Qt macros open that namespace when Qt is built inside one,
// and do nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }
// Puts a whole list on one line, which keeps a failed comparison of persons or names readable as
// text.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << l.join(QStringLiteral(" / ")).toStdString(); }
QT_END_NAMESPACE

namespace {
// Each entry is appended to the base path that workbook() returns, so a test writes its case once
// and loops over these to read it three times.
const char *const kFormats[] = {".xlsx", ".xls", ".ods"};

// Writes a one-sheet case (rows of texts) in the three formats; returns the folder + name.
QString workbook(const QString &name, const QList<QStringList> &rows)
{
    // Static, so one folder serves all calls and lives until the program ends; a local one would
    // be deleted on return, before the import could open the files. Two calls with the same name
    // get the same path, so a book has to be read before its name is used again.
    static QTemporaryDir dir;
    QJsonArray sheet;
    // Every cell goes in as a JSON string, so a date or a number in these tests is text in the
    // sheet.
    for (const QStringList &r : rows)
        sheet.append(QJsonArray::fromStringList(r));
    // The outer array is the list of sheets and holds just one here: a header and one pupil give
    // [[["Nom"],["dupont"]]]. The JSON travels as a command-line argument, hence the compact form.
    office_test::runPython({office_test::script("make_workbooks.py"), dir.path(), QStringLiteral("--json"), name,
                            QString::fromUtf8(QJsonDocument(QJsonArray{sheet}).toJson(QJsonDocument::Compact))});
    // No extension in the path: the caller adds ".xlsx", ".xls" or ".ods", or something else to
    // name a file that does not exist.
    return dir.path() + QLatin1Char('/') + name;
}

// Board column r fed by the sheet's column r.
QVector<int> defaultMapping(int n)
{
    // The list counts from 0 but its values from 1: m[0] is 1, the sheet's column A. That leaves 0
    // free to mean that no column feeds this board column, which several tests set by hand.
    QVector<int> m;
    for (int r = 1; r <= n; ++r)
        m << r;
    return m;
}

QStringList labels(int n)
{
    // The title of column r sits at index r - 1, so a test that wants another title for column 7
    // writes to index 6.
    QStringList l;
    for (int r = 1; r <= n; ++r)
        l << defaultColumnName(r);
    return l;
}

// A board of `free` free columns holding the given persons (cells by grid column).
QDomDocument boardWith(int free, const QList<QStringList> &people)
{
    // Fixed inputs keep the board the same from run to run. A board has three columns besides the
    // free ones (name, first name, photo path), so free = 3 gives six columns.
    NewBoardInputs in = importtest::fixedInputs();
    in.freeColumnCount = free;
    QDomDocument doc = buildBoardDocument(in);
    AssistedInputBatch lists;
    for (QStringList cells : people) {
        // One cell more than the columns, because grid column 5 is unused: free = 3 needs cells 0
        // to 6, thus seven. A test can then give only the leading cells of a person. The loop
        // variable is a copy, so the padding does not reach the caller's list.
        while (cells.size() < free + 4)
            cells << QString();
        addPersonRow(doc, cells, lists);
    }
    // The batch gathers entries over all the persons and is written into the document once, after
    // the last row; leaving this out would lose what addPersonRow() collected in it.
    lists.store(doc);
    return doc;
}

// Each person as "key|Col0|Col1|..." in document order.
QStringList personsOf(const QDomDocument &doc, int lastGridCol)
{
    QStringList out;
    const QDomElement root = doc.documentElement();
    // Walks the root's direct children in order, so a comparison with the result also checks where
    // added persons land among those already there.
    for (QDomElement e = root.firstChildElement(u("UTILISATEUR")); !e.isNull(); e = e.nextSiblingElement(u("UTILISATEUR"))) {
        QStringList cells{e.attribute(u("NOM_COMPLET"))};
        // Skipping grid column 5 means that lastGridCol = 6 gives the key and six values. A person
        // with three filled cells then reads "Dupont*Jean|Dupont|Jean|y|||", the last three being
        // the empty columns 3, 4 and 6.
        for (int g = 0; g <= lastGridCol; ++g)
            if (g != 5)
                cells << persons::personCell(e, g);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Holds what one import needs so that a test sets only the spec. The progress window is a member,
// which lets a test read it after go() has returned; an instance can be run again on another board
// with the same spec.
struct ImportRun {
    ExcelImportSpec spec;
    SilentProgressWindow wait;
    persons::NameFormatOptions names;

    ExcelImportResult go(const QDomDocument &board = QDomDocument())
    {
        // Creation and append share one entry point and need the inputs of a new board; the update
        // has its own and works from the board alone. The default argument of go() is a null
        // document, which suits a creation.
        return spec.mode == ExcelImportMode::MiseAJour ? Import_Excel_MAJ(spec, board, wait, names)
                                                       : Import_Excel(spec, board, importtest::fixedInputs(), wait, names);
    }
};

// The first row is the header and is used again as the header of the update sheet. The rows cover
// a family name of several words, a missing town and a missing photo, with names in lower case
// that the import has to capitalise.
const QList<QStringList> kClass = {
    {u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Photo"), u("Sport")},
    {u("dupont"), u("jean"), u("6A"), u("Brest"), u("p.jpg"), u("Judo")},
    {u("de la tour"), u("anne"), u("6B"), u(""), u(""), u("Tennis")},
    {u("martin"), u("paul"), u("6A"), u("Brest"), u(""), u("Judo")},
};

// The expected fragment of a board file. With OMBRIX_WRITE_GOLDEN set, the fragment given is
// written as the new expected one (to be read over before it is committed).
QString golden(const char *name, const QString &actual = QString())
{
    // A call without a second argument passes a null string and so can only read. When the
    // variable is set, the file is written before the read below, and the comparison then sees the
    // text just stored.
    if (!actual.isNull() && qEnvironmentVariableIsSet("OMBRIX_WRITE_GOLDEN"))
        importtest::writeBytes(u(IMPORT_TEST_DATA "/") + u(name), actual.toUtf8() + "\n");
    // Trimming takes off the newline added when the file was written, which the fragment itself
    // does not have.
    return QString::fromUtf8(readBytes(u(IMPORT_TEST_DATA "/") + u(name))).trimmed();
}
} // namespace

TEST(ExcelImport, createAppendAndUpdateGiveTheGoldenBoards)
{
    const QString book = workbook(u("classe"), kClass);
    const QString update = workbook(u("maj"), {kClass[0],
                                               {u("DUPONT"), u("JEAN"), u("5C"), u("Quimper"), u(""), u("Voile")},
                                               {u("durand"), u("léa"), u("6B"), u("Brest"), u("l.jpg"), u("Judo")}});
    // The expected files carry no format in their names: the three formats are compared with the
    // same ones, which is how a difference between two readers shows.
    for (const char *ext : kFormats) {
        SCOPED_TRACE(ext);
        // Create, with the fourth board column fed by no spreadsheet column.
        ImportRun create;
        create.spec.path = book + QLatin1String(ext);
        create.spec.columnCount = 6;
        create.spec.mapping = defaultMapping(6);
        create.spec.mapping[3] = 0;
        create.spec.labels = labels(6);
        ExcelImportResult made = create.go();
        // An ASSERT and not an EXPECT, since the append and the update below both start from this
        // document.
        ASSERT_EQ(made.end, ExcelImportEnd::Termine) << made.errorDescription.toStdString();
        EXPECT_EQ(made.added, 3);
        EXPECT_EQ(fragment(made.document, u("COLONNES")), golden("excel_create.colonnes.xml", fragment(made.document, u("COLONNES"))));
        EXPECT_EQ(fragment(made.document, u("UTILISATEUR")), golden("excel_create.persons.xml", fragment(made.document, u("UTILISATEUR"))));
        EXPECT_EQ(fragment(made.document, u("HIERARCHIE")), golden("excel_create.hierarchie.xml", fragment(made.document, u("HIERARCHIE"))));
        // The progress maximum is the number of data rows: kClass has four rows, and the header is
        // not counted.
        EXPECT_EQ(create.wait.max, 3);

        // Append the same sheet with one column more: every person twice, a seventh column added.
        ImportRun append;
        append.spec = create.spec;
        append.spec.mode = ExcelImportMode::Ajout;
        // The created board has six columns, so asking for seven makes the import add one to the
        // board before it fills the rows.
        append.spec.columnCount = 7;
        append.spec.mapping = defaultMapping(7);
        append.spec.mapping[6] = 6; // the sheet's column F, "Sport"
        append.spec.labels = labels(7);
        // Append does not match names: the three persons of the sheet are added although the board
        // already holds them, whereas an update would look them up.
        const ExcelImportResult appended = append.go(made.document);
        ASSERT_EQ(appended.end, ExcelImportEnd::Termine);
        EXPECT_EQ(fragment(appended.document, u("COLONNES")), golden("excel_append.colonnes.xml", fragment(appended.document, u("COLONNES"))));
        EXPECT_EQ(fragment(appended.document, u("UTILISATEUR")), golden("excel_append.persons.xml", fragment(appended.document, u("UTILISATEUR"))));
        EXPECT_EQ(fragment(appended.document, u("HIERARCHIE")), golden("excel_append.hierarchie.xml", fragment(appended.document, u("HIERARCHIE"))));
        // The open board's own document is not touched.
        EXPECT_EQ(fragment(made.document, u("UTILISATEUR")), golden("excel_create.persons.xml"));

        // Update: Dupont updated (his photo kept), de la Tour and Martin deleted, Durand added.
        ImportRun maj;
        // The mapping comes along from the creation, with its fourth entry at 0, so the towns in
        // the update sheet ("Quimper", "Brest") reach nobody.
        maj.spec = create.spec;
        maj.spec.path = update + QLatin1String(ext);
        maj.spec.mode = ExcelImportMode::MiseAJour;
        // Starts from the created board, not the appended one: there each name is held twice, and
        // an update leaves such persons as they were instead of choosing between them.
        const ExcelImportResult updated = maj.go(made.document);
        ASSERT_EQ(updated.end, ExcelImportEnd::Termine);
        // The counts add up to the three persons of the created board, one updated and two
        // deleted; with the one added, two remain.
        EXPECT_EQ(updated.updated, 1);
        EXPECT_EQ(updated.added, 1);
        EXPECT_EQ(updated.deleted, 2);
        EXPECT_EQ(fragment(updated.document, u("COLONNES")), golden("excel_update.colonnes.xml", fragment(updated.document, u("COLONNES"))));
        EXPECT_EQ(fragment(updated.document, u("UTILISATEUR")), golden("excel_update.persons.xml", fragment(updated.document, u("UTILISATEUR"))));
    }
}

TEST(ExcelImport, updateRules)
{
    // Cases are filled by position, so the order of the fields matters and a later one can be
    // given only after all those before it: "6, 0, {}, {}, {...}" reaches the loose matches. A
    // list left out is empty and is checked as such, so a case that names nobody also asserts that
    // nobody is named.
    struct Case {
        const char *what;
        // Persons may be given with their first cells only, as boardWith() fills up the rest. Cell
        // 4 is the photo path.
        QList<QStringList> board;  // grid cells 0..6 (5 unused)
        // A sheet with fewer columns than the mapping reads as empty in the others. An empty value
        // clears what an updated person had there, except for the photo path: Thomas Noé, with
        // "PAI" in column 3 and a sheet of three columns, loses the note and keeps n.jpg.
        QList<QStringList> sheet;  // header then data rows, 6 columns
        // Order counts: persons that stay keep their place on the board and those added follow, as
        // with Kilo Kim after the three named Martin Paul.
        QStringList persons;       // after the update: key|Col0|Col1|Col2|Col3|Col4|Col6
        int n = 6;
        // Counted from 1, with 0 for none. At 4, the sheet's column D is not read: the updated
        // person keeps "keep", and the added one gets an empty cell instead of "hb".
        int unmappedRow = 0;       // a mapping row fed by no column ("(aucune colonne)")
        // A name appears once however many persons share it, so three called Martin Paul give a
        // single entry, while Noé and Noe, written differently, give two. Being kept also protects
        // from deletion: the sheet does list the name, even if it cannot tell whose row it is.
        QStringList kept = {};     // the names the end says were left as they were
        // Persons of the same name are told apart by a value in brackets, such as "A A (Colonne
        // n°3 : 1)"; a name held once stands alone.
        QStringList deleted = {};  // the names the end says were deleted
        // Filled only when the match needed more than ignoring case. DUPONT for Dupont is not
        // listed, nor is a composed accent for a combining one, but NOE for Noé is, and so is
        // YILMAZ for Yılmaz with its dotless i. An invisible character in the sheet's spelling is
        // pointed out in words, since the reader could not see it.
        QStringList loose = {};    // the matches the end names ("board name : « sheet spelling »")
        // Row numbers are those of the sheet, with the header as row 1, so the first data row is
        // 2. The persons carry a distinguishing value only if their names are the same. A name
        // held once but listed by rows that differ is kept without being listed here, as just one
        // person answers to it.
        QStringList several = {};  // the sheet's names several persons answer to, with them
    } cases[] = {
        {"letter case of the keys does not matter; the board keeps its own name",
         {{u("Dupont"), u("Jean"), u("x")}},
         {{u("N"), u("P"), u("G")}, {u("DUPONT"), u("JEAN"), u("y")}},
         {u("Dupont*Jean|Dupont|Jean|y|||")}},
        {"a photo path stays when the sheet gives none, and is replaced when it gives one",
         {{u("A"), u("A"), u(""), u(""), u("a.jpg")}, {u("B"), u("B"), u(""), u(""), u("b.jpg")}},
         {{u("N"), u("P"), u("G"), u("H"), u("Photo")}, {u("a"), u("a"), u(""), u(""), u("")}, {u("b"), u("b"), u(""), u(""), u("nb.jpg")}},
         {u("A*A|A|A|||a.jpg|"), u("B*B|B|B|||nb.jpg|")}},
        {"a name the board lacks, listed by two rows that differ: twins, each its own person",
         {},
         {{u("N"), u("P"), u("G")}, {u("lenoir"), u("eva"), u("1")}, {u("LENOIR"), u("Eva"), u("2")}},
         {u("Lenoir*Eva|Lenoir|Eva|1|||"), u("Lenoir*Eva|Lenoir|Eva|2|||")}},
        {"a name the board lacks, listed by two identical rows: one person",
         {},
         {{u("N"), u("P"), u("G")}, {u("lenoir"), u("eva"), u("1")}, {u("LENOIR"), u("EVA"), u("1")}},
         {u("Lenoir*Eva|Lenoir|Eva|1|||")}},
        {"a name the board holds once, listed by two rows that differ: left as it was and named",
         {{u("Caron"), u("Jules"), u("6A"), u("note"), u("c.jpg")}, {u("Alpha"), u("Anne"), u("1A")}},
         {{u("N"), u("P"), u("G")}, {u("caron"), u("jules"), u("6B")}, {u("caron"), u("jules"), u("6C")},
          {u("alpha"), u("anne"), u("1B")}},
         {u("Caron*Jules|Caron|Jules|6A|note|c.jpg|"), u("Alpha*Anne|Alpha|Anne|1B|||")}, 6, 0, {u("Caron Jules")}},
        {"a name the board holds once, listed by two identical rows: updated",
         {{u("Caron"), u("Jules"), u("6A")}},
         {{u("N"), u("P"), u("G")}, {u("caron"), u("jules"), u("6B")}, {u("CARON"), u("JULES"), u("6B")}},
         {u("Caron*Jules|Caron|Jules|6B|||")}},
        {"a row without name and first name adds nobody",
         {{u("A"), u("A")}},
         {{u("N"), u("P"), u("G")}, {u("a"), u("a"), u("g")}, {u(""), u(""), u("orphan")}},
         {u("A*A|A|A|g|||")}},
        {"an unmapped row keeps that column of the updated persons, and leaves it empty for those added",
         {{u("A"), u("A"), u("old"), u("keep")}},
         {{u("N"), u("P"), u("G"), u("H")}, {u("a"), u("a"), u("new"), u("h")}, {u("b"), u("b"), u("nb"), u("hb")}},
         {u("A*A|A|A|new|keep||"), u("B*B|B|B|nb|||")}, 6, 4},
        {"a board holding a key twice and a sheet listing it once: both stay as they were, the name told",
         {{u("A"), u("A"), u("1")}, {u("A"), u("A"), u("2")}},
         {{u("N"), u("P"), u("G")}, {u("a"), u("a"), u("3")}},
         {u("A*A|A|A|1|||"), u("A*A|A|A|2|||")}, 6, 0, {u("A A")}, {}, {}, {u("« a a » (ligne 2) : A A (Colonne n°3 : 1), A A (Colonne n°3 : 2)")}},
        {"a board holding a key twice and a sheet not listing it: both deleted",
         {{u("A"), u("A"), u("1")}, {u("A"), u("A"), u("2")}, {u("B"), u("B")}},
         {{u("N"), u("P"), u("G")}, {u("b"), u("b"), u("3")}},
         {u("B*B|B|B|3|||")}, 6, 0, {}, {u("A A (Colonne n°3 : 1)"), u("A A (Colonne n°3 : 2)")}},
        {"two persons of one name and a sheet listing them twice: nothing guessed",
         {{u("Martin"), u("Paul"), u("6A")}, {u("Martin"), u("Paul"), u("5B")}, {u("Alpha"), u("Anne"), u("1A")}},
         {{u("N"), u("P"), u("G")}, {u("martin"), u("paul"), u("6B")}, {u("MARTIN"), u("PAUL"), u("5C")},
          {u("alpha"), u("anne"), u("1B")}},
         {u("Martin*Paul|Martin|Paul|6A|||"), u("Martin*Paul|Martin|Paul|5B|||"), u("Alpha*Anne|Alpha|Anne|1B|||")},
         6, 0, {u("Martin Paul")}, {}, {}, {u("« martin paul » (lignes 2, 3) : Martin Paul (Colonne n°3 : 6A), Martin Paul (Colonne n°3 : 5B)")}},
        {"three persons of one name, the sheet lists that name twice in another order and another once",
         {{u("Martin"), u("Paul"), u("6A"), u("allergie"), u("a.jpg")}, {u("Martin"), u("Paul"), u("5B"), u("PAI"), u("b.jpg")},
          {u("Martin"), u("Paul"), u("4C"), u(""), u("c.jpg")}, {u("Zulu"), u("Zoé"), u("3C")}},
         {{u("N"), u("P"), u("G")}, {u("martin"), u("paul"), u("4C")}, {u("martin"), u("paul"), u("6A")},
          {u("Kilo"), u("Kim"), u("4")}},
         {u("Martin*Paul|Martin|Paul|6A|allergie|a.jpg|"), u("Martin*Paul|Martin|Paul|5B|PAI|b.jpg|"),
          u("Martin*Paul|Martin|Paul|4C||c.jpg|"), u("Kilo*Kim|Kilo|Kim|4|||")},
         6, 0, {u("Martin Paul")}, {u("Zulu Zoé")}, {},
         {u("« martin paul » (lignes 2, 3) : Martin Paul (Colonne n°3 : 6A), Martin Paul (Colonne n°3 : 5B), "
           "Martin Paul (Colonne n°3 : 4C)")}},
        {"a name the sheet writes in capitals without accents: the board's person updated, name and photo kept",
         {{u("Thomas"), u("Noé"), u("5B"), u("PAI"), u("n.jpg")}, {u("Clément"), u("Lucas"), u("4A"), u(""), u("l.jpg")}},
         {{u("N"), u("P"), u("G")}, {u("THOMAS"), u("NOE"), u("5C")}, {u("CLEMENT"), u("LUCAS"), u("4B")}},
         {u("Thomas*Noé|Thomas|Noé|5C||n.jpg|"), u("Clément*Lucas|Clément|Lucas|4B||l.jpg|")}, 6, 0, {}, {},
         {u("Thomas Noé : « THOMAS NOE »"), u("Clément Lucas : « CLEMENT LUCAS »")}},
        {"a name without accents shared by two persons of the board: nothing guessed, nothing added",
         {{u("Thomas"), u("Noé"), u("5B")}, {u("Thomas"), u("Noe"), u("5C")}, {u("Alpha"), u("Anne")}},
         {{u("N"), u("P"), u("G")}, {u("THOMAS"), u("NOË"), u("4A")}, {u("alpha"), u("anne"), u("1")}},
         {u("Thomas*Noé|Thomas|Noé|5B|||"), u("Thomas*Noe|Thomas|Noe|5C|||"), u("Alpha*Anne|Alpha|Anne|1|||")},
         6, 0, {u("Thomas Noé"), u("Thomas Noe")}, {}, {}, {u("« THOMAS NOË » (ligne 2) : Thomas Noé, Thomas Noe")}},
        {"names the sheet writes with other letters or an invisible character: updated, each match named",
         {{u("Kowalski"), u("Lukasz"), u("6A"), u("note"), u("k.jpg")}, {u("Thomas"), u("Noé"), u("5B"), u(""), u("t.jpg")},
          {u("Yılmaz"), u("Ali"), u("4A")}, {u("Martin"), u("Léa"), u("3A")}},
         {{u("N"), u("P"), u("G"), u("H")}, {u("Kowalski"), u("Łukasz"), u("5A"), u("note")},
          {u("Tho\u200Bmas"), u("Noé"), u("4B"), u("")}, {u("YILMAZ"), u("ALI"), u("3B"), u("")},
          {u("MARTIN"), u("Léa"), u("2A"), u("")}},
         {u("Kowalski*Lukasz|Kowalski|Lukasz|5A|note|k.jpg|"), u("Thomas*Noé|Thomas|Noé|4B||t.jpg|"),
          u("Yılmaz*Ali|Yılmaz|Ali|3B|||"), u("Martin*Léa|Martin|Léa|2A|||")},
         6, 0, {}, {},
         {u("Kowalski Lukasz : « Kowalski Łukasz »"), u("Thomas Noé : « Tho\u200Bmas Noé » (avec des caractères invisibles)"),
          u("Yılmaz Ali : « YILMAZ ALI »")}},
        {"a name of the sheet that two persons written otherwise answer to: both kept, the row named",
         {{u("Lefèvre"), u("Zoé"), u("6A")}, {u("Lefêvre"), u("Zoé"), u("5B")}},
         {{u("N"), u("P"), u("G")}, {u("LEFEVRE"), u("ZOE"), u("4C")}},
         {u("Lefèvre*Zoé|Lefèvre|Zoé|6A|||"), u("Lefêvre*Zoé|Lefêvre|Zoé|5B|||")},
         6, 0, {u("Lefèvre Zoé"), u("Lefêvre Zoé")}, {}, {}, {u("« LEFEVRE ZOE » (ligne 2) : Lefèvre Zoé, Lefêvre Zoé")}},
        {"one pupil written two ways by rows that give the same values: one row, updated",
         {{u("Martin"), u("Léa"), u("6A")}},
         {{u("N"), u("P"), u("G")}, {u("MARTIN"), u("LEA"), u("5B")}, {u("Martin"), u("Léa"), u("5B")}},
         {u("Martin*Léa|Martin|Léa|5B|||")}, 6, 0, {}, {}, {u("Martin Léa : « MARTIN LEA »")}},
        {"a pupil the board holds without accents, another written so by the sheet: one person",
         {{u("Thomas"), u("Noé"), u("5B")}, {u("Thomas"), u("Noe"), u("5C")}},
         {{u("N"), u("P"), u("G")}, {u("THOMAS"), u("NOE"), u("4A")}},
         {u("Thomas*Noé|Thomas|Noé|5B|||"), u("Thomas*Noe|Thomas|Noe|5C|||")},
         6, 0, {u("Thomas Noé"), u("Thomas Noe")}, {}, {}, {u("« THOMAS NOE » (ligne 2) : Thomas Noé, Thomas Noe")}},
        {"a no-break space and a typographic apostrophe: the space stays a space, the apostrophe stays",
         {},
         {{u("N"), u("P"), u("G")}, {u("de\u00a0la tour"), u("anne"), u("l’école\u00a0du\tport")}},
         {u("De La Tour*Anne|De La Tour|Anne|l’école duport|||")}},
        {"accents as combining marks in the sheet come in composed",
         {},
         {{u("N"), u("P"), u("G")}, {u("Lefe\u0300vre"), u("Noe\u0308l"), u("E\u0301quipe")}},
         {u("Lefèvre*Noël|Lefèvre|Noël|Équipe|||")}},
        {"a board name stored with combining marks is the sheet's composed name: updated, not replaced",
         {{u("Lefe\u0300vre"), u("Noe\u0308l"), u("x")}, {u("Petit"), u("Zoe\u0301"), u("z")}},
         {{u("N"), u("P"), u("G")}, {u("Lefèvre"), u("Noël"), u("y")}, {u("PETIT"), u("ZOÉ"), u("w")}},
         {u("Lefe\u0300vre*Noe\u0308l|Lefe\u0300vre|Noe\u0308l|y|||"), u("Petit*Zoe\u0301|Petit|Zoe\u0301|w|||")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes over the name "rules", so its three files are read within this turn of
        // the loop, before the next case replaces them.
        const QString book = workbook(u("rules"), c.sheet);
        // One board serves the three formats. Copies of a QDomDocument share their nodes, and a
        // const reference does not protect them, so this holds only as long as the update works on
        // a deep copy; otherwise .xls would start from the result of .xlsx.
        const QDomDocument board = boardWith(3, c.board);
        for (const char *ext : kFormats) {
            SCOPED_TRACE(ext);
            ImportRun maj;
            maj.spec.path = book + QLatin1String(ext);
            maj.spec.mode = ExcelImportMode::MiseAJour;
            maj.spec.columnCount = c.n;
            maj.spec.mapping = defaultMapping(c.n);
            // Done after the default mapping is set, with the row turned into an index: 4 clears
            // mapping[3].
            if (c.unmappedRow)
                maj.spec.mapping[c.unmappedRow - 1] = 0;
            maj.spec.labels = labels(c.n);
            const ExcelImportResult res = maj.go(board);
            ASSERT_EQ(res.end, ExcelImportEnd::Termine);
            // Column 6 is the last of a board with three free columns, so the whole person is
            // compared and not just the cells the case is about.
            EXPECT_EQ(personsOf(res.document, 6), c.persons);
            EXPECT_EQ(res.keptNames, c.kept);
            EXPECT_EQ(res.deletedNames, c.deleted) << res.deletedNames.join(u(" / ")).toStdString();
            EXPECT_EQ(res.looseMatches, c.loose);
            EXPECT_EQ(res.severalPersons, c.several) << res.severalPersons.join(u(" / ")).toStdString();
            // The same sheet again gives the same board.
            const ExcelImportResult again = maj.go(res.document);
            ASSERT_EQ(again.end, ExcelImportEnd::Termine);
            // Only the persons are compared, because the report may differ the second time. The
            // twins Lenoir Eva are added by the first run; the second finds two persons of that
            // name, leaves both alone and names them as kept.
            EXPECT_EQ(personsOf(again.document, 6), c.persons);
        }
    }
}

TEST(ExcelImport, failuresAndEmptySheetsLeaveTheBoardAlone)
{
    // One row and nothing under it, in all three formats. The file itself is sound, which lets the
    // last case below use it to fail on the start cell alone.
    const QString header = workbook(u("entete"), {{u("Nom"), u("Prénom")}});
    const QDomDocument board = boardWith(2, {{u("A"), u("A")}});
    // A sheet without data is an end of its own and not an error, so its error number is 0; the
    // numbers of the real failures are part of what is checked.
    const struct {
        const char *what;
        QString path;
        QString topLeft;
        ExcelImportEnd end;
        int number;
    } cases[] = {
        {"header row only, xlsx", header + u(".xlsx"), u("A1"), ExcelImportEnd::SansDonnees, 0},
        {"header row only, ods", header + u(".ods"), u("A1"), ExcelImportEnd::SansDonnees, 0},
        {"header row only, xls", header + u(".xls"), u("A1"), ExcelImportEnd::SansDonnees, 0},
        {"missing workbook", header + u(".absent.xlsx"), u("A1"), ExcelImportEnd::Erreur, 53},
        {"a text file", u(IMPORT_TEST_DATA "/small_import.txt"), u("A1"), ExcelImportEnd::Erreur, 1004},
        {"a top-left cell still holding the prompt", header + u(".xlsx"), u("_3"), ExcelImportEnd::Erreur, 1004},
    };
    // Each case runs in the three modes, since creation and append go through another function
    // than the update and must end the same way.
    for (const auto &c : cases)
        for (ExcelImportMode mode : {ExcelImportMode::Creation, ExcelImportMode::Ajout, ExcelImportMode::MiseAJour}) {
            SCOPED_TRACE(c.what);
            ImportRun r;
            r.spec.path = c.path;
            r.spec.topLeft = c.topLeft;
            r.spec.mode = mode;
            r.spec.mapping = defaultMapping(5);
            r.spec.labels = labels(5);
            const ExcelImportResult res = r.go(board);
            EXPECT_EQ(res.end, c.end);
            EXPECT_EQ(res.errorNumber, c.number);
            // A null document is how a caller sees that there is nothing to put in place of the
            // open board; a partly filled one must not come back.
            EXPECT_TRUE(res.document.isNull());
            // The board is shared by all the runs, so a change made by one of them would also show
            // in those that follow.
            EXPECT_EQ(personsOf(board, 4), QStringList({u("A*A|A|A|||")}));
        }
}

TEST(ExcelImport, cellsAndReferences)
{
    // Blanks at the ends go and a no-break space becomes a plain one, but tabs, line breaks and
    // other control characters are dropped with nothing in their place: "a\tb\nc\r" gives "abc".
    // Typographic quotes, dashes and letters outside Latin scripts stay as they are.
    const struct {
        const char *in, *out;
    } clean[] = {
        {"  Brest  ", "Brest"},
        {"l’école", "l’école"},
        {"€ Œuvre œil “x” – y …", "€ Œuvre œil “x” – y …"},
        {"a\u00a0b", "a b"},
        {"a\tb\nc\r", "abc"},
        {"x\u0081y\u009dz\u007f", "xyz"},
        {"Ÿ", ""},
        {"日本", "日本"},
    };
    // Both sides are decoded from UTF-8 explicitly, as the table holds plain char strings with
    // accents and symbols.
    for (const auto &c : clean)
        EXPECT_EQ(cleanExcelCell(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // A reference is one letter, in either case, and a row from 1. "b3" gives column 2, row 3;
    // "AA1" is refused because of its second letter and "A0" because of its row.
    const struct {
        const char *cell;
        bool ok;
        int col, row;
    } cells[] = {{"A1", true, 1, 1}, {"C2", true, 3, 2}, {"Z9", true, 26, 9}, {"b3", true, 2, 3},
                 {"_3", false, 0, 0}, {"A_", false, 0, 0}, {"A0", false, 0, 0}, {"AA1", false, 0, 0}, {"", false, 0, 0}};
    for (const auto &c : cells) {
        // Set afresh for each reference, so a value left by the one before cannot pass for the
        // answer.
        int col = 0, row = 0;
        EXPECT_EQ(startCell(QLatin1String(c.cell), col, row), c.ok) << c.cell;
        // For a refused reference only the return value counts, and the zeros in the table are
        // mere fillers.
        if (c.ok) {
            EXPECT_EQ(col, c.col) << c.cell;
            EXPECT_EQ(row, c.row) << c.cell;
        }
    }
}

TEST(ExcelImport, appendingColumnsDefinesThemEverywhere)
{
    // Three free columns make a board of six, so the new columns start at the seventh.
    QDomDocument doc = boardWith(3, {{u("A"), u("A")}, {u("B"), u("B")}});
    QStringList titles = labels(7);
    titles[6] = u("Titre");
    // The two numbers count free columns, not all columns: going from 3 to 5 takes the board from
    // six columns to eight. The document is changed in place, unlike in the import functions,
    // which hand back a new one.
    Ajout_Colonnes_Import_XLS(doc, 3, 5, titles); // column 8 beyond the titles: named as a new board names it
    const QStringList names = importtest::attributes(doc, u("COL"), u("NameCOL"));
    ASSERT_EQ(names.size(), 8);
    // Leaves out the six columns the board had before, so just the two added titles are compared.
    EXPECT_EQ(names.mid(6), QStringList({u("Titre"), u("Colonne n°8")}));
    // Printing, PDF and HTML each keep their own list of columns beside the board's, under names
    // built from the prefix, such as PRINTCOL with PRINTNameCOL. A column added to one list and
    // not to the others would leave them out of step.
    for (const char *family : {"PRINT", "PDF", "HTML"}) {
        const QString f = QLatin1String(family);
        EXPECT_EQ(importtest::attributes(doc, f + u("COL"), f + u("NameCOL")).mid(6),
                  QStringList({u("Titre"), u("Colonne n°8")})) << family;
    }
    // The hierarchy also holds one entry for each column, so it has to grow by the same number.
    EXPECT_EQ(doc.elementsByTagName(u("HIERARCol")).size(), doc.elementsByTagName(u("COL")).size());
    const QDomElement first = doc.documentElement().firstChildElement(u("UTILISATEUR"));
    // Persons get an element for each new column even though it has no value yet. Because number 5
    // is skipped, element and column numbers agree from the sixth column on: the seventh is Col7,
    // the eighth Col8, and Col9 must not exist.
    EXPECT_FALSE(first.firstChildElement(u("Col7")).isNull());
    EXPECT_FALSE(first.firstChildElement(u("Col8")).isNull());
    EXPECT_TRUE(first.firstChildElement(u("Col9")).isNull());
}

TEST(ExcelImport, rowsWithoutANameAreNoDataRows)
{
    // Empty names, names of invisible characters, and formulas saved without their value (read as
    // empty cells), beside filled classes.
    const QList<QStringList> keyless = {{u("Nom"), u("Prénom"), u("Classe")},
                                        {u(""), u(""), u("6A")},
                                        {u("\u200B"), u("\u00A0"), u("6B")},
                                        {u("\u2060\u00AD"), u(" "), u("6C")}};
    const QString none = workbook(u("sansnom"), keyless);
    QList<QStringList> some = keyless;
    // Inserted at index 2, which is row 3 of the sheet. The nameless rows are then 2, 4 and 5
    // instead of 2, 3 and 4, which shows that the reported numbers are places in the sheet and not
    // a count.
    some.insert(2, {u("Dupont"), u("Jean"), u("5A")});
    const QString mixed = workbook(u("quelques"), some);
    // One person the mixed sheet does not list and one whose class it changes, so the update has
    // both a deletion and a change to make.
    const QDomDocument board = boardWith(2, {{u("A"), u("A"), u("x")}, {u("Dupont"), u("Jean"), u("6A")}});
    for (const char *ext : kFormats) {
        SCOPED_TRACE(ext);
        for (ExcelImportMode mode : {ExcelImportMode::Creation, ExcelImportMode::Ajout, ExcelImportMode::MiseAJour}) {
            ImportRun r;
            r.spec.path = none + QLatin1String(ext);
            r.spec.mode = mode;
            r.spec.mapping = defaultMapping(5);
            r.spec.labels = labels(5);
            const ExcelImportResult res = r.go(board);
            // For an update this end matters most: a sheet that names nobody would otherwise make
            // every person of the board absent from it, and so to be deleted. The filled classes
            // do not turn these rows into data.
            EXPECT_EQ(res.end, ExcelImportEnd::SansDonnees);
            EXPECT_TRUE(res.document.isNull());
            EXPECT_EQ(res.keylessRows, QVector<int>({2, 3, 4}));
        }
        ImportRun maj;
        maj.spec.path = mixed + QLatin1String(ext);
        maj.spec.mode = ExcelImportMode::MiseAJour;
        maj.spec.mapping = defaultMapping(5);
        maj.spec.labels = labels(5);
        const ExcelImportResult res = maj.go(board);
        ASSERT_EQ(res.end, ExcelImportEnd::Termine);
        // The row with a name is still handled in full: Dupont goes from 6A to 5A, A A is deleted
        // as absent, and the three nameless rows add nobody.
        EXPECT_EQ(personsOf(res.document, 4), QStringList({u("Dupont*Jean|Dupont|Jean|5A||")}));
        EXPECT_EQ(res.keylessRows, QVector<int>({2, 4, 5}));
        EXPECT_TRUE(updateEndMessage(res).contains(u("Lignes de la feuille sans nom ni prénom, laissées de côté : lignes 2, 4, 5.")))
            << updateEndMessage(res).toStdString();
    }
    // The same row list in the message for a sheet where no row at all could be used, which also
    // tells that the board was not changed.
    EXPECT_EQ(noDataMessage({2, 3, 4}), u("Aucune ligne de la feuille ne donne de nom ni de prénom (lignes 2, 3, 4).\r\n"
                                          "Rien n'a été importé et le visagerie n'a pas été modifié."));
}

TEST(ExcelImport, anUpdateTellsWhatItWouldTakeAwayBeforeItIsWritten)
{
    // Three pupils with notes; the sheet writes its classes into the notes' column and drops one.
    const QDomDocument board = boardWith(2, {{u("Alpha"), u("Anne"), u("6A"), u("PAI")},
                                             {u("Bravo"), u("Bob"), u("6B"), u("lunettes")},
                                             {u("Charlie"), u("Cléo"), u("6C"), u("")},
                                             {u("Delta"), u("Dan"), u("6D"), u("asthme")}});
    // The class stands in columns C and D under the same header, and the default mapping sends D
    // to the fourth board column, where the notes are.
    const QString book = workbook(u("notes"), {{u("Nom"), u("Prénom"), u("Classe"), u("Classe")},
                                               {u("Alpha"), u("Anne"), u("5A"), u("5A")},
                                               {u("Bravo"), u("Bob"), u("6B"), u("6B")},
                                               {u("Charlie"), u("Cléo"), u("6C"), u("6C")}});
    ImportRun maj;
    maj.spec.path = book + u(".xlsx");
    maj.spec.mode = ExcelImportMode::MiseAJour;
    maj.spec.mapping = defaultMapping(5);
    maj.spec.labels = labels(5);
    // The result already holds the updated document, but the open board is untouched; the caller
    // asks its question from this result and can still drop it.
    const ExcelImportResult res = maj.go(board);
    ASSERT_EQ(res.end, ExcelImportEnd::Termine);
    EXPECT_TRUE(res.needsConsent());
    ASSERT_EQ(res.overwrittenColumns.size(), 1); // the classes change once in three: not most of them
    // Counted over the persons updated and over values that were there before. Delta is to be
    // deleted, so the note "asthme" is not part of these two but shows through the deletion.
    EXPECT_EQ(res.overwrittenColumns[0].changed, 2);
    EXPECT_EQ(res.overwrittenColumns[0].held, 2); // Charlie has no note: two notes, both replaced
    // Taken from the result, so that the comparison below is about the wording and the figures
    // around the title.
    const QString title = res.overwrittenColumns[0].title;
    // The source is named by its letter as well as its header, because C and D are both called
    // "Classe" and the header alone would not tell which one is meant. The example is the change
    // of the first person concerned, Alpha Anne.
    EXPECT_EQ(updateQuestion(res),
              u("La mise à jour va modifier le visagerie :\r\n\r\nPersonnes mises à jour : 3\r\nPersonnes ajoutées : 0\r\n"
                "Personnes supprimées : 1\r\n\r\nPersonnes qui seront supprimées (absentes de la feuille) : Delta Dan.\r\n\r\n"
                "Colonnes dont la feuille remplacera ou effacera la plupart des valeurs :\r\n- ")
                  + title + u(" ← Colonne D « Classe » : « PAI » devient « 5A » (2 valeurs remplacées ou effacées sur 2)\r\n\r\n"
                              "Voulez-vous effectuer cette mise à jour ?\r\n"
                              "(Non laisse le visagerie tel qu'il est.)"));

    // The same sheet once its pupils are as it says asks nothing.
    const ExcelImportResult again = maj.go(res.document);
    // Delta is gone and every cell already has the sheet's value, so there is nothing left to
    // delete or overwrite.
    EXPECT_FALSE(again.needsConsent());
}

TEST(ExcelImport, theMappingGivesEachBoardColumnTheSheetsColumnOfItsTitle)
{
    // The index of the header each mapping row takes, -1 for none.
    const QStringList headers = {u("Nom"), u("Prénom"), u("CLASSE "), u("Régime"), u("Naissance")};
    // Numbers here are indexes from 0, with -1 for no column, unlike ExcelImportSpec::mapping,
    // which counts from 1 and uses 0. A value passed from one to the other has to be raised by
    // one.
    const struct {
        const char *what;
        // Titles of the board's columns in their order; an empty list stands for a board yet to be
        // created.
        QStringList titles;
        QVector<int> mapping;
        int rows = -1; // mapping rows; -1, one for each header
    } cases[] = {
        {"a new board: by position", {}, {0, 1, 2, 3, 4}},
        {"titles in another order, case, accents and blanks aside; the photo paths, untitled in the sheet, fed by none",
         {u("Nom"), u("Prénom"), u("REGIME"), u("Classe"), u("Répertoire photographie")},
         {0, 1, 3, 2, -1}},
        {"a moved column the sheet lacks: no column rather than another's",
         {u("Nom"), u("Prénom"), u("Note"), u("Classe"), u("Répertoire photographie")},
         {0, 1, -1, 2, -1}},
        {"first names first: the columns swapped; a row without a board title takes its position",
         {u("Prénom"), u("Nom"), u("Cl asse"), u("Régime"), u("")},
         {1, 0, 2, 3, 4}},
        {"a board column still named as a new board names it: by position, the titled ones fed by none",
         {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Note"), u("Répertoire photographie")},
         {0, 1, 2, -1, -1}},
        {"board columns beyond the titles the board has: by position, when no title took that column",
         {u("Nom"), u("Prénom"), u("Note")},
         {0, 1, -1, 3, 4}},
        {"a sheet whose headers carry no board title (a sheet without titles): by position",
         {u("Élève"), u("Prénom usuel"), u("Note"), u("Groupe"), u("Répertoire photographie")},
         {0, 1, 2, 3, 4}},
        {"a row for each board column: one beyond the sheet's count takes its title's column",
         {u("Nom"), u("Prénom"), u("Classe"), u("Note"), u("Répertoire photographie"), u("Naissance"), u("Régime")},
         {0, 1, 2, -1, -1, 4, 3},
         7},
        {"rows beyond the sheet's columns, without titles: no column by position",
         {u("Élève"), u("Prénom usuel"), u("Note"), u("Groupe"), u("Répertoire photographie"), u("Colonne n°6")},
         {0, 1, 2, 3, 4, -1},
         6},
    };
    // Titles come first. With "REGIME" third and "Classe" fourth, the rows take headers 3 and 2.
    // Once some title has matched, a titled column without its header gets -1, since its position
    // would feed it another column's values. Position still serves rows with no title or a default
    // one. If no title matches at all, every row goes by position, as far as the sheet has
    // columns.
    for (const auto &c : cases)
        EXPECT_EQ(titleMapping(c.titles, headers, c.rows), c.mapping) << c.what;
}

// A person to delete and a person to add whose other values (the columns compared) are all one,
// case and accents aside: the first is named beside the second. Values all empty tell nothing.
TEST(ExcelImport, personsToDeleteAreMatchedWithPersonsToAddOfTheSameOtherValues)
{
    // Cells: name, first name, class, birth date, photo; columns compared: 2 and 3.
    const QVector<QStringList> added = {
        {u("Julien-Lemoine"), u("Noah"), u("6A"), u("04/03/2013"), u("")},
        {u("Benali"), u("Kenza"), u("5B"), u("11/09/2012"), u("")},
        {u("Roux"), u("Ana"), u(""), u(""), u("")},
        {u("Vidal"), u("Léo"), u("4C"), u("01/01/2011"), u("")},
        {u("Vidal"), u("Lou"), u("4C"), u("01/01/2011"), u("")},
    };
    // The last field lists indexes into the added persons, in rising order; it is empty when
    // nobody resembles the deleted person.
    const struct {
        const char *what;
        QStringList deleted;
        QVector<int> same;
    } cases[] = {
        {"every other value one", {u("Julien"), u("Noah"), u("6A"), u("04/03/2013"), u("/p/noah.jpg")}, {0}},
        {"case and accents aside", {u("Kenza"), u(""), u("5b"), u("11/09/2012"), u("")}, {1}},
        {"one value differs", {u("Petit"), u("Tom"), u("5B"), u("01/01/2012"), u("")}, {}},
        {"nothing but empty values", {u("Dupont"), u("Marc"), u(""), u(""), u("")}, {}},
        {"twins added: both", {u("Vidal"), u("Léa"), u("4c"), u("01/01/2011"), u("")}, {3, 4}},
    };
    // All the deleted persons go into a single call, so the test also checks that each answer
    // stands at the index of its own person.
    QVector<QStringList> deleted;
    for (const auto &c : cases)
        deleted << c.deleted;
    // The columns are indexes from 0 into the cells, so {2, 3} compares class and birth date and
    // ignores names and photo. "Kenza" with no first name is matched to Benali Kenza because "5b"
    // equals "5B" and the dates agree. Petit Tom shares the class 5B but not the date, and one
    // difference is enough to rule him out.
    const QVector<QVector<int>> same = sameValues(deleted, added, {2, 3});
    ASSERT_EQ(same.size(), deleted.size());
    for (int i = 0; i < deleted.size(); ++i)
        EXPECT_EQ(same[i], cases[i].same) << cases[i].what;
    // No column compared: no one.
    EXPECT_EQ(sameValues(deleted.mid(0, 1), added, {}), QVector<QVector<int>>(1));
}

// The mapping names the sheet's columns by their number: titles that read like another column's
// name ("Colonne E" over column C), or that hold " : " and « », are texts and nothing more. Each mode
// takes its values from the columns chosen, names the columns it adds after their headers whole,
// and an update names the sheet's column that would overwrite most of a board column by its letter
// and header.
TEST(ExcelImport, titlesThatReadLikeOtherColumnsAreOnlyTitles)
{
    const QString book = workbook(u("trompeur"), {{u("Nom"), u("Prénom"), u("Colonne E"), u("Régime : midi"), u("« PAI »"), u("Colonne C")},
                                                  {u("Dupont"), u("Jean"), u("c"), u("d"), u("e"), u("f")},
                                                  {u("Martin"), u("Paul"), u("c2"), u("d2"), u("e2"), u("f2")}});
    // Board columns 3, 4, 6 and 7 fed by the sheet's F, E, C and D; the photo paths by none.
    const QVector<int> mapping = {1, 2, 6, 5, 0, 3, 4};
    // Traced for Dupont: the sheet's F and E fill grid columns 2 and 3, the photo path stays
    // empty, and C and D go to grid columns 6 and 7, number 5 being skipped. Had the title
    // "Colonne E" been read as a reference, the value "e" would stand where "c" does.
    const QString dupont = u("Dupont*Jean|Dupont|Jean|f|e||c|d"), martin = u("Martin*Paul|Martin|Paul|f2|e2||c2|d2");
    const struct {
        const char *what;
        ExcelImportMode mode;
        QDomDocument board;
        // A creation names all but the name and first name columns. Append starts from five
        // columns and names two more; the update finds its seven in place and names none.
        int kept;              // the board's column titles before those the import names
        QStringList titles;    // the titles it names
        QStringList persons;
        // Empty for the two other modes, which have no existing values to replace.
        QStringList sources;   // the sheet's columns an update would overwrite most of a board column with
    } cases[] = {
        {"create", ExcelImportMode::Creation, QDomDocument(), 2,
         {u("Colonne C"), u("« PAI »"), u("Répertoire photographie"), u("Colonne E"), u("Régime : midi")},
         {dupont, martin}, {}},
        {"append", ExcelImportMode::Ajout, boardWith(2, {{u("Alpha"), u("Anne"), u("x"), u("y")}}), 5,
         {u("Colonne E"), u("Régime : midi")},
         {u("Alpha*Anne|Alpha|Anne|x|y|||"), dupont, martin}, {}},
        {"update", ExcelImportMode::MiseAJour,
         boardWith(4, {{u("Dupont"), u("Jean"), u("o3"), u("o4"), u(""), u(""), u("o6"), u("o7")}}), 7, {},
         {dupont, martin},
         {u("Colonne F « Colonne C »"), u("Colonne E « « PAI » »"), u("Colonne C « Colonne E »"),
          u("Colonne D « Régime : midi »")}},
    };
    for (const auto &c : cases)
        for (const char *ext : kFormats) {
            SCOPED_TRACE(std::string(c.what) + ext);
            ImportRun r;
            r.spec.path = book + QLatin1String(ext);
            r.spec.mode = c.mode;
            // Seven columns for all three modes: the board with two free columns has five, so
            // append must add the last two.
            r.spec.columnCount = 7;
            r.spec.mapping = mapping;
            r.spec.labels = labels(7);
            const ExcelImportResult res = r.go(c.board);
            ASSERT_EQ(res.end, ExcelImportEnd::Termine) << res.errorDescription.toStdString();
            // The titles come from the headers of the chosen columns, so the third is "Colonne C",
            // the header of F. They are kept whole, with their " : " and their quotes.
            EXPECT_EQ(importtest::attributes(res.document, u("COL"), u("NameCOL")).mid(c.kept), c.titles);
            EXPECT_EQ(personsOf(res.document, 7), c.persons);
            // Collected in the order of the result, which follows the board's columns: 3, 4, 6 and
            // 7, thus the sheet's F, E, C and D. Only Dupont is updated, so his four replaced
            // values are all that those columns held.
            QStringList sources;
            for (const ColumnChange &change : res.overwrittenColumns)
                sources << change.source;
            EXPECT_EQ(sources, c.sources);
        }
}

// The update of a board of tens of thousands of pupils reads a sheet of as many rows and makes its
// plan: a second or more each. Both run on a worker while the window answers (an .xls workbook is
// read by a child process that the window's thread watches itself): each work aside is released by
// the window's answers, and the board comes out as an update in place makes it.
TEST(ExcelImport, theUpdateReadsItsWorkbookAndMakesItsPlanAsideWhileTheWindowAnswers)
{
    // Three persons for the three things an update does: Alpha and Bravo are in the sheet, Delta
    // is not, and Echo comes only from the sheet.
    const QDomDocument board = boardWith(2, {{u("Alpha"), u("Anne"), u("6A"), u("PAI")},
                                             {u("Bravo"), u("Bob"), u("6B"), u("lunettes")},
                                             {u("Delta"), u("Dan"), u("6D"), u("asthme")}});
    const QString book = workbook(u("aside"), {{u("Nom"), u("Prénom"), u("Classe"), u("Note")},
                                               {u("Alpha"), u("Anne"), u("5A"), u("PAI")},
                                               {u("Bravo"), u("Bob"), u("5B"), u("")},
                                               {u("Echo"), u("Eva"), u("5E"), u("")}});
    // Bravo's note is emptied because the sheet has that column and leaves his cell blank, while
    // Alpha keeps "PAI" as the sheet repeats it. Echo comes last, as an added person.
    const QStringList expected = {u("Alpha*Anne|Alpha|Anne|5A|PAI|"), u("Bravo*Bob|Bravo|Bob|5B||"),
                                  u("Echo*Eva|Echo|Eva|5E||")};
    // No event loop is started with exec() in this test, so the turn given here handles pending
    // events through processEvents(). The object is named so that it lasts to the end of the test
    // and covers the three formats.
    const ::testsupport::ScopedTurn loop([] { QCoreApplication::processEvents(); });
    const struct {
        const char *format;
        int aside; // the works aside: the sheet's reading (zip packages) and the plan
    } cases[] = {{".xlsx", 2}, {".ods", 2}, {".xls", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        ImportRun maj;
        maj.spec.path = book + u(c.format);
        maj.spec.mode = ExcelImportMode::MiseAJour;
        maj.spec.mapping = defaultMapping(5);
        maj.spec.labels = labels(5);
        ::testsupport::AnswerProbe probe;
        const ExcelImportResult res = maj.go(board);
        ASSERT_EQ(res.end, ExcelImportEnd::Termine);
        // A lower bound, so further work moved to a worker does not break the test, while reading
        // or planning brought back to the window's thread does. The probe is made anew for each
        // format before go(), which keeps the counts apart.
        EXPECT_GE(probe.held(), c.aside);
        // Each work held had to be let go by an answer from the window; together with the zero
        // below, this rules out one that ended without the window having answered.
        EXPECT_EQ(probe.answered(), probe.held());
        EXPECT_EQ(probe.unanswered(), 0);
        EXPECT_EQ(personsOf(res.document, 4), expected);
        EXPECT_EQ(res.deleted, 1);
        EXPECT_EQ(res.added, 1);
        EXPECT_EQ(personsOf(board, 4).size(), 3); // the open board as it was
    }
}
