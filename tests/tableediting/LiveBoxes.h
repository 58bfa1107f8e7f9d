#pragma once
// The program's real message boxes and dialogs for the life of a test (the fixture's responders
// back afterwards), and the caption of a button as a person reads it.
#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/ListChoice.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QAbstractButton>
#include <QWidget>

namespace ombrix::tabletest {

inline QString captionOf(const QWidget *w)
{
    auto *b = qobject_cast<const QAbstractButton *>(w);
    return b ? QString(b->text()).remove(QLatin1Char('&')) : QString();
}

struct LiveBoxes {
    LiveBoxes()
        : msg(setMsgBoxHandler({})), dialog(CommonDialog::setHandler({})), input(setInputBoxHandler({})),
          list(setListChoiceHandler({}))
    {
        installLiveHandlers();
    }
    ~LiveBoxes()
    {
        setMsgBoxHandler(msg);
        CommonDialog::setHandler(dialog);
        setInputBoxHandler(input);
        setListChoiceHandler(list);
    }
    LiveBoxes(const LiveBoxes &) = delete;
    LiveBoxes &operator=(const LiveBoxes &) = delete;
    MsgBoxHandler msg;
    CommonDialogHandler dialog;
    InputBoxHandler input;
    ListChoiceHandler list;
};

} // namespace ombrix::tabletest
