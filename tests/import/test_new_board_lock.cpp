// The wizard and the text import that would write their new board over a visagerie another running
// program has open: asked first, and "Non" leaves that visagerie, the open board and the dialog as
// they were.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "HeldBoards.h"
#include "ImportWindow.h"

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
const QString kLockTitle = QString::fromUtf8("OMBRIX - Visagerie déjà ouvert");
} // namespace

TEST_F(ImportWindow, ANewBoardIsNotWrittenOverABoardAnotherProgramHasOpen)
{
    const test::RunningChild other;
    struct Case {
        const char *what;
        QString target;
        std::function<bool(ImportWindow &)> run; // true when the dialog stayed open
    };
    const QString folder = scratch.path() + u("/");
    const QList<Case> cases = {
        {"the wizard", appState().Dossier_Donnees + u("Club.obz"), [](ImportWindow &t) {
             bool stayed = false;
             t.whenShown<FrmWizard>([&stayed](FrmWizard *d) {
                 d->txtNameFile()->setText(u("Club"));
                 d->txtNameCol()->setPlainText(u("Licence"));
                 d->cmdWizard()->click();
                 stayed = d->isVisible();
                 d->close();
             });
             t.trigger("Mnu_Wizard");
             return stayed;
         }},
        {"the text import", folder + u("cm2.obz"), [folder](ImportWindow &t) {
             bool stayed = false;
             t.whenShown<FrmImportTXT>([&stayed, folder](FrmImportTXT *d) {
                 ImportWindow::clickFile(d, folder, u("cm2.txt"));
                 d->cmdStart()->click();
                 stayed = d->isVisible();
                 if (stayed)
                     d->cmdCancel()->click();
             });
             t.trigger("Mnu_ImportTXT");
             return stayed;
         }},
    };
    ASSERT_TRUE(writeBytes(folder + u("cm2.txt"), "leroy*anne\r\n"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(c.target, "le visagerie de l'autre programme"));
        ASSERT_TRUE(test::writeBoardLock(c.target, test::anotherProgram(other.pid)));
        boxes.clear();
        boxes.queue(vbYes); // replace the file of that name ...
        boxes.queue(vbNo);  // ... not the visagerie another program has open
        EXPECT_TRUE(c.run(*this));
        ASSERT_EQ(boxes.boxes().size(), 2) << boxTexts().join(u("\n---\n")).toStdString();
        EXPECT_EQ(boxes.boxes()[1].title, kLockTitle);
        EXPECT_TRUE(boxes.boxes()[1].text.contains(u("Voulez-vous néanmoins le remplacer ?")));
        EXPECT_EQ(readBytes(c.target), QByteArray("le visagerie de l'autre programme"));
        EXPECT_EQ(test::lockPid(c.target), qint64(other.pid));
        expectOpenBoardUntouched();
    }
}
