#include "platform/files/ReplacedFiles.h"

#include <QtGlobal>

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {
constexpr qint64 kFreeSlice = qint64(64) << 20;

// Taken by the closes of the replaced files and by the starts of other programs.
std::mutex &replacedClosing()
{
    static std::mutex m;
    return m;
}
} // namespace

ReplacedFilesKept::ReplacedFilesKept() { replacedClosing().lock(); }

ReplacedFilesKept::~ReplacedFilesKept() { replacedClosing().unlock(); }

void closeReplaced(int fd)
{
    const std::lock_guard<std::mutex> hold(replacedClosing());
    ::close(fd);
}

bool freeReplacedSlice(int &fd)
{
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink != 0 || st.st_size <= kFreeSlice
        || ::ftruncate(fd, st.st_size - kFreeSlice) != 0) {
        closeReplaced(fd); // frees the rest
        fd = -1;
        return false;
    }
    return true;
}

} // namespace ombrix
