// Every window the menus open, driven from the keyboard alone with real key events: Tab reaches each
// enabled control of each page with the focus in sight, Esc closes the window as its Annuler or
// Fermer does, Enter runs its default button and, in a grid's cell editor, ends the edit only.
#include "CupsScheduler.h"
#include "KeyboardChecks.h"
#include "CardOnValue.h"
#include "WindowDriver.h"

#include "mainwindow/commands/PreferencesCommands.h"
#include "persons/BoardPersons.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/desktop/Shell.h"
#include "platform/capture/VideoCapture.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "editing/forms/FrmRemplace.h"
#include "editing/forms/FrmTrier.h"
#include "mainwindow/grid/PersonGridView.h"
#include "platform/files/IniFile.h"
#include "platform/files/SpecialFolders.h"
#include "platform/access/KeyboardAccess.h"
#include "mail/forms/frmDiffEMAIL.h"
#include "outputs/views/forms/FrmDiapo.h"
#include "outputs/views/forms/FrmFiche.h"
#include "prefs/forms/FrmPref.h"

#include <QAccessible>
#include <iostream>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QMenu>
#include <QMenuBar>
#include <QCheckBox>
#include <QPointer>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::tabletest;
using testsupport::CupsScheduler;
using ombrix::test::closesOnEscape;
using ombrix::test::nameOf;
using ombrix::test::walkWithTabOnEachPage;

namespace {


QWidget *focused() { return QApplication::focusWidget(); }

} // namespace

class KeyboardWalk : public WindowDriver {
protected:
    // Opens the window of each entry in turn and drives it with Tab on each page, then Esc.
    template <size_t N>
    void walk(const char *const (&entries)[N])
    {
        capture::VideoCaptureResponder camera; // a camera, so that the webcam window opens
        for (const char *entry : entries) {
            SCOPED_TRACE(entry);
            startWith(troisEleves());
            select(rowOf(u("Martin")), 0);
            QStringList faults, keepsTab, unnamed;
            bool seen = false, closed = false;
            whenShown<QDialog>([&](QDialog *d) {
                seen = true;
                d->activateWindow();
                QApplication::processEvents();
                const ombrix::test::TabWalk walk = walkWithTabOnEachPage(d);
                faults = walk.faults;
                keepsTab = walk.keepsTab;
                unnamed = ombrix::test::unnamedControlsOnEachPage(d);
                closed = closesOnEscape(d);
                if (!closed)
                    d->reject();
            });
            trigger(entry);
            EXPECT_TRUE(seen);
            EXPECT_TRUE(closed) << "Esc left the window open";
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
            EXPECT_TRUE(unnamed.isEmpty()) << "no name for a screen reader: " << qPrintable(unnamed.join(QStringLiteral(", ")));
            window->close();
            window.reset();

            // Enter, as the window opens, runs its main action or nothing: never a file or folder
            // chooser, never a folder window of the program's own.
            startWith(troisEleves());
            select(rowOf(u("Martin")), 0);
            CommonDialogResponder commonDialogs;
            ShellResponder shell(false);
            QStringList otherWindows;
            bool entered = false;
            whenShown<QDialog>([&](QDialog *d) {
                const QPointer<QDialog> window(d);
                d->activateWindow();
                QApplication::processEvents();
                // Any other window that Enter opens is noted and closed, so that nothing waits.
                QTimer guard;
                QObject::connect(&guard, &QTimer::timeout, [&] {
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (auto *other = qobject_cast<QDialog *>(w); other && other != window && other->isVisible()
                                                                     && !otherWindows.contains(nameOf(other))) {
                            otherWindows << nameOf(other);
                            other->reject();
                        }
                });
                guard.start(20);
                QWidget *target = QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget())
                                      ? QApplication::focusWidget() : d;
                QTest::keyClick(target, Qt::Key_Return);
                QApplication::processEvents();
                guard.stop();
                entered = true;
                if (window && window->isVisible())
                    window->reject();
            });
            trigger(entry);
            EXPECT_TRUE(entered);
            QStringList asked;
            for (const CommonDialogRequest &r : commonDialogs.requests())
                asked << QStringLiteral("common dialog %1 \"%2\"").arg(int(r.kind)).arg(r.title);
            for (const QUrl &url : shell.opened())
                asked << QStringLiteral("opened ") + url.toString();
            asked << otherWindows;
            EXPECT_TRUE(asked.isEmpty()) << "Enter opened: " << qPrintable(asked.join(QStringLiteral(", ")));
            // Multi-line boxes that take Tab as a character are their own matter (Ctrl+Tab there);
            // the walk steps over them and names them.
            if (!keepsTab.isEmpty())
                std::cout << entry << ": Tab typed into " << qPrintable(keepsTab.join(QStringLiteral(", "))) << "\n";
            window->close();
            window.reset();
        }
    }
};

TEST_F(KeyboardWalk, EveryWindowOfTheMenusAnswersTabAndEscape) { walk(kMenuWindowEntries); }

TEST_F(KeyboardWalk, ThePrinterWindowsAnswerTabAndEscape)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << qPrintable(error);
    walk(kPrinterWindowEntries);
}

TEST_F(WindowDriver, ThePreferencesAnswerTabEscapeAndEnter)
{
    startWith(troisEleves());
    trigger("Mnu_Pref_Onglet(0)");
    QPointer<prefs::FrmPref> d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    QApplication::processEvents();
    const QStringList faults = walkWithTabOnEachPage(d).faults;
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
    EXPECT_TRUE(closesOnEscape(d));

    // Enter in a label's cell editor ends the edit and leaves the window open.
    QTableWidget *labels = columnTitlesOnFirstValue();
    ASSERT_NE(labels, nullptr);
    d = preferencesDialog();
    QTest::keyClick(labels, Qt::Key_F2); // the arrows only move: F2 (or Enter) opens the editor
    QApplication::processEvents();
    QWidget *cellEditor = focused();
    ASSERT_TRUE(cellEditor && labels->isAncestorOf(cellEditor));
    QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cellEditor, QStringLiteral("Classe"));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(d.isNull());
    if (d) {
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(labels->item(0, 1)->text(), u("Classe"));
        EXPECT_TRUE(closesOnEscape(d));
    }

    // Enter on a check box saves as "Valider" does.
    trigger("Mnu_Pref_Onglet(3)");
    d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    QApplication::processEvents();
    auto *cmdOK = d->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    ASSERT_NE(cmdOK, nullptr);
    EXPECT_TRUE(cmdOK->isDefault());
    bool saved = false;
    QObject listening; // the connection ends with the test, whatever becomes of the dialog
    QObject::connect(cmdOK, &QPushButton::clicked, &listening, [&] { saved = true; });
    QCheckBox *option = nullptr;
    for (QCheckBox *c : d->findChildren<QCheckBox *>())
        if (c->isVisible() && c->isEnabled())
            option = c;
    ASSERT_NE(option, nullptr);
    option->setFocus(Qt::TabFocusReason);
    QTest::keyClick(option, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(d.isNull() || !d->isVisible());
}

TEST_F(WindowDriver, ThePreferencesGetTheFocusBackAfterTheirColourDialog)
{
    startWith(troisEleves());
    trigger("Mnu_Pref_Onglet(0)");
    prefs::FrmPref *d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    QApplication::processEvents();
    auto *palette = d->findChild<QToolButton *>(QStringLiteral("cmdPalette"));
    ASSERT_NE(palette, nullptr);
    palette->setFocus(Qt::TabFocusReason);
    // The colour dialog answers Annuler; the main window then grabs the activation, as a window
    // manager may do when a dialog closes.
    const CommonDialogHandler previous = CommonDialog::setHandler([&](const CommonDialogRequest &) {
        window->activateWindow();
        QApplication::processEvents();
        EXPECT_NE(QApplication::activeWindow(), d);
        return CommonDialogResult{};
    });
    QTest::keyClick(palette, Qt::Key_Space);
    QApplication::processEvents();
    CommonDialog::setHandler(previous);
    EXPECT_EQ(QApplication::activeWindow(), d);
    EXPECT_EQ(focused(), palette) << qPrintable(ombrix::test::nameOf(focused()));
    d->close();
}

TEST_F(WindowDriver, ThePersonCardClosesOnEscapeFromItsGridAndItsEditorEndsOnEscapeOrEnter)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    QString cancelled, committed;
    bool openAfterEscape = false, openAfterEnter = false, closed = false;
    onCardValue(u("6A"), [&](FrmFiche *d, TitledGridView *grid, QLineEdit *edit, FlexGridModel &m, int row) {
        QApplication::processEvents();
        // Enter opens the cell's editor; Esc there puts the text back and ends the edit only.
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("5C"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QApplication::processEvents();
        cancelled = m.TextMatrix(row, 1);
        openAfterEscape = d->isVisible() && !edit->isVisible();
        // Enter in the editor keeps the text typed and ends the edit only.
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("5C"));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        committed = m.TextMatrix(row, 1);
        openAfterEnter = d->isVisible() && !edit->isVisible();
        // Esc on the grid closes the card (it opened an editor on the cell before).
        grid->setFocus(Qt::OtherFocusReason);
        closed = closesOnEscape(d);
        if (!closed)
            static_cast<QDialog *>(d)->reject();
    });
    EXPECT_EQ(cancelled, u("6A"));
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(committed, u("5C"));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(closed) << "Esc on the card's grid left it open";
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2), u("5C"));
}

TEST_F(WindowDriver, TheSortWindowsValueEditorEndsOnEscapeOrEnterAndEnterInTheColumnListOnlyChooses)
{
    startWith(troisEleves());
    // The class column offers its values in its assisted input: they make its value order.
    persons::setChildText(persons::colElements(board().DocXML())[2], QStringLiteral("SaisieCOL"),
                          QStringList{u("5B"), u("6A"), u("4C")}.join(kAssistedList));
    QStringList before, afterEscape, afterEnter, firstNamesAfterEnter;
    bool openAfterEscape = false, openAfterEnter = false, openAfterListEnter = false;
    whenShown<FrmTrier>([&](FrmTrier *d) {
        d->activateWindow();
        QComboBox *level = d->cboTri(0);
        level->setCurrentIndex(level->findText(u("Colonne n°3")));
        emit level->activated(level->currentIndex());
        QApplication::processEvents();
        QTableWidget *order = d->flgTri(0);
        QComboBox *editor = d->cboTriHierar(0);
        if (!order->isVisible() || order->rowCount() < 2) {
            ADD_FAILURE() << "no value order shown";
            d->reject();
            return;
        }
        auto values = [order] {
            QStringList v;
            for (int r = 0; r < order->rowCount(); ++r)
                v << order->item(r, 1)->text();
            return v;
        };
        before = values();
        auto openEditorOnFirstValue = [&] {
            QTest::mouseClick(order->viewport(), Qt::LeftButton, {}, order->visualRect(order->model()->index(0, 1)).center());
            QApplication::processEvents();
        };
        // Esc leaves the order as it was, and the window open.
        openEditorOnFirstValue();
        EXPECT_TRUE(editor->isVisible());
        editor->setCurrentIndex(editor->findText(before.last()));
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        afterEscape = values();
        openAfterEscape = d->isVisible() && !editor->isVisible();
        // Enter moves the value chosen to the row clicked, and the window stays open.
        openEditorOnFirstValue();
        EXPECT_TRUE(editor->isVisible());
        editor->setCurrentIndex(editor->findText(before.last()));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        afterEnter = values();
        openAfterEnter = d->isVisible() && !editor->isVisible();
        // Enter in the level's column list chooses the column shown (the grid is sorted on it) and
        // the window, which has no default button, stays open for the direction and the next levels.
        level->setFocus(Qt::TabFocusReason);
        level->setCurrentIndex(level->findText(u("Prénom")));
        QTest::keyClick(level, Qt::Key_Return);
        QApplication::processEvents();
        openAfterListEnter = d->isVisible();
        for (int r = 1; r < grid().Rows(); ++r)
            firstNamesAfterEnter << grid().TextMatrix(r, 1);
        d->reject();
    });
    trigger("Mnu_Sort");
    EXPECT_EQ(afterEscape, before);
    EXPECT_TRUE(openAfterEscape);
    ASSERT_FALSE(afterEnter.isEmpty());
    EXPECT_EQ(afterEnter.first(), before.last());
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(openAfterListEnter) << "Enter in the column list closed the sort window";
    EXPECT_EQ(firstNamesAfterEnter, (QStringList{u("Anne"), u("Paul"), u("Zoé")}));
}

TEST_F(WindowDriver, ThePdfDialogsTabsAreToldAsPageTabsWhereTheyShow)
{
    startWith(troisEleves());
    QStringList faults;
    int tabs = 0, selected = 0;
    whenShown<QDialog>([&](QDialog *d) {
        QApplication::processEvents();
        const QRect window(d->mapToGlobal(QPoint(0, 0)), d->size());
        std::function<void(QAccessibleInterface *)> visit = [&](QAccessibleInterface *a) {
            if (!a || a->state().invisible)
                return;
            if (a->role() == QAccessible::PageTab) {
                ++tabs;
                selected += a->state().selected ? 1 : 0;
                if (a->rect().isEmpty() || !window.contains(a->rect()))
                    faults << a->text(QAccessible::Name) + QStringLiteral(" told at %1,%2").arg(a->rect().x()).arg(a->rect().y());
            }
            for (int i = 0; i < a->childCount(); ++i)
                visit(a->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(d));
        d->reject();
    });
    trigger("cmdADOBE");
    EXPECT_EQ(tabs, 11);
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
}

namespace {
// The widgets Tab visits from `first` until it comes back (or a bound), in order.
QStringList tabOrderFrom(QWidget *first, int bound = 30)
{
    QStringList order;
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (int i = 0; i < bound; ++i) {
        QWidget *now = focused();
        order << (now ? now->objectName() : QStringLiteral("(none)"));
        QTest::keyClick(now, Qt::Key_Tab);
        QApplication::processEvents();
        if (focused() == first)
            break;
    }
    return order;
}
} // namespace

TEST_F(WindowDriver, TheMailDialogTabsInReadingOrderAndEnterInTheSubjectGoesToTheMessage)
{
    startWith(troisEleves());
    CommonDialogResponder commonDialogs;
    QStringList order;
    QString names;
    bool untickedBySpace = false, stillOpenAfterJoindre = false, caretAtEnd = false;
    QString focusAfterSubject;
    whenShown<services::frmDiffEMAIL>([&](services::frmDiffEMAIL *d) {
        d->activateWindow();
        QApplication::processEvents();
        QWidget *envoyer = d->findChild<QWidget *>(QStringLiteral("Envoyer"));
        if (!envoyer) {
            ADD_FAILURE() << "no Envoyer button";
            d->reject();
            return;
        }
        order = tabOrderFrom(envoyer);
        for (const char *n : {"cboCol_EMail", "HfgdSelect", "txtSubject", "txtBODY"})
            names += ombrix::test::announcedName(d->findChild<QWidget *>(QString::fromLatin1(n))) + QLatin1Char('|');
        names += ombrix::test::announcedName(d->txtFROM);
        // Space on the check list unticks its current person; "Tout décoché" by Space unticks all.
        d->HfgdSelect->setFocus(Qt::TabFocusReason);
        d->HfgdSelect->setCurrentIndex(d->HfgdSelect->model()->index(0, 1)); // the first person
        QTest::keyClick(d->HfgdSelect, Qt::Key_Space);
        untickedBySpace = !d->recipients().first().ticked && d->recipients().last().ticked;
        QTest::keyClick(d->cmdCoche[1], Qt::Key_Space);
        // Enter on Joindre attaches (asks for the file); the window stays.
        QWidget *joindre = d->findChild<QWidget *>(QStringLiteral("Joindre"));
        joindre->setFocus(Qt::TabFocusReason);
        QTest::keyClick(joindre, Qt::Key_Return);
        QApplication::processEvents();
        stillOpenAfterJoindre = d->isVisible();
        // Enter in the subject goes on to the message, the caret after its text; nothing is sent.
        d->txtSubject->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d->txtSubject, Qt::Key_Return);
        QApplication::processEvents();
        focusAfterSubject = focused() ? focused()->objectName() : QString();
        caretAtEnd = d->txtBODY->textCursor().atEnd();
        d->reject();
    });
    trigger("Mnu_Mail");
    EXPECT_EQ(order, (QStringList{u("Envoyer"), u("Joindre"), u("cboCol_EMail"), u("HfgdSelect"), u("cmdCoche(0)"),
                                  u("cmdCoche(1)"), u("txtSubject"), u("txtBODY")}));
    EXPECT_EQ(names, u("Colonne avec adresses e-mail|Destinataires|Sujet|Message|De"));
    EXPECT_TRUE(untickedBySpace);
    EXPECT_TRUE(stillOpenAfterJoindre);
    ASSERT_EQ(commonDialogs.requests().size(), 1);
    EXPECT_EQ(commonDialogs.requests().first().kind, CommonDialogRequest::Open);
    EXPECT_EQ(focusAfterSubject, u("txtBODY"));
    EXPECT_TRUE(caretAtEnd);
    EXPECT_TRUE(boxTexts().isEmpty()) << qPrintable(boxTexts().join(u("|")));
}

TEST_F(WindowDriver, ThePageViewTurnsItsPagesFromTheKeyboard)
{
    startWith(troisEleves());
    const QString ini = SpecialFolders::dataFolder() + QStringLiteral("Config_Ombrix.ini");
    EcrireINI(ini, QStringLiteral("SlideShow"), QStringLiteral("Nombre cases X"), QStringLiteral("1"));
    EcrireINI(ini, QStringLiteral("SlideShow"), QStringLiteral("Nombre cases Y"), QStringLiteral("1"));
    struct Step {
        Qt::Key key;
        const char *where; // the control that has the focus: the page, a box or a toolbar button
        const char *page;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, "picDiapo", "Page 2/3"}, {Qt::Key_PageDown, "picDiapo", "Page 3/3"},
        {Qt::Key_PageDown, "picDiapo", "Page 3/3"}, {Qt::Key_PageUp, "picDiapo", "Page 2/3"},
        {Qt::Key_Home, "picDiapo", "Page 1/3"},     {Qt::Key_End, "picDiapo", "Page 3/3"},
        {Qt::Key_Left, "picDiapo", "Page 2/3"},     {Qt::Key_Up, "picDiapo", "Page 1/3"},
        {Qt::Key_Up, "picDiapo", "Page 1/3"},       {Qt::Key_Right, "picDiapo", "Page 2/3"},
        {Qt::Key_Down, "picDiapo", "Page 3/3"},     {Qt::Key_PageUp, "cboTri(1)", "Page 2/3"},
        {Qt::Key_PageUp, "cboTri(0)", "Page 1/3"},  {Qt::Key_PageDown, "tlb_Quitter", "Page 2/3"},
        {Qt::Key_Home, "tlb_Fin", "Page 1/3"},
    };
    QStringList seen, expected, firstFocus;
    QStringList toolbarStops;
    whenShown<FrmDiapo>([&](FrmDiapo *d) {
        d->activateWindow();
        QApplication::processEvents();
        firstFocus << (focused() ? focused()->objectName() : QString());
        seen << d->panel(1);
        for (const Step &s : steps) {
            QWidget *w = d->findChild<QWidget *>(QString::fromLatin1(s.where));
            if (!w) {
                seen << QStringLiteral("no ") + QString::fromLatin1(s.where);
                continue;
            }
            w->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focused(), s.key);
            QApplication::processEvents();
            seen << d->panel(1);
        }
        // Tab from the page goes round the toolbar: its buttons and boxes in order.
        toolbarStops = tabOrderFrom(d->findChild<QWidget *>(QStringLiteral("picDiapo")));
        // Space on "Page suivante" turns the page, as a click does.
        QWidget *next = d->findChild<QWidget *>(QStringLiteral("tlb_Next"));
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Space);
        seen << d->panel(1);
        d->close();
    });
    expected << u("Page 1/3");
    for (const Step &s : steps)
        expected << u(s.page);
    expected << u("Page 2/3");
    trigger("Mnu_Diapo");
    EXPECT_EQ(firstFocus, QStringList{u("picDiapo")});
    EXPECT_EQ(seen, expected);
    // (On a narrow screen the cell counts go to the toolbar's overflow.)
    QStringList expectedStops{u("picDiapo"), u("tlb_Quitter"), u("cboTri(0)"), u("cboTri(1)"), u("tlb_Trier"),
                              u("tlb_Debut"), u("tlb_Previous"), u("tlb_Next"), u("tlb_Fin"), u("tlb_Palette"),
                              u("tlb_Font"), u("cboCases(0)"), u("cboCases(1)")};
    if (toolbarStops.size() == expectedStops.size() - 2)
        expectedStops = expectedStops.mid(0, expectedStops.size() - 2);
    EXPECT_EQ(toolbarStops, expectedStops);
}

TEST_F(WindowDriver, TheGridsContextMenuOpensOnTheMenuKeyAndShiftF10AndItsEntriesWorkByKeyboard)
{
    startWith(troisEleves());
    window->resize(780, 560); // within the screen, so that the menu opens where asked
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    PersonGridView *view = window->gridView();
    QMenu *menu = window->menus().contextMenu();
    for (const auto &[key, mods] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                    std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(key);
        select(rowOf(u("Durand")), 2);
        view->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(view, key, mods);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        // Where the current cell is, and told to a screen reader as a menu of named entries.
        const QRect cell = view->cellRect(rowOf(u("Durand")), 2, view->viewport());
        EXPECT_TRUE(QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size()).adjusted(-2, -2, 2, 2)
                        .contains(menu->pos()))
            << menu->pos().x() << "," << menu->pos().y();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::PopupMenu);
        QStringList entries;
        for (int i = 0; i < a->childCount(); ++i)
            if (a->child(i)->role() == QAccessible::MenuItem)
                entries << a->child(i)->text(QAccessible::Name);
        EXPECT_TRUE(entries.contains(u("Visualiser la photographie"))) << qPrintable(entries.join(u("|")));
        EXPECT_TRUE(entries.contains(u("Affecter la photo Anonyme par défaut")));
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
    }
    // Down twice from the first entry reaches "Supprimer la référence au fichier photo"; Enter runs
    // it on the current row (Martin's photo goes; the others keep theirs).
    select(rowOf(u("Martin")), 0);
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Menu);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    boxes.queue(vbYes);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->objectName(), u("Mnu_PhotoDefaut(0)"));
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 4), QString());
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().first().contains(u("MARTIN Paul"))) << qPrintable(boxTexts().first());
}

TEST_F(WindowDriver, AltAndALetterOpensEachMenuOfTheBarAndF10MovesToIt)
{
    startWith(troisEleves());
    window->show();
    window->activateWindow();
    window->gridView()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QStringList letters;
    for (QAction *a : window->menuBar()->actions()) {
        SCOPED_TRACE(qPrintable(a->text()));
        const QChar letter = KeyboardAccess::mnemonicOf(a->text());
        ASSERT_FALSE(letter.isNull());
        letters << letter;
        QTest::keyClick(window->gridView(), Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), a->menu());
        if (QWidget *open = QApplication::activePopupWidget())
            QTest::keyClick(open, Qt::Key_Escape);
        QApplication::processEvents();
        window->gridView()->setFocus(Qt::OtherFocusReason);
    }
    letters.removeDuplicates();
    EXPECT_EQ(letters.size(), window->menuBar()->actions().size());
    QTest::keyClick(window->gridView(), Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), window->menus().menu(u("Mnu_File")));
    if (QWidget *open = QApplication::activePopupWidget())
        QTest::keyClick(open, Qt::Key_Escape);

    // Within each menu, every entry shown has a letter of its own; a letter chooses its entry.
    QList<QMenu *> menus{window->menus().contextMenu()};
    for (QAction *a : window->menuBar()->actions())
        menus << a->menu();
    for (QMenu *m : menus) {
        QStringList taken;
        for (QAction *a : m->actions()) {
            if (a->isSeparator() || !a->isVisible() || a->objectName().startsWith(u("Mnu_MROF")))
                continue;
            const QChar letter = KeyboardAccess::mnemonicOf(a->text());
            EXPECT_FALSE(letter.isNull()) << qPrintable(a->text());
            EXPECT_FALSE(taken.contains(letter)) << qPrintable(a->text());
            taken << letter;
        }
    }
    // Alt+E, then the letter of "Remplacer les données d'une colonne", opens the replace window.
    QAction *remplace = window->menus().action(u("Mnu_Remplace"));
    bool opened = false;
    whenShown<FrmRemplace>([&](FrmRemplace *d) {
        opened = true;
        d->reject();
    });
    const QChar e = KeyboardAccess::mnemonicOf(window->menus().menu(u("Mnu_Edit"))->menuAction()->text());
    QTest::keyClick(window->gridView(), Qt::Key(e.toUpper().unicode()), Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), window->menus().menu(u("Mnu_Edit")));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(KeyboardAccess::mnemonicOf(remplace->text()).toUpper().unicode()));
    QApplication::processEvents();
    EXPECT_TRUE(opened);
}
