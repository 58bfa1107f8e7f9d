#pragma once
// Plain reads of a photo file for the PDF writer: one open, the size from the open file, reads at
// given positions straight into the caller's memory. Only regular files are read (a pipe or a
// device name never blocks the writer), and a read that comes short is a failure.
#include <QString>

#include <cstddef>

namespace ombrix::pdf {

class PhotoFile {
public:
    explicit PhotoFile(const QString &path);
    ~PhotoFile();
    PhotoFile(const PhotoFile &) = delete;
    PhotoFile &operator=(const PhotoFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The size of the open file, or -1 when it could not be opened.
    qint64 size() const { return m_size; }
    // Reads exactly `length` bytes from `offset` into `dest`; false when they are not all there.
    bool readAt(qint64 offset, char *dest, qint64 length) const;

private:
    int m_fd = -1;
    qint64 m_size = -1;
};

// A quick hash of a block of bytes, used as the proof that a photo did not change between its
// placement and the writing of the document (not a cryptographic hash).
size_t proofHash(const char *data, qint64 length, size_t seed);

} // namespace ombrix::pdf
