/*
 * Keeps three process-wide settings, each swapped in by a guard's constructor, put back by its
 * destructor and read through the safefileseams functions. Each guard holds the value it found, so
 * guards of one kind must end in the reverse order of their making. Only the flag is atomic: a
 * step must not be swapped while another thread may be running it.
 */
#include "platform/files/SafeFileSeams.h"

#include <atomic>
#include <utility>

namespace ombrix {

namespace {
std::atomic<bool> namelessSetting{true};

// Built at the first call and returned by reference, so that the guards can exchange it in place.
std::function<void(const QString &)> &beforeRenameStep()
{
    static std::function<void(const QString &)> step;
    return step;
}

std::function<void(SafeFileDiskSeam::Step)> &diskStepSet()
{
    static std::function<void(SafeFileDiskSeam::Step)> step;
    return step;
}
} // namespace

SafeFileNamelessSeam::SafeFileNamelessSeam(bool nameless) : m_previous(namelessSetting.exchange(nameless)) {}

SafeFileNamelessSeam::~SafeFileNamelessSeam() { namelessSetting = m_previous; }

SafeFileBeforeRenameSeam::SafeFileBeforeRenameSeam(std::function<void(const QString &workFile)> step)
    : m_previous(std::exchange(beforeRenameStep(), std::move(step)))
{
}

SafeFileBeforeRenameSeam::~SafeFileBeforeRenameSeam() { beforeRenameStep() = std::move(m_previous); }

SafeFileDiskSeam::SafeFileDiskSeam(std::function<void(Step)> step)
    : m_previous(std::exchange(diskStepSet(), std::move(step)))
{
}

SafeFileDiskSeam::~SafeFileDiskSeam() { diskStepSet() = std::move(m_previous); }

namespace safefileseams {
bool namelessAllowed() { return namelessSetting; }

void beforeRename(const QString &workFile)
{
    if (beforeRenameStep())
        beforeRenameStep()(workFile);
}

void diskStep(SafeFileDiskSeam::Step step)
{
    if (diskStepSet())
        diskStepSet()(step);
}
} // namespace safefileseams

} // namespace ombrix
