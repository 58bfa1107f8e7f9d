// Outils > "Diffusion par email": the e-mail dialog opens modally on the board's persons; hidden by
// F1 it stays loaded and the next opening shows it again as it was; closed, it is unloaded.
#include "WindowFixture.h"

#include "platform/desktop/Shell.h"
#include "mail/forms/frmDiffEMAIL.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;
using services::frmDiffEMAIL;

// Both openings are driven from inside the modal dialog: `whenModalUp` is armed before each
// `trigger`, since the entry returns only after the dialog is hidden or rejected. The `QPointer`s
// tell the two endings apart: still set after F1, null once the dialog has been deleted.
TEST_F(WindowTest, MailEntryOpensTheEmailDialogAndKeepsItWhileHidden)
{
    startWith({{QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("anne@example.org")},
               {QStringLiteral("Durand"), QStringLiteral("Paul"), QString()}});
    ASSERT_TRUE(window->menus().action(QStringLiteral("Mnu_Mail"))->isEnabled());
    ShellResponder shell;

    QPointer<frmDiffEMAIL> first;
    ombrix::test::whenModalUp([&] {
        auto *d = qobject_cast<frmDiffEMAIL *>(QApplication::activeModalWidget());
        if (!d)
            return;
        first = d;
        // Three rows for two persons: the title row counts, and Durand is listed although he has
        // no address.
        EXPECT_EQ(d->grille()->Rows(), 3);
        d->txtSubject->setText(QStringLiteral("Réunion"));
        d->Form_KeyDown(Qt::Key_F1);
    });
    trigger("Mnu_Mail");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    ASSERT_EQ(shell.opened().size(), 1);
    EXPECT_TRUE(shell.opened()[0].toString().endsWith(QStringLiteral("4400.htm")));

    QPointer<frmDiffEMAIL> second;
    QString subject;
    ombrix::test::whenModalUp([&] {
        second = qobject_cast<frmDiffEMAIL *>(QApplication::activeModalWidget());
        if (!second)
            return;
        subject = second->txtSubject->text();
        second->reject();
    });
    trigger("Mnu_Mail");
    EXPECT_EQ(second, first);
    EXPECT_EQ(subject, QStringLiteral("Réunion"));
    // The deletion is only queued when the dialog closes; delivering the deferred deletes here
    // makes it happen before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}
