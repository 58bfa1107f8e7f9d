// The person grid's cell editor on long values, driven by real keys on the real window: each key
// sequence is applied to values of 4,097, 8,200 and 100,000 characters (and one with an emoji
// across the 4,096th character), and the board file read back must hold what a plain editor gives
// for the same edit (worked out here on a QString), which is also what the editor showed before
// Enter. The clipboard, the mouse, the wheel and a screen reader's calls reach the whole value.
#include "WindowDriver.h"
#include "../support/LongWords.h"

#include "mainwindow/grid/PersonCellEditor.h"
#include "platform/grid/widgets/WholeLineEdit.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {

// Words, `chars` characters long, ending on a letter.
QString wordsOf(qsizetype chars)
{
    return testsupport::longWords(chars, QChar(u'x'));
}

// A key pressed, or a text typed.
struct Key {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = {};
    QString typed;
    int times = 1;
};
Key k(Qt::Key key, Qt::KeyboardModifiers mods = {}, int times = 1) { return {key, mods, {}, times}; }
Key typed(const QString &t) { return {Qt::Key_unknown, {}, t, 1}; }
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;

// The start of the word before `at`, as a plain editor's Ctrl+Left finds it (blanks, then letters).
qsizetype wordStartBefore(const QString &v, qsizetype at)
{
    while (at > 0 && v.at(at - 1).isSpace())
        --at;
    while (at > 0 && !v.at(at - 1).isSpace())
        --at;
    return at;
}
// The start of the next word after `at`, as Ctrl+Right finds it (letters, then blanks).
qsizetype nextWordStart(const QString &v, qsizetype at)
{
    while (at < v.size() && !v.at(at).isSpace())
        ++at;
    while (at < v.size() && v.at(at).isSpace())
        ++at;
    return at;
}

// Where `count` characters from `at` end (a surrogate pair is one character), forward or back.
qsizetype charsOn(const QString &v, qsizetype at, qsizetype count, int step)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (step > 0 && at < v.size())
            at += v.at(at).isHighSurrogate() ? 2 : 1;
        else if (step < 0 && at > 0)
            at -= v.at(at - 1).isLowSurrogate() ? 2 : 1;
    }
    return at;
}

struct Sequence {
    const char *what;
    QList<Key> keys;
    std::function<QString(const QString &)> expected; // a plain editor's result on the value
};

class LongValuesEdit : public WindowDriver {
protected:
    PersonGridView *gridView() { return window->gridView(); }
    // Starts on a board whose Martin holds `value` in column 3, the editor opened on it by F2.
    QWidget *openOn(const QString &value)
    {
        if (window) {
            window->close();
            window.reset();
        }
        startWith({{"Martin", "Paul", "6A", value}, {"Durand", "Anne", "5B", "Paris"}});
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        select(rowOf(u("Martin")), 3);
        gridView()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(gridView(), Qt::Key_F2);
        QWidget *box = window->cellEditor()->box();
        return box && box->isVisible() && box->hasFocus() ? box : nullptr;
    }
    void press(const QList<Key> &keys)
    {
        for (const Key &key : keys)
            for (int i = 0; i < key.times; ++i) {
                QWidget *at = QApplication::focusWidget();
                if (!key.typed.isEmpty())
                    QTest::keyClicks(at, key.typed);
                else
                    QTest::keyClick(at, key.key, key.mods);
            }
    }
    QString stored() { return cellOf(saved(), u("Martin*Paul"), 3); }
};

} // namespace

TEST_F(LongValuesEdit, EveryKeyActsOnTheWholeValueAndWhatIsShownIsStored)
{
    const QString clip = QString(200000, u'P');
    const QList<Sequence> sequences = {
        {"F2, Shift+Home, Delete", {k(Qt::Key_Home, Shift), k(Qt::Key_Delete)}, [](const QString &) { return QString(); }},
        {"Ctrl+Home, Shift+End, R", {k(Qt::Key_Home, Ctrl), k(Qt::Key_End, Shift), typed(u("R"))},
         [](const QString &) { return u("R"); }},
        {"Ctrl+A, Shift+Left, Delete", {k(Qt::Key_A, Ctrl), k(Qt::Key_Left, Shift), k(Qt::Key_Delete)},
         [](const QString &v) { return v.right(1); }},
        {"Ctrl+Backspace at the end", {k(Qt::Key_Backspace, Ctrl)},
         [](const QString &v) { return v.left(wordStartBefore(v, v.size())).trimmed(); }},
        {"Ctrl+Home, Ctrl+Right, X", {k(Qt::Key_Home, Ctrl), k(Qt::Key_Right, Ctrl), typed(u("X"))},
         [](const QString &v) { return QString(v).insert(nextWordStart(v, 0), u'X'); }},
        {"Ctrl+Home, Q", {k(Qt::Key_Home, Ctrl), typed(u("Q"))}, [](const QString &v) { return u("Q") + v; }},
        {"Ctrl+Home, Right, Q (the Right stays in the cell)", {k(Qt::Key_Home, Ctrl), k(Qt::Key_Right), typed(u("Q"))},
         [](const QString &v) { return QString(v).insert(1, u'Q'); }},
        {"Home, Ctrl+End, E", {k(Qt::Key_Home), k(Qt::Key_End, Ctrl), typed(u("E"))},
         [](const QString &v) { return v + u("E"); }},
        {"Ctrl+Shift+Home, Delete", {k(Qt::Key_Home, Ctrl | Shift), k(Qt::Key_Delete)},
         [](const QString &) { return QString(); }},
        {"Ctrl+Home, Ctrl+Shift+End, Backspace", {k(Qt::Key_Home, Ctrl), k(Qt::Key_End, Ctrl | Shift), k(Qt::Key_Backspace)},
         [](const QString &) { return QString(); }},
        {"Ctrl+Home, Shift+Right x5000, Delete", {k(Qt::Key_Home, Ctrl), k(Qt::Key_Right, Shift, 5000), k(Qt::Key_Delete)},
         [](const QString &v) { return v.mid(charsOn(v, 0, 5000, 1)).trimmed(); }},
        {"Shift+Left x4500, Backspace", {k(Qt::Key_Left, Shift, 4500), k(Qt::Key_Backspace)},
         [](const QString &v) { return v.left(charsOn(v, v.size(), 4500, -1)).trimmed(); }},
        {"Ctrl+Home, Delete x4200, Z", {k(Qt::Key_Home, Ctrl), k(Qt::Key_Delete, {}, 4200), typed(u("Z"))},
         [](const QString &v) { return u("Z") + v.mid(charsOn(v, 0, 4200, 1)); }},
        {"Ctrl+Home, Ctrl+Right, Ctrl+V of 200,000 characters",
         {k(Qt::Key_Home, Ctrl), k(Qt::Key_Right, Ctrl), k(Qt::Key_V, Ctrl)},
         [clip](const QString &v) { return QString(v).insert(nextWordStart(v, 0), clip); }},
    };
    // An emoji stands across the 4,096th character (its two halves the 4,096th and 4,097th).
    const QString emoji = QString(4095, u'a') + u("\U0001F600") + wordsOf(5000);
    const QList<QString> values = {wordsOf(4097), wordsOf(8200), wordsOf(100000), emoji};
    for (const QString &value : values) {
        for (const Sequence &s : sequences) {
            SCOPED_TRACE(std::string(s.what) + " on " + std::to_string(value.size()) + " characters");
            QApplication::clipboard()->setText(clip);
            QWidget *box = openOn(value);
            ASSERT_TRUE(box);
            EXPECT_EQ(window->cellEditor()->text(), value);
            press(s.keys);
            const QString want = s.expected(value);
            const QString shown = window->cellEditor()->text();
            EXPECT_TRUE(shown.trimmed() == want) << "shown " << shown.size() << ", a plain editor " << want.size();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            const QString file = stored();
            EXPECT_EQ(file.size(), want.size());
            EXPECT_TRUE(file == want);
            EXPECT_TRUE(grid().TextMatrix(rowOf(u("Martin")), 3) == want);
        }
    }
}

TEST_F(LongValuesEdit, AnEmojiAcrossTheWindowsEdgeIsMovedOverAndDeletedWhole)
{
    const QString value = QString(4095, u'a') + u("\U0001F600") + wordsOf(5000);
    ASSERT_TRUE(openOn(value));
    // Ctrl+Home, then Shift+Right 4,096 times: the 4,095 letters and the emoji, never half of it.
    press({k(Qt::Key_Home, Ctrl), k(Qt::Key_Right, Shift, 4096), k(Qt::Key_Delete)});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(stored() == value.mid(4097));
    // From the end, Backspace across the emoji: the letters after it, then the emoji whole.
    ASSERT_TRUE(openOn(value));
    press({k(Qt::Key_Home, Ctrl), k(Qt::Key_Right, {}, 4096), k(Qt::Key_Backspace)});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(stored() == QString(value).remove(4095, 2));
}

TEST_F(LongValuesEdit, TheClipboardTheMouseAndAScreenReaderReachTheWholeValue)
{
    for (const qsizetype n : {qsizetype(8200), qsizetype(100000)}) {
        SCOPED_TRACE(n);
        const QString value = wordsOf(n);
        // Select all and copy, by the keys and by the context menu: the whole value.
        QWidget *box = openOn(value);
        ASSERT_TRUE(box);
        QApplication::clipboard()->clear();
        press({k(Qt::Key_A, Ctrl), k(Qt::Key_C, Ctrl)});
        EXPECT_TRUE(QApplication::clipboard()->text() == value);
        auto *whole = qobject_cast<WholeLineEdit *>(box);
        ASSERT_TRUE(whole) << "a long value is edited in a box that holds it whole";
        QApplication::clipboard()->clear();
        whole->setCursorPosition(10);
        std::unique_ptr<QMenu> menu(whole->createContextMenu());
        QAction *all = nullptr, *copy = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text().remove(u'&') == u("Tout sélectionner"))
                all = a;
            if (a->text().remove(u'&') == u("Copier"))
                copy = a;
        }
        ASSERT_TRUE(all && copy);
        all->trigger();
        menu.reset(whole->createContextMenu());
        for (QAction *a : menu->actions())
            if (a->text().remove(u'&') == u("Copier"))
                a->trigger();
        menu.reset(); // before its box goes with the window
        EXPECT_TRUE(QApplication::clipboard()->text() == value);

        // After End, a double click on the word under the middle of the box, then Delete: that
        // word (far past the 4,096th character) leaves the value.
        press({k(Qt::Key_End)});
        const QPoint middle = box->rect().center();
        const qsizetype at = whole->positionAt(middle);
        EXPECT_GT(at, n - 400);
        QTest::mouseDClick(box, Qt::LeftButton, {}, middle);
        qsizetype from = at, to = at;
        while (from > 0 && !value.at(from - 1).isSpace())
            --from;
        while (to < value.size() && !value.at(to).isSpace())
            ++to;
        if (value.at(at).isSpace()) { // on a blank: the blank
            from = at;
            to = at + 1;
        }
        EXPECT_EQ(whole->selectedText(), value.mid(from, to - from));
        press({k(Qt::Key_Delete)});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(stored() == QString(value).remove(from, to - from).trimmed());

        // The wheel carries the view back to the start; a click there puts the caret before the
        // first letter.
        box = openOn(value);
        whole = qobject_cast<WholeLineEdit *>(box);
        ASSERT_TRUE(whole);
        for (int i = 0; i < 3000 && whole->firstShown() > 0; ++i) {
            QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * 100), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        }
        EXPECT_EQ(whole->firstShown(), 0);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(1, box->height() / 2));
        press({typed(u("W"))});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(stored() == u("W") + value);

        // A screen reader: the whole value, its caret and selection at their places in it, and its
        // edits made on it.
        box = openOn(value);
        QAccessibleInterface *acc = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(acc && acc->textInterface() && acc->editableTextInterface());
        QAccessibleTextInterface *t = acc->textInterface();
        EXPECT_EQ(t->characterCount(), n);
        EXPECT_EQ(t->cursorPosition(), n);
        t->setCursorPosition(5000);
        EXPECT_EQ(t->cursorPosition(), 5000);
        int s = 0, e = 0;
        const int lastWord = int(value.lastIndexOf(u' ')) + 1;
        EXPECT_EQ(t->textAtOffset(lastWord, QAccessible::WordBoundary, &s, &e), value.mid(lastWord));
        EXPECT_EQ(s, lastWord);
        EXPECT_TRUE(t->text(0, int(n)) == value);
        t->setSelection(0, 2, int(n) - 2);
        press({k(Qt::Key_Delete)});
        acc->editableTextInterface()->insertText(2, u("-"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(stored() == value.left(2) + u("-") + value.right(2));
    }
}

TEST_F(LongValuesEdit, EscAndAnEditThatChangesNothingKeepTheValueByteForByte)
{
    const QString blanks = wordsOf(8200) + u("\u00a0\t");
    for (const QString &value : {blanks, u("Lyon\u00a0"), wordsOf(100000)}) {
        SCOPED_TRACE(value.size());
        ASSERT_TRUE(openOn(value));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(stored() == value) << "F2, Enter";
        ASSERT_TRUE(openOn(value));
        press({k(Qt::Key_A, Ctrl), typed(u("tout autre"))});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(stored() == value) << "F2, an edit, Esc";
        EXPECT_TRUE(grid().TextMatrix(rowOf(u("Martin")), 3) == value);
    }
}

TEST_F(LongValuesEdit, AScreenReaderHearsThatACellsValueIsCut)
{
    const QString value = wordsOf(100000);
    ASSERT_TRUE(openOn(value));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QAbstractItemModel *model = gridView()->model();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(gridView());
    ASSERT_TRUE(table && table->tableInterface());
    QString heard, plain;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == u("Martin"))
            if (QAccessibleInterface *cell = table->tableInterface()->cellAt(r, 3))
                heard = cell->text(QAccessible::Name);
        if (model->index(r, 0).data().toString() == u("Durand"))
            if (QAccessibleInterface *cell = table->tableInterface()->cellAt(r, 3))
                plain = cell->text(QAccessible::Name);
    }
    // Cut after a whole word, and said to be cut, with the value's length.
    ASSERT_TRUE(heard.endsWith(u(" caractères sur 100000)"))) << heard.right(80).toStdString();
    const qsizetype mark = heard.indexOf(u(" … (valeur coupée"));
    ASSERT_GT(mark, 900);
    EXPECT_TRUE(value.startsWith(heard.left(mark)));
    EXPECT_TRUE(value.at(mark).isSpace()) << "cut after a whole word";
    EXPECT_EQ(plain, u("Paris")); // a short value is heard as it is
}

TEST_F(LongValuesEdit, AnEscThatReachesAClosedEditorGivesNothingBackToTheNextEdit)
{
    ASSERT_TRUE(openOn(u("Lyon")));
    // Left at the start of the text ends the edit; an Esc that still reaches the closed editor...
    press({k(Qt::Key_Home), k(Qt::Key_Left)});
    ASSERT_FALSE(window->cellEditor()->isOpen());
    QTest::keyClick(window->txtEdit(), Qt::Key_Escape);
    // ... leaves nothing behind: the next edit stores what is typed.
    select(rowOf(u("Durand")), 3);
    gridView()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(gridView(), Qt::Key_F2);
    press({k(Qt::Key_End), typed(u("!"))});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(cellOf(saved(), u("Durand*Anne"), 3), u("Paris!"));
    EXPECT_EQ(cellOf(saved(), u("Martin*Paul"), 3), u("Lyon"));
}
