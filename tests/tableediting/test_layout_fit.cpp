// Every window as a new user meets it on a small screen: each dialog opened from its entry of the
// main window, each tab of a dialog shown in turn, and nothing cut off or out of reach.
#include "LayoutChecks.h"
#include "WindowDriver.h"

#include "mainwindow/PreferencesCommands.h"
#include "mainwindow/SearchPanel.h"
#include "platform/capture/VideoCapture.h"
#include "prefs/forms/FrmPref.h"

#include <QDialog>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QTableWidget>

using namespace ombrix;
using namespace ombrix::tabletest;
using ombrix::test::cutTexts;
using ombrix::test::hiddenTabs;
using ombrix::test::smallScreen;

namespace {

QList<Person> classe()
{
    return {{"Martin", "Paul", "6A", "Lyon", "/p/paul.jpg"}, {"Durand", "Anne", "5B", "Paris"},
            {"Petit", "Zoé", "6A", ""}};
}

// What is wrong with a window once it is brought within the small screen (as the program does on
// such a screen), each of its tabs in turn.
QStringList faultsOf(QWidget *w)
{
    QStringList faults;
    const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    if (least.width() > smallScreen().width() || least.height() > smallScreen().height())
        faults << QStringLiteral("window of at least %1 x %2 px").arg(least.width()).arg(least.height());
    w->resize(w->size().boundedTo(smallScreen()));
    QApplication::processEvents();
    faults << hiddenTabs(w);
    faults << ombrix::test::overlaps(w);
    // Controls placed by hand stay within the window.
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(w) || !c->parentWidget() || c->parentWidget()->layout() || c->isWindow())
            continue;
        bool scrolled = false;
        for (QWidget *p = c->parentWidget(); p && p != w; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        if (!scrolled && !w->rect().contains(r))
            faults << ombrix::test::describe(c, QString()) + QStringLiteral(" beyond the window's edge");
    }
    const QList<QTabWidget *> tabs = w->findChildren<QTabWidget *>();
    if (tabs.isEmpty())
        faults << cutTexts(w);
    for (QTabWidget *t : tabs) {
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString &f : cutTexts(w))
                faults << t->tabText(i) + QStringLiteral(": ") + f;
        }
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace

TEST_F(WindowDriver, EveryDialogShowsItsTextsWholeOnASmallScreen)
{
    const char *entries[] = {"Mnu_Suppr", "Mnu_Remplace", "Mnu_SupprOmbrix", "Mnu_SupprCol", "Mnu_Fusion",
                             "Mnu_MajSaisie", "Mnu_Insert", "Mnu_Sort", "cmdADOBE", "Mnu_Wizard", "Mnu_ImportTXT", "Mnu_Fiche",
                             "Mnu_ModifPic", "Mnu_SearchPic", "Mnu_Webcam", "Mnu_APN"};
    capture::VideoCaptureResponder camera; // a camera, so that the webcam window opens
    for (const char *entry : entries) {
        SCOPED_TRACE(entry);
        startWith(classe());
        select(rowOf(u("Martin")), 0);
        QStringList faults;
        bool seen = false;
        whenShown<QDialog>([&](QDialog *d) {
            seen = true;
            QApplication::processEvents();
            faults = faultsOf(d);
            d->reject();
        });
        trigger(entry);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
        window->close();
        window.reset();
    }
}

TEST_F(WindowDriver, TheMainWindowShowsItsTextsWholeOnASmallScreen)
{
    startWith(classe());
    window->showNormal();
    window->resize(smallScreen());
    QApplication::processEvents();
    const QStringList faults = faultsOf(window.get());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
}

TEST_F(WindowDriver, TheSortDialogsValueOrderGridShowsItsHeadersUncovered)
{
    startWith(classe());
    QStringList faults;
    bool gridShown = false;
    whenShown<QDialog>([&](QDialog *d) {
        // A free column on the first level opens its value-order grid and the A-Z button.
        QComboBox *level = nullptr;
        for (QComboBox *c : d->findChildren<QComboBox *>())
            if (c->isVisible() && c->findText(u("Colonne n°3")) >= 0) {
                level = c;
                break;
            }
        ASSERT_NE(level, nullptr);
        level->setCurrentIndex(level->findText(u("Colonne n°3")));
        emit level->activated(level->currentIndex());
        QApplication::processEvents();
        for (QTableWidget *t : d->findChildren<QTableWidget *>())
            gridShown = gridShown || t->isVisible();
        faults = ombrix::test::overlaps(d) + cutTexts(d);
        d->reject();
    });
    trigger("Mnu_Sort");
    EXPECT_TRUE(gridShown);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
}

TEST_F(WindowDriver, ThePreferencesShowTheirTextsWholeOnASmallScreen)
{
    startWith(classe());
    trigger("Mnu_Pref_Onglet(0)");
    prefs::FrmPref *d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    const QStringList faults = faultsOf(d);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
    d->close();
}
