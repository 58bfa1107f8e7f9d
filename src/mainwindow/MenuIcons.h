#pragma once
// The menu icons of the main window: the files Images/Icones/Icone_<n>.png of the program folder,
// n = 0 to 30, loaded in order as 16 x 16 images numbered in the order they were added, then put
// beside the entries of MainMenus::iconEntries() in turn. A file that cannot be loaded adds no image,
// so each later entry takes the picture of the next file and the last entries get none.
#include <QIcon>
#include <QList>

namespace ombrix {

class MainMenus;

// Image list built from the files (only the files that load, in order).
QList<QIcon> loadMenuIcons(const QString &iconFolder, int count = 31);
// Puts image k beside entry k of MainMenus::iconEntries(); returns how many entries got one.
int putMenuIcons(const MainMenus &menus, const QList<QIcon> &images);

} // namespace ombrix
