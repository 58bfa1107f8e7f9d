#include "mainwindow/commands/ViewCommands.h"

#include "core/AppState.h"
#include "core/settings/IniKeys.h"
#include "sort/OrderedPersonList.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/commands/PhotoSearchCommands.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "outputs/views/forms/FrmDiapo.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QAction>
#include <QEvent>
#include <QPointer>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

QPointer<FrmDiapo> &pageViewHolder()
{
    static QPointer<FrmDiapo> view;
    return view;
}

// The view while it is loaded; a closed view waiting for its deletion counts as none.
FrmDiapo *pageView()
{
    FrmDiapo *view = pageViewHolder();
    return view && view->isLoaded() ? view : nullptr;
}

ViewsContext contextOf(MainWindow *w)
{
    ViewsContext c;
    c.pg = &w->persons();
    c.list = &orderedPersonList();
    c.setPersonNumber = [w](int row) { w->setPersonNumber(row); };
    c.Affiche_Personne_Sel = [w] { w->Affiche_Personne_Sel(); };
    c.setSlideShowTicked = [w](bool on) {
        if (QAction *a = w->menus().action(u("Mnu_Diapo")))
            a->setChecked(on);
    };
    c.multiLine.pg = &w->persons();
    c.multiLine.refreshWindow = [w] { w->Affiche_Personne_Sel(); };
    c.showPhoto = [w] { showPhotoViewer(w); };
    c.caption = w->windowTitle();
    return c;
}

// `Mnu_Fiche` and `Mnu_VisuFiche`: the card on the selected row's first position in the list.
void showCard(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    OrderedPersonList &list = orderedPersonList();
    FlexGridModel &g = w->grid();
    // Rows removed, added or sorted, or a name changed since the list was made: it is made again.
    list.refresh(g, g.Row());
    if (g.Row() >= 1 && isRowWithoutPerson(g, g.Row()) && list.count() > 0) {
        // From the empty row being filled, the card opens on the list's first person, whose row
        // becomes current; the empty row left behind goes.
        const int first = list.Index_Tri_vers_Ligne(g, 0);
        if (first >= 1)
            g.setRow(first);
        w->Supprime_Lignes_Vides(g.Row());
        list.refresh(g, g.Row());
    }
    list.Tri_Pos_Courant = list.Ligne_vers_Index_Tri(g, g.Row());
    list.Tri_Pos_Premier = 0;
    list.Tri_Pos_Dernier = list.count() - 1;
    FrmFiche card(contextOf(w), w);
    card.exec();
    w->gridView()->setFocus();
}

// Closes the page view when the main window closes, while everything the view's closing touches
// (the person grid, the menus) is still there.
class CloseWithMainWindow : public QObject {
public:
    explicit CloseWithMainWindow(FrmDiapo *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close && m_view->isLoaded())
            m_view->close();
        return false;
    }

private:
    FrmDiapo *m_view;
};

FrmDiapo *newPageView(MainWindow *w)
{
    auto *view = new FrmDiapo(contextOf(w), w->persons().sortState(), w);
    w->installEventFilter(new CloseWithMainWindow(view));
    pageViewHolder() = view;
    return view;
}

// `Mnu_Diapo`: unloads the loaded view, or shows a new one modally.
void toggleDiapo(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    if (FrmDiapo *loaded = pageView()) {
        loaded->close();
        if (QAction *a = w->menus().action(u("Mnu_Diapo")))
            a->setChecked(false);
        return;
    }
    FrmDiapo *view = newPageView(w);
    view->exec(); // ends when the view closes, or when its help key hides it (it then stays loaded)
    if (view->isLoaded())
        view->setAttribute(Qt::WA_DeleteOnClose); // goes when the menu entry closes it
    else
        view->deleteLater();
}
} // namespace

FrmDiapo *loadedPageView() { return pageView(); }

void installViewCommands(MainWindow *w, CommandDispatcher *d)
{
    if (QAction *a = w->menus().action(u("Mnu_Diapo")))
        a->setCheckable(true);
    d->setCommand(u("Mnu_Fiche"), [w] { showCard(w); });
    d->setCommand(u("Mnu_VisuFiche"), [w] { showCard(w); });
    d->setCommand(u("Mnu_Diapo"), [w] { toggleDiapo(w); });
}

void showSlideShowAtStartup(MainWindow *w)
{
    if (readIni(IniKeys::ShowSlideShowAtStartup) != u"1" || pageView())
        return;
    FrmDiapo *view = newPageView(w);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    view->activateWindow();
    view->setFocus();
}

} // namespace ombrix
