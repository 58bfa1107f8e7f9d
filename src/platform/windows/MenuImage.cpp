/*
 * Renders pictures into slots of one fixed size and gives them to menu actions as icons. The Add
 * methods decode their source and end in store, which scales the result and appends it; icon and
 * cursor bytes first go through fromIconBytes, which keeps a single entry. The Put methods look
 * for a QAction and end in PutImageToAction, which builds the icon from the slot. Init empties the
 * list, so pictures are added after it. A failed load or lookup shows as false or a null image.
 */
#include "platform/windows/MenuImage.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QtEndian>

namespace ombrix {

namespace {

quint16 le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The size test comes first so that both reads stay inside the bytes: a zero word, then type 1 for
// an icon or 2 for a cursor.
bool isIconFile(const QByteArray &b) { return b.size() >= 6 && le16(b, 0) == 0 && (le16(b, 2) == 1 || le16(b, 2) == 2); }

// With an empty format the reader finds the type from the content itself; the automatic transform
// applies the orientation stored in the picture.
QImage readImage(QIODevice *device, const QByteArray &format = {})
{
    QImageReader reader(device, format);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

bool clsMenuImage::Init(QWidget *owner, int imgWidth, int imgHeight, bool)
{
    m_owner = owner;
    // At least one pixel each way: an image of size zero is null, and store would then refuse
    // every picture.
    m_width = qMax(1, imgWidth);
    m_height = qMax(1, imgHeight);
    Clear();
    return true;
}

bool clsMenuImage::RemoveImage(int imageId)
{
    // ImageCount() is the last index, so it is itself accepted; on an empty list it is -1 and
    // every index is refused.
    if (imageId < 0 || imageId > ImageCount())
        return false;
    m_slots.removeAt(imageId);
    return true;
}

QImage clsMenuImage::greyed(const QImage &picture)
{
    // The weights need colours not yet multiplied by alpha, hence this format. Opaque pure red
    // (255, 0, 0) becomes grey 76 with alpha 127.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int g = qBound(0, int(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p) + 0.5), 255);
            line[x] = qRgba(g, g, g, qAlpha(p) / 2);
        }
    }
    return out;
}

bool clsMenuImage::store(const QImage &picture, bool ghosted)
{
    if (picture.isNull())
        return false;
    QImage slot(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    if (slot.isNull())
        return false;
    // A new QImage holds undefined pixels, which would show through the transparent parts of the
    // picture.
    slot.fill(Qt::transparent);
    QPainter p(&slot);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (ghosted)
        p.setOpacity(0.7);
    p.drawImage(QRect(0, 0, m_width, m_height), picture);
    p.end();
    m_slots.append(slot);
    return true;
}

int clsMenuImage::chooseIconEntry(const QByteArray &b, int width, int height)
{
    if (!isIconFile(b))
        return -1;
    const int count = le16(b, 4);
    // The whole directory, 6 bytes of header and 16 for each entry, must be present before the
    // loops read it.
    if (b.size() < 6 + 16 * count)
        return -1;
    int deepest = -1;
    for (int i = 0; i < count; ++i)
        deepest = qMax(deepest, int(le16(b, 6 + 16 * i + 6)));
    int chosen = -1, best = 0;
    for (int i = 0; i < count; ++i) {
        const int at = 6 + 16 * i;
        if (le16(b, at + 6) != deepest)
            continue;
        const int sum = quint8(b[at]) + quint8(b[at + 1]);
        // The strict > keeps the first of equal entries. For a 32 x 32 slot the limit is 64: among
        // entries of 16, 32 and 48 pixels square at the same depth, the sums are 32, 64 and 96, so
        // the second is chosen.
        if (sum > best && sum <= width + height) {
            best = sum;
            chosen = i;
        }
    }
    return chosen;
}

QImage clsMenuImage::fromIconBytes(const QByteArray &b) const
{
    const int entry = chooseIconEntry(b, m_width, m_height);
    if (entry < 0)
        return {};
    const int at = 6 + 16 * entry;
    const quint32 size = le32(b, at + 8), offset = le32(b, at + 12);
    // The offset is tested first so that the subtraction cannot wrap; adding offset and size could
    // overflow 32 bits.
    if (offset > quint32(b.size()) || size > quint32(b.size()) - offset)
        return {};
    // The chosen entry alone, as a one-entry icon file the image reader decodes.
    QByteArray one;
    one.append(b.constData(), 4);
    one.append(char(1));
    one.append(char(0));
    QByteArray dir = b.mid(at, 16);
    // The picture now follows a 6-byte header and one 16-byte entry, so its offset becomes 22.
    qToLittleEndian<quint32>(22, dir.data() + 12);
    one.append(dir);
    one.append(b.mid(int(offset), int(size)));
    QBuffer buffer(&one);
    buffer.open(QIODevice::ReadOnly);
    return readImage(&buffer, le16(b, 2) == 2 ? QByteArray("cur") : QByteArray("ico"));
}

bool clsMenuImage::AddImageFromFile(const QString &fileName, bool bGhosted)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString ext = fileName.right(3).toUpper();
    // Icon files go through the entry choice, which needs their bytes in memory; at most 16 MiB
    // are read, and an entry lying beyond that is refused by fromIconBytes.
    if (ext == QLatin1String("ICO") || ext == QLatin1String("CUR"))
        return store(fromIconBytes(f.read(16 * 1024 * 1024)), bGhosted);
    return store(readImage(&f), bGhosted);
}

bool clsMenuImage::AddIconFromHandle(const QIcon &icon, bool bGhosted)
{
    if (icon.isNull())
        return false;
    return store(icon.pixmap(QSize(m_width, m_height)).toImage(), bGhosted);
}

bool clsMenuImage::AddImageFromStream(const QByteArray &bvData, bool bGhosted)
{
    if (bvData.isEmpty())
        return false;
    // There is no file name to go by here, so the type byte decides; chooseIconEntry then checks
    // the full header.
    if (bvData.size() >= 3 && (bvData[2] == 1 || bvData[2] == 2))
        return store(fromIconBytes(bvData), bGhosted);
    QByteArray copy = bvData;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return store(readImage(&buffer), bGhosted);
}

QImage clsMenuImage::slot(int imageId) const
{
    return imageId >= 0 && imageId <= ImageCount() ? m_slots[imageId] : QImage();
}

QIcon clsMenuImage::icon(int imageId) const
{
    const QImage s = slot(imageId);
    if (s.isNull())
        return {};
    QIcon i;
    i.addPixmap(QPixmap::fromImage(s), QIcon::Normal);
    // With a disabled pixmap of its own, the icon does not leave the greying to the widget style.
    i.addPixmap(QPixmap::fromImage(greyed(s)), QIcon::Disabled);
    return i;
}

bool clsMenuImage::PutImageToAction(int imageId, QAction *action)
{
    if (!action)
        return false;
    if (imageId == -1) {
        action->setIcon(QIcon());
        return true;
    }
    const QIcon i = icon(imageId);
    // An unknown index leaves the action's present icon in place.
    if (i.isNull())
        return false;
    action->setIcon(i);
    return true;
}

// Null is returned for an empty path as well as for a failed walk; isMenuBar tells the two apart.
QMenu *clsMenuImage::menuAt(const QList<int> &subMenuPos, bool *isMenuBar) const
{
    *isMenuBar = subMenuPos.isEmpty();
    QWidget *bar = nullptr;
    if (auto *main = qobject_cast<QMainWindow *>(m_owner.data()))
        bar = main->menuBar();
    else if (m_owner)
        bar = m_owner->findChild<QMenuBar *>();
    if (!bar)
        return nullptr;
    QList<QAction *> items = bar->actions();
    QMenu *menu = nullptr;
    for (int pos : subMenuPos) {
        // Each position must lead to an item with a submenu; a separator or a plain command ends
        // the walk.
        if (pos < 0 || pos >= items.size() || !items[pos]->menu())
            return nullptr;
        menu = items[pos]->menu();
        items = menu->actions();
    }
    return menu;
}

bool clsMenuImage::PutImageToVBMenu(int imageId, int menuPos, const QList<int> &subMenuPos)
{
    bool isBar = false;
    QMenu *menu = menuAt(subMenuPos, &isBar);
    if (isBar) {
        QWidget *bar = nullptr;
        if (auto *main = qobject_cast<QMainWindow *>(m_owner.data()))
            bar = main->menuBar();
        if (!bar || menuPos < 0 || menuPos >= bar->actions().size())
            return false;
        return PutImageToAction(imageId, bar->actions().at(menuPos));
    }
    return PutImageToApiMenu(imageId, menu, menuPos);
}

bool clsMenuImage::PutImageToApiMenu(int imageId, QMenu *menu, int menuPos, const QVariant &itemData)
{
    if (!menu || menuPos < 0 || menuPos >= menu->actions().size())
        return false;
    QAction *a = menu->actions().at(menuPos);
    // The data is set before the picture is looked up, so it stays even when the index is out of
    // range.
    if (itemData.isValid())
        a->setData(itemData);
    return PutImageToAction(imageId, a);
}

} // namespace ombrix
