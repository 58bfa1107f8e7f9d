#pragma once
// Pictures beside the items of a window's menus (`clsMenuImage`). The object keeps a list of
// pictures of one size, each rendered once into a slot of its own (a 32-bit image the picture is
// scaled into, whatever its proportions; a ghosted picture keeps 0.7 of its opacity), loaded from
// image files, icons or bytes in memory; then attaches a picture to a menu item. The menus draw the
// slot images themselves; a disabled item shows its picture greyed (0.299 red + 0.587 green +
// 0.114 blue) at half opacity.
//
// A picture that cannot be loaded adds no slot, so the pictures after it take lower indexes.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariant>

class QAction;
class QMenu;
class QWidget;

namespace ombrix {

class clsMenuImage {
public:
    // The menus of a window of the program are drawn by the toolkit on every system: always true.
    bool IsWindowVistaOrLater() const { return true; }

    // The owner (whose menu bar the "VB" calls walk: a QMainWindow's, or a QMenuBar child) and the
    // picture size in pixels. Pictures already added are cleared. `bRaiseEvent` has no use here.
    bool Init(QWidget *owner, int imgWidth, int imgHeight, bool bRaiseEvent = false);

    // The index of the last picture: the number of pictures minus 1 (-1 when there is none).
    int ImageCount() const { return int(m_slots.size()) - 1; }
    // Removes picture `imageId` (later pictures move down by one); false for an index out of range.
    // Menu items keep the picture they were given.
    bool RemoveImage(int imageId);
    void Clear() { m_slots.clear(); }

    // Adding a picture; true when a slot was added.
    bool AddImageFromFile(const QString &fileName, bool bGhosted = false);
    bool AddIconFromHandle(const QIcon &icon, bool bGhosted = false);
    bool AddImageFromStream(const QByteArray &bvData, bool bGhosted = false);

    // Attaches picture `imageId` (-1: removes the item's picture) to the item at `menuPos` of the
    // menu reached from the owner's menu bar through `subMenuPos` (0-based positions, separators
    // counted; empty: the menu bar itself). False when there is no such item or picture.
    bool PutImageToVBMenu(int imageId, int menuPos, const QList<int> &subMenuPos = {});
    // The same for a menu given directly; `itemData` becomes the item's data.
    bool PutImageToApiMenu(int imageId, QMenu *menu, int menuPos, const QVariant &itemData = {});
    // The same for an action.
    bool PutImageToAction(int imageId, QAction *action);

    // The slot of picture `imageId` (null when out of range), and the icon an item gets from it.
    QImage slot(int imageId) const;
    QIcon icon(int imageId) const;

    int imageWidth() const { return m_width; }
    int imageHeight() const { return m_height; }

    // A picture as a disabled item shows it: grey by the weights above, alpha halved.
    static QImage greyed(const QImage &picture);
    // The icon entry of an icon or cursor file's bytes chosen for a picture of width x height: among
    // the entries of the highest depth, the first whose width + height is the largest sum not above
    // width + height (an entry stored as 0, that is 256 pixels, is never taken). -1 when none.
    static int chooseIconEntry(const QByteArray &bytes, int width, int height);

private:
    bool store(const QImage &picture, bool ghosted);
    QImage fromIconBytes(const QByteArray &bytes) const;
    QMenu *menuAt(const QList<int> &subMenuPos, bool *isMenuBar) const;

    QPointer<QWidget> m_owner;
    int m_width = 16;
    int m_height = 16;
    QList<QImage> m_slots;
};

} // namespace ombrix
