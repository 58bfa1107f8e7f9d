#pragma once
// The main window started on a board of a few persons (private HOME), with message boxes answered
// by a responder, and a helper that acts in the next modal dialog of a given kind as a user would.
#include "CardOnValue.h"
#include "TableTestBoard.h"

#include "WindowActions.h"
#include "core/AppState.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/commands/PreferencesCommands.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SpecialFolders.h"
#include "prefs/forms/FrmPref.h"

#include <QAction>
#include <QApplication>
#include <memory>
#include <QDir>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace ombrix::tabletest {

// The main window's entries that open a modal window of their own on a board of a few persons (with
// a camera there for the webcam window), and those that need a printer too.
inline constexpr const char *kMenuWindowEntries[] = {
    "Mnu_Suppr",     "Mnu_Remplace",  "Mnu_SupprOmbrix", "Mnu_SupprCol", "Mnu_Fusion", "Mnu_MajSaisie",
    "Mnu_Insert",    "Mnu_Sort",      "cmdADOBE",        "Mnu_Wizard",   "Mnu_ImportTXT", "Mnu_Fiche",
    "Mnu_ModifPic",  "Mnu_SearchPic", "Mnu_Webcam",      "Mnu_APN",      "Mnu_OmbrixWeb", "Mnu_Diapo",
    "Mnu_Orga",      "Mnu_Redim",     "Mnu_Mail",        "Mnu_About",    "mnu_Export"};
inline constexpr const char *kPrinterWindowEntries[] = {"Mnu_Print", "Mnu_ConfigPrint", "Mnu_Align"};

class WindowDriver : public ::testing::Test {
public:
    void SetUp() override
    {
        QDir(SpecialFolders::documents() + QStringLiteral("Kavel")).removeRecursively();
        QSettings(QStringLiteral("Kavel"), QStringLiteral("Ombrix")).clear();
        appState() = AppState();
        board().release();
        board().setFichier_Courant(QString());
    }
    void TearDown() override
    {
        m_waits.clear(); // no wait for a dialog outlives its test
        if (window) {
            window->close();
            window.reset();
        }
        QApplication::processEvents();
    }

    // Starts the program on a board holding `people` (COL positions 0, 1, 2, 3, 4, ...).
    void startWith(const QList<Person> &people, const QStringList &titles = {}, int freeCount = 2)
    {
        // A wait of an earlier start (a dialog that never came) acts on none of this start's dialogs:
        // the variables it writes to may be gone.
        m_waits.clear();
        const QString data = SpecialFolders::dataFolder();
        SpecialFolders::createPath(data);
        boardPath = data + QStringLiteral("Classe.obz");
        writeBoard(boardPath, people, titles, freeCount);
        EcrireINI(data + QStringLiteral("Config_Ombrix.ini"), QStringLiteral("File"), QStringLiteral("StartUpFile"),
                  boardPath);
        window = std::make_unique<MainWindow>();
        window->Form_Load();
        QApplication::processEvents();
        boxes.clear();
    }

    FlexGridModel &grid() { return window->grid(); }
    int rowOf(const QString &name)
    {
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().TextMatrix(r, 0).compare(name, Qt::CaseInsensitive) == 0)
                return r;
        return -1;
    }
    void select(int row, int col, int rowSel = -1, int colSel = -1)
    {
        grid().setRow(row);
        grid().setCol(col);
        grid().setRowSel(rowSel < 0 ? row : rowSel);
        grid().setColSel(colSel < 0 ? col : colSel);
    }
    QDomDocument saved() const { return readBoard(boardPath); }

    // Acts in the next shown dialog of type D (after it opened), as soon as the event loop runs.
    // The wait belongs to the test: the fixture owns it and the timers only refer to it, so that it
    // ends with the test (or at the next start of the main window) even when the dialog never came,
    // and never acts, with the test's variables gone, on a dialog of a later test.
    template <typename D>
    void whenShown(std::function<void(D *)> act)
    {
        auto attempt = std::make_shared<std::function<void(int)>>();
        std::weak_ptr<std::function<void(int)>> self = attempt;
        *attempt = [act, self](int tries) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<D *>(w); d && d->isVisible()) {
                    act(d);
                    return;
                }
            }
            if (tries > 0)
                QTimer::singleShot(10, [self, tries] {
                    if (auto next = self.lock())
                        (*next)(tries - 1);
                });
            else
                ADD_FAILURE() << "the dialog did not open";
        };
        m_waits.push_back(attempt);
        QTimer::singleShot(0, [self] {
            if (auto first = self.lock())
                (*first)(200);
        });
    }
    // Triggers a menu entry (it must be enabled).
    void trigger(const char *name) { test::triggerMenuEntry(*window, name); }
    // Opens the person card of the current person ("Mnu_Fiche") and acts on it once its value `value`
    // is the current cell and its grid has the focus (test::takeCardOnValue); `m` is that grid's
    // model and `row` the value's row.
    void onCardValue(const QString &value,
                     std::function<void(FrmFiche *d, TitledGridView *grid, QLineEdit *edit, FlexGridModel &m, int row)> act)
    {
        whenShown<FrmFiche>([value, act](FrmFiche *d) {
            test::CardOnValue card;
            if (test::takeCardOnValue(d, value, card))
                act(d, card.grid, card.edit, card.grid->grid(), card.row);
        });
        trigger("Mnu_Fiche");
    }

    // The preferences opened on their column titles, the table focused on the first title's value;
    // null when the window, its table or a title did not come.
    QTableWidget *columnTitlesOnFirstValue()
    {
        trigger("Mnu_Pref_Onglet(1)");
        prefs::FrmPref *d = preferencesDialog();
        if (!d)
            return nullptr;
        d->activateWindow();
        QApplication::processEvents();
        auto *labels = d->findChild<QTableWidget *>(QStringLiteral("flgNameCol"));
        if (!labels || labels->rowCount() == 0)
            return nullptr;
        labels->setFocus(Qt::TabFocusReason);
        labels->setCurrentCell(0, 1);
        return labels;
    }
    QStringList boxTexts() const { return test::answeredBoxTexts(boxes); }

    MsgBoxResponder boxes;
    std::unique_ptr<MainWindow> window;
    QString boardPath;

private:
    std::vector<std::shared_ptr<std::function<void(int)>>> m_waits; // the dialogs waited for
};

} // namespace ombrix::tabletest
