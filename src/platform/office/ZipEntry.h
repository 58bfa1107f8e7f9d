#pragma once
// One entry of a zip package read as a stream that never yields more than a set number of bytes:
// an entry that inflates beyond it (whatever size the package declares) reads as cut short and
// `exceeded()` says so. Used by the workbook readers with QXmlStreamReader.
#include <QIODevice>
#include <QString>
#include <memory>

class QuaZip;
class QuaZipFile;

namespace ombrix::office {

class ZipEntry : public QIODevice {
public:
    ZipEntry(QuaZip &zip, const QString &name, qint64 limit);
    ~ZipEntry() override;
    bool found() const { return m_found; }
    bool exceeded() const { return m_exceeded; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::unique_ptr<QuaZipFile> m_file;
    qint64 m_limit;
    qint64 m_total = 0;
    bool m_found = false;
    bool m_exceeded = false;
};

// Whether the package holds an entry of that name (letter case ignored).
bool hasEntry(QuaZip &zip, const QString &name);

} // namespace ombrix::office
