/*
 * Reads numbered PNG files into a gapless icon list, then hands that list to the menu actions by
 * position.
 */
#include "mainwindow/MenuIcons.h"

#include "mainwindow/MainMenus.h"

#include <QAction>
#include <QImageReader>
#include <QPixmap>

namespace ombrix {

QList<QIcon> loadMenuIcons(const QString &iconFolder, int count)
{
    QList<QIcon> images;
    for (int n = 0; n < count; ++n) {
        // The name is appended as is, so iconFolder must end with a separator.
        QImageReader reader(iconFolder + QStringLiteral("Icone_%1.png").arg(n));
        const QImage img = reader.read();
        if (img.isNull())
            continue;
        // Proportions are kept: a 32 x 16 picture becomes 16 x 8.
        images.append(QIcon(QPixmap::fromImage(img.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    }
    return images;
}

int putMenuIcons(const MainMenus &menus, const QList<QIcon> &images)
{
    const QStringList entries = MainMenus::iconEntries();
    int placed = 0;
    for (int k = 0; k < entries.size(); ++k) {
        QAction *a = menus.action(entries[k]);
        // An entry without an action still uses up image k.
        if (!a)
            continue;
        // Past the list's end, the null icon clears any earlier picture.
        a->setIcon(k < images.size() ? images[k] : QIcon());
        if (k < images.size())
            ++placed;
    }
    return placed;
}

} // namespace ombrix
