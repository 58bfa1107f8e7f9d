#pragma once
// What the person card and the page view need of the main window: the person grid and the ordered
// person list they walk, and the main window's parts they refresh.
#include "editing/forms/TableDialog.h"

#include <QString>
#include <functional>

namespace ombrix {
class OrderedPersonList;
namespace persons {
class PersonGrid;
}

struct ViewsContext {
    persons::PersonGrid *pg = nullptr;
    OrderedPersonList *list = nullptr;
    std::function<void(int row)> setPersonNumber;  // `lblNumPersonne`
    std::function<void()> Affiche_Personne_Sel;   // the main window's preview of the selected person
    std::function<void()> showPhoto;              // the photo viewer of the selected person (may be empty)
    std::function<void(bool)> setSlideShowTicked;     // `Mnu_Diapo` ticked while the page view is loaded
    TableDialogContext multiLine;                 // the multi-line editor's context
    QString caption;                              // the main window's caption
};

} // namespace ombrix
