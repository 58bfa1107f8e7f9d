/*
 * Sends message boxes through one replaceable handler, shared by the whole program. MsgBox fills
 * in the default title when given none and returns whatever the handler answers. The style helpers
 * read only the button bits of a style, and MsgBoxResponder puts itself in the handler's place for
 * its lifetime.
 */
#include "platform/MsgBox.h"

#include <cstdio>

namespace ombrix {

namespace {
QString &titleStore()
{
    static QString t = QStringLiteral("Ombrix");
    return t;
}

// With no window layer installed (a command-line tool), a box is written to stderr and answered
// with its first button.
int fallbackHandler(const QString &text, int style, const QString &title)
{
    std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
    return defaultMsgBoxAnswer(style);
}

MsgBoxHandler &handler()
{
    static MsgBoxHandler h = fallbackHandler;
    return h;
}
} // namespace

QString defaultMsgBoxTitle() { return titleStore(); }
void setDefaultMsgBoxTitle(const QString &title) { titleStore() = title; }

QList<int> msgBoxButtons(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int msgBoxOpeningAnswer(int style)
{
    const QList<int> buttons = msgBoxButtons(style);
    // The third-button bit wins over the second. For 260 (vbYesNo + 256) the index is 1, giving
    // vbNo; for 516 it is 2, past the two buttons, so vbYes.
    const int index = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return buttons.value(index, buttons.first());
}

int defaultMsgBoxAnswer(int style)
{
    switch (style & 7) {
    case vbOKOnly:
    case vbOKCancel:
        return vbOK;
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNoCancel:
    case vbYesNo:
        return vbYes;
    case vbRetryCancel:
        return vbRetry;
    }
    return vbOK;
}

int MsgBox(const QString &text, int style, const QString &title)
{
    return handler()(text, style, title.isEmpty() ? defaultMsgBoxTitle() : title);
}

MsgBoxHandler setMsgBoxHandler(MsgBoxHandler h)
{
    MsgBoxHandler previous = handler();
    // An empty handler brings the fallback back, so MsgBox never calls an empty std::function,
    // which would throw.
    handler() = h ? std::move(h) : MsgBoxHandler(fallbackHandler);
    return previous;
}

MsgBoxResponder::MsgBoxResponder()
{
    // The handler holds this object's address until the destructor puts the previous one back, so
    // nested responders must be destroyed in reverse order.
    m_previous = setMsgBoxHandler([this](const QString &text, int style, const QString &title) {
        m_boxes.append({text, style, title});
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return defaultMsgBoxAnswer(style);
    });
}

MsgBoxResponder::~MsgBoxResponder() { setMsgBoxHandler(m_previous); }

} // namespace ombrix
