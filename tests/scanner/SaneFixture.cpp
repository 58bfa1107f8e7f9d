/*
 * Writes the configuration that leaves SANE with a single simulated backend, and turns scanned
 * pages into flat sample lists that tests can compare. Constructing a fixture rewrites both files
 * in a folder shared by the whole process and exports its path, so this has to happen before SANE
 * starts. From there, scanimage runs as a child process on the same folder and its output is
 * parsed, while pageOf brings an in-memory picture to the same row-by-row, channel-interleaved
 * layout.
 */
#include "SaneFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <dlfcn.h>

namespace ombrix::test {

namespace {

// The backend's usual settings (as Debian's test.conf gives them).
const QList<QPair<QString, QString>> kUsual{
    {"number_of_devices", "2"}, {"mode", "Gray"}, {"depth", "8"}, {"hand-scanner", "false"},
    {"three-pass", "false"}, {"three-pass-order", "RGB"}, {"resolution_min", "1.0"},
    {"resolution_max", "1200.0"}, {"resolution_quant", "1.0"}, {"resolution", "50.0"},
    {"test-picture", "\"Solid black\""}, {"invert-endianess", "false"}, {"read-limit", "false"},
    {"read-limit-size", "1"}, {"read-delay", "false"}, {"read-delay-duration", "1000"},
    {"read-status-code", "\"Default\""}, {"fuzzy-parameters", "false"}, {"ppl-loss", "0"},
    {"non-blocking", "false"}, {"select-fd", "false"}, {"enable-test-options", "false"},
    {"geometry_min", "0.0"}, {"geometry_max", "200.0"}, {"geometry_quant", "1.0"}, {"tl_x", "0.0"},
    {"tl_y", "0.0"}, {"br_x", "80.0"}, {"br_y", "100.0"},
};

// Reads one whitespace-separated header token of a PNM file, skipping comments.
QByteArray token(const QByteArray &data, qsizetype &pos)
{
    // Loops because several comment lines, or blanks after one, may precede a token.
    for (;;) {
        while (pos < data.size() && std::isspace(uchar(data[pos])))
            ++pos;
        if (pos < data.size() && data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n')
                ++pos;
            continue;
        }
        break;
    }
    // pos stops on the whitespace after the token, not past it; at the end of the data the token
    // is empty and toInt gives 0.
    const qsizetype start = pos;
    while (pos < data.size() && !std::isspace(uchar(data[pos])))
        ++pos;
    return data.mid(start, pos - start);
}

// SANE unloads its backends at sane_exit. The test backend is kept loaded for the whole process,
// so that a leak report of the sanitizer run names it (scripts/lsan.supp) instead of an unknown
// module: its reader thread keeps the buffer of a cancelled page.
void keepTestBackendLoaded()
{
    // The static runs the search once per process and remembers a failure too; RTLD_NODELETE keeps
    // the library mapped even after SANE closes its own handle.
    static const bool kept = [] {
        for (const QString &folder : {QStringLiteral("/usr/lib/x86_64-linux-gnu/sane"), QStringLiteral("/usr/lib/aarch64-linux-gnu/sane"),
                                      QStringLiteral("/usr/lib/sane"), QStringLiteral("/usr/local/lib/sane")}) {
            const QString path = QDir(folder).filePath(QStringLiteral("libsane-test.so.1"));
            if (QFile::exists(path) && dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NODELETE))
                return true;
        }
        return false;
    }();
    (void)kept;
}

QTemporaryDir &configDir()
{
    // Created at first use and shared by all fixtures, so the path stays valid when a later
    // fixture replaces the files.
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QString SaneFixture::dir() const
{
    return configDir().path();
}

SaneFixture::SaneFixture(const QMap<QString, QString> &changes)
{
    if (!configDir().isValid())
        return;
    keepTestBackendLoaded();
    QFile dll(configDir().filePath("dll.conf"));
    QFile conf(configDir().filePath("test.conf"));
    if (!dll.open(QIODevice::WriteOnly) || !conf.open(QIODevice::WriteOnly))
        return;
    dll.write("test\n");
    // Only the keys of kUsual are written: a change under another key is ignored. Values
    // containing spaces must bring their own quotes.
    for (const auto &[key, value] : kUsual)
        conf.write((key + ' ' + changes.value(key, value) + '\n').toUtf8());
    // Only this folder: no ":" at the end, so the system's folder is not searched too.
    qputenv("SANE_CONFIG_DIR", configDir().path().toUtf8());
    m_ok = true;
}

SaneFixture::Page SaneFixture::scanimage(const QStringList &options) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SANE_CONFIG_DIR", dir());
    process.setProcessEnvironment(env);
    process.start("scanimage", QStringList{"--format=pnm"} + options);
    Page page;
    // A scan that fails or exceeds a minute gives the default Page: zero sizes and no samples.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return page;
    const QByteArray data = process.readAllStandardOutput();
    qsizetype pos = 0;
    const QByteArray magic = token(data, pos);
    page.width = token(data, pos).toInt();
    page.height = token(data, pos).toInt();
    // A P4 header has no maximum value, so reading a token here would consume samples.
    page.maxValue = magic == "P4" ? 1 : token(data, pos).toInt();
    ++pos; // the one whitespace before the samples
    page.channels = magic == "P6" ? 3 : 1;
    const int count = page.width * page.height * page.channels;
    if (magic == "P4") {
        // Bitmap rows are padded to whole bytes: a width of 10 takes 2 bytes, and x = 9 is bit 6
        // of the second. A set bit is black, hence 0.
        const int rowBytes = (page.width + 7) / 8;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const uchar byte = uchar(data[pos + y * rowBytes + x / 8]);
                page.samples << (((byte >> (7 - x % 8)) & 1) ? 0 : 255);
            }
        page.maxValue = 255;
    } else if (page.maxValue > 255) {
        for (int i = 0; i < count; ++i) // PNM: most significant byte first
            page.samples << (uchar(data[pos + 2 * i]) << 8 | uchar(data[pos + 2 * i + 1]));
    } else {
        for (int i = 0; i < count; ++i)
            page.samples << uchar(data[pos + i]);
    }
    return page;
}

SaneFixture::Page pageOf(const QImage &image)
{
    SaneFixture::Page page;
    page.width = image.width();
    page.height = image.height();
    const bool deep = image.format() == QImage::Format_Grayscale16 || image.format() == QImage::Format_RGBX64;
    const bool grey = image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
    // Any format other than the two grey ones counts as colour, even if its pixels happen to be
    // grey.
    page.channels = grey ? 1 : 3;
    page.maxValue = deep ? 65535 : 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.format() == QImage::Format_Grayscale16) {
                // These samples are in the machine's byte order, unlike those of a PNM file, so no
                // bytes are swapped.
                page.samples << reinterpret_cast<const quint16 *>(image.constScanLine(y))[x];
            } else if (image.format() == QImage::Format_Grayscale8) {
                page.samples << image.constScanLine(y)[x];
            } else if (deep) {
                const QRgba64 c = reinterpret_cast<const QRgba64 *>(image.constScanLine(y))[x];
                page.samples << c.red() << c.green() << c.blue();
            } else {
                // pixel() converts whatever format remains to 8 bits per channel; alpha is
                // dropped.
                const QRgb c = image.pixel(x, y);
                page.samples << qRed(c) << qGreen(c) << qBlue(c);
            }
        }
    return page;
}

} // namespace ombrix::test
