#pragma once
// A zip package made entry by entry (QuaZip) in memory, then written whole through a temporary file
// and a rename, so that a failure leaves the previous file as it was; the first entry may be
// stored uncompressed.
#include <QByteArray>
#include <QString>
#include <memory>

class QBuffer;
class QuaZip;

namespace ombrix::office {

class ZipWriter {
public:
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    bool ok() const { return m_ok; }
    bool add(const QString &name, const QByteArray &data, bool stored = false);
    // Closes the package and writes it; false with the cause as a sentence ("Disque plein.") when any
    // step failed, the previous file then being unchanged.
    bool finish(QString *error);

private:
    QString m_path;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QuaZip> m_zip;
    bool m_ok = false;
};

// Text escaped for XML content and attribute values; characters XML cannot hold are dropped.
QString xmlEscaped(const QString &text);

} // namespace ombrix::office
