#pragma once
// Files replaced by a safe file and held open, so that their blocks are freed a slice at a time on
// a worker, not all at once by the rename that replaced them; and the lock that keeps them open
// while another program starts.

namespace ombrix {

// While one lives, no file replaced and held open (see `SafeFile::holdEveryReplaced`) is closed by
// this process: a thread freeing them waits before each close. A program started meanwhile gets a
// copy of every open file of the process until it runs (or for its whole life, a child that only
// forks): had the process closed its own copy of a replaced file then, the child's copy would be the
// last one, and the child would free the file's blocks as it runs or ends, seconds for many cards on
// a disk that discards what is freed, while its starter waits for it. Every start of another
// program keeps one alive from before the start until the child has run its program or ended.
class ReplacedFilesKept {
public:
    ReplacedFilesKept();
    ~ReplacedFilesKept();
    ReplacedFilesKept(const ReplacedFilesKept &) = delete;
    ReplacedFilesKept &operator=(const ReplacedFilesKept &) = delete;
};

// Closes a replaced file held open, which frees what is left of it, once no `ReplacedFilesKept`
// lives.
void closeReplaced(int fd);

// Frees the next slice of the replaced file open as `fd`; closes it (and sets it to -1) once the
// rest is small, or when it still has a name (only the file a rename replaced is shortened). True
// while more remains.
bool freeReplacedSlice(int &fd);

} // namespace ombrix
