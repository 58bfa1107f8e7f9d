#pragma once
// Opening a file with the user's program for its kind, or an address in the browser; putting a
// file in the trash. Tests install an opener that records what would have been opened.
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace ombrix::Shell {

// Returns false when nothing could open it (a missing file is not opened).
bool openDocument(const QString &path);
bool openUrl(const QUrl &url);
// Moves a file or folder to the user's trash; false (with the reason) when it could not.
bool moveToTrash(const QString &path, QString *error = nullptr);

using Opener = std::function<bool(const QUrl &)>;
// Installs the function that opens addresses; returns the previous one (an empty one restores the
// desktop's).
Opener setOpener(Opener opener);

} // namespace ombrix::Shell

namespace ombrix {

// For tests: records every address opened, answers `result`, and restores the previous opener.
class ShellResponder {
public:
    explicit ShellResponder(bool result = true);
    ~ShellResponder();
    ShellResponder(const ShellResponder &) = delete;
    ShellResponder &operator=(const ShellResponder &) = delete;
    const QList<QUrl> &opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
    Shell::Opener m_previous;
};

} // namespace ombrix
