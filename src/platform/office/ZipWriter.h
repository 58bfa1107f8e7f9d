#pragma once
// A zip package written entry by entry (QuaZip); the first entry may be stored uncompressed.
#include <QByteArray>
#include <QString>
#include <memory>

class QuaZip;

namespace ombrix::office {

class ZipWriter {
public:
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    bool ok() const { return m_ok; }
    bool add(const QString &name, const QByteArray &data, bool stored = false);
    // Closes the package; false (and the file removed) when any step failed.
    bool finish(QString *error);

private:
    QString m_path;
    std::unique_ptr<QuaZip> m_zip;
    bool m_ok = false;
};

// Text escaped for XML content and attribute values; characters XML cannot hold are dropped.
QString xmlEscaped(const QString &text);

} // namespace ombrix::office
