// The menu picture class: slots, icon entries chosen from icon bytes, ghosted and greyed pictures,
// attaching pictures to menu items.
#include "platform/windows/MenuImage.h"

#include <QAction>
#include <QBuffer>
#include <QImageWriter>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

// Gives a complete icon file with a single entry, the form that `combine` takes apart.
QByteArray icoOf(const QImage &img)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "ico");
    EXPECT_TRUE(w.write(img));
    return bytes;
}

// One icon file holding the single entries of `files`, with their entries' sizes as stored
// (`storedSizes`, 0 for 256 pixels).
QByteArray combine(const QList<QByteArray> &files, const QList<int> &storedSizes = {})
{
    // The result is a 6-byte header (type at byte 2, number of entries at byte 4), then 16 bytes
    // of directory for each entry, then the image data in the same order.
    QByteArray head(6, 0), dirs, data;
    head[2] = 1;
    qToLittleEndian<quint16>(quint16(files.size()), head.data() + 4);
    // With two files the data starts at 6 + 2 * 16 = 38.
    const int dataStart = 6 + 16 * int(files.size());
    for (int i = 0; i < files.size(); ++i) {
        const QByteArray &f = files[i];
        QByteArray dir = f.mid(6, 16);
        // The only directory entry of `f` starts at byte 6 and holds the length of its data at 8
        // and their position at 12.
        const quint32 size = qFromLittleEndian<quint32>(f.constData() + 6 + 8);
        const quint32 offset = qFromLittleEndian<quint32>(f.constData() + 6 + 12);
        // The stored position was right only in the entry's own file. It is set before `data`
        // grows: 38 for the first of two entries, 38 plus the first one's length for the second.
        qToLittleEndian<quint32>(quint32(dataStart + data.size()), dir.data() + 12);
        if (i < storedSizes.size()) {
            // Width and height take one byte each. Entries beyond the end of `storedSizes` keep
            // their true sizes.
            dir[0] = char(storedSizes[i]);
            dir[1] = char(storedSizes[i]);
        }
        dirs += dir;
        data += f.mid(int(offset), int(size));
    }
    return head + dirs + data;
}

QImage filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

} // namespace

TEST(MenuImage, IconBytesGiveTheEntryThatFitsThePictureSize)
{
    const QByteArray both = combine({icoOf(filled(16, 16, Qt::red)), icoOf(filled(32, 32, Qt::blue))});
    // The result is the entry's index, not its size. The 32-pixel entry is passed over for 16 by
    // 16, and for 8 by 8 both are too large, hence -1.
    EXPECT_EQ(clsMenuImage::chooseIconEntry(both, 16, 16), 0);
    EXPECT_EQ(clsMenuImage::chooseIconEntry(both, 32, 32), 1);
    EXPECT_EQ(clsMenuImage::chooseIconEntry(both, 8, 8), -1);

    clsMenuImage images;
    // Slots can be filled without a window; the size given here decides which entry is taken.
    images.Init(nullptr, 16, 16);
    ASSERT_TRUE(images.AddImageFromStream(both));
    EXPECT_EQ(images.slot(0).pixelColor(8, 8), QColor(Qt::red));
    // Entries all stored as 256 pixels: nothing is added.
    const QByteArray big = combine({icoOf(filled(16, 16, Qt::red))}, {0});
    // The choice goes by the size stored in the directory: the picture itself is 16 by 16, yet it
    // counts as 256.
    EXPECT_EQ(clsMenuImage::chooseIconEntry(big, 16, 16), -1);
    EXPECT_FALSE(images.AddImageFromStream(big));
    EXPECT_FALSE(images.AddImageFromStream(QByteArray()));
    EXPECT_FALSE(images.AddImageFromStream("not a picture at all"));
    // ImageCount gives the highest index, so 0 means one picture: the failed additions took no
    // slot.
    EXPECT_EQ(images.ImageCount(), 0);

    // An icon file is read the same way.
    QTemporaryDir dir;
    QFile f(dir.filePath("deux.ico"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(both);
    // Closing writes out the buffered bytes before the class reads the file.
    f.close();
    ASSERT_TRUE(images.AddImageFromFile(dir.filePath("deux.ico")));
    EXPECT_EQ(images.slot(1).pixelColor(3, 3), QColor(Qt::red));
}

TEST(MenuImage, SlotsGhostingGreyingAndRemoval)
{
    clsMenuImage images;
    images.Init(nullptr, 16, 16);
    EXPECT_EQ(images.ImageCount(), -1);
    // Deliberately twice as wide as high, to show how it is fitted into a square slot.
    ASSERT_TRUE(images.AddIconFromHandle(QIcon(QPixmap::fromImage(filled(40, 20, QColor(200, 100, 50))))));
    ASSERT_TRUE(images.AddIconFromHandle(QIcon(QPixmap::fromImage(filled(16, 16, QColor(200, 100, 50)))), true));
    EXPECT_EQ(images.ImageCount(), 1);
    // The picture fills its whole slot, whatever its proportions.
    EXPECT_EQ(images.slot(0).size(), QSize(16, 16));
    // Kept in proportion, 40 by 20 would shrink to 16 by 8 and leave this corner transparent.
    EXPECT_EQ(images.slot(0).pixelColor(0, 15).alpha(), 255);
    // Ghosted: 0.7 of its opacity.
    EXPECT_NEAR(images.slot(1).pixelColor(8, 8).alpha(), 178, 2);
    // A disabled item's picture: grey by the weights, half opacity.
    const QColor g = clsMenuImage::greyed(filled(2, 2, QColor(200, 100, 50))).pixelColor(0, 0);
    // 59.8 + 58.7 + 5.7 + 0.5 = 124.7, cut to 124. The expected opacity of 127 is half of 255,
    // rounded down.
    const int grey = int(0.299 * 200 + 0.587 * 100 + 0.114 * 50 + 0.5);
    EXPECT_EQ(g, QColor(grey, grey, grey, 127));

    EXPECT_FALSE(images.RemoveImage(2));
    EXPECT_FALSE(images.RemoveImage(-1));
    EXPECT_EQ(images.ImageCount(), 1);
    EXPECT_TRUE(images.RemoveImage(0));
    EXPECT_EQ(images.ImageCount(), 0);
    // 0.7 * 255 is about 178, while the removed picture was opaque, so this tells the two apart.
    EXPECT_NEAR(images.slot(0).pixelColor(8, 8).alpha(), 178, 2); // the later picture moved down
    images.Clear();
    EXPECT_EQ(images.ImageCount(), -1);
}

TEST(MenuImage, PicturesGoToItemsReachedFromTheMenuBarAndComeOff)
{
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("Fichier"));
    QAction *open = file->addAction(QStringLiteral("Ouvrir"));
    file->addSeparator();
    QMenu *recent = file->addMenu(QStringLiteral("Récents"));
    QAction *first = recent->addAction(QStringLiteral("Premier"));
    clsMenuImage images;
    ASSERT_TRUE(images.Init(&window, 16, 16));
    ASSERT_TRUE(images.AddIconFromHandle(QIcon(QPixmap::fromImage(filled(16, 16, Qt::green)))));
    // The arguments are the picture, the item's position and the path to its menu from the menu
    // bar: {0} is the first menu.
    EXPECT_TRUE(images.PutImageToVBMenu(0, 0, {0}));
    EXPECT_FALSE(open->icon().isNull());
    // {0, 2} goes on into the third entry of the first menu; the separator at position 1 counts.
    EXPECT_TRUE(images.PutImageToVBMenu(0, 0, {0, 2}));
    EXPECT_FALSE(first->icon().isNull());
    EXPECT_FALSE(images.PutImageToVBMenu(0, 9, {0}));  // no such item
    EXPECT_FALSE(images.PutImageToVBMenu(5, 0, {0}));  // no such picture
    EXPECT_TRUE(images.PutImageToVBMenu(-1, 0, {0}));  // removes it
    EXPECT_TRUE(open->icon().isNull());
    // Takes the menu itself instead of a path, and stores the last argument as the item's data.
    EXPECT_TRUE(images.PutImageToApiMenu(0, recent, 0, 42));
    EXPECT_EQ(first->data().toInt(), 42);
    // A disabled item shows the greyed picture.
    const QImage disabled = first->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.pixelColor(8, 8).alpha(), 127);
}
