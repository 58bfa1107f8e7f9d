#pragma once
// A busy disk beside a measure: while a `BusyDisk` lives, threads of its own write into files of
// the measured folder (the same disk, the same file system), each flushing its file every few
// megabytes, one through the page cache and one with direct writes, so that the disk's queue, the
// file system's journal and the write-back of the measured job all wait behind theirs, however long
// the measure lasts (the files are written again from their start past `wrapBytes`). Gone with the
// object: the threads stopped and joined, the files removed. Header only; Linux.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ombrix::bench {

class BusyDisk {
public:
    // `on` false: nothing is written (so that a caller keeps one code path for both).
    explicit BusyDisk(const QString &folder, bool on = true, qint64 wrapBytes = 2048ll << 20)
    {
        if (!on)
            return;
        for (int k = 0; k < 2; ++k) {
            const QString path = QDir(folder).filePath(QStringLiteral("busy-disk-%1.tmp").arg(k));
            const bool direct = k == 1;
            const int fd = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (direct ? O_DIRECT : 0), 0644);
            if (fd < 0)
                continue;
            m_files << path;
            m_threads.emplace_back([this, fd, direct, wrapBytes] { write(fd, direct, wrapBytes); });
        }
    }
    ~BusyDisk()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
        for (const QString &f : std::as_const(m_files))
            QFile::remove(f);
    }
    BusyDisk(const BusyDisk &) = delete;
    BusyDisk &operator=(const BusyDisk &) = delete;

    bool on() const { return !m_threads.empty(); }
    // The bytes written so far by the threads.
    qint64 written() const { return m_written; }

private:
    void write(int fd, bool direct, qint64 wrapBytes)
    {
        constexpr size_t kBlock = 4 << 20;
        constexpr qint64 kFlushEvery = 32 << 20;
        void *block = nullptr;
        if (::posix_memalign(&block, 4096, kBlock) != 0) {
            ::close(fd);
            return;
        }
        std::memset(block, 0x5a, kBlock);
        qint64 at = 0, sinceFlush = 0;
        while (!m_stop) {
            if (at >= wrapBytes) {
                at = 0;
                ::lseek(fd, 0, SEEK_SET);
            }
            const ssize_t n = ::write(fd, block, kBlock);
            if (n <= 0)
                break; // a full disk: the measure goes on without it
            at += n;
            sinceFlush += n;
            m_written += n;
            if (!direct && sinceFlush >= kFlushEvery) {
                ::fdatasync(fd);
                sinceFlush = 0;
            }
        }
        ::close(fd);
        std::free(block);
    }

    std::vector<std::thread> m_threads;
    QStringList m_files;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_written{0};
};

} // namespace ombrix::bench
