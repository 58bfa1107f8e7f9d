// The person card's editor on long values: it keeps a value of any length whole, Esc and an edit
// that changes nothing leave the value as it was byte for byte (its blanks at the ends included),
// and what it shows when Enter is pressed is what the board file holds.
#include "ViewsWindowFixture.h"
#include "../support/LongWords.h"

#include "platform/desktop/Shell.h"

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// `chars` characters of words ending on a full stop.
QString wordsOf(qsizetype chars)
{
    QString v = testsupport::longWords(chars);
    v.back() = u'.';
    return v;
}

struct CardCase {
    const char *what;
    QString value;              // Ville of Cazal Anne, as the board file holds it
    QList<QKeyCombination> keys; // after F2 on that value
    QString typed;              // then typed
    Qt::Key end;                // Enter or Esc
    QString expected;           // what the board file then holds
};

} // namespace

TEST_F(ViewsWindowTest, TheCardsEditorKeepsLongValuesWholeAndEscLeavesThemAlone)
{
    const QString v100k = wordsOf(100000), v40k = wordsOf(40000), v8k = wordsOf(8200);
    const QString blanks = v8k + u("\u00a0\t\u00a0");
    const QList<CardCase> cases = {
        {"F2, Esc on 100,000", v100k, {}, {}, Qt::Key_Escape, v100k},
        {"F2, End, E, Enter on 40,000", v40k, {Qt::Key_End}, u("E"), Qt::Key_Return, v40k + u("E")},
        {"F2, Enter on 100,000", v100k, {}, {}, Qt::Key_Return, v100k},
        {"F2, Home, Z, Enter on 100,000", v100k, {Qt::Key_Home}, u("Z"), Qt::Key_Return, u("Z") + v100k},
        {"F2, Enter with no change keeps trailing no-break spaces and a tab", blanks, {}, {}, Qt::Key_Return, blanks},
        {"F2, a letter, Esc keeps trailing blanks", blanks, {}, u("x"), Qt::Key_Escape, blanks},
        {"F2, Ctrl+A, Delete, Enter", v100k, {QKeyCombination(Qt::ControlModifier, Qt::Key_A), Qt::Key_Delete}, {},
         Qt::Key_Return, QString()},
    };
    for (const CardCase &c : cases) {
        SCOPED_TRACE(c.what);
        if (window) {
            window->close();
            window.reset();
        }
        startWith({{"Arvanne", "Lise", "6A", "Paris"}, {"Cazal", "Anne", "6B", c.value}});
        clickCell(rowOf("Cazal"), 0);
        withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
            clickGridCell(card.Grid(), 2, 1); // Ville
            ASSERT_EQ(card.card().Grid().TextMatrix(2, 1), c.value);
            QTest::keyClick(card.Grid(), Qt::Key_F2);
            QLineEdit *edit = card.txtEdit();
            ASSERT_TRUE(edit->isVisible());
            // The editor shows the value whole (no value here begins or ends with a space).
            EXPECT_TRUE(edit->text() == c.value);
            for (const QKeyCombination &k : c.keys)
                QTest::keyClick(edit, k.key(), k.keyboardModifiers());
            QTest::keyClicks(edit, c.typed);
            const QString shown = edit->text();
            QTest::keyClick(edit, c.end);
            QApplication::processEvents();
            if (c.end == Qt::Key_Return && shown != c.value) {
                EXPECT_TRUE(shown == c.expected) << "what the editor showed is what is stored";
            }
            EXPECT_EQ(card.card().Grid().TextMatrix(2, 1), c.expected);
            card.cmdCancel()->click();
        });
        const QString stored = personCell(boardPath, u("Cazal*Anne"), 3);
        EXPECT_EQ(stored.size(), c.expected.size());
        EXPECT_TRUE(stored == c.expected);
        EXPECT_TRUE(grid().TextMatrix(rowOf("Cazal"), 3) == c.expected);
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

TEST_F(ViewsWindowTest, TheCardsPdfWritesAValueTooLongForItsRowWholeOnTheNextPages)
{
    const QString comment = wordsOf(1500), v100k = wordsOf(100000);
    startWith({{"Cazal", "Anne", comment, v100k}});
    QTemporaryDir out;
    EcrireINI(iniPath(), "File", "Path PDF Files", out.path() + "/");
    ShellResponder shell;
    clickCell(rowOf("Cazal"), 0);
    QString written;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        // Through the card's editor first: F2, Enter keeps the 100,000 characters.
        clickGridCell(card.Grid(), 2, 1);
        QTest::keyClick(card.Grid(), Qt::Key_F2);
        QTest::keyClick(card.txtEdit(), Qt::Key_Return);
        QApplication::processEvents();
        written = card.cmdFichePDF_Click();
    });
    EXPECT_TRUE(personCell(boardPath, u("Cazal*Anne"), 3) == v100k);
    ASSERT_FALSE(written.isEmpty());
    QProcess p;
    p.start("pdftotext", {written, "-"});
    p.waitForFinished(60000);
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u("CAZAL Anne : Colonne n°3"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(u("CAZAL Anne : Colonne n°4")));
    // Every word of both values is there, in order: blanks and line ends aside, each whole.
    const auto bare = [](QString t) {
        t.remove(QRegularExpression(QStringLiteral("\\s")));
        return t;
    };
    const QString all = bare(text);
    EXPECT_TRUE(all.contains(bare(comment)));
    EXPECT_TRUE(all.contains(bare(v100k)));
    // Nothing was left out, so no box asks whether to go on without it.
    for (const QString &box : boxTexts())
        EXPECT_FALSE(box.contains(u("hauteur"))) << box.toStdString();
}
