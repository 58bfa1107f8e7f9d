#pragma once
// The version file that the start-up's update check reads, and its download.
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;

namespace ombrix::UpdateCheck {

// The largest version file taken: a few bytes are expected ("version=11.1"); a longer answer, or a
// longer file left in place of the marker, is refused whole rather than read into memory.
constexpr qint64 kMaxVersionFileBytes = 64 * 1024;

// Address of the version file: the maker's server, or the one OMBRIX_UPDATE_SERVER names
// (e.g. "http://127.0.0.1:8000"), followed by "/telechargement/ombrix/version_ombrix.txt".
QString versionFileAddress();

// Downloads `address` into `path`, always fetching a fresh copy (no cache), while the window's loop
// goes on: `done(written)` is called on `context`'s thread once the exchange is over, from the event
// that ends it (never from inside this call), and not at all when `context` goes first (the exchange
// is then dropped, nothing written). The file is replaced only once the whole answer has arrived
// (through a temporary file beside it); a server that does not answer ends the download after
// `timeoutMs`, and an answer longer than `maxBytes` is given up as soon as it is known to be (nothing
// written).
void Telecharger_Fichier(const QString &address, const QString &path, QObject *context,
                         std::function<void(bool written)> done, int timeoutMs = 5000,
                         qint64 maxBytes = kMaxVersionFileBytes);

// The text of a version file (UTF-8), empty when it cannot be read or is longer than
// kMaxVersionFileBytes.
QString readVersionFile(const QString &path);

// The whole check: without "Delete_Me.txt" in `programFolder` nothing happens (no network access);
// otherwise the version file is downloaded over it and read. `done` gets the downloaded text, empty
// when there was no check or the download failed; it is called as `Telecharger_Fichier` says.
void fetchVersionText(const QString &programFolder, QObject *context,
                      std::function<void(const QString &text)> done);

// The offered version read from the downloaded text (after its first "=", trimmed, line breaks
// removed) and whether it is newer than the running one (major, then minor, compared as numbers).
QString offeredVersion(const QString &downloaded);
bool isNewerVersion(const QString &running, const QString &offered);
// The message shown for a newer version, or "" when there is nothing to say.
QString newVersionMessage(const QString &running, const QString &downloaded, const QString &siteAddress);

} // namespace ombrix::UpdateCheck
