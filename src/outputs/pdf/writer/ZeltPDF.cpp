// ZeltPDF: state, the output (its file, buffer and writes) and the object table.
#include "outputs/pdf/writer/ZeltPDF.h"

#include "outputs/pdf/writer/PdfFormat.h"
#include "outputs/pdf/writer/PhotoFile.h"
#include "platform/jobs/AsideRun.h"
#include "platform/files/FileErrors.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/VbError.h"
#include "platform/jobs/WorkAside.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace ombrix {

using pdf::raise;

namespace {
constexpr qint64 kOutputBufferSize = qint64(1) << 20;
constexpr qint64 kWritebackChunk = qint64(2) << 20;
constexpr qint64 kWaitSlice = qint64(1) << 20;
// Full output buffers the writer may hold not yet written: this thread runs that far ahead.
constexpr qint64 kWritesAhead = 3;
} // namespace

ZeltPDF::ZeltPDF() { PDFInit(); }

// A document that did not end leaves nothing at the target: its work file is given up, closed on a
// thread of its own (the freeing of gigabytes does not hold the caller).
ZeltPDF::~ZeltPDF() { dropOutput(); }

// ---------------------------------------------------------------------------------------------
// state, output buffer, object table
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFInit()
{
    if (m_afmFolder.isEmpty())
        m_afmFolder = ProgramFolder::path() + QStringLiteral("Fonts");
    try {
        PDFLoadAfm(m_afmFolder);
    } catch (const VbError &) {
        // A missing default folder leaves the list empty; text output then reports it.
    }
    m_objectOffsets.clear();
    m_contentObjectNumbers.clear();
    m_contentTableEmpty = true;
    m_treeWidths.clear();
    m_treeHeights.clear();
    m_pageHasLinks.clear();
    m_pageLinkCounts.clear();
    m_fontObjectNumbers.clear();
    m_offsetIndex = m_fontSlot = m_pageSlot = m_sizeIndex = 1;
    m_pageLinkCount = 0;
    m_underline = m_bold = m_italic = false;
    m_unitScale = 72.0 / 2.54;
    PDFSetMargins(1, 1, -1, -1);
    m_cellMargin = 3;
    m_curX = m_leftMargin;
    m_curY = m_topMargin;
    m_lineWidth = 0.567;
    m_objectBuffer.clear();
    m_pageContent.clear();
    m_lineColorOp = "0 G";
    m_drawColorOp = "0 g";
    m_textColorOp = "0 g";
    m_pageWidths = {595.28};
    m_pageHeights = {841.89};
    m_pageOrientations = {QStringLiteral("p")};
    m_infoProducer.clear();
    m_infoAuthor.clear();
    m_infoCreator.clear();
    m_infoKeywords.clear();
    m_infoSubject.clear();
    // The tables of an earlier document go too.
    m_bookmarks.clear();
    m_bookmarkCount = 0;
    m_linkTable.clear();
    m_images.clear();
    m_imageCount = 0;
}

void ZeltPDF::PDFAppendLine(QByteArray &buffer, const QByteArray &text)
{
    buffer.append(text);
    buffer.append("\r\n", 2);
}

void ZeltPDF::PDFNewObjectOffset(qint64 length)
{
    m_bytesWritten += length;
    if (m_objectOffsets.size() < m_offsetIndex)
        m_objectOffsets.resize(m_offsetIndex);
    m_objectOffsets[m_offsetIndex - 1] = m_bytesWritten;
    ++m_offsetIndex;
}

QByteArray ZeltPDF::PadOffset10(const QByteArray &text)
{
    if (text.size() >= 10)
        return text;
    return QByteArray(10 - text.size(), '0') + text;
}

QByteArray ZeltPDF::PDFNumber(double value, int decimals) { return pdf::number(value, decimals); }

void ZeltPDF::LongToRGB(double colour, int &red, int &green, int &blue)
{
    const double c = std::floor(colour);
    const double b = std::floor(c / 65536);
    const double g = std::floor((c - b * 65536) / 256);
    const double r = c - b * 65536 - g * 256;
    if (b < 0 || b > 255 || g < 0 || g > 255 || r < 0 || r > 255)
        raise(6);
    red = int(r);
    green = int(g);
    blue = int(b);
}

void ZeltPDF::dropOutput()
{
    if (m_output && m_output->isOpen()) {
        // No work file is seen any more; the wait under way on it and the freeing of its blocks
        // (when it is closed) end on a thread of their own, the waits not started dropped; the
        // program joins that thread before it ends.
        m_output->unname();
        auto writer = std::make_shared<std::unique_ptr<AsideRun>>(std::move(m_writer));
        auto disk = std::make_shared<std::unique_ptr<AsideRun>>(std::move(m_disk));
        auto file = std::make_shared<std::unique_ptr<SafeFile>>(std::move(m_output));
        leaveAside([writer, disk, file] {
            writer->reset();
            disk->reset();
            file->reset();
        });
    }
    m_writer.reset(); // idle: the output was not open
    m_disk.reset(); // idle, or freeing a replaced file (its last slice ends quickly)
    m_output.reset();
    m_outputData.reset();
    m_outputCapacity = m_outputUsed = m_fileBytes = m_writebackFrom = m_onDiskTo = m_queuedTo = 0;
    m_photo.reset();
}

VbError ZeltPDF::writeFailure(const QString &path, int systemError)
{
    return VbError(FileErrors::vbErrorNumber(systemError), FileErrors::cannotWrite(path, systemError));
}

void ZeltPDF::failWrite(int systemError)
{
    dropOutput();
    m_failure = std::make_exception_ptr(writeFailure(m_outputPath, systemError));
    std::rethrow_exception(m_failure);
}

char *ZeltPDF::outputSpace(qint64 length)
{
    if (!m_output) {
        if (m_failure)
            std::rethrow_exception(m_failure);
        raise(52, QStringLiteral("aucun fichier PDF n'est ouvert"));
    }
    if (m_outputUsed + length > m_outputCapacity) {
        flushOutput();
        if (length > m_outputCapacity) {
            m_outputCapacity = std::max(length, kOutputBufferSize);
            m_outputData.reset(new char[size_t(m_outputCapacity)]);
        }
    }
    return m_outputData.get() + m_outputUsed;
}

void ZeltPDF::flushOutput(bool last)
{
    if (last && !m_writer) {
        // A small file's only buffer (a business card): written here, no worker for one write.
        if (m_outputUsed > 0 && !m_output->write(m_outputData.get(), m_outputUsed))
            failWrite(m_output->error());
        m_fileBytes += m_outputUsed;
        m_outputUsed = 0;
        return;
    }
    const qint64 used = m_outputUsed;
    m_fileBytes += used;
    m_outputUsed = 0;
    // The file is flushed to disk when the document ends; starting the disk writes as the
    // document grows lets that wait overlap the rest of the work. A file a batch puts in place has
    // its disk writes started whole when it is handed over, in requests as large as the disk takes:
    // only one larger than a quarter of the write-back limit starts them as it grows. Started every
    // few megabytes, a camera photo's card went to the disk in twice as many requests, and with the
    // disk busy each request waits its turn behind the others' (the cards took twice as long).
    const qint64 chunk = m_batch ? std::max(kWritebackChunk, m_writebackLimit / 4) : kWritebackChunk;
    const bool writeback = m_fileBytes - m_writebackFrom >= chunk;
    if (used > 0 || writeback) {
        // The buffer is written on the writer while this thread fills the next one (a photo read
        // into it, say): the reads and the writes of the copy overlap. The disk writes of the range
        // start once its bytes are written.
        auto buffer = std::make_shared<std::unique_ptr<char[]>>(std::move(m_outputData));
        const bool reused = m_outputCapacity == kOutputBufferSize;
        SafeFile *file = m_output.get();
        const QString path = m_outputPath;
        const qint64 from = m_writebackFrom, to = m_fileBytes;
        try {
            writer().add(
                [this, buffer, used, reused, writeback, file, path, from, to]() -> AsideRun::Then {
                    if (used > 0 && !file->write(buffer->get(), used))
                        throw writeFailure(path, file->error());
                    if (writeback)
                        file->startWriteback(from, to);
                    if (!reused)
                        return {};
                    // Back on the writer's caller: the buffer serves again.
                    return [this, buffer] { m_spareBuffers.push_back(std::move(*buffer)); };
                },
                used);
        } catch (const VbError &) {
            // A write failed: the output ends there, as when this thread wrote it.
            dropOutput();
            m_failure = std::current_exception();
            throw;
        }
        if (!m_spareBuffers.empty()) {
            m_outputData = std::move(m_spareBuffers.back());
            m_spareBuffers.pop_back();
        } else {
            m_outputData.reset(new char[size_t(kOutputBufferSize)]);
        }
        m_outputCapacity = kOutputBufferSize;
    }
    if (!writeback)
        return;
    m_writebackFrom = m_fileBytes;
    // The bytes not yet on disk stay within the write-back limit: the older ones are waited for on
    // the worker as the file grows, instead of all at once by the final flush, so that however
    // large the document and however slow the disk, that flush stays short. The end of the
    // document waits for the worker between its units while the limit is passed; a write waits
    // for it (answering nothing) only far beyond it.
    queueSettle();
}

AsideRun &ZeltPDF::writer()
{
    // Not gated: its units are this thread's own writes, waited for as such.
    if (!m_writer)
        m_writer = std::make_unique<AsideRun>(std::function<void()>(), int(kWritesAhead), kWritesAhead * kOutputBufferSize,
                                              false);
    return *m_writer;
}

void ZeltPDF::writtenTo(qint64 to, const std::function<void()> &answer)
{
    if (!m_writer)
        return;
    try {
        const AsideRun::Answering turn(*m_writer, answer);
        // The bytes handed over and not written yet are the last ones of the file.
        m_writer->waitDownTo(std::max<qint64>(0, m_fileBytes - to));
    } catch (const VbError &) {
        dropOutput();
        m_failure = std::current_exception();
        throw;
    }
}

void ZeltPDF::roomToWrite(const std::function<void()> &answer)
{
    // A photo slice hands the writer the buffer it fills and at most one more.
    writtenTo(m_fileBytes - (kWritesAhead - 2) * kOutputBufferSize, answer);
}

AsideRun &ZeltPDF::disk()
{
    if (!m_disk)
        m_disk = std::make_unique<AsideRun>(std::function<void()>(), 1 << 20, m_writebackLimit + kWritebackChunk);
    return *m_disk;
}

void ZeltPDF::queueSettle()
{
    const qint64 upTo = m_writebackFrom - m_writebackLimit;
    if (upTo - m_queuedTo < kWaitSlice && !(upTo > m_queuedTo && m_fileBytes - m_onDiskTo > m_writebackLimit))
        return;
    // The bytes waited for on the disk are written first.
    writtenTo(upTo);
    SafeFile *file = m_output.get();
    const qint64 from = m_queuedTo;
    m_queuedTo = upTo;
    disk().add(
        [file, from, upTo]() -> AsideRun::Then {
            file->settle(from, upTo);
            return {};
        },
        upTo - from);
    m_onDiskTo = std::max(m_onDiskTo, m_queuedTo - m_disk->pendingBytes());
}

void ZeltPDF::waitForDisk(qint64 bytes, const std::function<void()> &answer)
{
    if (!m_disk)
        return;
    const AsideRun::Answering turn(*m_disk, answer);
    if (bytes < 0)
        m_disk->finish();
    else
        m_disk->waitDownTo(bytes);
    m_onDiskTo = std::max(m_onDiskTo, m_queuedTo - m_disk->pendingBytes());
}

void ZeltPDF::writeRaw(const char *data, qint64 length)
{
    char *out = outputSpace(length);
    if (length > 0)
        std::memcpy(out, data, size_t(length));
    m_outputUsed += length;
}

void ZeltPDF::recordAndWrite(const QByteArray &buffer)
{
    if (!m_output)
        writeRaw(nullptr, 0); // raises the pending error
    PDFNewObjectOffset(buffer.size() + 2);
    char *out = outputSpace(buffer.size() + 2);
    std::memcpy(out, buffer.constData(), size_t(buffer.size()));
    std::memcpy(out + buffer.size(), "\r\n", 2);
    m_outputUsed += buffer.size() + 2;
}

void ZeltPDF::beginObject()
{
    ++m_objectCount;
    m_objectBuffer.truncate(0); // keeps the capacity
    pdf::appendInteger(m_objectBuffer, m_objectCount);
    m_objectBuffer.append(" 0 obj\r\n");
}

void ZeltPDF::PDFFileName(const QString &str_FileName)
{
    m_fileName = str_FileName;
    if (str_FileName.trimmed().isEmpty())
        return;
    const QFileInfo info(str_FileName);
    m_outputPath = QDir(info.path()).filePath(info.fileName());
    dropOutput();
    m_failure = nullptr;
    // A file that cannot be made is told by the first write of the document, as the error it is.
    const auto keep = [this](int number, const QString &detail) {
        try {
            raise(number, detail);
        } catch (const VbError &) {
            m_failure = std::current_exception();
        }
    };
    const QFileInfo folder(info.path());
    if (!folder.isDir()) {
        keep(76, info.path());
        return;
    }
    // The folder's entry is replaced: a symbolic link there is replaced itself, never written through.
    if (info.isDir() && !info.isSymLink()) {
        keep(75, m_outputPath);
        return;
    }
    auto file = std::make_unique<SafeFile>(m_outputPath, AtLink::Replace);
    if (!file->open()) {
        const int error = file->error();
        m_failure = std::make_exception_ptr(writeFailure(m_outputPath, error));
        return;
    }
    // A file handed to a batch has its bytes summed as they are written: the batch tells its
    // caller each file's checksum for the folder's record, no file read back.
    if (m_batch)
        file->sumWrites();
    m_output = std::move(file);
}

} // namespace ombrix
