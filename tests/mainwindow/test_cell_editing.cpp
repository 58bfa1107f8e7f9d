// The person grid's in-cell editor driven by keys and clicks: what reaches the grid and the board
// file for every way an edit can end, the duplicate refusal, Delete and its question.
#include "WindowFixture.h"

#include "mainwindow/grid/PersonCellEditor.h"
#include "platform/grid/widgets/WholeLineEdit.h"
#include "persons/NameSearch.h"

#include <QClipboard>
#include <QComboBox>

using namespace ombrix;
using namespace ombrix::test;

TEST_F(WindowTest, TypingAPersonInTheEmptyGridPutsItInTheBoardFile)
{
    start();
    boxes.clear();
    const QString path = board().Fichier_Courant();
    typeInCell(1, 0, u("dupont"));
    ASSERT_TRUE(editor()->isVisible());
    key(editor(), Qt::Key_Tab);
    EXPECT_FALSE(editor()->isVisible());
    typeInCell(rowOf(u("Dupont")), 1, u("jean"));
    key(editor(), Qt::Key_Return);
    const int r = rowOf(u("Dupont"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(grid().TextMatrix(r, 1), u("Jean"));
    // The board file on disk holds the person under its key.
    EXPECT_EQ(boardKeys(path), QStringList{u("Dupont*Jean")});
    EXPECT_EQ(personCell(path, u("Dupont*Jean"), 0), u("Dupont"));
    EXPECT_EQ(personCell(path, u("Dupont*Jean"), 1), u("Jean"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

// Every way of ending an edit of a free cell, with what the cell and the file hold afterwards.
TEST_F(WindowTest, EveryWayOfEndingAnEditCommitsOrDropsAsItShould)
{
    struct Case {
        const char *name;
        std::function<void(WindowTest &)> end;
        bool written;
    };
    const Case cases[] = {
        {"Enter", [](WindowTest &t) { t.key(t.editor(), Qt::Key_Return); }, true},
        {"Tab", [](WindowTest &t) { t.key(t.editor(), Qt::Key_Tab); }, true},
        {"Down", [](WindowTest &t) { t.key(t.editor(), Qt::Key_Down); }, true},
        {"Up", [](WindowTest &t) { t.key(t.editor(), Qt::Key_Up); }, true},
        {"Right at the end", [](WindowTest &t) { t.key(t.editor(), Qt::Key_Right); }, true},
        {"click in the search box",
         [](WindowTest &t) {
             QTest::mouseClick(t.window->search()->txtNom, Qt::LeftButton);
             t.window->search()->txtNom->setFocus(Qt::MouseFocusReason);
             QApplication::processEvents();
         },
         true},
        {"click on another cell", [](WindowTest &t) { t.clickCell(t.rowOf(u("Durand")), 3); }, true},
        {"Esc", [](WindowTest &t) { t.key(t.editor(), Qt::Key_Escape); }, false},
        {"a menu command", [](WindowTest &t) { t.trigger("Mnu_AllSel"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startWith({{u("Martin"), u("Paul"), u("avant")}, {u("Durand"), u("Anne")}});
        const int r = rowOf(u("Martin"));
        clickCell(r, 2);
        key(view(), Qt::Key_F2);
        ASSERT_TRUE(editor()->isVisible());
        editor()->selectAll();
        QTest::keyClicks(editor(), u("apres"));
        c.end(*this);
        EXPECT_FALSE(editor()->isVisible());
        const int rr = rowOf(u("Martin"));
        EXPECT_EQ(grid().TextMatrix(rr, 2), c.written ? u("apres") : u("avant"));
        EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 2), c.written ? u("apres") : u("avant"));
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
}

TEST_F(WindowTest, ArrowKeysCommitThenMoveAndStopAtTheEdges)
{
    startWith({{u("Alpha"), u("A")}, {u("Beta"), u("B")}, {u("Gamma"), u("C")}});
    // Down on the last row: committed, the row does not move, and a new empty row follows the person.
    const int last = grid().Rows() - 1;
    clickCell(last, 2);
    key(view(), Qt::Key_F2);
    QTest::keyClicks(editor(), u("x"));
    key(editor(), Qt::Key_Down);
    EXPECT_EQ(personCell(boardPath, u("Gamma*C"), 2), u("x"));
    EXPECT_EQ(grid().Rows(), last + 2);
    EXPECT_EQ(grid().Row(), last + 1);
    EXPECT_EQ(grid().Col(), 0);
    // Up from the new empty row removes it again.
    key(view(), Qt::Key_Up);
    EXPECT_EQ(grid().Rows(), last + 1);
    // Up on the first person row: committed, no move.
    clickCell(1, 3);
    key(view(), Qt::Key_F2);
    QTest::keyClicks(editor(), u("y"));
    key(editor(), Qt::Key_Up);
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(personCell(boardPath, u("Alpha*A"), 3), u("y"));
    // Left with the caret inside the text only moves the caret.
    clickCell(2, 3);
    key(view(), Qt::Key_F2);
    QTest::keyClicks(editor(), u("zz"));
    key(editor(), Qt::Key_Left);
    EXPECT_TRUE(editor()->isVisible());
    key(editor(), Qt::Key_Return);
    EXPECT_EQ(personCell(boardPath, u("Beta*B"), 3), u("zz"));
}

TEST_F(WindowTest, ADuplicatePersonIsRefusedWithItsMessageAndNothingIsWritten)
{
    startWith({{u("Martin"), u("Paul")}, {u("Martin"), u("Pierre")}});
    QFile f(boardPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const int r = rowOf(u("Martin")) + (grid().TextMatrix(rowOf(u("Martin")), 1) == u("Pierre") ? 0 : 1);
    ASSERT_EQ(grid().TextMatrix(r, 1), u("Pierre"));
    clickCell(r, 1);
    key(view(), Qt::Key_F2);
    editor()->selectAll();
    QTest::keyClicks(editor(), u("paul"));
    key(editor(), Qt::Key_Return);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, persons::duplicateMessage(u("Martin"), u("Paul")));
    EXPECT_EQ(grid().TextMatrix(r, 1), u("Pierre"));
    EXPECT_FALSE(editor()->isVisible());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(WindowTest, EscOnANameNormalisesItAgainWithoutAnyOtherChange)
{
    startWith({{u("martin"), u("paul")}});
    const int r = rowOf(u("Martin"));
    ASSERT_GT(r, 0);
    clickCell(r, 0);
    key(view(), Qt::Key_F2);
    QTest::keyClicks(editor(), u("zzz"));
    key(editor(), Qt::Key_Escape);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 0), u("Martin"));
    EXPECT_EQ(boardKeys(boardPath).size(), 1);
}

TEST_F(WindowTest, DeleteOnTheOnlyNameAsksAndNoPutsItBack)
{
    startWith({{u("Seul"), u("")}, {u("Autre"), u("Anne")}});
    const int r = rowOf(u("Seul"));
    clickCell(r, 0);
    boxes.queue(vbNo);
    key(view(), Qt::Key_Delete);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Etes-vous sûr de vouloir supprimer cette personne ?"));
    EXPECT_EQ(boxes.boxes()[0].style, vbYesNo + vbInformation + vbDefaultButton2);
    EXPECT_EQ(grid().TextMatrix(r, 0), u("Seul"));
    EXPECT_TRUE(boardKeys(boardPath).contains(u("Seul*")));

    boxes.clear();
    clickCell(rowOf(u("Seul")), 0);
    boxes.queue(vbYes);
    key(view(), Qt::Key_Delete);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(rowOf(u("Seul")), -1);
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_FALSE(boardKeys(boardPath).contains(u("Seul*")));
    EXPECT_TRUE(boardKeys(boardPath).contains(u("Autre*Anne")));
}

TEST_F(WindowTest, DeleteOnAFreeCellEmptiesItWithoutAQuestion)
{
    startWith({{u("Martin"), u("Paul"), u("3A")}});
    const int r = rowOf(u("Martin"));
    clickCell(r, 2);
    key(view(), Qt::Key_Delete);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2), u(""));
    EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 2), u(""));
    // The search panel is given the person's first name.
    EXPECT_EQ(window->search()->cboSearch->currentIndex(), 1);
    EXPECT_EQ(window->search()->txtNom->text(), u("Paul"));
}

TEST_F(WindowTest, FreeCellsOfARowWithoutNamesRefuseTyping)
{
    start();
    boxes.clear();
    clickCell(1, 2);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Vous devez d'abord saisir le nom ou le prénom de la personne\n"
                                       "avant de remplir les autres colonnes de la grille."));
    boxes.clear();
    grid().setCol(2);
    QTest::keyClicks(view(), u("a"));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(boardKeys(board().Fichier_Courant()).isEmpty());
}

TEST_F(WindowTest, CopyAndPasteACellThroughTheClipboard)
{
    startWith({{u("Martin"), u("Paul"), u("  3A  ")}, {u("Durand"), u("Anne")}});
    clickCell(rowOf(u("Martin")), 2);
    key(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u("3A"));
    EXPECT_FALSE(editor()->isVisible());
    clickCell(rowOf(u("Durand")), 2);
    key(view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(personCell(boardPath, u("Durand*Anne"), 2), u("3A"));
}

// Text pasted or typed with its accents as combining marks ("e" + U+0301) reaches the grid, the key
// and the board file composed: the same name as one typed with "é".
TEST_F(WindowTest, CombiningAccentsTypedOrPastedAreStoredComposed)
{
    startWith({{u("Petit"), u("Anne")}, {u("Durand"), u("Luc")}});
    QApplication::clipboard()->setText(u("Zoe\u0301"));
    clickCell(rowOf(u("Petit")), 1);
    key(view(), Qt::Key_V, Qt::ControlModifier);
    // A combining accent comes as a key of its own after its letter (a dead key or an input method).
    const auto typeAccent = [this](QWidget *w) {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, u("\u0301"), Qt::NoModifier);
        QApplication::processEvents();
    };
    typeInCell(rowOf(u("Durand")), 1, u("rene"));
    typeAccent(editor());
    key(editor(), Qt::Key_Return);
    typeInCell(rowOf(u("Durand")), 2, u("E"));
    typeAccent(editor());
    QTest::keyClicks(editor(), u("quipe"));
    ASSERT_EQ(editor()->text(), u("E\u0301quipe"));
    key(editor(), Qt::Key_Return);

    EXPECT_EQ(grid().TextMatrix(rowOf(u("Petit")), 1), u("Zoé"));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 1), u("René"));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 2), u("Équipe"));
    QStringList keys = boardKeys(boardPath);
    keys.sort();
    EXPECT_EQ(keys, QStringList({u("Durand*René"), u("Petit*Zoé")}));
    EXPECT_EQ(personCell(boardPath, u("Petit*Zoé"), 1), u("Zoé"));
    EXPECT_EQ(personCell(boardPath, u("Durand*René"), 2), u("Équipe"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

// Control characters in a pasted text cannot be kept by the board file: the grid leaves them out
// too, so that it shows what the file holds (and what the board shows once opened again). Tabs and
// line breaks, which the file keeps, stay.
TEST_F(WindowTest, PastedControlCharactersLeaveTheGridAsTheyLeaveTheFile)
{
    startWith({{u("Petit"), u("Anne")}, {u("Durand"), u("Luc")}});
    const struct {
        int col;
        QString pasted;
        QString kept;
    } cases[] = {
        {2, u("6A\u0001B"), u("6AB")},
        {2, u("\u001B[1mLyon\u0007"), u("[1mLyon")},
        {3, u("x\uFFFEy\u0008"), u("xy")},
        {3, u("deux\tmots"), u("deux\tmots")},
        {0, u("Pe\u0002tit"), u("Petit")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        QApplication::clipboard()->setText(c.pasted);
        clickCell(rowOf(u("Petit")), c.col);
        key(view(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_FALSE(editor()->isVisible());
        const int row = rowOf(u("Petit"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(grid().TextMatrix(row, c.col), c.kept);
        EXPECT_EQ(personCell(boardPath, u("Petit*Anne"), c.col), c.kept);
    }
    EXPECT_EQ(boardKeys(boardPath).size(), 2) << boardKeys(boardPath).join(u(",")).toStdString();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

TEST_F(WindowTest, DoubleClickOnANameOpensTheEditorWithItsText)
{
    startWith({{u("Martin"), u("Paul")}});
    doubleClickCell(rowOf(u("Martin")), 0);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->text(), u("Martin"));
    // Opened on the cell's text, the caret at its end and nothing selected: what is typed goes after it.
    EXPECT_FALSE(editor()->hasSelectedText()) << qPrintable(editor()->selectedText());
    EXPECT_EQ(editor()->cursorPosition(), 6);
    // A click on the grid while the editor is open commits first.
    QTest::keyClicks(editor(), u("ez"));
    clickCell(1, 1);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(boardKeys(boardPath).contains(u("Martinez*Paul"))) << boardKeys(boardPath).join(u(",")).toStdString();
}

// A value longer than a line box keeps by default (32767 characters: a pasted document, a cell of
// an imported workbook) is never cut by an edit: F2 then Enter, F2 then Esc, a letter typed then
// Esc, and an arrow after F2 all leave it whole in the grid and in the board file; a letter typed
// then Enter replaces it as it replaces any value. Of a value far longer than the box shows, what
// the user edits changes and the rest stays: a letter added at its end, a character taken off it, a
// letter typed after the caret went back across what the box showed, one typed at its start (Home),
// the whole value selected and replaced.
TEST_F(WindowTest, AnEditNeverCutsALongValue)
{
    QString longValue;
    for (int i = 0; longValue.size() < 120000; ++i)
        longValue += QStringLiteral("remarque %1 ; ").arg(i);
    longValue = longValue.trimmed();
    const qsizetype n = longValue.size();
    struct Case {
        const char *name;
        std::function<void(WindowTest &)> edit;
        QString expected;
    };
    const auto f2 = [](WindowTest &t) { t.key(t.view(), Qt::Key_F2); };
    // The box of the open edit (a long value's own box, or the line edit).
    const auto box = [](WindowTest &t) { return t.window->cellEditor()->box(); };
    const Case cases[] = {
        {"F2, Enter", [&](WindowTest &t) { f2(t); t.key(box(t), Qt::Key_Return); }, longValue},
        {"F2, Esc", [&](WindowTest &t) { f2(t); t.key(box(t), Qt::Key_Escape); }, longValue},
        {"F2, Down", [&](WindowTest &t) { f2(t); t.key(box(t), Qt::Key_Down); }, longValue},
        {"a letter, Esc", [&](WindowTest &t) { QTest::keyClicks(t.view(), u("x")); t.key(box(t), Qt::Key_Escape); }, longValue},
        {"a letter, Enter", [&](WindowTest &t) { QTest::keyClicks(t.view(), u("x")); t.key(box(t), Qt::Key_Return); }, u("x")},
        {"F2, a letter at its end, Enter",
         [&](WindowTest &t) {
             f2(t);
             QTest::keyClicks(box(t), u("!"));
             t.key(box(t), Qt::Key_Return);
         },
         longValue + u("!")},
        {"F2, Backspace, Tab",
         [&](WindowTest &t) {
             f2(t);
             t.key(box(t), Qt::Key_Backspace);
             t.key(box(t), Qt::Key_Tab);
         },
         longValue.chopped(1).trimmed()}, // the cell keeps its text trimmed
        {"F2, back across what the box shows, a letter, Enter",
         [&](WindowTest &t) {
             f2(t);
             for (int i = 0; i < 9000; ++i)
                 QTest::keyClick(box(t), Qt::Key_Left);
             QTest::keyClicks(box(t), u("#"));
             t.key(box(t), Qt::Key_Return);
         },
         longValue.first(n - 9000) + u("#") + longValue.sliced(n - 9000)},
        {"F2, Home, a letter, Enter",
         [&](WindowTest &t) {
             f2(t);
             t.key(box(t), Qt::Key_Home);
             QTest::keyClicks(box(t), u("#"));
             t.key(box(t), Qt::Key_Return);
         },
         u("#") + longValue},
        {"F2, Home, Left: the edit ends at its start",
         [&](WindowTest &t) {
             f2(t);
             t.key(box(t), Qt::Key_Home);
             t.key(box(t), Qt::Key_Left);
         },
         longValue},
        {"F2, select all, a letter, Enter",
         [&](WindowTest &t) {
             f2(t);
             t.key(box(t), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(box(t), u("z"));
             t.key(box(t), Qt::Key_Return);
         },
         u("z")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startWith({{u("Martin"), u("Paul"), longValue}, {u("Durand"), u("Anne")}});
        clickCell(rowOf(u("Martin")), 2);
        c.edit(*this);
        EXPECT_FALSE(window->cellEditor()->isOpen());
        EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2).size(), c.expected.size());
        EXPECT_TRUE(grid().TextMatrix(rowOf(u("Martin")), 2) == c.expected);
        EXPECT_TRUE(personCell(boardPath, u("Martin*Paul"), 2) == c.expected);
        // The column's assisted input never takes the long value: the file holds it once.
        QFile file(boardPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count("remarque 1000 ;"), c.expected.size() > 1 ? 1 : 0);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
}

// F2 on a long value: the editor shows its end, the caret after it, in a box that holds the value
// whole and lays out only what it shows (a line edit laid out whole would take seconds at each key).
TEST_F(WindowTest, TheEditorOnALongValueShowsItsEnd)
{
    QString longValue;
    for (int i = 0; longValue.size() < 300000; ++i)
        longValue += QStringLiteral("remarque %1 ; ").arg(i);
    longValue = longValue.trimmed();
    startWith({{u("Martin"), u("Paul"), longValue}, {u("Durand"), u("Anne")}});
    clickCell(rowOf(u("Martin")), 2);
    key(view(), Qt::Key_F2);
    auto *box = qobject_cast<WholeLineEdit *>(window->cellEditor()->box());
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->text() == longValue);
    EXPECT_EQ(box->cursorPosition(), longValue.size());
    EXPECT_GT(box->firstShown(), longValue.size() - 1000); // its end is shown
    key(box, Qt::Key_Escape);
    EXPECT_FALSE(window->cellEditor()->isOpen());
    EXPECT_TRUE(grid().TextMatrix(rowOf(u("Martin")), 2) == longValue);
}
