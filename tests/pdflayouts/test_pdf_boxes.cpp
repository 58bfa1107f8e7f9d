// The boxes of a PDF job: the writer gives its notices back and shows none; the job's teller shows
// each one in a box under its title with the progress window out of the way, and the label
// fitting's question answered "Non" comes back as false.
#include "outputs/pdf/layouts/PdfBoxes.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace ombrix;

TEST(PdfBoxes, TheWritersNoticesAreShownByTheJobsTellerWithTheProgressWindowHidden)
{
    MsgBoxResponder boxes;
    QStringList steps;
    ZeltPDF pdf;
    pdf.setTeller(pdfNoticeBoxes([&] { steps << QStringLiteral("hide"); }, [&] { steps << QStringLiteral("show"); }));
    pdf.PDFSetLineStyle(9);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Line Style - OMBRIX"));
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Line style set incorrectly : 9.\r\nLine style set to solid."));
    EXPECT_EQ(boxes.boxes()[0].style, int(vbCritical));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("hide"), QStringLiteral("show")}));

    // Without a teller nothing is shown: the notice stays with the writer for its caller.
    ZeltPDF quiet;
    quiet.PDFSetLineStyle(9);
    EXPECT_EQ(boxes.boxes().size(), 1);
    ASSERT_EQ(quiet.notices().size(), 1);
    EXPECT_EQ(quiet.notices()[0].title, QStringLiteral("Line Style - OMBRIX"));
}

TEST(PdfBoxes, TheLabelFittingsQuestionAndNoteAreShownAsBoxes)
{
    MsgBoxResponder boxes;
    boxes.queue(vbNo);
    EXPECT_FALSE(pdfLabelBox(QStringLiteral("Continuer ?"), true));
    boxes.queue(vbYes);
    EXPECT_TRUE(pdfLabelBox(QStringLiteral("Continuer ?"), true));
    EXPECT_TRUE(pdfLabelBox(QStringLiteral("Une note."), false));
    ASSERT_EQ(boxes.boxes().size(), 3);
    EXPECT_EQ(boxes.boxes()[0].style, int(vbInformation + vbYesNo + vbDefaultButton1));
    EXPECT_EQ(boxes.boxes()[2].style, int(vbInformation));
    EXPECT_EQ(boxes.boxes()[2].text, QStringLiteral("Une note."));
}
