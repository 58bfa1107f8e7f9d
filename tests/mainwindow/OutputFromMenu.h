#pragma once
// An output run from the main window's menu as a user runs it: its dialog sorted by name and set
// up, its start button pressed, then the choice window's; the job runs in them. Header only; used
// by the window tests of the outputs.
#include "WhileAJobRuns.h"
#include "outputs/tabs/forms/ChoiceWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace ombrix::test {

// Runs `trigger` (the menu command that opens `Dialog`); sorts by name, calls `setUp` (when given),
// presses the button `start` gives, then the choice window's, and closes the dialog. Returns
// whether the choice window was reached and started the job.
template <typename Dialog>
bool runOutputFromMenu(const std::function<void()> &trigger, const std::function<QPushButton *(Dialog &)> &start,
                       const std::function<void(Dialog &)> &setUp = {})
{
    QTimer dialogTimer, choiceTimer;
    bool choiceStarted = false;
    outputtabs::ChoiceWindow *choice = nullptr;
    once(
        choiceTimer,
        [&] { return (choice = qobject_cast<outputtabs::ChoiceWindow *>(QApplication::activeModalWidget())); },
        [&] {
            choiceStarted = true;
            choice->cmdPrint->click();
        });
    Dialog *dialog = nullptr;
    once(
        dialogTimer, [&] { return (dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())); },
        [&] {
            dialog->cboTri[0]->setCurrentIndex(1); // Nom
            if (setUp)
                setUp(*dialog);
            start(*dialog)->click();
            QApplication::processEvents();
            dialog->reject();
        });
    trigger();
    return choiceStarted;
}

} // namespace ombrix::test
