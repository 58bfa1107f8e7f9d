// Every editable box of the main window and of every window its menus open, typed into with real key
// events as a user types: a few letters, Ctrl+A, then odd text (accents, signs, characters outside
// the Windows code page, a long run), then Escape. Whatever the box does with it, the program lives
// on: no handler that changes its own box's text may call itself again without end.
#include "CupsScheduler.h"
#include "WindowDriver.h"

#include "mainwindow/commands/PreferencesCommands.h"
#include "prefs/forms/FrmPref.h"

#include "mainwindow/grid/SearchPanel.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/desktop/Shell.h"
#include "platform/capture/VideoCapture.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <iostream>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QAccessible>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {

// The odd text: accents, signs a file name or a markup would take badly, characters the Windows code
// page lacks, and a long run.
QString oddText() { return u("é'\"<b>&%;\\|*?:/ €✓ Ω") + QString(120, QLatin1Char('x')); }

// The boxes a user can type into, in a stable order: line boxes (those of editable combo boxes
// included), multi-line boxes and spin boxes.
QList<QPointer<QWidget>> editableBoxes(QWidget *window)
{
    QList<QPointer<QWidget>> boxes;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (auto *l = qobject_cast<QLineEdit *>(w)) {
            if (!l->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(l->parentWidget()))
                boxes << w;
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            if (!t->isReadOnly())
                boxes << w;
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            if (!p->isReadOnly())
                boxes << w;
        } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
            if (!s->isReadOnly())
                boxes << w;
        } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
            // A grid or a list: a letter typed opens its current cell's editor, where the rest goes.
            if (!qobject_cast<QComboBox *>(v->parentWidget()) && v->window() == window)
                boxes << w;
        }
    }
    return boxes;
}

// Brings the page that holds `w` forward in every tab widget or stack on its way.
void bringForward(QWidget *w)
{
    for (QWidget *child = w; child && child->parentWidget(); child = child->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
}

// Types the whole sequence into `box`; false once the window has closed (Escape closes a dialog).
bool typeInto(QWidget *window, QWidget *box)
{
    const QPointer<QWidget> alive(box);
    const QPointer<QWidget> open(window); // a window may go with Escape (Préférences is deleted)
    // A window that the typing brings up (a question, a folder window) is closed at once, so that
    // nothing waits.
    QTimer others;
    QObject::connect(&others, &QTimer::timeout, [window] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d != window && d->isVisible() && d->isModal())
                d->reject();
    });
    others.start(20);
    bringForward(box);
    window->activateWindow();
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QWidget *target = box->focusProxy() ? box->focusProxy() : box;
    QTest::keyClicks(target, QStringLiteral("zz"));
    if (alive)
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (alive)
        test::typeKeys(target, oddText());
    if (alive)
        QTest::keyClick(target, Qt::Key_Escape);
    QApplication::processEvents();
    return open && open->isVisible();
}

} // namespace

class TypingEverywhere : public WindowDriver {};

// The main window's own boxes (the search panel's name box and its "Recherche sur" box, which used
// to call its own handler again and again until the stack ran out).
TEST_F(TypingEverywhere, TheMainWindowsBoxesTakeAnyTyping)
{
    startWith(troisEleves());
    window->show();
    QApplication::processEvents();
    const QList<QPointer<QWidget>> boxesHere = editableBoxes(window.get());
    ASSERT_FALSE(boxesHere.isEmpty());
    QComboBox *mode = window->findChild<QComboBox *>(QStringLiteral("cboSearch"));
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(boxesHere.contains(QPointer<QWidget>(mode->lineEdit())));
    for (const QPointer<QWidget> &box : boxesHere) {
        if (!box)
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        typeInto(window.get(), box);
        EXPECT_TRUE(window->isVisible());
    }
    // As the user did: a click in the mode box, Ctrl+A, "zz"; the box shows what was typed,
    // no longer one of its modes.
    mode->lineEdit()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(mode->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(mode->lineEdit(), QStringLiteral("zz"));
    EXPECT_EQ(mode->currentText(), QStringLiteral("zz"));
    EXPECT_EQ(mode->currentIndex(), -1);
    // A screen reader's text goes the same way.
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(mode->lineEdit());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->editableTextInterface(), nullptr);
    box->editableTextInterface()->insertText(0, QStringLiteral("Pré"));
    EXPECT_EQ(mode->currentText(), QStringLiteral("Prézz"));
}

class TypingInWindows : public WindowDriver {
protected:
    // Each window the entries open: each of its boxes in turn, the window opened again when Escape
    // closed it.
    template <size_t N>
    void typeEverywhere(const char *const (&entries)[N])
    {
        capture::VideoCaptureResponder camera; // a camera, so that the webcam window opens
        CommonDialogResponder commonDialogs;
        ShellResponder shell(false);
        for (const char *entry : entries) {
            SCOPED_TRACE(entry);
            int next = 0, count = -1, typed = 0, openings = 0;
            while ((count < 0 || next < count) && openings < 60) {
                startWith(troisEleves());
                select(rowOf(u("Martin")), 0);
                window->show();
                bool seen = false;
                whenShown<QDialog>([&](QDialog *d) {
                    seen = true;
                    const QPointer<QDialog> dialog(d);
                    d->activateWindow();
                    QApplication::processEvents();
                    const QList<QPointer<QWidget>> boxesHere = editableBoxes(d);
                    count = int(boxesHere.size());
                    while (next < count && dialog) {
                        const QPointer<QWidget> box = boxesHere.value(next++);
                        if (!box)
                            continue;
                        ++typed;
                        if (!typeInto(d, box))
                            break;
                    }
                    if (dialog && dialog->isVisible())
                        dialog->reject();
                });
                trigger(entry);
                ++openings;
                ASSERT_TRUE(seen);
                window->close();
                window.reset();
            }
            EXPECT_EQ(next, count) << "not every box was typed into";
            EXPECT_EQ(typed, count);
            std::cout << entry << ": " << typed << " boxes typed into, " << openings << " openings\n";
        }
    }
};

// Every window the menus open, then those that need a printer, then the preferences. The program
// lives on, and the windows open again afterwards.
TEST_F(TypingInWindows, EveryBoxOfEveryWindowTakesAnyTyping) { typeEverywhere(kMenuWindowEntries); }

TEST_F(TypingInWindows, EveryBoxOfThePrinterWindowsTakesAnyTyping)
{
    testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << qPrintable(error);
    typeEverywhere(kPrinterWindowEntries);
}

TEST_F(TypingInWindows, EveryBoxOfThePreferencesTakesAnyTyping)
{
    int next = 0, count = -1, openings = 0;
    while ((count < 0 || next < count) && openings < 60) {
        startWith(troisEleves());
        window->show();
        trigger("Mnu_Pref_Onglet(0)");
        ++openings;
        QPointer<prefs::FrmPref> d = preferencesDialog();
        ASSERT_NE(d, nullptr);
        const QList<QPointer<QWidget>> boxesHere = editableBoxes(d);
        count = int(boxesHere.size());
        while (next < count && d && d->isVisible()) {
            const QPointer<QWidget> box = boxesHere.value(next++);
            if (box && !typeInto(d, box))
                break;
        }
        if (d)
            d->close();
        QApplication::processEvents();
        window->close();
        window.reset();
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(next, count) << "not every box was typed into";
}
