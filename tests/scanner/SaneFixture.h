#pragma once
// SANE's own "test" backend as the only backend: a folder of the test run's own, named by
// SANE_CONFIG_DIR before SANE first starts (SANE reads that variable once a process), holding
// dll.conf ("test") and test.conf (the backend's usual settings, 50 dpi, two devices, with the
// test's changes), written again by each fixture; SANE reads the files at each start. Pages are
// compared with what scanimage writes from the same folder.
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ombrix::test {

class SaneFixture {
public:
    // `changes`: test.conf keys and their values, replacing the usual ones.
    explicit SaneFixture(const QMap<QString, QString> &changes = {});
    bool ok() const { return m_ok; }
    QString dir() const;

    // Raw samples of a page written by scanimage (PNM) with these options: width, height, samples
    // per pixel (1 or 3), maximum value and the samples (16-bit samples widened), lineart as 0/255.
    struct Page {
        int width = 0;
        int height = 0;
        int channels = 0;
        int maxValue = 0;
        QList<int> samples;
    };
    Page scanimage(const QStringList &options) const;

private:
    bool m_ok = false;
};

// The samples of a picture as Page holds them (grey pictures 1 channel, colour 3).
SaneFixture::Page pageOf(const QImage &image);

} // namespace ombrix::test
