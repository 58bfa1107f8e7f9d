// What a screen reader hears of the grids' in-cell editors: an editor opened by F2 read once, by its
// focus (its field and value), or by a letter typed; cells typed in a row told once.
#include "CardOnValue.h"
#include "HeardEvents.h"
#include "ScreenReaderEvents.h"
#include "WindowDriver.h"

#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/commands/PreferencesCommands.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "prefs/forms/FrmPref.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {
// Runs the events already posted, without waiting: what the program tells once a focus has been told
// (a call it queued as the focus came) is told by then.
void settle() { QApplication::processEvents(); }
} // namespace

namespace {
// The told focus events on `object` (by the program, through KeyboardAccess::tell).
std::vector<test::HeardEvent> toldFocus(const test::ScreenReaderEvents &heard, const QObject *object)
{
    std::vector<test::HeardEvent> told;
    for (const test::HeardEvent &e : heard.events)
        if (e.told && e.type == QAccessible::Focus && e.object == object)
            told.push_back(e);
    return told;
}

// How a cell's editor was heard as it opened: by the toolkit's own focus on it (not ours), which a
// screen reader reads as the box's name (the cell's field), its role and its text, and by nothing else
// of the program's (words announced beside it would say its value twice: "Nom texte. Martin." then
// "Nom : Martin"). Its caret's moves as it opened are not told before its focus: read first, they
// would bring a screen reader onto it without a word.
void expectEditorReadByItsFocus(const test::ScreenReaderEvents &heard, const QWidget *editor, const QString &field,
                                const QString &value)
{
    EXPECT_TRUE(toldFocus(heard, editor).empty()) << "a focus of the program's own on the editor";
    int focus = -1;
    for (int i = 0; i < int(heard.events.size()); ++i) {
        const test::HeardEvent &e = heard.events[size_t(i)];
        if (!e.told && e.type == QAccessible::Focus && e.object == editor && focus < 0) {
            focus = i;
            EXPECT_TRUE(e.name.startsWith(field)) << qPrintable(e.name + u(" for ") + field);
            EXPECT_EQ(e.value, value);
        }
        if (focus < 0 && e.object == editor) {
            EXPECT_FALSE(e.type == QAccessible::TextCaretMoved || e.type == QAccessible::TextSelectionChanged)
                << "the editor's caret told before its focus";
        }
    }
    ASSERT_GE(focus, 0) << "the toolkit told no focus on the editor";
    EXPECT_EQ(heard.announced(), QStringList()) << "words announced beside the editor's focus";
}
} // namespace

// F2 on a title of Préférences > Colonnes opens its editor, read once by its focus: its field and
// the title it holds ("Service", "Colonne n°4"); after Enter the table's cell is told again.
TEST_F(WindowDriver, ThePreferencesColumnTitleEditorIsToldWithItsFieldAndValue)
{
    startWith(troisEleves());
    QTableWidget *labels = columnTitlesOnFirstValue();
    ASSERT_NE(labels, nullptr);
    QPointer<prefs::FrmPref> d = preferencesDialog();
    settle();
    test::ScreenReaderEvents heard;
    QTest::keyClick(labels, Qt::Key_F2);
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && labels->isAncestorOf(editor));
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_NE(line, nullptr);
    ASSERT_FALSE(line->text().isEmpty());
    expectEditorReadByItsFocus(heard, editor, labels->item(0, 0)->text().simplified(), line->text());
    heard.clear();
    QTest::keyClick(editor, Qt::Key_Return); // the view closes its editor by a queued call
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toldFocus(heard, labels).empty(); }, 5000))
        << "the cell the focus came back to was not told";
    d->close();
}

// F2 on a cell of the main grid opens its editor, read once by its focus (its field, "Nom", and
// "Martin"); Esc gives the grid its focus back, its cell told once ("Nom : Martin").
TEST_F(WindowDriver, TheGridsEditorIsReadOnceByItsFocusAndEscTellsTheCellOnce)
{
    startWith(troisEleves());
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    select(rowOf(u("Martin")), 0);
    PersonGridView *view = window->gridView();
    view->setFocus(Qt::TabFocusReason);
    settle();
    settle();
    test::ScreenReaderEvents heard;
    QTest::keyClick(view, Qt::Key_F2);
    QApplication::processEvents();
    QLineEdit *edit = window->txtEdit();
    ASSERT_TRUE(edit->hasFocus());
    expectEditorReadByItsFocus(heard, edit, u("Nom"), u("Martin"));
    heard.clear();
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(heard.announced(), QStringList{u("Nom : Martin")});
}

// F2 on a value of the person card opens its editor, read once by its focus: its field and its value
// ("Ville", "Lyon"); after Enter the card's cell is told again.
TEST_F(WindowDriver, ThePersonCardsEditorIsToldWithItsFieldAndValue)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        seen = true;
        d->activateWindow();
        QApplication::processEvents();
        auto *grid = d->findChild<TitledGridView *>(QStringLiteral("Grid"));
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("txtEdit"));
        ASSERT_TRUE(grid && edit);
        FlexGridModel &m = grid->grid();
        int row = -1;
        for (int r = 1; r < m.Rows(); ++r)
            if (m.TextMatrix(r, 1) == u("Lyon"))
                row = r;
        ASSERT_GE(row, 0);
        m.setRow(row);
        m.setCol(1);
        grid->setFocus(Qt::OtherFocusReason);
        settle();
        test::ScreenReaderEvents heard;
        QTest::keyClick(grid, Qt::Key_F2);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        expectEditorReadByItsFocus(heard, edit, m.TextMatrix(row, 0).simplified(), u("Lyon"));
        heard.clear();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !toldFocus(heard, grid).empty(); }, 5000))
            << "the cell the focus came back to was not told";
        static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
}

namespace {
// Types `text` into what has the focus, one key after the other, each handled before the next (a
// user types a letter every tenth of a second or so).
void typeKeys(const QString &text)
{
    for (QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QApplication::processEvents();
    }
}

// The names of the cells of `view` given the focus, as told.
QStringList cellsFocused(const test::ScreenReaderEvents &heard, QWidget *view)
{
    QStringList names;
    for (const test::HeardEvent &e : heard.events)
        if (e.type == QAccessible::Focus && e.object == view && e.name != view->accessibleName())
            names << e.name;
    return names;
}

} // namespace

// "Durand", Tab, "Lille", Tab typed in a new row: the name written sorts the persons again and finds
// the person again, moving the current cell several times; a screen reader is told the cell it ends
// on, once (not every cell it went through, which it would read one after the other, long after the
// user went on). The editor emptied before it opens over the next cell tells nothing while hidden.
TEST_F(WindowDriver, TwoCellsTypedInARowTellEachCellOnceAndNothingOfTheHiddenEditor)
{
    startWith(troisEleves());
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    PersonGridView *view = window->gridView();
    view->setFocus(Qt::OtherFocusReason);
    trigger("Mnu_AddRow");
    settle();
    settle();
    ASSERT_TRUE(view->hasFocus());
    const int added = grid().Row();
    test::ScreenReaderEvents heard;
    struct Step {
        QString typed;
        int column; // the column the Tab ends on
        QString name, firstName;
    };
    for (const Step &step : {Step{u("Durand"), 1, u("Durand"), QString()}, Step{u("Lille"), 2, u("Durand"), u("Lille")}}) {
        SCOPED_TRACE(step.typed.toStdString());
        heard.clear();
        typeKeys(step.typed);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, view) << "no editor opened by the first letter";
        const int shown = heard.first(QAccessible::ObjectShow, editor);
        for (int k = 0; k < shown; ++k)
            EXPECT_NE(heard.events[size_t(k)].object, editor)
                << "told of the hidden editor: event " << int(heard.events[size_t(k)].type);
        EXPECT_EQ(heard.announced(), QStringList()) << "words announced while typing";
        heard.clear();
        QTest::keyClick(editor, Qt::Key_Tab);
        settle();
        settle();
        ASSERT_TRUE(view->hasFocus());
        int row = -1; // the new person's row ("Durand Anne" stands in the board already)
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().TextMatrix(r, 0) == step.name && grid().TextMatrix(r, 1) == step.firstName)
                row = r;
        ASSERT_GT(row, 0);
        EXPECT_EQ(grid().Row(), row);
        EXPECT_EQ(grid().Col(), step.column);
        const QModelIndex current = view->currentIndex();
        QAccessibleInterface *cell = KeyboardAccess::cellInterface(view, current.row(), current.column());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cellsFocused(heard, view), QStringList{cell->text(QAccessible::Name)})
            << "the cells told after Tab (the persons were sorted again: the row was " << added << ")";
    }
}

// On the person card, "Rouen" typed over "Rennes": the first letter opens the editor on the value it
// completes ("Rennes", the rest selected). Words made as it opens would be heard after the letters
// typed since ("Colonne n°4 : Rennes" once "Rouen" is typed): none are; Enter tells the cell with
// its new value.
TEST_F(WindowDriver, TheCardsEditorOpenedByALetterAnnouncesNoWordsOfTheValueItCompletes)
{
    startWith({{"Martin", "Paul", "6A", "Rennes"}, {"Durand", "Anne", "5B", "Rennes"}});
    // "Rennes" typed before in every column: the value list the completion proposes from.
    for (const QDomElement &col : persons::colElements(board().DocXML()))
        persons::setChildText(col, u("SaisieCOL"), u("Rennes"));
    select(rowOf(u("Martin")), 0);
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        seen = true;
        test::CardOnValue card;
        if (!test::takeCardOnValue(d, u("Rennes"), card))
            return;
        settle();
        settle();
        test::ScreenReaderEvents heard;
        typeKeys(u("R"));
        EXPECT_TRUE(card.edit->hasFocus());
        EXPECT_EQ(card.edit->text(), u("Rennes")) << "the letter completed";
        typeKeys(u("ouen"));
        EXPECT_EQ(card.edit->text(), u("Rouen"));
        for (const QString &said : heard.announced())
            EXPECT_FALSE(said.contains(u("Rennes"))) << qPrintable(said);
        heard.clear();
        QTest::keyClick(card.edit, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cellsFocused(heard, card.grid).empty(); }, 5000));
        EXPECT_EQ(cellsFocused(heard, card.grid), QStringList{u("Rouen")});
        for (const QString &said : heard.announced())
            EXPECT_FALSE(said.contains(u("Rennes"))) << qPrintable(said);
        static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
}
