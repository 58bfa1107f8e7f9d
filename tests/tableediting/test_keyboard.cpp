// Every window the menus open, driven from the keyboard alone with real key events: Tab reaches each
// enabled control of each page with the focus in sight, Esc closes the window as its Annuler or
// Fermer does, Enter runs its default button and, in a grid's cell editor, ends the edit only.
#include "CupsScheduler.h"
#include "KeyboardChecks.h"
#include "WindowDriver.h"

#include "mainwindow/PreferencesCommands.h"
#include "persons/BoardPersons.h"
#include "platform/CommonDialog.h"
#include "platform/capture/VideoCapture.h"
#include "platform/widgets/FlexGridView.h"
#include "editing/forms/FrmTrier.h"
#include "views/forms/FrmFiche.h"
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
#include <QCheckBox>
#include <QPointer>

using namespace ombrix;
using namespace ombrix::tabletest;
using testsupport::CupsScheduler;
using ombrix::test::closesOnEscape;
using ombrix::test::walkWithTabOnEachPage;

namespace {

QList<Person> classe()
{
    return {{"Martin", "Paul", "6A", "Lyon", "/p/paul.jpg"}, {"Durand", "Anne", "5B", "Paris"},
            {"Petit", "Zoé", "6A", ""}};
}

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
            startWith(classe());
            select(rowOf(u("Martin")), 0);
            QStringList faults, keepsTab;
            bool seen = false, closed = false;
            whenShown<QDialog>([&](QDialog *d) {
                seen = true;
                d->activateWindow();
                QApplication::processEvents();
                const ombrix::test::TabWalk walk = walkWithTabOnEachPage(d);
                faults = walk.faults;
                keepsTab = walk.keepsTab;
                closed = closesOnEscape(d);
                if (!closed)
                    d->reject();
            });
            trigger(entry);
            EXPECT_TRUE(seen);
            EXPECT_TRUE(closed) << "Esc left the window open";
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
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
    startWith(classe());
    trigger("Mnu_Pref_Onglet(0)");
    QPointer<prefs::FrmPref> d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    QApplication::processEvents();
    const QStringList faults = walkWithTabOnEachPage(d).faults;
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
    EXPECT_TRUE(closesOnEscape(d));

    // Enter in a label's cell editor ends the edit and leaves the window open.
    trigger("Mnu_Pref_Onglet(1)");
    d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    QApplication::processEvents();
    auto *labels = d->findChild<QTableWidget *>(QStringLiteral("flgNameCol"));
    ASSERT_NE(labels, nullptr);
    ASSERT_GT(labels->rowCount(), 0);
    labels->setFocus(Qt::TabFocusReason);
    labels->setCurrentCell(0, 1);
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
    QObject::connect(cmdOK, &QPushButton::clicked, [&] { saved = true; });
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
    startWith(classe());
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
    startWith(classe());
    select(rowOf(u("Martin")), 0);
    QString cancelled, committed;
    bool openAfterEscape = false, openAfterEnter = false, closed = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        d->activateWindow();
        QApplication::processEvents();
        auto *grid = d->findChild<FlexGridView *>(QStringLiteral("Grid"));
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("txtEdit"));
        if (!grid || !edit) {
            ADD_FAILURE() << "no grid or editor on the card";
            static_cast<QDialog *>(d)->reject();
            return;
        }
        FlexGridModel &m = *grid->model();
        int row = -1;
        for (int r = 1; r < m.Rows(); ++r)
            if (m.TextMatrix(r, 1) == u("6A"))
                row = r;
        if (row < 0) {
            ADD_FAILURE() << "no class row on the card";
            static_cast<QDialog *>(d)->reject();
            return;
        }
        m.setRow(row);
        m.setCol(1);
        grid->table()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // Enter opens the cell's editor; Esc there puts the text back and ends the edit only.
        QTest::keyClick(grid->table(), Qt::Key_Return);
        EXPECT_TRUE(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("5C"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QApplication::processEvents();
        cancelled = m.TextMatrix(row, 1);
        openAfterEscape = d->isVisible() && !edit->isVisible();
        // Enter in the editor keeps the text typed and ends the edit only.
        grid->table()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid->table(), Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("5C"));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        committed = m.TextMatrix(row, 1);
        openAfterEnter = d->isVisible() && !edit->isVisible();
        // Esc on the grid closes the card (it opened an editor on the cell before).
        grid->table()->setFocus(Qt::OtherFocusReason);
        closed = closesOnEscape(d);
        if (!closed)
            static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_EQ(cancelled, u("6A"));
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(committed, u("5C"));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(closed) << "Esc on the card's grid left it open";
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2), u("5C"));
}

TEST_F(WindowDriver, TheSortWindowsValueEditorEndsOnEscapeOrEnterAndEnterClosesTheWindow)
{
    startWith(classe());
    // The class column offers its values in its assisted input: they make its value order.
    persons::setChildText(persons::colElements(board().DocXML())[2], QStringLiteral("SaisieCOL"),
                          QStringList{u("5B"), u("6A"), u("4C")}.join(kSaisie));
    QStringList before, afterEscape, afterEnter;
    bool openAfterEscape = false, openAfterEnter = false, closedByEnter = false;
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
        // Enter elsewhere closes the window, which has no button.
        level->setFocus(Qt::TabFocusReason);
        QTest::keyClick(level, Qt::Key_Return);
        QApplication::processEvents();
        closedByEnter = !d->isVisible();
        if (!closedByEnter)
            d->reject();
    });
    trigger("Mnu_Sort");
    EXPECT_EQ(afterEscape, before);
    EXPECT_TRUE(openAfterEscape);
    ASSERT_FALSE(afterEnter.isEmpty());
    EXPECT_EQ(afterEnter.first(), before.last());
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(closedByEnter);
}

TEST_F(WindowDriver, ThePdfDialogsTabsAreToldAsPageTabsWhereTheyShow)
{
    startWith(classe());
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
