// Every window the menus open, driven from the keyboard alone with real key events: Tab reaches each
// enabled control of each page with the focus in sight, Esc closes the window as its Annuler or
// Fermer does, Enter runs its default button and, in a grid's cell editor, ends the edit only.
#include "CupsScheduler.h"
#include "KeyboardChecks.h"
#include "WindowDriver.h"

#include "mainwindow/PreferencesCommands.h"
#include "platform/CommonDialog.h"
#include "platform/capture/VideoCapture.h"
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

    // Enter on a check box saves as "Valider" does: the choice is in the settings afterwards.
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
