// The print dialog's logo and title picture as the print places them: a phone photo stored turned,
// with its EXIF orientation saying how to show it, shows upright in the picture boxes of the tabs,
// and the preview and the cell size take its upright proportions.
#include "PrintBoardFixture.h"

#include "PhonePhotos.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;
using printfixture::PrintBoard;

TEST(PrintDialogPhonePhotos, LogoAndTitlePictureShowUprightAndSizeThePreviewAsPrinted)
{
    QString why;
    ASSERT_FALSE(testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    QString firstCaption;
    QImage firstPreview;
    double firstHeight = 0;
    for (const QString name : {"o1", "o3", "o6", "o8"}) {
        SCOPED_TRACE(name.toStdString());
        PrintBoard b;
        const QString photo = testsupport::phonePhoto(name);
        b.setAttr(QStringLiteral("PRINTLogo"), QStringLiteral("PRINTLogo_Path"), photo);
        b.setText(QStringLiteral("PRINTPicTitle"), photo);
        MsgBoxResponder boxes;
        frmPrint d(b.context());
        ASSERT_TRUE(d.loaded());
        d.chkLogo[1]->setChecked(true); // the logo in the page header
        d.PRINT_Actualiser_Apercu();

        // 240 x 320 upright: the logo at the box's height (69 pixels), the title picture at its own
        // (57 pixels), each in the upright proportions.
        const QImage logo = d.picLogo->pixmap().toImage(), title = d.picTitre->pixmap().toImage();
        ASSERT_FALSE(logo.isNull());
        ASSERT_FALSE(title.isNull());
        EXPECT_EQ(logo.size(), QSize(51, 69));
        EXPECT_EQ(title.size(), QSize(42, 57));
        testsupport::expectShownAsViewersShow(logo, name, "logo box");
        testsupport::expectShownAsViewersShow(title, name, "title picture box");

        // Every orientation previews and sizes the cells as the upright photo does.
        const PrintPreview &p = d.lastPreview();
        ASSERT_FALSE(p.picture.isNull());
        if (name == QLatin1String("o1")) {
            firstCaption = d.lblFormat_Etq->text();
            firstPreview = p.picture;
            firstHeight = d.state().Hauteur_Case;
        } else {
            EXPECT_EQ(d.lblFormat_Etq->text(), firstCaption);
            EXPECT_EQ(p.picture, firstPreview);
            EXPECT_DOUBLE_EQ(d.state().Hauteur_Case, firstHeight);
        }
    }
}
