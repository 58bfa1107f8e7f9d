#include "photos/picture/JpegWriter.h"

#include "photos/picture/DIBSection.h"
#include "platform/files/FileErrors.h"
#include "platform/desktop/VbError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace ombrix::photo {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    auto *mgr = reinterpret_cast<ErrorManager *>(info->err);
    std::longjmp(mgr->jump, 1);
}

void silent(j_common_ptr) {}

VbError jpegError(const char *what, int code)
{
    return VbError(kJpegErrorNumber, QString::fromLatin1(what) + QString::number(code));
}

// The compression, kept apart from any C++ object with a destructor (longjmp crosses it).
// Returns 0 on success, 1 when the library could not be set up, 2 when the writing failed; `code`
// receives the library's message code.
int compress(const quint8 *bits, int width, int height, int stride, int quality, unsigned char **out,
             unsigned long *outSize, int *code)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.output_message = silent;
    volatile int stage = 1;
    if (setjmp(err.jump)) {
        *code = err.pub.msg_code;
        jpeg_destroy_compress(&cinfo);
        return stage;
    }
    jpeg_create_compress(&cinfo);
    stage = 2;
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Rows are stored bottom-up: the first JPEG row is the last row in memory.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int memoryRow = height - 1 - int(cinfo.next_scanline);
        JSAMPROW row = const_cast<JSAMPROW>(bits + size_t(memoryRow) * size_t(stride));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 0;
}

} // namespace

QByteArray encodeJpeg(const cDIBSection &section, int quality)
{
    const quint8 *bits = section.DIBSectionBitsPtr();
    if (!bits || section.Width() <= 0 || section.Height() <= 0)
        throw jpegError("Failed to save to JPG ", -1); // no picture to write
    unsigned char *out = nullptr;
    unsigned long size = 0;
    int code = 0;
    const int result = compress(bits, section.Width(), section.Height(), section.BytesPerScanLine(),
                                std::clamp(quality, 1, 100), &out, &size, &code);
    if (result != 0) {
        std::free(out);
        if (result == 1)
            throw jpegError("Failed to initialise the JPEG library: ", code);
        throw jpegError("Failed to save to JPG ", code);
    }
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

bool SaveDIB_to_JPG(const cDIBSection &section, const QString &path, int quality)
{
    writeJpegFile(encodeJpeg(section, quality), path);
    return true;
}

void writeJpegFile(const QByteArray &bytes, const QString &path)
{
    const QFileInfo info(path);
    const auto fileError = [&path](const QString &why) {
        return VbError(75, QStringLiteral("Erreur d'accès au fichier ") + path + QStringLiteral(" : ") + why);
    };
    // The folder's entry is what is replaced: a symbolic link there is replaced itself, and the
    // file it names elsewhere is never written.
    struct stat before {};
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    const bool entry = ::lstat(native.constData(), &before) == 0;
    const bool link = entry && S_ISLNK(before.st_mode);
    if (entry && S_ISDIR(before.st_mode))
        throw fileError(QStringLiteral("ce chemin désigne un dossier."));
    if (entry && !link && !S_ISREG(before.st_mode))
        throw fileError(QStringLiteral("ce n'est pas un fichier ordinaire."));
    // The replaced file's times, noted before the write.
    const bool existed = entry && !link;
    if (existed && ((before.st_mode & 0222) == 0 || ::access(native.constData(), W_OK) != 0))
        throw fileError(QStringLiteral("le fichier est en lecture seule."));
    QString why;
    if (!FileErrors::writeWhole(path, bytes, &why, false, AtLink::Replace))
        throw fileError(why);
    if (existed) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, native.constData(), times, AT_SYMLINK_NOFOLLOW);
    }
}

} // namespace ombrix::photo
