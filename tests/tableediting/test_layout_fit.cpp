// Every window as a new user meets it on a small screen and on a common one: each window opened
// from its entry of the main window's menus, each tab of a dialog shown in turn, and nothing cut
// off or out of reach (labels, buttons, check boxes, group box titles, combo boxes, captions).
#include "CupsScheduler.h"
#include "LayoutChecks.h"
#include "WindowDriver.h"

#include "mainwindow/commands/PreferencesCommands.h"
#include "mainwindow/grid/SearchPanel.h"
#include "outputs/tabs/forms/ChoiceWindow.h"
#include "platform/capture/VideoCapture.h"
#include "prefs/forms/FrmPref.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace ombrix;
using namespace ombrix::tabletest;
using ombrix::test::cutTexts;
using ombrix::test::hiddenTabs;
using ombrix::test::largeScreen;
using ombrix::test::smallScreen;

namespace {

QList<Person> classe()
{
    return {{"Martin", "Paul", "6A", "Lyon", "/p/paul.jpg"}, {"Durand", "Anne", "5B", "Paris"},
            {"Petit", "Zoé", "6A", ""}, {u("LEMAÎTRE"), u("Jérôme"), "5B", "Nantes"}};
}
const QStringList kTitles{u("Classe"), u("Téléphone des parents"), u("Photo")};

const QSize kScreens[] = {smallScreen(), largeScreen()};

// What is wrong with a window once it is brought within the screen (as the program does on such a
// screen), each of its tabs in turn.
QStringList faultsOf(QWidget *w, QSize screen = smallScreen())
{
    QStringList faults;
    const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    if (least.width() > screen.width() || least.height() > screen.height())
        faults << QStringLiteral("window of at least %1 x %2 px").arg(least.width()).arg(least.height());
    w->resize(w->size().boundedTo(screen));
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

bool printingEntry(const char *entry)
{
    return qstrcmp(entry, "Mnu_Print") == 0 || qstrcmp(entry, "Mnu_Align") == 0 || qstrcmp(entry, "Mnu_ConfigPrint") == 0;
}

} // namespace

// Each window that an entry of the menus opens, on both screens. The printing entries reach their
// windows through a private CUPS scheduler.
TEST_F(WindowDriver, EveryWindowTheMenusOpenShowsItsTextsWholeOnBothScreens)
{
    const char *entries[] = {"Mnu_Suppr", "Mnu_Remplace", "Mnu_SupprOmbrix", "Mnu_SupprCol", "Mnu_Fusion",
                             "Mnu_MajSaisie", "Mnu_Insert", "Mnu_Sort", "cmdADOBE", "Mnu_Wizard", "Mnu_ImportTXT",
                             "Mnu_Fiche", "Mnu_ModifPic", "Mnu_SearchPic", "Mnu_Webcam", "Mnu_APN", "mnu_Export",
                             "Mnu_OmbrixWeb", "Mnu_Diapo", "Mnu_Orga", "Mnu_Redim", "Mnu_Mail", "Mnu_About",
                             "Mnu_Print", "Mnu_Align", "Mnu_ConfigPrint"};
    testsupport::CupsScheduler cups;
    const bool printer = testsupport::CupsScheduler::available() && cups.start();
    capture::VideoCaptureResponder camera; // a camera, so that the webcam window opens
    for (const char *entry : entries) {
        if (!printer && printingEntry(entry))
            continue; // no cupsd on this machine: those entries only say that no printer is installed
        for (const QSize screen : kScreens) {
            SCOPED_TRACE(std::string(entry) + " at " + std::to_string(screen.width()));
            startWith(classe(), kTitles);
            select(rowOf(u("Martin")), 0);
            QStringList faults;
            bool seen = false;
            whenShown<QDialog>([&](QDialog *d) {
                seen = true;
                QApplication::processEvents();
                faults = faultsOf(d, screen);
                d->reject();
            });
            trigger(entry);
            EXPECT_TRUE(seen);
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
            window->close();
            window.reset();
        }
    }
}

// The choice window "Sélectionner les données à publier" that the PDF dialog opens before it
// writes the file.
TEST_F(WindowDriver, ThePdfChoiceWindowShowsItsCaptionAndTextsWhole)
{
    for (const QSize screen : kScreens) {
        SCOPED_TRACE(screen.width());
        startWith(classe(), kTitles);
        QStringList faults;
        QString caption;
        whenShown<QDialog>([&](QDialog *d) {
            auto *create = d->findChild<QPushButton *>(QStringLiteral("cmdCreate"));
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("txtNamePDF"));
            ASSERT_NE(create, nullptr);
            ASSERT_NE(name, nullptr);
            name->setText(u("Classe")); // the file's name
            auto *level = d->findChild<QComboBox *>(QStringLiteral("cboTri_0"));
            ASSERT_NE(level, nullptr);
            level->setCurrentIndex(level->findText(u("Classe"))); // the persons grouped by class
            whenShown<outputtabs::ChoiceWindow>([&](outputtabs::ChoiceWindow *c) {
                QApplication::processEvents();
                caption = c->windowTitle();
                faults = faultsOf(c, screen);
                c->reject();
            });
            create->click();
            QApplication::processEvents();
            d->reject();
        });
        trigger("cmdADOBE");
        EXPECT_EQ(caption, u("Sélectionner les données à publier")) << qPrintable(boxTexts().join(QStringLiteral("\n")));
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
        window->close();
        window.reset();
    }
}

TEST_F(WindowDriver, TheMainWindowShowsItsTextsWholeOnBothScreens)
{
    for (const QSize screen : kScreens) {
        SCOPED_TRACE(screen.width());
        startWith(classe(), kTitles);
        window->showNormal();
        window->resize(screen);
        select(rowOf(u("LEMAÎTRE")), 1); // the preview shows the person's name above the photo
        window->Affiche_Personne_Sel();
        QApplication::processEvents();
        const QStringList faults = faultsOf(window.get(), screen);
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
        const QGroupBox *preview = window->fraPersSel();
        ASSERT_FALSE(preview->title().isEmpty());
        // The name is shown whole (in a smaller font if need be), or elided with the whole name as its tooltip.
        if (preview->title().endsWith(QChar(0x2026)))
            EXPECT_EQ(preview->toolTip(), u("LEMAÎTRE Jérôme"));
        else
            EXPECT_EQ(preview->title(), u("LEMAÎTRE Jérôme"));
        window->close();
        window.reset();
    }
}

// A column title wider than its column is shown from its start and elided at its end, never cut on
// both sides, and the whole title is its tooltip; a title that fits stays as it is.
TEST_F(WindowDriver, TheGridsTitleWiderThanItsColumnIsElidedAtItsEnd)
{
    startWith(classe(), kTitles);
    window->showNormal();
    window->resize(largeScreen());
    int col = -1;
    for (int c = 0; c < grid().Cols(); ++c)
        if (grid().TextMatrix(0, c) == u("Téléphone des parents"))
            col = c;
    ASSERT_GE(col, 0);
    grid().setColWidth(col, 70 * 15); // 70 pixels
    QApplication::processEvents();
    QHeaderView *header = window->findChild<PersonGridView *>(QStringLiteral("HfgdOmbrix"))->horizontalHeader();
    ASSERT_EQ(header->sectionSize(col), 70);
    const QString shown = header->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_TRUE(shown.startsWith(u("Tél"))) << qPrintable(shown);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
    EXPECT_EQ(header->model()->headerData(col, Qt::Horizontal, Qt::ToolTipRole).toString(), u("Téléphone des parents"));
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), grid().TextMatrix(0, 0));
    EXPECT_FALSE(header->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // As drawn: the text's ink stands inside its section, clear of both edges.
    const QImage img = header->viewport()->grab().toImage();
    const QRect section(header->sectionViewportPosition(col), 0, header->sectionSize(col), img.height());
    QRect ink;
    for (int y = section.top(); y <= section.bottom(); ++y)
        for (int x = section.left(); x <= section.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                ink |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), section.left() + 1);
    EXPECT_LT(ink.right(), section.right() - 1);
    // Wider again, the title is whole.
    grid().setColWidth(col, 250 * 15);
    QApplication::processEvents();
    EXPECT_EQ(header->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(), u("Téléphone des parents"));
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

TEST_F(WindowDriver, ThePreferencesShowTheirTextsWholeOnBothScreens)
{
    for (const QSize screen : kScreens) {
        SCOPED_TRACE(screen.width());
        startWith(classe());
        trigger("Mnu_Pref_Onglet(0)");
        prefs::FrmPref *d = preferencesDialog();
        ASSERT_NE(d, nullptr);
        QApplication::processEvents();
        const QStringList faults = faultsOf(d, screen);
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
        d->close();
        window->close();
        window.reset();
    }
}
