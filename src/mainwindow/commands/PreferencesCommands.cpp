/*
 * Keeps at most one preferences dialog and opens it on the tab of the chosen menu entry. The
 * dialog gets its data through a context of callbacks, and its save callback comes back to
 * savePreferences, which adds the window's refreshers before the settings are written. After each
 * finished command, an existing dialog is told to follow the grid's columns.
 */
#include "mainwindow/commands/PreferencesCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "persons/PersonGrid.h"
#include "platform/files/ProgramFolder.h"
#include "platform/jobs/Progress.h"
#include "platform/access/TellFocus.h"
#include "prefs/PreferencesSave.h"
#include "prefs/forms/FrmPref.h"

#include <QLabel>
#include <QPointer>

namespace ombrix {

namespace {
// Returned by reference so that openPreferences can store a new dialog in it. The QPointer turns
// null when the dialog is destroyed, and the next opening then creates another.
QPointer<prefs::FrmPref> &dialog()
{
    static QPointer<prefs::FrmPref> d;
    return d;
}

void savePreferences(MainWindow *w, const prefs::PreferencesForm &form)
{
    prefs::PreferencesTarget t;
    t.iniFile = appState().Chemin_INI;
    t.grid = &w->persons();
    t.showSortDirection = [w] { w->Affiche_Sens_Tri(); };
    t.rafraichirVue = [w] { w->refreshGridView(); };
    t.showPersonNumber = [w](const QString &n) { w->lblNumPersonne()->setText(n); };
    prefs::Enregistrer_Preferences(form, t);
}

void openPreferences(MainWindow *w, int tab)
{
    w->closeEditorWithoutCommit();
    QPointer<prefs::FrmPref> &d = dialog();
    if (!d) {
        prefs::PrefsContext ctx;
        ctx.iniFile = appState().Chemin_INI;
        ctx.programFolder = ProgramFolder::path();
        // The explicit return type matters: without it the lambda would return a copy of the
        // document.
        ctx.document = []() -> const QDomDocument & { return board().DocXML(); };
        ctx.freeColumnCount = [w] { return w->persons().Nbr_Colonnes_Libres(); };
        ctx.save = [w](const prefs::PreferencesForm &f) { savePreferences(w, f); };
        d = new prefs::FrmPref(std::move(ctx), w);
    }
    d->setTab(tab);
    d->show();
    d->raise();
    d->activateWindow();
    KeyboardAccess::windowComing(d); // open already: the grid is not heard before it comes back
}
} // namespace

prefs::FrmPref *preferencesDialog() { return dialog().data(); }

void installPreferencesCommands(MainWindow *w, CommandDispatcher *dispatcher)
{
    // Registers Mnu_Pref_Onglet(0) to Mnu_Pref_Onglet(4); i is captured by value, so each command
    // keeps its own tab.
    for (int i = 0; i < 5; ++i)
        dispatcher->setCommand(QStringLiteral("Mnu_Pref_Onglet(%1)").arg(i), [w, i] { openPreferences(w, i); });
    QObject::connect(dispatcher, &CommandDispatcher::commandDone, w, [] {
        if (prefs::FrmPref *d = dialog())
            d->followColumns();
    });
}

} // namespace ombrix
