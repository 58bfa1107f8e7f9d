#pragma once
// `SaveDIB_to_JPG`: writes the picture of a DIB section as a JPEG file (libjpeg-turbo), upright, at
// the section's size and the given quality. A file already at the path is replaced only once the
// new one is whole (temporary file beside it, then a rename), and the new file keeps the replaced
// file's permissions and its access and modification times.
#include <QString>

namespace ombrix::photo {

class cDIBSection;

constexpr int kJpegErrorNumber = 26001;

// True when written. Failures throw VbError: 26001 "Failed to initialise the JPEG library: <code>"
// or "Failed to save to JPG <code>" (the library's message code), or a file error (75, with the
// path and the French cause) when the file cannot be written, a file in place is read-only, or the
// path names a folder. On any failure a file already at the path is left as it was.
bool SaveDIB_to_JPG(const cDIBSection &section, const QString &path, int quality);

// Writes JPEG bytes made by encodeJpeg to `path` as SaveDIB_to_JPG does (same file rules, same
// errors but the library's).
void writeJpegFile(const QByteArray &bytes, const QString &path);

// The JPEG bytes of the section at the quality (what SaveDIB_to_JPG writes). Throws as above.
QByteArray encodeJpeg(const cDIBSection &section, int quality);

} // namespace ombrix::photo
