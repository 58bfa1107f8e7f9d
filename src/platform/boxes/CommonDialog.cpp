/*
 * Routes each file or folder choice through one replaceable handler, kept in a function static
 * that starts out cancelling everything. The getters fill a request, pass it to show and turn a
 * cancelled result into a null QString. A CommonDialogResponder installs itself as the handler
 * while it lives, recording requests and answering them from its queue.
 */
#include "platform/boxes/CommonDialog.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace ombrix {

namespace {
// With no window layer, every dialog is cancelled.
CommonDialogResult cancelAll(const CommonDialogRequest &) { return {}; }

CommonDialogHandler &handler()
{
    static CommonDialogHandler h = cancelAll;
    return h;
}
} // namespace

namespace CommonDialog {

CommonDialogResult show(const CommonDialogRequest &request)
{
    // The window the user was in gets the activation back once the dialog is gone (with its focus on
    // the control that opened it), whichever window the system activated when the dialog closed.
    const QPointer<QWindow> before = QGuiApplication::focusWindow();
    CommonDialogResult result = handler()(request);
    // The QPointer is null if the window was destroyed while the handler ran; a window hidden
    // meanwhile is left alone.
    if (before && before->isVisible() && QGuiApplication::focusWindow() != before)
        before->requestActivate();
    return result;
}

CommonDialogHandler setHandler(CommonDialogHandler h)
{
    CommonDialogHandler previous = handler();
    // An empty h puts cancelAll back, so that show has something to call.
    handler() = h ? std::move(h) : CommonDialogHandler(cancelAll);
    return previous;
}

QString getOpenFileName(const QString &title, const QString &dir, const QString &filter)
{
    CommonDialogRequest r;
    r.kind = CommonDialogRequest::Open;
    r.title = title;
    r.initialDir = dir;
    r.filter = filter;
    const CommonDialogResult res = show(r);
    return res.cancelled ? QString() : res.fileName;
}

QString getSaveFileName(const QString &title, const QString &dir, const QString &fileName, const QString &filter)
{
    CommonDialogRequest r;
    r.kind = CommonDialogRequest::Save;
    r.title = title;
    r.initialDir = dir;
    r.fileName = fileName;
    r.filter = filter;
    const CommonDialogResult res = show(r);
    return res.cancelled ? QString() : res.fileName;
}

QString getExistingDirectory(const QString &title, const QString &dir)
{
    CommonDialogRequest r;
    r.kind = CommonDialogRequest::Folder;
    r.title = title;
    r.initialDir = dir;
    const CommonDialogResult res = show(r);
    return res.cancelled ? QString() : res.fileName;
}

} // namespace CommonDialog

CommonDialogResponder::CommonDialogResponder()
{
    // The lambda captures this, so the responder has to outlive its time as handler. Results go
    // out in the order queued; with none left, the request is still recorded and answered as
    // cancelled.
    m_previous = CommonDialog::setHandler([this](const CommonDialogRequest &r) {
        m_requests.append(r);
        if (m_results.isEmpty())
            return CommonDialogResult{};
        return m_results.takeFirst();
    });
}

// Each responder puts back the handler it found, so nested ones must be destroyed last made first.
CommonDialogResponder::~CommonDialogResponder() { CommonDialog::setHandler(m_previous); }

void CommonDialogResponder::queueFile(const QString &fileName)
{
    CommonDialogResult r;
    r.cancelled = false;
    r.fileName = fileName;
    r.fileNames = {fileName};
    queue(r);
}

void CommonDialogResponder::queueCancel() { queue(CommonDialogResult{}); }

} // namespace ombrix
