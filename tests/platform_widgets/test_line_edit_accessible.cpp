// What a screen reader gets from a line box: its text read whole (one attribute run over the whole
// text, the last word and sentence answered at the end of the text, where a select-all leaves the
// caret), and what the box said before kept (a password never given, the placeholder as description,
// the label's text as name, a read-only box told so, selections and edits passed on).
#include "platform/access/LineEditAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace ombrix;

namespace {

class LineEditAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installLineEditAccessible();
        form = new QFormLayout(&window);
    }
    // A box holding `value`, labelled "Ville", shown in the window.
    QLineEdit *box(const QString &value)
    {
        auto *b = new QLineEdit(value);
        form->addRow(QStringLiteral("Ville"), b);
        window.show();
        QApplication::processEvents();
        return b;
    }
    static QAccessibleTextInterface *textOf(QWidget *w)
    {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
        return i ? i->textInterface() : nullptr;
    }

    QWidget window;
    QFormLayout *form = nullptr;
};

} // namespace

TEST_F(LineEditAccessibleTest, TheTextIsOneRunAndItsEndIsAnswered)
{
    struct Case {
        const char *value;
        const char *lastWord;
    };
    for (const Case &c : {Case{"classe.pdf", "pdf"}, Case{"25", "25"}, Case{"Visagerie", "Visagerie"},
                          Case{"Saint-Genis Laval", "Laval"}, Case{"L", "L"}}) {
        SCOPED_TRACE(c.value);
        QLineEdit *b = box(QString::fromUtf8(c.value));
        QAccessibleTextInterface *text = textOf(b);
        ASSERT_NE(text, nullptr);
        const int count = int(b->text().size());
        bool oneRun = true;
        for (int at = 0; at < count; ++at) {
            int start = -1, end = -1;
            EXPECT_TRUE(text->attributes(at, &start, &end).isEmpty());
            oneRun = oneRun && start == 0 && end == count;
        }
        // Asked only when the runs are right: the toolkit's own box searches forever at the end.
        ASSERT_TRUE(oneRun) << "the attribute runs do not cover the text";
        b->selectAll(); // the caret after the last character
        for (int at : {count, -1, -2}) {
            SCOPED_TRACE(at);
            int start = -1, end = -1;
            EXPECT_EQ(text->textAtOffset(at, QAccessible::WordBoundary, &start, &end), QString::fromUtf8(c.lastWord));
            EXPECT_EQ(end, count);
            EXPECT_EQ(text->textAtOffset(at, QAccessible::SentenceBoundary, &start, &end), b->text());
            EXPECT_EQ(text->textAtOffset(at, QAccessible::LineBoundary, &start, &end), b->text());
        }
        int start = -1, end = -1;
        EXPECT_EQ(text->textAtOffset(count - 1, QAccessible::CharBoundary, &start, &end), b->text().right(1));
        EXPECT_EQ(text->textBeforeOffset(count, QAccessible::CharBoundary, &start, &end), b->text().right(1));
    }
}

TEST_F(LineEditAccessibleTest, APasswordIsNeverGiven)
{
    QLineEdit *b = box(QStringLiteral("secret"));
    b->setEchoMode(QLineEdit::Password);
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(b);
    QAccessibleTextInterface *text = i->textInterface();
    EXPECT_TRUE(i->state().passwordEdit);
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("******"));
    EXPECT_TRUE(text->text(0, 6).isEmpty());
    int start = 0, end = 0;
    EXPECT_TRUE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end).isEmpty());
    EXPECT_EQ(start, -1);
    EXPECT_TRUE(text->textAfterOffset(0, QAccessible::CharBoundary, &start, &end).isEmpty());
    EXPECT_TRUE(text->textBeforeOffset(6, QAccessible::WordBoundary, &start, &end).isEmpty());
    b->setEchoMode(QLineEdit::NoEcho);
    EXPECT_NE(i->text(QAccessible::Value), QStringLiteral("******"));
    EXPECT_FALSE(i->text(QAccessible::Value).contains(QStringLiteral("secret")));
}

TEST_F(LineEditAccessibleTest, WhatTheBoxSaidIsKept)
{
    QLineEdit *b = box(QStringLiteral("Lyon"));
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::EditableText);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Ville"));
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("Lyon"));
    EXPECT_TRUE(i->state().editable);
    EXPECT_TRUE(i->state().selectableText);
    EXPECT_FALSE(i->state().readOnly);
    b->setReadOnly(true);
    EXPECT_TRUE(i->state().readOnly);
    b->setReadOnly(false);

    QLineEdit *empty = box(QString());
    empty->setPlaceholderText(QStringLiteral("Nom et/ou prénom"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(empty)->text(QAccessible::Description), QStringLiteral("Nom et/ou prénom"));

    // Selections and the caret, both ways.
    QAccessibleTextInterface *text = i->textInterface();
    text->setSelection(0, 1, 3);
    EXPECT_EQ(b->selectedText(), QStringLiteral("yo"));
    int start = -1, end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), QStringLiteral("yo"));
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    text->setCursorPosition(2);
    EXPECT_EQ(b->cursorPosition(), 2);
    EXPECT_EQ(text->cursorPosition(), 2);

    // Edits, and a value refused by the box's validator.
    QAccessibleEditableTextInterface *edit = i->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    edit->insertText(4, QStringLiteral(" 3"));
    EXPECT_EQ(b->text(), QStringLiteral("Lyon 3"));
    edit->replaceText(0, 4, QStringLiteral("Paris"));
    EXPECT_EQ(b->text(), QStringLiteral("Paris 3"));
    edit->deleteText(5, 7);
    EXPECT_EQ(b->text(), QStringLiteral("Paris"));
    QLineEdit *port = box(QStringLiteral("25"));
    port->setValidator(new QIntValidator(0, 65535, port));
    QAccessibleInterface *p = QAccessible::queryAccessibleInterface(port);
    p->setText(QAccessible::Value, QStringLiteral("Lyon"));
    EXPECT_EQ(port->text(), QStringLiteral("25"));
    p->setText(QAccessible::Value, QStringLiteral("587"));
    EXPECT_EQ(port->text(), QStringLiteral("587"));

    // The characters' places follow one another from left to right, inside the box.
    const QRect first = text->characterRect(0), second = text->characterRect(1);
    ASSERT_TRUE(first.isValid() && second.isValid());
    EXPECT_LT(first.left(), second.left());
    EXPECT_LE(std::abs(first.right() + 1 - second.left()), 1); // side by side, give or take a rounding
    const QRect inBox(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_TRUE(inBox.contains(first.center()));
    EXPECT_EQ(text->offsetAtPoint(second.center()), 1);
}

// A spin box speaks for its own box, which has no interface of its own (as with the toolkit's).
TEST_F(LineEditAccessibleTest, ASpinBoxsOwnBoxIsLeftToTheSpinBox)
{
    QSpinBox spin;
    auto *own = spin.findChild<QLineEdit *>(QStringLiteral("qt_spinbox_lineedit"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(lineEditAccessible(QStringLiteral("QLineEdit"), own), nullptr);
    EXPECT_EQ(lineEditAccessible(QStringLiteral("QWidget"), box(QStringLiteral("Lyon"))), nullptr);
}
