// Opening visagerie files that are well-formed but odd, the way the fuzz target opens them: the
// person grid is filled and the board saved without a crash, one row per person, and what was
// saved reads back to the same bytes.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "fuzz/BoardOpenProperty.h"
#include "platform/boxes/MsgBox.h"
#include "tests_support.h"

namespace {
// Builds small boards in memory, or reads them from a folder, and hands each one's bytes to
// boardOpenProperty with a path in a temporary settings folder. The helpers nest: col makes one
// column, fiveColumns joins five of them, and board closes the elements that kSettings leaves open
// around the columns. Both tests create the settings and the message box responder before the
// first open and keep them for the whole loop, so all cases of a test share one target path. A
// property that fails is reported under its case's name and the loop goes on.
const char *const kSettings = "<?xml version=\"1.0\"?><DONNEES Date_creation=\"12/12/26\"><PARAMETRES><COLONNES>";
// `columns` lands inside COLONNES and `rest` directly under the root, where the persons go. The
// closing tags must mirror the three elements kSettings opens, or the cases would no longer be
// well-formed. Nothing is escaped, so callers pass finished XML.
QByteArray board(const QByteArray &columns, const QByteArray &rest)
{
    return QByteArray(kSettings) + columns + "</COLONNES></PARAMETRES>" + rest + "</DONNEES>";
}
// The width is text, not a number, so that a case can store "nan" or "1e308". The default mark is
// the letter þ as its two UTF-8 bytes.
QByteArray col(const QByteArray &name, const QByteArray &width = "1500", const QByteArray &checked = "\xC3\xBE")
{
    return "<COL NameCOL=\"" + name + "\"><CheckedCOL>" + checked + "</CheckedCOL><WidthCOL>" + width
           + "</WidthCOL><SaisieCOL/></COL>";
}
QByteArray fiveColumns(const QByteArray &width = "1500")
{
    return col("Nom", width) + col("Pr\xC3\xA9nom", width) + col("Classe", width) + col("Ville", width)
           + col("R\xC3\xA9pertoire photographie", width);
}
} // namespace

TEST(BoardOpen, OddButWellFormedFilesOpenIntoTheGrid)
{
    TempSettings settings;
    ombrix::MsgBoxResponder boxes;
    QByteArray manyColumns;
    for (int k = 0; k < 40; ++k)
        manyColumns += col("Colonne " + QByteArray::number(k));
    QByteArray manyPersons;
    // Thirty persons share seven keys: k = 0, 7, 14, 21 and 28 all give "P0*x".
    for (int k = 0; k < 30; ++k)
        manyPersons += "<UTILISATEUR NOM_COMPLET=\"P" + QByteArray::number(k % 7) + "*x\"><Col0>P"
                       + QByteArray::number(k % 7) + "</Col0><Col1>x</Col1></UTILISATEUR>";
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"no column, no person", board("", "")},
        {"no settings at all", "<DONNEES/>"},
        {"a root of another name", "<AUTRE><UTILISATEUR><Col0>Martin</Col0></UTILISATEUR></AUTRE>"},
        {"persons without key or cells", board(fiveColumns(), "<UTILISATEUR/><UTILISATEUR NOM_COMPLET=\"\"/>")},
        {"cells past the last column", board(fiveColumns(), "<UTILISATEUR NOM_COMPLET=\"A*b\"><Col0>A</Col0><Col99>z</Col99></UTILISATEUR>")},
        {"forty columns", board(manyColumns, "<UTILISATEUR NOM_COMPLET=\"A*b\"><Col0>A</Col0></UTILISATEUR>")},
        {"widths that are no numbers", board(fiveColumns("nan"), "<UTILISATEUR><Col0>A</Col0></UTILISATEUR>")},
        {"huge and negative widths", board(fiveColumns("1e308") + col("Autre", "-1e308"), "")},
        {"width beyond an int", board(fiveColumns("99999999999"), "<UTILISATEUR><Col0>A</Col0></UTILISATEUR>")},
        {"persons nested in persons", board(fiveColumns(), "<UTILISATEUR><Col0>A</Col0><UTILISATEUR><Col0>B</Col0></UTILISATEUR></UTILISATEUR>")},
        {"the same key thirty times over", board(fiveColumns(), manyPersons)},
        {"names of marks and spaces only", board(fiveColumns(), "<UTILISATEUR NOM_COMPLET=\"*\"><Col0> - ' </Col0><Col1>\xC2\xA0</Col1></UTILISATEUR>")},
        {"photo paths that are folders or devices",
         board(fiveColumns(), "<UTILISATEUR><Col0>A</Col0><Col4>/</Col4></UTILISATEUR><UTILISATEUR><Col0>B</Col0><Col4>/dev/null</Col4></UTILISATEUR>"
                              "<UTILISATEUR><Col0>C</Col0><Col4>/proc/self/status</Col4></UTILISATEUR>")},
        {"internal entities and character references",
         "<!DOCTYPE DONNEES [<!ENTITY n \"Martin\">]><DONNEES><UTILISATEUR><Col0>&n;&#233;&#x1F600;</Col0></UTILISATEUR></DONNEES>"},
        {"hierarchy values out of range",
         "<DONNEES><PARAMETRES><HIERARCHIE><HIERARCol HIERARValue=\"Z\"/><HIERARCol HIERARValue=\"-1\"/></HIERARCHIE></PARAMETRES><UTILISATEUR><Col0>A</Col0></UTILISATEUR></DONNEES>"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(boardopen::boardOpenProperty(c.bytes, settings.folder() + "/visagerie.obz")) << c.what;
}

TEST(BoardOpen, SeedFilesOfTheFuzzCorpusOpenIntoTheGrid)
{
    TempSettings settings;
    ombrix::MsgBoxResponder boxes;
    const QDir corpus(QStringLiteral(OMBRIX_BOARD_FUZZ_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    // A missing or empty folder gives an empty list; the loop would then run zero times and the
    // test would pass without opening anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(corpus.filePath(name));
        // This stops the test, because readAll on an unopened file would give empty bytes and
        // those would be judged in place of the seed.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(boardopen::boardOpenProperty(f.readAll(), settings.folder() + "/visagerie.obz")) << name.toStdString();
    }
}
