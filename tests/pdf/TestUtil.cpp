/*
 * Builds test images in memory, moves bytes to and from disk and runs outside programs to
 * completion. Image pixels come from fixed formulas of position and seed, so the same arguments
 * give the same picture. CMYK goes straight to libjpeg, the other kinds through QImage and Qt's
 * JPEG writer. The qpdf check is built on the general process runner and reads its exit code and
 * both output streams.
 */
#include "TestUtil.h"

#include "platform/files/ProgramFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>

#include <cstdio>
#include <jpeglib.h>

namespace pdftest {

// The name is appended without a separator, so the program path must already end with one.
QString fontsFolder() { return ombrix::ProgramFolder::path() + QStringLiteral("Fonts"); }

// A file that cannot be opened gives an empty array, the same answer as an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

static QByteArray cmykJpeg(int width, int height, int quality, int seed)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the memory itself and the caller must free
    // it, which happens below once the bytes are copied.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so it is set first; they also reset the quality, so
    // that comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = (unsigned char)((x * 7 + seed) & 255);
            row[x * 4 + 1] = (unsigned char)((y * 5) & 255);
            row[x * 4 + 2] = (unsigned char)((x + y) & 255);
            row[x * 4 + 3] = 40;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    free(buffer);
    return out;
}

QByteArray makeJpeg(int width, int height, const QString &kind, int quality, int seed)
{
    if (kind == QLatin1String("cmyk"))
        return cmykJpeg(width, height, quality, seed);
    QImage image(width, height, kind == QLatin1String("gray") ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = (x * 13 + y * 7 + seed * 31 + ((x * y + seed) % 17) * 5) & 255;
            if (image.format() == QImage::Format_Grayscale8)
                image.scanLine(y)[x] = uchar(v);
            else
                image.setPixel(x, y, qRgb(v, (x * 3 + seed) & 255, (y * 5 + seed * 7) & 255));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs)
{
    ToolResult r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "timeout or not started";
        return r;
    }
    // A crash is mapped to -1, so an exit code of 0 proves a normal end.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

bool qpdfCheckClean(const QString &path, QString *report)
{
    const ToolResult r = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // Filled before the verdict, so a failing test can print what qpdf said.
    if (report)
        *report = QString::fromLocal8Bit(r.out + r.err);
    return r.exitCode == 0 && !r.out.contains("WARNING") && !r.err.contains("WARNING")
           && r.out.contains("No syntax or stream encoding errors found");
}

} // namespace pdftest
