// A text box editing a text of any length: the box holds a window of a long text, and whatever keys
// the user presses, the whole text is what they made of it: what they did not touch stays, whether
// the caret crossed the window's edges, went to the ends, or the whole text was selected.
#include "platform/grid/widgets/LongTextInBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace ombrix;

namespace {

constexpr qsizetype kWindow = LongTextInBox::kWindowChars;

// A text whose every word is told apart from its neighbours ("w<number> " repeated), so that a
// character lost, doubled or moved shows.
QString numbered(qsizetype atLeast)
{
    QString t;
    for (int i = 0; t.size() < atLeast; ++i)
        t += u'w' + QString::number(i) + u' ';
    return t;
}

struct Box {
    QLineEdit edit;
    LongTextInBox text{&edit};
    Box()
    {
        edit.setMaxLength(std::numeric_limits<int>::max());
        edit.resize(200, 24);
        edit.show();
        edit.setFocus();
    }
    void keys(Qt::Key k, int times = 1, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&edit, k, m);
    }
};

} // namespace

TEST(LongTextInBox, TheBoxHoldsAWindowAndTheTextStaysWhole)
{
    const QString whole = numbered(600000);
    Box b;
    int changes = 0;
    QObject::connect(&b.edit, &QLineEdit::textChanged, [&changes] { ++changes; });
    b.text.setText(whole);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(b.text.windowed());
    EXPECT_LE(b.edit.text().size(), 2 * kWindow);
    // The end shows, the caret after it.
    EXPECT_TRUE(whole.endsWith(b.edit.text()));
    EXPECT_EQ(b.text.cursorPosition(), whole.size());
    EXPECT_EQ(b.text.size(), whole.size());
    EXPECT_EQ(b.text.text(), whole);
    // The same text again changes nothing; another text is announced.
    b.text.setText(whole);
    EXPECT_EQ(changes, 1);
    b.text.setText(whole.chopped(1) + u'x');
    EXPECT_EQ(changes, 2);
    // A short text is the box's own.
    b.text.setText(QStringLiteral("Martin"));
    EXPECT_FALSE(b.text.windowed());
    EXPECT_EQ(b.edit.text(), QStringLiteral("Martin"));
    EXPECT_EQ(b.text.text(), QStringLiteral("Martin"));
}

TEST(LongTextInBox, KeysEditTheWholeText)
{
    const QString whole = numbered(60000);
    const qsizetype n = whole.size();
    QApplication::clipboard()->setText(QStringLiteral("collé"));
    struct Case {
        const char *name;
        std::function<void(Box &)> keys;
        QString expected;
        qsizetype caret;
    };
    const Case cases[] = {
        {"nothing", [](Box &) {}, whole, n},
        {"a letter at the end", [](Box &b) { QTest::keyClicks(&b.edit, QStringLiteral("xy")); }, whole + "xy", n + 2},
        {"Backspace at the end", [](Box &b) { b.keys(Qt::Key_Backspace, 3); }, whole.chopped(3), n - 3},
        {"Left across the window's edge, then a letter",
         [](Box &b) {
             b.keys(Qt::Key_Left, int(kWindow + kWindow / 2));
             QTest::keyClicks(&b.edit, QStringLiteral("x"));
         },
         whole.first(n - kWindow - kWindow / 2) + u'x' + whole.sliced(n - kWindow - kWindow / 2), n - kWindow - kWindow / 2 + 1},
        {"Backspace across the window's edge",
         [](Box &b) { b.keys(Qt::Key_Backspace, int(kWindow + kWindow / 2)); }, whole.chopped(kWindow + kWindow / 2),
         n - kWindow - kWindow / 2},
        {"Home, then a letter",
         [](Box &b) {
             b.keys(Qt::Key_Home);
             QTest::keyClicks(&b.edit, QStringLiteral("x"));
         },
         u'x' + whole, 1},
        {"Home, Delete, End, a letter",
         [](Box &b) {
             b.keys(Qt::Key_Home);
             b.keys(Qt::Key_Delete, 2);
             b.keys(Qt::Key_End);
             QTest::keyClicks(&b.edit, QStringLiteral("z"));
         },
         whole.sliced(2) + u'z', n - 1},
        {"Home, Right across the window's edge, Delete",
         [](Box &b) {
             b.keys(Qt::Key_Home);
             b.keys(Qt::Key_Right, int(kWindow + kWindow / 2));
             b.keys(Qt::Key_Delete);
         },
         whole.first(kWindow + kWindow / 2) + whole.sliced(kWindow + kWindow / 2 + 1), kWindow + kWindow / 2},
        {"words to the left across the edge",
         [](Box &b) {
             b.keys(Qt::Key_Left, 1000, Qt::ControlModifier);
             QTest::keyClicks(&b.edit, QStringLiteral("|"));
         },
         QString(), -1},
        {"select all, a letter", [](Box &b) {
             b.keys(Qt::Key_A, 1, Qt::ControlModifier);
             QTest::keyClicks(&b.edit, QStringLiteral("x"));
         },
         QStringLiteral("x"), 1},
        {"select all, Delete", [](Box &b) {
             b.keys(Qt::Key_A, 1, Qt::ControlModifier);
             b.keys(Qt::Key_Delete);
         },
         QString(), 0},
        {"select all, then a move: nothing replaced",
         [](Box &b) {
             b.keys(Qt::Key_A, 1, Qt::ControlModifier);
             b.keys(Qt::Key_Left);
             b.keys(Qt::Key_Backspace);
         },
         QString(), -2},
        {"select all, paste", [](Box &b) {
             b.keys(Qt::Key_A, 1, Qt::ControlModifier);
             b.keys(Qt::Key_V, 1, Qt::ControlModifier);
         },
         QStringLiteral("collé"), 5},
        {"Shift+Left selects across the edge, Delete",
         [](Box &b) {
             b.keys(Qt::Key_Left, int(kWindow));
             b.keys(Qt::Key_Left, int(kWindow / 2), Qt::ShiftModifier);
             b.keys(Qt::Key_Delete);
         },
         whole.first(n - kWindow - kWindow / 2) + whole.sliced(n - kWindow), n - kWindow - kWindow / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Box b;
        b.text.setText(whole);
        c.keys(b);
        EXPECT_LE(b.edit.text().size(), 2 * kWindow);
        if (c.caret == -1) {
            // Word moves stop at the words' starts: the bar stands at one.
            const QString got = b.text.text();
            ASSERT_EQ(got.size(), n + 1);
            const qsizetype at = got.indexOf(u'|');
            EXPECT_EQ(got.first(at) + got.sliced(at + 1), whole);
            EXPECT_LT(at, n - kWindow);
            EXPECT_TRUE(got[at - 1] == u' ' && got[at + 1] == u'w') << at;
            continue;
        }
        if (c.caret == -2) {
            // The move ended the whole selection: Backspace took one character before the caret.
            EXPECT_EQ(b.text.size(), n - 1);
            continue;
        }
        EXPECT_EQ(b.text.size(), c.expected.size());
        EXPECT_TRUE(b.text.text() == c.expected);
        EXPECT_EQ(b.text.cursorPosition(), c.caret);
    }
}

// The clipboard: Ctrl+C and Ctrl+X of the whole selection take the whole text; a long paste goes in
// whole and the box keeps a window; a long text come in some other way (a drop) gets a window.
TEST(LongTextInBox, TheClipboardTakesAndGivesTheWholeText)
{
    const QString whole = numbered(200000);
    {
        Box b;
        b.text.setText(whole);
        b.keys(Qt::Key_A, 1, Qt::ControlModifier);
        b.keys(Qt::Key_C, 1, Qt::ControlModifier);
        EXPECT_TRUE(QApplication::clipboard()->text() == whole);
        EXPECT_TRUE(b.text.text() == whole);
        QApplication::clipboard()->setText(QString());
        b.keys(Qt::Key_A, 1, Qt::ControlModifier);
        b.keys(Qt::Key_X, 1, Qt::ControlModifier);
        EXPECT_TRUE(QApplication::clipboard()->text() == whole);
        EXPECT_TRUE(b.text.text().isEmpty());
    }
    {
        // Pasted into a short text, between its words.
        Box b;
        b.text.setText(QStringLiteral("début fin"));
        b.keys(Qt::Key_Left, 3);
        QApplication::clipboard()->setText(whole);
        int changes = 0;
        QObject::connect(&b.edit, &QLineEdit::textChanged, [&changes] { ++changes; });
        b.keys(Qt::Key_V, 1, Qt::ControlModifier);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(b.text.windowed());
        EXPECT_LE(b.edit.text().size(), 2 * kWindow);
        EXPECT_TRUE(b.text.text() == QStringLiteral("début ") + whole + QStringLiteral("fin"));
        EXPECT_EQ(b.text.cursorPosition(), 6 + whole.size());
        QTest::keyClicks(&b.edit, QStringLiteral("!"));
        EXPECT_TRUE(b.text.text() == QStringLiteral("début ") + whole + QStringLiteral("!fin"));
    }
    {
        // Put into the box by another way than the keys: a window once the change is over.
        Box b;
        b.text.setText(QStringLiteral("abc"));
        b.edit.insert(whole);
        QCoreApplication::processEvents();
        EXPECT_TRUE(b.text.windowed());
        EXPECT_LE(b.edit.text().size(), 2 * kWindow);
        EXPECT_TRUE(b.text.text() == QStringLiteral("abc") + whole);
        EXPECT_EQ(b.text.cursorPosition(), 3 + whole.size());
    }
    {
        // A selection set in the whole text's positions, far from the window.
        Box b;
        b.text.setText(whole);
        b.text.setSelection(10, 5);
        EXPECT_EQ(b.edit.selectedText(), whole.sliced(10, 5));
        EXPECT_EQ(b.text.cursorPosition(), 15);
        QTest::keyClicks(&b.edit, QStringLiteral("#"));
        EXPECT_TRUE(b.text.text() == whole.first(10) + u'#' + whole.sliced(15));
    }
}
