// Files put in place together: the batch's worker, its waits for the disk, its flush and renames.
#include "platform/files/SafeFileBatch.h"

#include "platform/jobs/WorkAside.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <sys/resource.h>

namespace ombrix {

namespace {
// The open files a batch leaves to the rest of the program.
constexpr int kOpenFilesReserve = 128;
// The threads that flush a batch's files together: the file system takes flushes that come
// together in few commits of its journal, not in one commit each.
constexpr size_t kFlushThreads = 8;
// A batch of this many files is flushed by a flush of each file system it is on.
constexpr size_t kFileSystemFlushFrom = 16;

int openFilesAllowed()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1 << 16;
    return std::max(8, int(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - kOpenFilesReserve);
}
} // namespace

SafeFileBatch::SafeFileBatch(qint64 writebackLimit) : m_limit(writebackLimit), m_maxOpen(openFilesAllowed()) {}

SafeFileBatch::~SafeFileBatch() = default; // m_disk waits for the wait under way, then the files go

void SafeFileBatch::add(std::unique_ptr<SafeFile> file, const std::function<void()> &answer)
{
    if (!file)
        return;
    if (pending() >= m_maxOpen)
        commitFiles(answer, false);
    file->holdEveryReplaced();
    // Its disk writes are started on the worker: on a busy disk the block layer makes the caller of
    // that start wait its turn, and the caller is the window's thread.
    SafeFile *started = file.get();
    const qint64 size = file->size();
    {
        const AsideRun::Answering turn(m_disk, answer);
        m_disk.add([started, size]() -> AsideRun::Then {
            started->startWriteback(0, size);
            return {};
        });
    }
    m_waiting += size;
    m_files.push_back(std::move(file));
}

void SafeFileBatch::settle(const std::function<void()> &answer)
{
    const AsideRun::Answering turn(m_disk, answer);
    // The oldest files first, a slice at a time: their writes were started first. Nothing else
    // touches those files until the waits have ended.
    while (m_waiting > m_limit && m_onDisk + 1 < m_files.size()) {
        SafeFile *oldest = m_files[m_onDisk].get();
        const qint64 from = m_onDiskBytes, slice = std::min(SafeFile::kSettleSlice, oldest->size() - m_onDiskBytes);
        m_disk.add(
            [oldest, from, slice]() -> AsideRun::Then {
                oldest->settle(from, from + slice);
                return {};
            },
            slice);
        m_waiting -= slice;
        m_onDiskBytes += slice;
        if (m_onDiskBytes >= oldest->size()) {
            ++m_onDisk;
            m_onDiskBytes = 0;
        }
    }
    // The caller makes its next file while the worker waits for these: it waits only while more
    // than a quarter of the limit is still to be waited for, so that the disk always has work and
    // the bytes not on disk stay within the limit and that quarter.
    m_disk.waitDownTo(m_limit / 4);
}

void SafeFileBatch::commit(const std::function<void()> &answer)
{
    commitFiles(answer, true);
}

void SafeFileBatch::commitFiles(const std::function<void()> &answer, bool last)
{
    const AsideRun::Answering turn(m_disk, answer);
    m_disk.finish();
    if (m_files.empty())
        return;
    // Flushed together, then renamed in the order they came (a later file of the same name replaces
    // an earlier one), on the worker: on a busy disk the flushes and renames take seconds for a
    // job's files. Nothing else touches the files
    // meanwhile; a file that failed is discarded here, once the worker is done with it.
    std::vector<SafeFile *> files;
    for (const std::unique_ptr<SafeFile> &f : m_files)
        files.push_back(f.get());
    auto errors = std::make_shared<std::vector<int>>(files.size(), 0);
    m_disk.add([files, errors]() -> AsideRun::Then {
        const auto failed = [&files, &errors](size_t i) {
            (*errors)[i] = files[i]->error() != 0 ? files[i]->error() : EIO;
        };
        // Many files: each file system they are on is flushed once, one commit of its journal and
        // one flush of the disk's cache for all of them (a flush a file has a busy disk serve each
        // in turn, seconds for a thousand files), then each file's own writes are checked. A file
        // system that reports a failure (it may be another program's) has its files flushed one by
        // one below, each then telling its own.
        std::vector<size_t> oneByOne;
        if (files.size() >= kFileSystemFlushFrom) {
            std::vector<std::pair<quint64, std::vector<size_t>>> systems;
            for (size_t i = 0; i < files.size(); ++i) {
                const quint64 system = files[i]->fileSystem();
                auto it = std::find_if(systems.begin(), systems.end(),
                                       [system](const auto &s) { return s.first == system; });
                if (it == systems.end())
                    it = systems.insert(systems.end(), {system, {}});
                it->second.push_back(i);
            }
            for (const auto &[system, members] : systems) {
                if (system != 0 && files[members.front()]->flushFileSystem() == 0) {
                    for (const size_t i : members)
                        if (!files[i]->checkFlushed())
                            failed(i);
                } else {
                    oneByOne.insert(oneByOne.end(), members.begin(), members.end());
                }
            }
        } else {
            for (size_t i = 0; i < files.size(); ++i)
                oneByOne.push_back(i);
        }
        // Each file's flush commits the journal of its file system once: files flushed one after
        // the other wait for a commit each, on a few threads for far fewer. Each thread takes the
        // next file not taken: a thread that cannot be started leaves its share to the others.
        std::atomic<size_t> next{0};
        const auto flushSome = [&files, &oneByOne, &next, &failed] {
            for (size_t k = next++; k < oneByOne.size(); k = next++)
                if (!files[oneByOne[k]]->flush())
                    failed(oneByOne[k]);
        };
        std::vector<std::thread> others;
        for (size_t t = 1; t < std::min(oneByOne.size() / 2, kFlushThreads); ++t) {
            try {
                others.emplace_back(flushSome);
            } catch (const std::system_error &) {
                break;
            }
        }
        flushSome();
        for (std::thread &t : others)
            t.join();
        for (size_t i = 0; i < files.size(); ++i)
            if ((*errors)[i] == 0 && !files[i]->putInPlace())
                (*errors)[i] = files[i]->error() != 0 ? files[i]->error() : EIO;
        return {};
    });
    m_disk.finish();
    for (size_t i = 0; i < m_files.size(); ++i) {
        if ((*errors)[i] != 0) {
            m_failures.append({m_files[i]->path(), (*errors)[i]});
            m_files[i].reset();
        } else {
            m_placed.append({m_files[i]->path(), m_files[i]->size(), m_files[i]->writtenChecksum(),
                             m_files[i]->placedAs()});
        }
    }
    // The files they replaced are freed on a thread of their own, nobody waiting; but while more
    // files are to come, they are freed first on the worker, so that the open files the replaced
    // ones hold never add up beyond what the process may keep open.
    std::vector<int> held;
    for (const std::unique_ptr<SafeFile> &f : m_files)
        if (f && f->holdsReplaced())
            held.push_back(f->releaseReplaced());
    if (!held.empty()) {
        const auto freeAll = [held] {
            for (const int fd : held)
                SafeFile::freeHeld(fd);
        };
        if (last) {
            leaveAside([freeAll] {
                passAsideGate(); // as every work aside, for the tests
                freeAll();
            });
        } else {
            m_disk.add([freeAll]() -> AsideRun::Then {
                freeAll();
                return {};
            });
            m_disk.finish();
        }
    }
    m_files.clear();
    m_onDisk = 0;
    m_onDiskBytes = 0;
    m_waiting = 0;
    ++m_commits;
}

} // namespace ombrix
