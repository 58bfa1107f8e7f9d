#pragma once
// The program folder pointed at a test's own folder while the object lives, and given back to the
// running executable's folder when it goes, however the test ends (an assertion that returns early
// included): the tests after it in the same process find the built-in photos, fonts and help again.
#include "platform/files/ProgramFolder.h"

#include <QString>

namespace ombrix::test {

class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString &folder) { ProgramFolder::setPath(folder); }
    ~ProgramFolderScope() { ProgramFolder::setPath(QString()); }
    ProgramFolderScope(const ProgramFolderScope &) = delete;
    ProgramFolderScope &operator=(const ProgramFolderScope &) = delete;
};

} // namespace ombrix::test
