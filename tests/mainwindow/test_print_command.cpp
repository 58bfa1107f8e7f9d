// "Impression du visagerie ..." on a real printing system (a private CUPS scheduler): the print
// dialog opens on the board with the printer's name, the person grid stands on its first person
// while it is open, and once it is closed the browsing list of the person card covers every person.
#include "CupsScheduler.h"
#include "WindowFixture.h"

#include "sort/OrderedPersonList.h"
#include "core/board/BoardDocument.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/print/dialog/forms/frmAlign.h"
#include "outputs/print/dialog/forms/frmConfigPrint.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;
using testsupport::CupsScheduler;

// Drives the print commands of the menu through a real window, two of the tests against a
// scheduler they start themselves. Order matters: the scheduler, or the closed port, is set up
// before the window, and each dialog handler is registered before the trigger, because a modal
// dialog holds the trigger until it is closed. The handlers copy what they see into locals and
// close the dialog, and the checks run once the trigger has returned.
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
    // A leftover entry in the shared list: a command that appended instead of rebuilding would
    // give a count of 4 below, not 3.
    orderedPersonList().entries = {QStringLiteral("reste d'une sortie")};
    // Row 0 holds the titles, so row 3 is the last person; the row 1 seen later must come from the
    // command.
    grid().setRow(3);

    QString printer;
    // No row is -1, so the check for row 1 also fails if the dialog never opens.
    int rowWhileOpen = -1;
    whenModalOpens<printdialog::frmPrint>([&](printdialog::frmPrint &dialog) {
        printer = dialog.lblImprimante->text();
        rowWhileOpen = grid().Row();
        dialog.reject();
    });
    trigger("Mnu_Print");
    EXPECT_EQ(printer, CupsScheduler::queueName());
    EXPECT_EQ(rowWhileOpen, 1);
    EXPECT_EQ(window->lblNumPersonne()->text(), QStringLiteral("1"));
    const OrderedPersonList &list = orderedPersonList();
    EXPECT_EQ(list.count(), 3);
    // Positions count from 0, unlike grid rows: three persons run from 0 to 2.
    EXPECT_EQ(list.Tri_Pos_Premier, 0);
    EXPECT_EQ(list.Tri_Pos_Dernier, 2);
}

TEST_F(WindowTest, PrinterEntriesOfTheFileMenuReachTheSetUpTheAlignmentAndTheGridPrintout)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    // The printer choice sits behind static calls, not in the window, so it is reset to keep the
    // copies checked below from being an earlier test's.
    print::CurrentPrinter::reset();
    startWith({{QStringLiteral("Martin"), QStringLiteral("Léa")}, {QStringLiteral("Durand"), QStringLiteral("Paul")}});

    QString title;
    ombrix::test::whenModalUp([&] {
        auto *dialog = qobject_cast<printdialog::frmConfigPrint *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->txtCopies->setText(QStringLiteral("2"));
        dialog->cmdOK_Click();
    });
    trigger("Mnu_ConfigPrint");
    EXPECT_EQ(title, QStringLiteral("Configuration de l'impression"));
    // The copies must reach both the board's XML and the current printer. Items count from 0, and
    // a missing one yields an empty attribute, which fails the check.
    EXPECT_EQ(board().DocXML().elementsByTagName(QStringLiteral("PRINTOption")).item(21).toElement().attribute(
                  QStringLiteral("PRINTOptionValue")),
              QStringLiteral("2"));
    EXPECT_EQ(print::CurrentPrinter::choice().copies, 2);

    QString aligned;
    ombrix::test::whenModalUp([&] {
        auto *dialog = qobject_cast<printdialog::frmAlign *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        aligned = dialog->fraPrinter->title();
        dialog->cmdQuitter_Click();
    });
    trigger("Mnu_Align");
    EXPECT_EQ(aligned, CupsScheduler::queueName());

    boxes.clear();
    // Only the question needs an answer queued; the second box just announces the printer.
    boxes.queue(vbYes);
    trigger("Mnu_PrintGrid");
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("Souhaitez-vous vraiment imprimer la totalité de la grille ?"),
                                       QStringLiteral("L'impression de la grille va être lancée sur\r\nl'imprimante : OmbrixTest")}));
    // "Non": nothing is printed and no second box comes.
    boxes.clear();
    boxes.queue(vbNo);
    trigger("Mnu_PrintGrid");
    EXPECT_EQ(boxTexts().size(), 1);
}

TEST_F(WindowTest, PrinterEntriesSayThereIsNoPrinter)
{
    CupsScheduler::pointAtClosedPort();
    start();
    for (const char *entry : {"Mnu_ConfigPrint", "Mnu_Align", "Mnu_PrintGrid"}) {
        // Cleared on each pass, so that neither start-up boxes nor those of the previous entry are
        // counted.
        boxes.clear();
        trigger(entry);
        EXPECT_EQ(boxTexts(), QStringList{print::PrinterCanvas::noPrinterMessage()}) << entry;
    }
}
