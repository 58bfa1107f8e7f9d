// The photo selection window's file list walked by the keyboard, as a screen reader user walks it:
// Tab into the list previews nothing (no file is chosen yet), and a file that cannot be read, once
// chosen, is said in the preview and announced, never as a box that takes the focus from the list.
#include "HeardEvents.h"
#include "PhotoDialogFixture.h"

#include <QFile>
#include <QLabel>

using namespace ombrix;
using namespace ombrix::test;
using photos::FrmDrive;

TEST_F(PhotoDialogTest, TheFileListTakenByTabPreviewsNothingAndAnUnreadableFileIsSaidInThePreview)
{
    startWith({{"Arvanne", "Lise"}, {"Berthe", "Paul"}, {"Cazal", "Anne"}});
    {
        QFile bad(dataFolder() + u("a_illisible.jpg")); // first in the list
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("ceci n'est pas une photo");
    }
    const QString good = makePhoto("b_lisible.jpg");
    QFile::copy(good, dataFolder() + u("b_lisible.jpg"));
    onDialog("Berthe", [&](FrmDrive &d) {
        QListWidget *files = d.lists()->fileList();
        ASSERT_EQ(entries(d).value(0), u("a_illisible.jpg"));
        ASSERT_EQ(files->currentRow(), -1);
        boxes.clear();
        HeardEvents heard;
        files->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        EXPECT_TRUE(d.txtDir->text().isEmpty()) << "a file previewed that the user did not choose";
        EXPECT_FALSE(heard.announced.join(u'|').contains(u("illisible")));

        // The first arrow chooses the entry the list is on: unreadable, said in the preview.
        QTest::keyClick(files, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << qPrintable(boxes.boxes().value(0).text);
        EXPECT_EQ(d.txtDir->text(), u("a_illisible.jpg"));
        EXPECT_EQ(d.lblPixelsPic->text(), u("Photographie illisible"));
        ASSERT_FALSE(heard.announced.isEmpty());
        EXPECT_TRUE(heard.announced.first().startsWith(u("Photographie illisible : "))) << qPrintable(heard.announced.join(u'|'));
        EXPECT_EQ(QApplication::focusWidget(), files) << "the focus left the list";
        // The entry itself is said: the screen reader's focus was on it already as the list took
        // the focus, and a focus told again on it says nothing.
        QApplication::processEvents();
        EXPECT_TRUE(heard.announced.contains(u("a_illisible.jpg"))) << qPrintable(heard.announced.join(u'|'));

        // The next one is read, the selection tab staying shown; that tab holds the lists, the
        // name and the buttons, and no picture of its own (the photo is shown on the retouch tab).
        QTest::keyClick(files, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(d.txtDir->text(), u("b_lisible.jpg"));
        EXPECT_EQ(d.lblPixelsPic->text(), u("300 x 200 pixels"));
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_EQ(d.sstRedrawPic->currentIndex(), 0);
        QWidget *selection = d.sstRedrawPic->widget(0);
        for (QLabel *label : selection->findChildren<QLabel *>()) {
            EXPECT_TRUE(label->pixmap().isNull()) << "a picture on the selection tab";
            EXPECT_FALSE(label->text().startsWith(u("Aperçu"))) << qPrintable(label->text());
        }
    });
}
