// What a screen reader gets from the program's windows (the toolkit's accessibility events and the
// program's own, recorded as a screen reader's bridge would get them): a dialog's opening, the cell a
// user lands on in a table, the menu entries' roles.
#include "CardOnValue.h"
#include "CupsScheduler.h"
#include "HeardEvents.h"
#include "ScreenReaderEvents.h"
#include "KeyboardChecks.h"
#include "WindowDriver.h"

#include "mainwindow/PersonGridView.h"
#include "persons/BoardPersons.h"
#include "mainwindow/PreferencesCommands.h"
#include "prefs/forms/FrmPref.h"
#include "mainwindow/SearchPanel.h"
#include "platform/widgets/KeyboardAccess.h"
#include "platform/widgets/TellFocus.h"
#include "platform/FixedRowProxy.h"
#include "platform/widgets/TitledGridView.h"
#include "views/forms/FrmFiche.h"

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using namespace ombrix;
using namespace ombrix::tabletest;
using testsupport::CupsScheduler;

namespace {


bool focusInside(const QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Lets the event loop run for `ms` milliseconds.
void spin(int ms) { QTest::qWait(ms); }

// Runs the events already posted, without waiting: what the program tells once a focus has been told
// (a call it queued as the focus came) is told by then.
void settle() { QApplication::processEvents(); }

} // namespace

// The print, PDF and web dialogs open as one piece for a screen reader: from the first thing told of
// the dialog to the focus on its first field, a handful of events (not the hundreds of its controls
// filled and shown, which a screen reader drops, the opening with them), the focus naming that field.
class OutputDialogOpening : public WindowDriver {
protected:
    void opensHeard(const char *entry)
    {
        SCOPED_TRACE(entry);
        startWith(troisEleves());
        select(rowOf(u("Martin")), 0);
        test::ScreenReaderEvents heard;
        bool seen = false;
        whenShown<QDialog>([&](QDialog *d) {
            seen = true;
            d->activateWindow();
            for (int i = 0; i < 200 && !focusInside(d); ++i)
                spin(10);
            ASSERT_TRUE(focusInside(d)) << "the dialog has no focus";
            int start = -1;
            for (int i = 0; i < int(heard.events.size()) && start < 0; ++i)
                if (test::ScreenReaderEvents::inside(heard.events[size_t(i)].object, d))
                    start = i;
            const int focus = heard.first(QAccessible::Focus, d);
            ASSERT_GE(focus, 0) << "no focus told in the dialog";
            EXPECT_LT(focus - start, 30) << "events told between the dialog's show and its first focus";
            QWidget *first = QApplication::focusWidget();
            EXPECT_EQ(heard.events[size_t(focus)].object, first);
            EXPECT_FALSE(heard.events[size_t(focus)].name.trimmed().isEmpty());
            EXPECT_EQ(heard.events[size_t(focus)].name, KeyboardAccess::spokenName(first));
            d->reject();
        });
        trigger(entry);
        EXPECT_TRUE(seen);
        window->close();
        window.reset();
    }
};

TEST_F(OutputDialogOpening, ThePdfAndWebDialogsOpenWithTheirFirstFieldHeard)
{
    opensHeard("cmdADOBE");
    opensHeard("Mnu_OmbrixWeb");
}

TEST_F(OutputDialogOpening, ThePrintDialogOpensWithItsFirstFieldHeard)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << qPrintable(error);
    opensHeard("Mnu_Print");
}

// The batch processing of photos fills its three name parts, its sizes and its lists as it is made:
// it opens as one piece too, its name then its first field.
TEST_F(OutputDialogOpening, TheBatchPhotoWindowOpensWithItsFirstFieldHeard) { opensHeard("Mnu_Redim"); }
TEST_F(OutputDialogOpening, TheSortWindowOpensWithItsFirstFieldHeard) { opensHeard("Mnu_Sort"); }
TEST_F(OutputDialogOpening, ThePhotoSearchOpensWithItsFirstFieldHeard) { opensHeard("Mnu_SearchPic"); }
TEST_F(OutputDialogOpening, ThePreferencesOpenWithTheirFirstFieldHeard) { opensHeard("Mnu_Pref_Onglet(1)"); }

// Coming into a table with Tab (or back to it as a window closes), a screen reader hears the current
// cell by its column and its value, not the bare table or the row alone, as soon as the table's own
// focus has been told (not a while later).
TEST_F(WindowDriver, TabIntoTheGridTellsTheCurrentCellWithItsColumn)
{
    startWith(troisEleves());
    const int row = rowOf(u("Durand"));
    select(row, 1);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    window->search()->txtNom->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The column sorted, its title carries the sort mark drawn for the eye: it is heard by its name.
    const QString column = grid().TextMatrix(0, 1).simplified();
    grid().setTextMatrix(0, 1, u("^ ") + column);
    test::HeardEvents heard;
    window->gridView()->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_TRUE(heard.focused.contains(u("Anne"))) << qPrintable(heard.focused.join(u(" | ")));
    EXPECT_TRUE(heard.announced.contains(column + u(" : Anne"))) << qPrintable(heard.announced.join(u(" | ")));
}

// An arrow in the person grid moves its current cell, and a screen reader hears the cell it moved to
// (its value) as the focus, as it hears a move in the person card's fields: not only through the
// toolkit's own telling, which reaches nothing but a bridge.
TEST_F(WindowDriver, AnArrowInTheGridTellsTheCellItMovesTo)
{
    startWith(troisEleves());
    const int row = rowOf(u("Durand"));
    select(row, 0);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    PersonGridView *view = window->gridView();
    view->setFocus(Qt::OtherFocusReason);
    // The current cell is told by a call queued from the focus-in: let it go out before listening.
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());
    test::HeardEvents heard;
    QTest::keyClick(view, Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_EQ(grid().Row(), row);
    ASSERT_EQ(grid().Col(), 1);
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.isValid());
    ASSERT_EQ(current.column(), 1);
    QAccessibleInterface *cell = KeyboardAccess::cellInterface(view, current.row(), current.column());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), u("Anne"));
    EXPECT_EQ(heard.focused, QStringList{u("Anne")});
}

TEST_F(WindowDriver, TabIntoThePersonCardTellsTheCurrentCellWithItsColumn)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    QStringList focused, announced;
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *card) {
        seen = true;
        card->activateWindow();
        QApplication::processEvents();
        auto *fields = card->findChild<TitledGridView *>();
        ASSERT_NE(fields, nullptr);
        QWidget *other = nullptr;
        for (QWidget *w = fields->nextInFocusChain(); w && w != fields && !other; w = w->nextInFocusChain())
            if (w->window() == card && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                other = w;
        ASSERT_NE(other, nullptr);
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::HeardEvents heard;
        fields->setFocus(Qt::BacktabFocusReason);
        settle();
        focused = heard.focused;
        announced = heard.announced;
        const QModelIndex current = fields->currentIndex();
        ASSERT_TRUE(current.isValid());
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(fields);
        ASSERT_TRUE(table && table->tableInterface());
        QAccessibleInterface *cell = table->tableInterface()->cellAt(current.row(), current.column());
        ASSERT_NE(cell, nullptr);
        const QString value = fields->model()->headerData(current.column(), Qt::Horizontal, Qt::AccessibleTextRole).toString()
                              + u(" : ") + cell->text(QAccessible::Name);
        EXPECT_TRUE(value.contains(u(" : "))) << qPrintable(value);
        EXPECT_TRUE(announced.contains(value)) << qPrintable(announced.join(u(" | ")));
        static_cast<QDialog *>(card)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(focused.isEmpty());
}

// "Fiche de la personne" opens a window: it is no check box, neither on screen nor to a screen reader.
TEST_F(WindowDriver, TheCardsMenuEntryIsNoCheckBox)
{
    startWith(troisEleves());
    test::ScreenReaderEvents heard; // the toolkit's accessibility on, as under a screen reader
    for (const char *name : {"Mnu_Fiche", "Mnu_VisuFiche"}) {
        SCOPED_TRACE(name);
        QAction *entry = window->menus().action(u(name));
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->isCheckable());
        for (QObject *o : entry->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(o);
            if (!menu)
                continue;
            QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
            ASSERT_NE(m, nullptr);
            const int at = int(menu->actions().indexOf(entry));
            QAccessibleInterface *item = m->child(at);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->state().checkable);
            EXPECT_NE(item->role(), QAccessible::CheckBox);
        }
    }
}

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

// How a cell's editor was heard as it opened: the toolkit's own focus on it (not ours), then the
// announcement of its field and value. Fails when the program told a focus of its own on the editor
// (a screen reader takes the repeated focus for the one it has and says nothing), when nothing was
// announced, or when the announcement came before the toolkit's focus (which would cut it).
void expectEditorAnnounced(const test::ScreenReaderEvents &heard, const QWidget *editor, const QString &words)
{
    EXPECT_TRUE(toldFocus(heard, editor).empty()) << "a focus of the program's own on the editor";
    int focus = -1, announcement = -1;
    QStringList announced;
    for (int i = 0; i < int(heard.events.size()); ++i) {
        const test::HeardEvent &e = heard.events[size_t(i)];
        if (!e.told && e.type == QAccessible::Focus && e.object == editor)
            focus = i;
        if (e.told && e.type == QAccessible::ObjectShow && e.role == QString::number(int(QAccessible::Notification))) {
            announced << e.name;
            if (e.name == words && announcement < 0)
                announcement = i;
        }
    }
    ASSERT_GE(focus, 0) << "the toolkit told no focus on the editor";
    ASSERT_GE(announcement, 0) << qPrintable(u("not announced: ") + words + u(" (announced: ") + announced.join(u(" | ")) + u(")"));
    EXPECT_GT(announcement, focus) << "announced before the editor's focus";
    EXPECT_EQ(announced.count(words), 1) << "announced more than once";
}
} // namespace

// F2 on a title of Préférences > Colonnes opens its editor, heard by its field and the title it
// holds ("Service : Colonne n°4"), after the toolkit's focus on it; after Enter the table's cell is
// told again.
TEST_F(WindowDriver, ThePreferencesColumnTitleEditorIsToldWithItsFieldAndValue)
{
    startWith(troisEleves());
    trigger("Mnu_Pref_Onglet(1)");
    QPointer<prefs::FrmPref> d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    QApplication::processEvents();
    auto *labels = d->findChild<QTableWidget *>(QStringLiteral("flgNameCol"));
    ASSERT_NE(labels, nullptr);
    ASSERT_GT(labels->rowCount(), 0);
    labels->setFocus(Qt::TabFocusReason);
    labels->setCurrentCell(0, 1);
    settle();
    test::ScreenReaderEvents heard;
    QTest::keyClick(labels, Qt::Key_F2);
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && labels->isAncestorOf(editor));
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_NE(line, nullptr);
    ASSERT_FALSE(line->text().isEmpty());
    expectEditorAnnounced(heard, editor, labels->item(0, 0)->text().simplified() + u(" : ") + line->text());
    heard.clear();
    QTest::keyClick(editor, Qt::Key_Return); // the view closes its editor by a queued call
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toldFocus(heard, labels).empty(); }, 5000))
        << "the cell the focus came back to was not told";
    d->close();
}

// F2 on a value of the person card opens its editor, heard by its field and its value ("Ville :
// Lyon"), after the toolkit's focus on it; after Enter the card's cell is told again.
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
        expectEditorAnnounced(heard, edit, m.TextMatrix(row, 0).simplified() + u(" : Lyon"));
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
// What a screen reader reads as the selected text of `box`: the selection of its text interface.
QString selectedAsHeard(QLineEdit *box)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(box);
    QAccessibleTextInterface *text = i ? i->textInterface() : nullptr;
    if (!text || text->selectionCount() < 1)
        return QString();
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    return text->text(start, end);
}

// The line of `box` as Orca 43 reads it when the box takes the focus: the line at the caret (the
// character before it when the caret ends the text), cut into the runs of text attributes it
// reports (each run asked at the first character not yet covered), the runs read one after the
// other. Each run must hold the character it was asked for.
QString lineAsOrcaReads(QWidget *box)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(box);
    QAccessibleTextInterface *text = i ? i->textInterface() : nullptr;
    if (!text)
        return QStringLiteral("<no text interface>");
    const int count = text->characterCount();
    int offset = text->cursorPosition();
    if (offset == count && count > 0)
        --offset;
    int lineStart = -1, lineEnd = -1;
    text->textAtOffset(offset, QAccessible::LineBoundary, &lineStart, &lineEnd);
    const int runsStart = lineStart;
    int runsEnd = lineStart;
    QString wrongRun;
    for (int at = lineStart; at < lineEnd;) {
        int start = -1, end = -1;
        text->attributes(at, &start, &end);
        if (wrongRun.isEmpty() && !(start <= at && at < end))
            wrongRun = QStringLiteral("asked at %1, the run is [%2, %3)").arg(at).arg(start).arg(end);
        runsEnd = qMin(lineEnd, end);
        at = qMax(end, at + 1);
    }
    EXPECT_TRUE(wrongRun.isEmpty()) << "attribute run " << qPrintable(wrongRun);
    // Runs with the same attributes (a line box has none) are read as one piece.
    return text->text(runsStart, runsEnd);
}

// The word and the sentence at the caret once a select-all has put it after the last character: the
// last word and the whole text (asking at the very end must not keep the program searching).
void endOfTextIsAnswered(QWidget *box, const QString &lastWord)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box)->textInterface();
    const int count = text->characterCount();
    for (int at : {count, -1}) {
        int start = -1, end = -1;
        EXPECT_EQ(text->textAtOffset(at, QAccessible::WordBoundary, &start, &end), lastWord) << at;
        EXPECT_EQ(end, count);
        EXPECT_EQ(text->textAtOffset(at, QAccessible::SentenceBoundary, &start, &end), text->text(0, count)) << at;
        EXPECT_EQ(start, 0);
    }
}

// The focused `box` read by Orca: its line whole; then its last word and whole sentence at the end
// (asked only of a box read whole: the toolkit's own box never answers there).
void isReadWholeByOrca(QLineEdit *box)
{
    ASSERT_EQ(lineAsOrcaReads(box), box->text());
    endOfTextIsAnswered(box, box->text().section(QRegularExpression(QStringLiteral("\\W")), -1));
}

// `box` taken by Tab: the whole value is selected and heard whole, as the text interface's
// selection, as the selection told as it changed, and as Orca reads the box.
void tabOntoIsHeardWhole(QWidget *window, QLineEdit *box, test::ScreenReaderEvents &heard)
{
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->text().isEmpty());
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (QWidget *other : window->findChildren<QWidget *>())
        if (other != box && (other->focusPolicy() & Qt::TabFocus) && other->isVisible() && other->isEnabled()) {
            other->setFocus(Qt::OtherFocusReason);
            break;
        }
    QApplication::processEvents();
    ASSERT_FALSE(box->hasFocus());
    heard.clear();
    box->setFocus(Qt::TabFocusReason); // as a Tab from the control before it gives it
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus()) << qPrintable(box->objectName());
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(selectedAsHeard(box), box->text());
    int told = -1;
    for (int k = 0; k < int(heard.events.size()); ++k)
        if (heard.events[size_t(k)].type == QAccessible::TextSelectionChanged && heard.events[size_t(k)].object == box)
            told = k;
    if (told >= 0) {
        EXPECT_EQ(heard.events[size_t(told)].selectionStart, 0);
        EXPECT_EQ(heard.events[size_t(told)].selectionEnd, int(box->text().size()));
    }
    isReadWholeByOrca(box);
}
} // namespace

// A value selected as its box takes the focus is heard whole, its last character included.
TEST_F(WindowDriver, ASelectedValueIsHeardWhole)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    test::ScreenReaderEvents heard;
    for (const auto &[entry, box] : {std::pair{"cmdADOBE", "txtNamePDF"}, std::pair{"Mnu_Mail", "txtSubject"}}) {
        SCOPED_TRACE(entry);
        bool seen = false;
        whenShown<QDialog>([&, box = box](QDialog *d) {
            seen = true;
            tabOntoIsHeardWhole(d, d->findChild<QLineEdit *>(QString::fromLatin1(box)), heard);
            d->reject();
        });
        trigger(entry);
        EXPECT_TRUE(seen);
    }
    trigger("Mnu_Pref_Onglet(4)");
    QPointer<prefs::FrmPref> prefs = preferencesDialog();
    ASSERT_NE(prefs, nullptr);
    tabOntoIsHeardWhole(prefs, prefs->txtPortSMTP(), heard);
    prefs->close();
    // A value of the person card, its editor opened with F2.
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        seen = true;
        test::CardOnValue card;
        if (!test::takeCardOnValue(d, u("Lyon"), card))
            return;
        QTest::keyClick(card.grid, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_TRUE(card.edit->hasFocus());
        EXPECT_EQ(card.edit->text(), u("Lyon"));
        isReadWholeByOrca(card.edit);
        QTest::keyClick(card.edit, Qt::Key_Escape);
        static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
}

// Tab onto the e-mail's message tells its text (the caret after the greeting stands on an empty line).
TEST_F(WindowDriver, TheMailMessageIsHeardWithItsText)
{
    startWith(troisEleves());
    bool seen = false;
    whenShown<QDialog>([&](QDialog *d) {
        seen = true;
        test::ScreenReaderEvents heard;
        auto *message = d->findChild<QPlainTextEdit *>(QStringLiteral("txtBODY"));
        auto *subject = d->findChild<QLineEdit *>(QStringLiteral("txtSubject"));
        ASSERT_TRUE(message && subject);
        d->activateWindow();
        subject->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(subject, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(message->hasFocus());
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(message);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->text(QAccessible::Name), u("Message"));
        EXPECT_TRUE(i->text(QAccessible::Description).contains(u("Bonjour,"))) << qPrintable(i->text(QAccessible::Description));
        d->reject();
    });
    trigger("Mnu_Mail");
    EXPECT_TRUE(seen);
}

// A check cell says its state once: as its name, with no description that says it again.
TEST_F(WindowDriver, ACheckCellSaysItsStateOnce)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        seen = true;
        test::ScreenReaderEvents heard;
        auto *fields = d->findChild<TitledGridView *>(QStringLiteral("Grid"));
        ASSERT_NE(fields, nullptr);
        const int marks = fields->rows()->markColumn();
        ASSERT_GE(marks, 0);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(fields);
        QAccessibleInterface *cell = table->tableInterface()->cellAt(0, marks);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->text(QAccessible::Name) == u("publié") || cell->text(QAccessible::Name) == u("non publié"));
        EXPECT_TRUE(cell->text(QAccessible::Description).isEmpty()) << qPrintable(cell->text(QAccessible::Description));
        static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
}

// "Parcourir ..." of the web dialog swaps in the folder panel: a screen reader is told of it.
TEST_F(WindowDriver, TheWebDialogsFolderPanelIsToldAsItOpens)
{
    startWith(troisEleves());
    bool seen = false;
    QStringList announced;
    whenShown<QDialog>([&](QDialog *d) {
        seen = true;
        auto *browse = d->findChild<QPushButton *>(QStringLiteral("chkDirWWW"));
        ASSERT_NE(browse, nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        browse->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::HeardEvents heard;
        auto *panel = d->findChild<QWidget *>(QStringLiteral("fraDirWWW"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isHidden());
        ASSERT_TRUE(browse->hasFocus());
        QTest::keyClick(browse, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(panel->isHidden());
        announced = heard.announced;
        d->reject();
    });
    trigger("Mnu_OmbrixWeb");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(announced.contains(u("Sélectionnez votre répertoire"))) << qPrintable(announced.join(u(" | ")));
}

// The batch window's three file-name parts: each list and each case group is named for its part, and
// the example is told as it changes.
TEST_F(WindowDriver, TheBatchWindowsNamePartsAreNamedAndItsExampleIsTold)
{
    startWith(troisEleves());
    bool seen = false;
    whenShown<QDialog>([&](QDialog *d) {
        seen = true;
        d->activateWindow();
        QApplication::processEvents();
        QList<QGroupBox *> cases;
        for (QGroupBox *g : d->findChildren<QGroupBox *>())
            if (g->title() == u("Choix de la casse"))
                cases << g;
        ASSERT_EQ(cases.size(), 3);
        QWidget *naming = cases.first()->parentWidget();
        QStringList groups, lists;
        QComboBox *first = nullptr;
        for (QGroupBox *g : cases)
            groups << KeyboardAccess::spokenName(g);
        for (QComboBox *c : naming->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly)) {
            lists << test::announcedName(c);
            if (!first)
                first = c;
        }
        ASSERT_EQ(lists.size(), 3);
        for (const QStringList &names : {groups, lists}) {
            QStringList distinct = names;
            distinct.removeDuplicates();
            EXPECT_EQ(distinct.size(), 3) << qPrintable(names.join(u(" | ")));
            for (const QString &n : names)
                EXPECT_FALSE(n.isEmpty());
        }
        for (QComboBox *c : naming->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly))
            EXPECT_NE(test::announcedName(c), c->currentText());
        // A change of the first part, made from the keyboard, is told as the new example.
        auto *rename = naming->findChild<QCheckBox *>();
        if (rename && !rename->isChecked())
            rename->click();
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::HeardEvents heard;
        QTest::keyClick(first, first->currentIndex() + 1 < first->count() ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        bool toldExample = false;
        for (const QString &a : heard.announced)
            toldExample = toldExample || a.startsWith(u("Exemple : "));
        EXPECT_TRUE(toldExample) << qPrintable(heard.announced.join(u(" | ")));
        d->reject();
    });
    trigger("Mnu_Redim");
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
