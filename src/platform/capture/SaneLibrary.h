#pragma once
// SANE itself: `sane_init` once while any user holds it, `sane_exit` when the last one lets it go
// (which must be before the program ends), and the French texts of its statuses.
#include <QString>

namespace ombrix::capture {

// French text of a SANE status (SANE_Status value), for the messages of the window.
QString saneStatusText(int status);

// One user's hold on the library: started at the first `acquire` of any user, ended when the last
// user that acquired it is destroyed.
class SaneLibraryUse {
public:
    SaneLibraryUse() = default;
    ~SaneLibraryUse();
    SaneLibraryUse(const SaneLibraryUse &) = delete;
    SaneLibraryUse &operator=(const SaneLibraryUse &) = delete;

    // Starts the library for this user when it has not yet; false when it cannot start.
    bool acquire();

private:
    bool m_acquired = false;
};

} // namespace ombrix::capture
