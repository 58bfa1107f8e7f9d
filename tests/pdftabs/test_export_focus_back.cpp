// The PDF dialog once its choice window has written the file: the dialog, greyed while the job
// ran, gives the focus back to the control that had it, so that the keyboard and a screen reader
// do not find it with no control focused.
#include "PdfBoardFixture.h"

#include "outputs/pdf/dialog/forms/frmChoicePDF.h"
#include "outputs/pdf/export/PdfExport.h"
#include "platform/grid/FlexGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::pdfdialog;

namespace {

class ChoiceFocus : public testsupport::PdfBoardTest {
protected:
    ChoiceFocus() : PdfBoardTest(QStringLiteral("equipe.pdf"), QStringLiteral("þ")) {}
};

} // namespace

TEST_F(ChoiceFocus, TheDialogBehindGetsItsFocusBackOnceTheFileIsWritten)
{
    setPersons({{"Arnaud", "Alice", "Compta", "Chef", ""}, {"Bertin", "Bruno", "Ventes", "Chef", ""}});
    settings.optFormat = 4;
    settings.vsbNbrPicPDF = {1, 10};
    settings.cboTri = {1, 0, 0, 0};
    PdfBoardContext ctx;
    ctx.persons = &grid;
    ctx.iniPath = dir.filePath(QStringLiteral("ombrix.ini"));
    pdflayouts::installPdfExport([this] { return &grid; });

    QDialog dialog; // stands for the PDF dialog
    auto *other = new QPushButton(QStringLiteral("Annuler"), &dialog);
    auto *create = new QPushButton(QStringLiteral("Créer le visagerie PDF"), &dialog);
    other->move(0, 40);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    create->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    {
        frmChoicePDF choice(ctx, settings, &dialog);
        choice.show();
        QApplication::setActiveWindow(&choice);
        choice.cmdPrint->setFocus(Qt::TabFocusReason);
        QTest::keyClick(choice.cmdPrint, Qt::Key_Space); // runs the export, then closes
        QApplication::processEvents();
        EXPECT_EQ(choice.result(), int(QDialog::Accepted));
    }
    setPdfExportRunner({});
    ASSERT_TRUE(QFile::exists(pdfPath()));

    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(dialog.focusWidget(), create);
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(window, nullptr);
    QAccessibleInterface *focused = window->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Créer le visagerie PDF"));
    EXPECT_TRUE(focused->state().focused);
}
