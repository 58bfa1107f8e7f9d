#include "LabelTexts.h"

#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/LabelFitting.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/toolkit/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::print;

namespace {
const QChar NB = kSepLine;

PrinterFontRecord record(double size)
{
    PrinterFontRecord r;
    r.name = QStringLiteral("Tahoma");
    r.size = size;
    return r;
}

// Fixed metrics: 0.2 mm a character and 0.4 mm a line height per point; record 1 is 10 points
// (2 mm a character, lines 4 mm high), record 2 is 8 points.
struct Fixture {
    RecordingCanvas canvas{200, 287};
    PrinterFontSet fonts{record(24), record(10), record(8)};
    PrintState state;
    QList<bool> progress;
    LabelFitContext ctx{canvas, fonts, state};
    Fixture()
    {
        ctx.progressVisible = [this](bool v) { progress.append(v); };
    }
    QString wrap(const QString &text, double width, int n = 1) { return PRINT_Ajuste_Texte(ctx, n, 0, width, text); }
};

QString lines(std::initializer_list<const char *> parts)
{
    QStringList l;
    for (const char *p : parts)
        l << QString::fromUtf8(p);
    return l.join(NB);
}
} // namespace

TEST(LabelFitting, BreakPositions)
{
    struct Case {
        const char *text;
        int start;
        int expected;
        int startAfter;
    } cases[] = {
        {"Jean Pierre", 1, 5, 1},
        {" Jean", 1, 0, 2},          // leading blank skipped, no further break
        {"M. Dupont", 1, 2, 1},      // a dot followed by a space
        {"www.site.fr", 1, 0, 1},    // a dot inside a word is no break
        {"www.site.fr/page", 1, 12, 1},
        {"Jean-Luc", 1, 5, 1},
        {"ab. ", 1, 4, 1},           // the next-to-last dot does not count, the blank does
        {"x@y.com z", 1, 0, 1},      // "@" forbids any break
        {"nom x@y", 6, 0, 6},
        {"--ab-c", 1, 5, 3},
    };
    for (const Case &c : cases) {
        int start = c.start;
        EXPECT_EQ(PRINT_Position_Coupure(QString::fromUtf8(c.text), start), c.expected) << c.text;
        EXPECT_EQ(start, c.startAfter) << c.text;
    }
    int start = 1;
    EXPECT_EQ(PRINT_Position_Coupure(QStringLiteral("a") + kSepList + QStringLiteral("b"), start), 2);
}

TEST(LabelFitting, WrapCases)
{
    const QString cellSep = QString(kSepCell);
    struct Case {
        const char *what;
        QString text;
        double width;
        QString expected;
    } cases[] = {
        {"fits: unchanged", QStringLiteral("Jean Dupont"), 30, QStringLiteral("Jean Dupont")},
        {"fits: separators kept", QStringLiteral("Paris") + cellSep + QStringLiteral("Lyon\r\nNice"), 30,
         QStringLiteral("Paris") + cellSep + QStringLiteral("Lyon\r\nNice")},
        {"blank: unchanged", QStringLiteral("   "), 1, QStringLiteral("   ")},
        {"two words", QStringLiteral("Jean Dupont"), 20, lines({"Jean", "Dupont"})},
        {"hyphen begins the next line", QStringLiteral("Marie-Christine Dupont"), 20,
         lines({"Marie", "-Christine", "Dupont"})},
        {"cell values joined by a dash", QStringLiteral("Paris") + cellSep + QStringLiteral("Lyon Marseille"), 30,
         lines({"Paris - Lyon", "Marseille"})},
        {"list values joined by a blank, lines kept", QStringLiteral("Lundi") + kSepList + QStringLiteral("Mardi\r\nJeudi"), 14,
         lines({"Lundi", "Mardi", "Jeudi"})},
        {"e-mail never broken", QStringLiteral("jean.dupont@exemple.fr"), 20, QStringLiteral("jean.dupont@exemple.fr")},
        {"web address breaks at the slash only", QStringLiteral("www.exemple.fr/page"), 30,
         lines({"www.exemple.fr", "/page"})},
        {"a word wider than the cell stands alone", QStringLiteral("Ab Anticonstitutionnellement Cd"), 20,
         lines({"Ab", "Anticonstitutionnellement", "Cd"})},
    };
    for (const Case &c : cases) {
        Fixture f;
        EXPECT_EQ(f.wrap(c.text, c.width), c.expected) << c.what;
    }
}

TEST(LabelFitting, WrapSelectsTheFontRecord)
{
    Fixture f;
    f.canvas.setFontSize(3);
    f.wrap(QStringLiteral("Texte"), 100, 2);
    EXPECT_EQ(f.canvas.font().size, 8);
    f.canvas.setFontSize(3);
    f.wrap(QStringLiteral("   "), 100, 2); // a blank text selects nothing
    EXPECT_EQ(f.canvas.font().size, 3);
}

TEST(LabelFitting, BlockFitsTheReservedHeight)
{
    // Record 1 at 0.5 mm a point: lines of 5 mm at 10 points, 4.5 mm at 9.
    Fixture f;
    f.canvas.setMetrics(0.1, 0.5);
    QString block = lines({"Un", "Deux", "Trois"});
    double y = 100;
    PRINT_Verif_Libelles(f.ctx, 1, block, block, 0, 50, 15, 10, y);
    QList<CanvasOp> t = f.canvas.texts();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0).font.size, 10); // 3 x 5 = 15 is not above 15
    EXPECT_DOUBLE_EQ(y, 115);

    f.canvas.clear();
    y = 100;
    PRINT_Verif_Libelles(f.ctx, 1, block, block, 0, 50, 14.9, 10, y);
    t = f.canvas.texts();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0).font.size, 9);
    EXPECT_EQ(t.at(2).text, QStringLiteral("Trois"));
    EXPECT_DOUBLE_EQ(t.at(1).rect.y(), 104.5);
    EXPECT_DOUBLE_EQ(y, 113.5);
    EXPECT_TRUE(f.progress.isEmpty());
}

TEST(LabelFitting, AlignmentOfLines)
{
    Fixture f;
    QString text = QStringLiteral("Jean");
    double y = 0;
    f.ctx.textAlign = 0; // centred on its own width: 8 mm in a 40 mm cell
    PRINT_Verif_Libelles(f.ctx, 1, text, text, 0, 40, 20, 10, y);
    f.ctx.textAlign = 1;
    PRINT_Verif_Libelles(f.ctx, 1, text, text, 0, 40, 20, 10, y);
    const QList<CanvasOp> t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2);
    EXPECT_DOUBLE_EQ(t.at(0).rect.x(), 10 + (40 - 8) / 2.0);
    EXPECT_DOUBLE_EQ(t.at(1).rect.x(), 10);
}

TEST(LabelFitting, LongWordShrinksForWidthAndWarnsOnce)
{
    MsgBoxResponder boxes;
    Fixture f;
    f.ctx.orderedEntries = 3;
    // "Anticonstitutionnellement" (25 characters) at 10 points is 50 mm: in a 30 mm cell it must
    // shrink until 25 x 0.2 x size <= 29, that is to 5 points.
    QString word = QStringLiteral("Anticonstitutionnellement");
    double y = 0;
    PRINT_Verif_Libelles(f.ctx, 1, word, word, 0, 30, 50, 0, y);
    ASSERT_EQ(f.canvas.texts().size(), 1);
    EXPECT_EQ(f.canvas.texts().at(0).font.size, 5);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // In a 4 mm cell even 1 point is too wide: printed at 1 point, one warning for the job.
    f.canvas.clear();
    PRINT_Verif_Libelles(f.ctx, 1, word, word, 0, 4, 50, 0, y);
    PRINT_Verif_Libelles(f.ctx, 1, word, word, 0, 4, 50, 0, y);
    ASSERT_EQ(f.canvas.texts().size(), 2);
    EXPECT_EQ(f.canvas.texts().at(0).font.size, 1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).text, labelWidthWarning());
    EXPECT_EQ(boxes.boxes().at(0).style, vbOKOnly + vbInformation);
    EXPECT_TRUE(f.state.Alerte_Mots_Longs);
    EXPECT_FALSE(f.state.Annulation_Demandee);
    EXPECT_EQ(f.progress, QList<bool>({false, true}));
}

TEST(LabelFitting, BlockTooTallEvenAtOnePointAsksOnceAndMayCancel)
{
    MsgBoxResponder boxes;
    boxes.queue(vbNo);
    Fixture f;
    f.ctx.orderedEntries = 2; // the progress window stays as it is
    QString block = lines({"Un", "Deux"});
    double y = 50;
    PRINT_Verif_Libelles(f.ctx, 1, block, block, 0, 40, 0.5, 0, y);
    EXPECT_TRUE(f.canvas.texts().isEmpty());
    EXPECT_DOUBLE_EQ(y, 50);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().at(0).text.startsWith(QStringLiteral("La hauteur réservée aux libellés")));
    EXPECT_EQ(boxes.boxes().at(0).style, vbYesNo + vbInformation);
    EXPECT_TRUE(f.state.Alerte_Hauteur_Libelles);
    EXPECT_TRUE(f.state.Annulation_Demandee);
    EXPECT_TRUE(f.progress.isEmpty());

    // The second such block in the job is skipped without a question.
    PRINT_Verif_Libelles(f.ctx, 1, block, block, 0, 40, 0.5, 0, y);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(f.canvas.texts().isEmpty());
}

TEST(LabelFitting, AnsweringYesGoesOn)
{
    MsgBoxResponder boxes;
    boxes.queue(vbYes);
    Fixture f;
    QString block = lines({"Un", "Deux"});
    double y = 0;
    PRINT_Verif_Libelles(f.ctx, 1, block, block, 0, 40, 0.5, 0, y);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(f.state.Annulation_Demandee);
}

TEST(LabelFitting, HeightFitRewrapsTheText)
{
    // An unwrapped one-line label taller than its room: after the first shrink the text is wrapped
    // again at the record's own size (two lines), and the size goes on down until both lines fit.
    Fixture f;
    const QString text = QStringLiteral("Jean Dupont");
    QString wrapped = text;
    double y = 0;
    PRINT_Verif_Libelles(f.ctx, 1, text, wrapped, 0, 20, 3.8, 0, y);
    EXPECT_EQ(wrapped, lines({"Jean", "Dupont"}));
    const QList<CanvasOp> t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.at(0).font.size, 4); // two lines of 1.6 mm fit 3.8 mm
    EXPECT_EQ(t.at(1).text, QStringLiteral("Dupont"));
    EXPECT_DOUBLE_EQ(y, 3.2);
}

TEST(LabelFitting, AccentsMeasuredPlainPrintedKept)
{
    Fixture f;
    QString text = QStringLiteral("Hélène");
    double y = 0;
    PRINT_Verif_Libelles(f.ctx, 1, text, text, 0, 40, 10, 0, y);
    ASSERT_EQ(f.canvas.texts().size(), 1);
    EXPECT_EQ(f.canvas.texts().at(0).text, QStringLiteral("Hélène"));
}

TEST(LabelFitting, NegativeOrZeroWidthsEndWithoutHanging)
{
    // Margins larger than the page give cells of no width: the wrap still ends, one word a line,
    // and printing shrinks to 1 point with one warning.
    MsgBoxResponder boxes;
    Fixture f;
    EXPECT_EQ(f.wrap(QStringLiteral("Jean Pierre Paul"), -5), lines({"Jean", "Pierre", "Paul"}));
    EXPECT_EQ(f.wrap(QStringLiteral("Jean Pierre"), 0), lines({"Jean", "Pierre"}));
    QString text = QStringLiteral("Jean");
    double y = 0;
    PRINT_Verif_Libelles(f.ctx, 1, text, text, 0, -10, 20, 0, y);
    ASSERT_EQ(f.canvas.texts().size(), 1);
    EXPECT_EQ(f.canvas.texts().at(0).font.size, 1);
    EXPECT_EQ(boxes.boxes().size(), 1);
    // A negative reserved height: the block is not printed, the question comes once.
    PRINT_Verif_Libelles(f.ctx, 1, text, text, 0, 40, -3, 0, y);
    EXPECT_EQ(f.canvas.texts().size(), 1);
    EXPECT_EQ(boxes.boxes().size(), 2);
}

TEST(LabelFitting, WrapStoppedPastTheLinesAskedKeepsTheFirstLines)
{
    // A wrap asked for at most `maxLines` lines stops once it has made more: its first lines are
    // those of the whole wrap, and it has more than `maxLines` lines, so that a block that does not
    // fit is known as such; a wrap that has made no more lines than asked by its last text line is the
    // whole wrap.
    Fixture f;
    const QString text = QStringLiteral("Un Deux Trois Quatre Cinq Six\r\nSept Huit");
    const QStringList whole = f.wrap(text, 14).split(NB, Qt::SkipEmptyParts);
    ASSERT_EQ(whole.size(), 8);
    for (int maxLines : {0, 1, 2, 5}) {
        const QStringList part =
            PRINT_Ajuste_Texte(f.ctx, 1, 0, 14, text, maxLines).split(NB, Qt::SkipEmptyParts);
        EXPECT_GT(part.size(), maxLines) << maxLines;
        EXPECT_LT(part.size(), whole.size()) << maxLines; // the rest is not wrapped
        EXPECT_EQ(part.mid(0, maxLines + 1), whole.mid(0, maxLines + 1)) << maxLines;
    }
    for (int maxLines : {6, 7, 8, 100})
        EXPECT_EQ(PRINT_Ajuste_Texte(f.ctx, 1, 0, 14, text, maxLines), f.wrap(text, 14)) << maxLines;
}

TEST(LabelFitting, ABlockWrappedForItsHeightPrintsAsTheWholeWrap)
{
    // A block wrapped no further than the lines its height holds at the record's size prints as the
    // whole wrap does: the same lines at the same sizes and places, the same advance; and where the
    // whole wrap does not fit, its wrap is no longer than one line past what fits.
    testsupport::LabelTexts texts(5);
    int cut = 0;
    for (int round = 0; round < 300; ++round) {
        const QString text = texts.text(80);
        const double width = 8 + texts.next(60), reserved = 2 + texts.next(40);
        const int n = 1 + texts.next(2);
        Fixture whole, block;
        // Each warning taken as already told: the blocks print what fits, no box is asked.
        whole.state.Alerte_Hauteur_Libelles = block.state.Alerte_Hauteur_Libelles = true;
        whole.state.Alerte_Mots_Longs = block.state.Alerte_Mots_Longs = true;
        QString wrappedWhole = PRINT_Ajuste_Texte(whole.ctx, n, 0, width, text);
        QString wrappedBlock = fitPrintLabelBlock(block.ctx, n, 0, width, text, reserved);
        const qsizetype wholeLines = wrappedWhole.split(NB, Qt::SkipEmptyParts).size();
        const qsizetype blockLines = wrappedBlock.split(NB, Qt::SkipEmptyParts).size();
        const qsizetype holds = qsizetype(reserved / (n == 1 ? 4.0 : 3.2)); // lines of 0.4 mm a point
        if (blockLines < wholeLines) {
            // Stopped: more lines than fit (the block is known not to fit), the rest on one more.
            ASSERT_GT(blockLines, holds) << text.toStdString();
            ASSERT_LE(blockLines, holds + 2) << text.toStdString();
            ++cut;
        } else {
            ASSERT_EQ(wrappedBlock, wrappedWhole) << text.toStdString();
        }
        double yWhole = 3, yBlock = 3;
        PRINT_Verif_Libelles(whole.ctx, n, text, wrappedWhole, 0, width, reserved, 1, yWhole);
        PRINT_Verif_Libelles(block.ctx, n, text, wrappedBlock, 0, width, reserved, 1, yBlock);
        ASSERT_EQ(yBlock, yWhole) << text.toStdString();
        const QList<CanvasOp> a = whole.canvas.texts(), b = block.canvas.texts();
        ASSERT_EQ(b.size(), a.size()) << text.toStdString();
        for (qsizetype i = 0; i < a.size(); ++i) {
            ASSERT_EQ(b[i].text, a[i].text) << text.toStdString();
            ASSERT_EQ(b[i].font.size, a[i].font.size) << text.toStdString();
            ASSERT_EQ(b[i].rect, a[i].rect) << text.toStdString();
        }
    }
    EXPECT_GT(cut, 50); // many blocks were wrapped no further than their height
}

TEST(LabelFitting, BlockTooTallEvenAtOnePointIsPrintedCutAndCounted)
{
    // A comment of 1,500 characters, then the class, in a cell 40 mm wide with 3 mm reserved: at 1
    // point (lines of 0.4 mm, 0.2 mm a character) the cell holds 7 lines of under 39 mm, too few for
    // the comment however it is wrapped. The comment is cut to what they hold, the class keeps its
    // line after it, the block is counted as cut, and the question is asked once in the job.
    MsgBoxResponder boxes;
    boxes.queue(vbYes);
    Fixture f;
    QString comment;
    for (int k = 1; comment.size() < 1500; ++k)
        comment += QStringLiteral("mot%1 ").arg(k);
    comment = comment.left(1500).trimmed();
    const QString text = comment + NB + QStringLiteral("6A");
    QString wrapped = fitPrintLabelBlock(f.ctx, 2, 0, 40, text, 3);
    double y = 10;
    PRINT_Verif_Libelles(f.ctx, 2, text, wrapped, 0, 40, 3, 0, y);
    QList<CanvasOp> t = f.canvas.texts();
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(f.ctx.blocksCut, 1);
    EXPECT_DOUBLE_EQ(y, 10 + 7 * 0.4);
    EXPECT_EQ(t.last().text, QStringLiteral("6A"));
    EXPECT_TRUE(t.at(5).text.endsWith(QStringLiteral("…"))) << t.at(5).text.toStdString();
    QString shown;
    for (qsizetype i = 0; i < 6; ++i) {
        EXPECT_EQ(t.at(i).font.size, 1);
        EXPECT_LE(t.at(i).text.size() * 0.2, 39.0) << t.at(i).text.toStdString(); // within the cell
        shown += (i ? QStringLiteral(" ") : QString()) + t.at(i).text;
    }
    shown.chop(1); // the "…"
    EXPECT_TRUE(comment.startsWith(shown)) << shown.toStdString();
    EXPECT_GT(shown.size(), 6 * 150); // the lines are filled at 1 point, not left as wrapped at 8

    // The next block too tall in the job is cut too, without a second question; a block that fits is
    // not counted.
    f.canvas.clear();
    y = 0;
    QString again = text;
    PRINT_Verif_Libelles(f.ctx, 2, text, again, 0, 40, 2.1, 0, y);
    EXPECT_EQ(f.canvas.texts().size(), 5);
    EXPECT_EQ(f.canvas.texts().last().text, QStringLiteral("6A"));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(f.ctx.blocksCut, 2);
    QString small = QStringLiteral("Marie");
    PRINT_Verif_Libelles(f.ctx, 2, small, small, 0, 40, 6, 0, y);
    EXPECT_EQ(f.ctx.blocksCut, 2);

    // A block too tall at every size as wrapped at its record's size, but whole once wrapped at a
    // smaller size, is printed whole at the largest such size, neither cut nor counted.
    f.canvas.clear();
    const QString half = comment.left(180).trimmed() + NB + QStringLiteral("6A");
    QString halfWrapped = half;
    PRINT_Verif_Libelles(f.ctx, 2, half, halfWrapped, 0, 40, 3, 0, y);
    EXPECT_EQ(f.ctx.blocksCut, 2);
    QString whole;
    for (const CanvasOp &op : f.canvas.texts())
        whole += (whole.isEmpty() ? QString() : QStringLiteral(" ")) + op.text;
    EXPECT_EQ(whole, comment.left(180).trimmed() + QStringLiteral(" 6A"));
    ASSERT_FALSE(f.canvas.texts().isEmpty());
    EXPECT_GT(f.canvas.texts().first().font.size, 1);

    // A cell holding no line at 1 point: nothing printed, the block counted as left out.
    f.canvas.clear();
    QString none = text;
    PRINT_Verif_Libelles(f.ctx, 2, text, none, 0, 40, 0.3, 0, y);
    EXPECT_TRUE(f.canvas.texts().isEmpty());
    EXPECT_EQ(f.ctx.blocksCut, 3);
}
