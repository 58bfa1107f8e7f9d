// A new board's first PDF, created with no sort column: the message says so, and the focus goes to
// where it is answered, the sort tab's first level, not back to "Créer le visagerie PDF" (a screen
// reader user would hear the button again and not know where to go).
#include "BoardFixture.h"
#include "pdfdialog/forms/frmExportPDF.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::pdfdialog;
using fixture::Board;

TEST(PdfDialogSortRefusal, TheFocusGoesToTheSortTabsFirstLevel)
{
    Board b;
    MsgBoxResponder boxes;
    frmExportPDF d(b.context());
    int choices = 0;
    d.setChoiceRunner([&choices](const PdfExportSettings &) { ++choices; });
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.sstPrint->setCurrentIndex(0);
    d.cboTri[0]->setCurrentIndex(0);
    d.cmdCreate->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    boxes.clear();
    QTest::keyClick(d.cmdCreate, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri."));
    EXPECT_EQ(choices, 0);
    EXPECT_EQ(d.sstPrint->currentIndex(), 4);
    EXPECT_EQ(QApplication::focusWidget(), d.cboTri[0])
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
}
