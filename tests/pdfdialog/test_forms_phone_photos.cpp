// The PDF dialog's logo and title picture as the PDF places them: a phone photo stored turned, with
// its EXIF orientation saying how to show it, is previewed upright, at its turned size, in the
// picture boxes of the tabs and in the page preview.
#include "BoardFixture.h"

#include "PhonePhotos.h"
#include "outputs/pdf/dialog/forms/PdfPreviewWidget.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/boxes/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::pdfdialog;
using fixture::Board;

namespace {
// The first filled rectangle of `colour` in a preview.
QRectF block(const PdfPreview &p, const QColor &colour)
{
    for (const PdfPreviewShape &s : p.shapes)
        if (s.kind == PdfPreviewShape::Rect && s.fill == colour)
            return s.rect;
    return {};
}
} // namespace

TEST(PdfDialogPhonePhotos, LogoAndTitlePictureArePreviewedUprightAtTheirTurnedSize)
{
    QString why;
    ASSERT_FALSE(testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    const QColor logoBlue(0, 0, 255), titleGreen(100, 170, 80);
    QString firstLabel;
    QRectF firstLogo, firstTitle;
    for (const QString name : {"o1", "o3", "o6", "o8"}) {
        SCOPED_TRACE(name.toStdString());
        Board b;
        const QString photo = testsupport::phonePhoto(name);
        b.doc.elementsByTagName("PDFLogo").item(0).toElement().setAttribute("PDFLogo_Path", photo);
        fixture::setText(b.doc, "PDFPicTitle", photo);
        b.writeFile();
        MsgBoxResponder boxes;
        frmExportPDF d(b.context());
        EXPECT_TRUE(boxes.boxes().isEmpty());
        d.chkLogo[1]->setChecked(true); // the logo in the page header
        d.PDF_Actualiser_Apercu();

        // The boxes of the tabs show the pictures upright (240 x 320 upright, fitted to the box).
        const QImage logo = d.picLogo->pixmap().toImage();
        ASSERT_FALSE(logo.isNull());
        EXPECT_NEAR(double(logo.width()) / logo.height(), 0.75, 0.03) << logo.width() << " x " << logo.height();
        testsupport::expectShownAsViewersShow(logo, name, "logo box");
        testsupport::expectShownAsViewersShow(d.picTitre->pixmap().toImage(), name, "title picture box");

        // The page preview places the blocks in the upright proportions: the logo cut to a tenth of
        // the page's height, the title picture to a fifth.
        const PdfPreview &p = d.picApercu[1]->preview();
        const QRectF l = block(p, logoBlue), t = block(p, titleGreen);
        ASSERT_FALSE(l.isEmpty());
        ASSERT_FALSE(t.isEmpty());
        EXPECT_NEAR(l.width() / l.height(), 0.75, 1e-6);
        EXPECT_NEAR(t.width() / t.height(), 0.75, 1e-6);
        if (name == QLatin1String("o1")) {
            firstLabel = p.cellLabel;
            firstLogo = l;
            firstTitle = t;
        } else {
            // Every orientation previews as the upright photo does.
            EXPECT_EQ(p.cellLabel, firstLabel);
            EXPECT_EQ(l, firstLogo);
            EXPECT_EQ(t, firstTitle);
        }
    }
}
