/*
 * Queues the steps that open the camera window, click its source button, check what comes up and
 * close it all again. Each step pairs a condition to wait for with an action, and a flag shared by
 * two of them tells whether the click has already returned. The standalone run puts start-up
 * before these steps and quitting after them.
 */
#include "GuiSteps.h"
#include "Scenarios.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <memory>

namespace ombrix::guirun {

void scannerSourceList(GuiDriver &d, const QString &expected)
{
    trigger(d, QStringLiteral("Mnu_APN"));
    // Shared ownership, because the steps run after this function has returned and its locals are
    // gone.
    auto returned = std::make_shared<bool>(false);
    d.step(QStringLiteral("Choix de la source Twain"), [] { return modalOfClass("FrmAPN") != nullptr; }, [&d, returned] {
        auto *b = QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("cmdSource"));
        if (!b || !b->isEnabled()) {
            d.fail(QStringLiteral("the camera window has no enabled source button"));
            return;
        }
        // A modal list runs its own event loop inside click(), so the flag stays false while the
        // list is up and the next step answers it from within this call.
        b->click(); // finding the devices of every backend can take seconds
        *returned = true;
    }, 120000);
    d.step(QStringLiteral("the source list is shown, or no device was found"), [returned] {
        QWidget *m = QApplication::activeModalWidget();
        return *returned || (m && !modalOfClass("FrmAPN"));
    }, [&d, expected, returned] {
        if (*returned) {
            if (!expected.isEmpty())
                d.fail(QStringLiteral("no source list came"));
            else
                std::printf("no device found: no list\n");
            return;
        }
        QWidget *list = QApplication::activeModalWidget();
        // The box counts as a valid outcome only when no device name is expected. With "test:0" it
        // falls through to the title check and fails there.
        if (auto *box = qobject_cast<QMessageBox *>(list); box && expected.isEmpty()
            && box->text().startsWith(QStringLiteral("Aucun scanner ni appareil photo"))) {
            std::printf("no device found: %s\n", qUtf8Printable(box->text().section(QLatin1Char('\n'), 0, 0)));
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (!list->windowTitle().contains(QStringLiteral("Choix de la source"))) {
            d.fail(QStringLiteral("the source list did not come: ") + list->windowTitle());
            return;
        }
        auto *choice = qobject_cast<QInputDialog *>(list);
        const QStringList items = choice ? choice->comboBoxItems() : QStringList();
        std::printf("source list: %s\n", qUtf8Printable(items.join(QStringLiteral(", "))));
        // Joining with a line feed keeps a name such as "test:0" from matching across two
        // neighbouring items.
        if (!expected.isEmpty() && !items.join(QLatin1Char('\n')).contains(expected))
            d.fail(QStringLiteral("the source list does not show %1: %2").arg(expected, items.join(", ")));
        // keyClick delivers to the widget it is given, so Esc goes to the one with the focus, or
        // to the window itself when none has it.
        QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    }, 120000);
    // The list gone (Esc again, then its "Annuler", should the first Esc come too early).
    d.waitFor(QStringLiteral("the camera window is in front again"), [] { return modalOfClass("FrmAPN") != nullptr; });
    d.step(QStringLiteral("close the camera window"), [] { return modalOfClass("FrmAPN") != nullptr; },
           [] { QApplication::activeModalWidget()->close(); });
    d.settle(QStringLiteral("the camera window is closed"));
}

void scannerRun(GuiDriver &d, const QString &expected)
{
    startUp(d);
    scannerSourceList(d, expected);
    quit(d);
}

// The run's set-up adds these to the allowed windows of every scenario, since the main road opens
// the source list too.
QStringList scannerModals()
{
    return {
        // The scanner source list, from Photos > "Charger des photos depuis un APN".
        QStringLiteral("FrmAPN|Téléchargeur de photos à partir d'un appareil photo numérique|"),
        QStringLiteral("QInputDialog|Choix de la source|"),
        // The same list on a machine where SANE finds no scanner or camera.
        QStringLiteral("QMessageBox|OMBRIX - Source TWAIN|Aucun scanner ni appareil photo n'a été détecté.*"),
    };
}

} // namespace ombrix::guirun
