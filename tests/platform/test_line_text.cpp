// The text of a one-line editor (LineText): moves by character never split a surrogate pair or a
// letter from its accents, word moves and deletions stop where a plain editor's do, and undo and
// redo give the texts back exactly.
#include "platform/grid/LineText.h"

#include <gtest/gtest.h>

using namespace ombrix;

namespace {
QString u(const char16_t *s) { return QString::fromUtf16(s); }
} // namespace

TEST(LineText, CharacterMovesStepOverPairsAndAccentsWhole)
{
    const struct {
        const char *what;
        QString text;
        QList<qsizetype> stops; // every place the caret stops, from the start
    } cases[] = {
        {"an emoji (two halves)", u(u"a\U0001F600b"), {0, 1, 3, 4}},
        {"a letter and a combining accent", u(u"e\u0301t"), {0, 2, 3}},
        {"a thumb with its skin tone", u(u"\U0001F44D\U0001F3FDx"), {0, 4, 5}},
        {"two faces joined", u(u"\U0001F468\u200D\U0001F469!"), {0, 5, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LineText t;
        t.setText(c.text);
        t.moveTo(0);
        QList<qsizetype> forward{0};
        while (t.cursor() < t.size()) {
            t.moveChar(1, false);
            forward << t.cursor();
        }
        EXPECT_EQ(forward, c.stops);
        QList<qsizetype> back{t.cursor()};
        while (t.cursor() > 0) {
            t.moveChar(-1, false);
            back.prepend(t.cursor());
        }
        EXPECT_EQ(back, c.stops);
        // A position inside a character is taken back to its start.
        for (qsizetype at = 0; at <= c.text.size(); ++at) {
            t.moveTo(at);
            EXPECT_TRUE(c.stops.contains(t.cursor())) << at;
        }
    }
}

TEST(LineText, WordMovesAndDeletionsStopAtWordStarts)
{
    LineText t;
    t.setText(QStringLiteral("élève  classe, année"));
    t.moveTo(0);
    t.moveWord(1, false);
    EXPECT_EQ(t.cursor(), 7); // after the blanks, on "classe"
    t.moveWord(1, false);
    EXPECT_EQ(t.cursor(), 13); // on the comma
    t.moveWord(1, false);
    EXPECT_EQ(t.cursor(), 15);
    t.moveWord(1, true);
    EXPECT_EQ(t.selectedText(), QStringLiteral("année"));
    t.moveTo(t.size());
    EXPECT_TRUE(t.deleteWordBack());
    EXPECT_EQ(t.text(), QStringLiteral("élève  classe, "));
    t.moveTo(0);
    EXPECT_TRUE(t.deleteWordForward());
    EXPECT_EQ(t.text(), QStringLiteral("classe, "));
    EXPECT_EQ(t.wordAround(3), std::make_pair(qsizetype(0), qsizetype(6)));
}

TEST(LineText, EditsUndoAndRedoGiveTheTextsBackExactly)
{
    const QString start = QString(10000, u'a') + u(u"\U0001F600") + QStringLiteral(" fin\r\n");
    LineText t;
    t.setText(start);
    t.moveTo(5);
    t.insert(QStringLiteral("x"));
    t.insert(QStringLiteral("y")); // typed after it: undone with it
    EXPECT_EQ(t.text(), QString(start).insert(5, QStringLiteral("xy")));
    t.setSelection(2, t.size() - 2);
    EXPECT_TRUE(t.del());
    EXPECT_EQ(t.text(), start.left(2) + start.right(2));
    t.moveTo(t.size());
    EXPECT_TRUE(t.backspace());
    EXPECT_EQ(t.lastChange().removed, QStringLiteral("\n"));
    EXPECT_TRUE(t.undo());
    EXPECT_TRUE(t.undo());
    EXPECT_EQ(t.text(), QString(start).insert(5, QStringLiteral("xy")));
    EXPECT_TRUE(t.undo());
    EXPECT_EQ(t.text(), start);
    EXPECT_FALSE(t.undo());
    EXPECT_TRUE(t.redo());
    EXPECT_TRUE(t.redo());
    EXPECT_EQ(t.text(), start.left(2) + start.right(2));
    // Backspace after an emoji takes it whole.
    t.setText(QStringLiteral("a") + u(u"\U0001F600"));
    EXPECT_TRUE(t.backspace());
    EXPECT_EQ(t.text(), QStringLiteral("a"));
}
