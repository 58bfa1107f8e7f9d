// "Impression du visagerie ..." on a real printing system (a private CUPS scheduler): the print
// dialog opens on the board with the printer's name, the person grid stands on its first person
// while it is open, and once it is closed the browsing list of the person card covers every person.
#include "CupsScheduler.h"
#include "WindowFixture.h"

#include "editing/sort/OrderedPersonList.h"
#include "printdialog/forms/frmPrint.h"

#include <QLabel>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;
using testsupport::CupsScheduler;

TEST_F(WindowTest, PrintCommandOpensTheDialogAndPutsTheBrowsingListBack)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    startWith({{QStringLiteral("Martin"), QStringLiteral("Léa")},
               {QStringLiteral("Durand"), QStringLiteral("Paul")},
               {QStringLiteral("Bernard"), QStringLiteral("Inès")}});
    ASSERT_TRUE(window->menus().action(QStringLiteral("Mnu_Print"))->isEnabled());
    ASSERT_TRUE(window->menus().toolbarAction(QStringLiteral("Print"))->isEnabled());
    orderedPersonList().entries = {QStringLiteral("reste d'une sortie")};
    grid().setRow(3);

    QString printer;
    int rowWhileOpen = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<printdialog::frmPrint *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        printer = dialog->lblImprimante->text();
        rowWhileOpen = grid().Row();
        dialog->reject();
    });
    trigger("Mnu_Print");
    EXPECT_EQ(printer, CupsScheduler::queueName());
    EXPECT_EQ(rowWhileOpen, 1);
    EXPECT_EQ(window->lblNumPersonne()->text(), QStringLiteral("1"));
    const OrderedPersonList &list = orderedPersonList();
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.Tri_Pos_Premier, 0);
    EXPECT_EQ(list.Tri_Pos_Dernier, 2);
}
