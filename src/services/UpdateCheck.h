#pragma once
// The version file that the start-up's update check reads, and its download.
#include <QString>

namespace ombrix::UpdateCheck {

// Address of the version file: the maker's server, or the one OMBRIX_UPDATE_SERVER names
// (e.g. "http://127.0.0.1:8000"), followed by "/telechargement/ombrix/version_ombrix.txt".
QString versionFileAddress();

// Downloads `address` into `path`, always fetching a fresh copy (no cache). The file is replaced
// only once the whole answer has arrived (through a temporary file beside it); a server that does
// not answer ends the download after `timeoutMs`. True when the file was written.
bool Telecharger_Fichier(const QString &address, const QString &path, int timeoutMs = 5000);

// The whole check: without "Delete_Me.txt" in `programFolder` nothing happens (no network access);
// otherwise the version file is downloaded over it and read. Returns the downloaded text, empty when
// there was no check or the download failed.
QString fetchVersionText(const QString &programFolder);

} // namespace ombrix::UpdateCheck
