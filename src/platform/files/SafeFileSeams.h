#pragma once
// For the tests, seams of SafeFile that put themselves back: while one lives its setting holds, and
// the setting before it comes back when it goes, so that an assertion that leaves a test early
// leaves nothing set for the tests after it. Make them while no file is written.
#include <QString>

#include <functional>

namespace ombrix {

// Work files named (`nameless` false) as on a file system that cannot make a nameless one, or
// nameless where the system can (the program's own way).
class SafeFileNamelessSeam {
public:
    explicit SafeFileNamelessSeam(bool nameless);
    ~SafeFileNamelessSeam();
    SafeFileNamelessSeam(const SafeFileNamelessSeam &) = delete;
    SafeFileNamelessSeam &operator=(const SafeFileNamelessSeam &) = delete;

private:
    bool m_previous;
};

// A step run with the work file's name just before a named work file is renamed over the file it
// replaces (none when empty).
class SafeFileBeforeRenameSeam {
public:
    explicit SafeFileBeforeRenameSeam(std::function<void(const QString &workFile)> step);
    ~SafeFileBeforeRenameSeam();
    SafeFileBeforeRenameSeam(const SafeFileBeforeRenameSeam &) = delete;
    SafeFileBeforeRenameSeam &operator=(const SafeFileBeforeRenameSeam &) = delete;

private:
    std::function<void(const QString &)> m_previous;
};

// A step run on the thread that does it, as a work file's bytes are handed to the system (`write`)
// and as their disk writes are started (`startWriteback`) (none when empty).
class SafeFileDiskSeam {
public:
    enum Step { Write, StartWriteback };
    explicit SafeFileDiskSeam(std::function<void(Step)> step);
    ~SafeFileDiskSeam();
    SafeFileDiskSeam(const SafeFileDiskSeam &) = delete;
    SafeFileDiskSeam &operator=(const SafeFileDiskSeam &) = delete;

private:
    std::function<void(Step)> m_previous;
};

// What SafeFile asks of the seams.
namespace safefileseams {
bool namelessAllowed();
void beforeRename(const QString &workFile);
void diskStep(SafeFileDiskSeam::Step step);
} // namespace safefileseams

} // namespace ombrix
