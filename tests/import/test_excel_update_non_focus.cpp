// "Non" to the update's question, asked in a box that takes the activation as a real one does: the
// import window comes back shown, active, its focus on "Lancer l'importation" as its help says, so
// that Return typed at once asks again; its folder's field ("Lecteur") is not where the focus lands.
// The board file is read back unchanged.
#include "ExcelUpdateWindow.h"

#include "platform/boxes/MsgBox.h"

#include <QDialog>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

TEST_F(ExcelUpdateWindowTest, AfterNonTheImportWindowComesBackWithReturnOnLancerLImportation)
{
    workbook(u("classe6A"), {{u("Nom"), u("Prénom"), u("Classe")}, {u("Alpha"), u("Anne"), u("6B")}});
    restartOn({{u("Alpha"), u("Anne"), u("6A"), u(""), u("")}, {u("Bravo"), u("Bob"), u("6A"), u(""), u("")}});
    const QByteArray before = readBytes(boardPath);
    // Each question is a window of its own, modal, active while it stands, answered "Non".
    int questions = 0;
    const MsgBoxHandler previous = setMsgBoxHandler([&](const QString &, int, const QString &) {
        ++questions;
        QDialog box(QApplication::activeModalWidget());
        box.setWindowTitle(u("OMBRIX - Mise à jour du visagerie"));
        QTimer::singleShot(0, &box, [&box] {
            if (QTest::qWaitForWindowActive(&box))
                box.reject();
        });
        box.exec();
        return int(vbNo);
    });
    // Once the question has been asked again (or a bound has passed: Return never started it), the
    // window, back again, is closed by "Fermer".
    QTimer closer;
    closer.setInterval(10);
    int ticks = 0;
    // Past a longer bound the window is closed whether it came back active or not: the checks below
    // then say what went wrong, where the test would otherwise wait for good.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        FrmImportXLS *shown = nullptr;
        ++ticks;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<FrmImportXLS *>(w); d && d->isVisible() && (d->isActiveWindow() || ticks > 1500))
                shown = d;
        if ((questions >= 2 || ticks > 300) && shown) {
            closer.stop();
            shown->cmdCancel()->click();
        }
    });
    QString focusAfterNon = u("(never came back)");
    bool shownAfterNon = false, activeAfterNon = false;
    whenShown<FrmImportXLS>([&](FrmImportXLS *d) {
        chooseBook(d, u("classe6A.xlsx"));
        d->optXLS(2)->click();
        d->cmdStart()->click();
        // Back from the question: as the window shows again, the user's Return comes.
        QTimer::singleShot(0, [&, d] {
            shownAfterNon = QTest::qWaitForWindowActive(d);
            activeAfterNon = QApplication::activeModalWidget() == d;
            focusAfterNon = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u("(none)");
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                nullptr, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u("\r"));
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                nullptr, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, u("\r"));
            closer.start();
        });
    });
    trigger("Mnu_ImportXLS");
    setMsgBoxHandler(previous);
    EXPECT_TRUE(shownAfterNon) << "the import window did not come back active";
    EXPECT_TRUE(activeAfterNon);
    EXPECT_EQ(focusAfterNon, u("cmdStart")) << "not on \"Lancer l'importation\"";
    EXPECT_EQ(questions, 2) << "Return did not start the update again";
    quit();
    EXPECT_EQ(readBytes(boardPath), before);
}
