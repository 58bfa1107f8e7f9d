// Printing a board with no sort column: the message says so, and the focus goes to where it is
// answered, the sort tab's first level, not back to "Imprimer".
#include "PrintBoardFixture.h"
#include "platform/MsgBox.h"
#include "printdialog/forms/frmPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;
using printfixture::PrintBoard;

TEST(PrintDialogSortRefusal, TheFocusGoesToTheSortTabsFirstLevel)
{
    PrintBoard b;
    MsgBoxResponder boxes;
    frmPrint d(b.context());
    d.setChoiceRunner([](const PrintSettings &) {});
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.sstPrint->setCurrentIndex(1);
    d.cboTri[0]->setCurrentIndex(0);
    d.cmdPrint->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    boxes.clear();
    QTest::keyClick(d.cmdPrint, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri."));
    EXPECT_EQ(d.sstPrint->currentIndex(), 4);
    EXPECT_EQ(QApplication::focusWidget(), d.cboTri[0])
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
}
