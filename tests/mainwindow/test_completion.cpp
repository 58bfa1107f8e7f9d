// Completion in the person grid's in-cell editor, driven by real key presses: the typed letters, then
// the rest of a known value selected, so that the next key replaces the proposal.
#include "WindowFixture.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {
void press(QWidget *w, char k)
{
    if (k == '\b')
        QTest::keyClick(w, Qt::Key_Backspace);
    else if (k == '\x7f')
        QTest::keyClick(w, Qt::Key_Delete);
    else
        QTest::keyClick(w, k);
    QApplication::processEvents();
}
} // namespace

TEST_F(WindowTest, TypingOverACompletionReplacesTheProposedRest)
{
    struct Case {
        const char *name;
        const char *keys; // the first lands on the grid and opens the editor, the others on the editor;
                          // "\b" is Backspace, "\x7f" Delete
        const char *text;
        const char *selected;
    };
    const Case cases[] = {
        {"first letter", "C", "CM1", "M1"},
        {"second letter", "CM", "CM1", "1"},
        {"a letter the value does not hold", "CM2", "CM2", ""},
        {"whole value typed", "CM1", "CM1", ""},
        {"Delete drops the proposal", "C\x7f", "C", ""},
        {"Backspace drops the proposal", "CM\b", "CM", ""},
        {"nothing to propose", "XY", "XY", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
        // A first value typed and committed makes the column's list hold "CM1".
        typeInCell(rowOf(u("Martin")), 2, u("CM1"));
        key(editor(), Qt::Key_Return);
        ASSERT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2), u("CM1"));

        clickCell(rowOf(u("Durand")), 2);
        press(view(), c.keys[0]);
        ASSERT_TRUE(editor()->isVisible());
        for (const char *k = c.keys + 1; *k; ++k)
            press(editor(), *k);
        EXPECT_EQ(editor()->text(), u(c.text));
        EXPECT_EQ(editor()->selectedText(), u(c.selected));
        // What the editor shows is what Enter writes.
        key(editor(), Qt::Key_Return);
        EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 2), u(c.text));
    }
}

TEST_F(WindowTest, TheTypedLettersKeepTheirCaseAndTheRestIsWrittenAsTheListHoldsIt)
{
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    typeInCell(rowOf(u("Martin")), 2, u("Paris"));
    key(editor(), Qt::Key_Return);
    clickCell(rowOf(u("Durand")), 2);
    press(view(), 'p');
    press(editor(), 'A');
    EXPECT_EQ(editor()->text(), u("pAris"));
    EXPECT_EQ(editor()->selectedText(), u("ris"));
}
