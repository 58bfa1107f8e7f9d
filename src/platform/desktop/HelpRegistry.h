#pragma once
// Help file registrations and the version tests of the help and browser controls.
//
// Registrations are kept in the per-user settings, section "HTML Help": one key per help file
// (its name without folder), holding its folder (ending in "/"). The help pages are shown by the
// user's browser: no help control or browser control file exists whose version could be read, so
// HHVersion and IEVersion read "unknown", their release names too, and HHVerifyMinConfig fails.
// The version-text rule, the minimum-version tables and the release-name tables are kept as logic
// (helpVersionText, verifyMinimum, the tables) for callers that know a version.
#include <QString>

namespace ombrix::HelpRegistry {

// The per-user settings section of the registrations.
QString section();

// Version text of a file version: major, ".", minor on at least 2 digits; then, when build is 0 or
// less, ".", private on at least 4 digits, else ".", build on at least 2 digits, ".", private on at
// least 2 digits. 4.72.7290.0 gives "4.72.7290.00"; 5.0.0.2130 gives "5.00.2130".
QString versionText(int major, int minor, qint16 build, int privatePart);

// The minimum version of a help code (16 to 26) or a browser code (256 to 273); "" outside the table.
QString minimumHelpVersion(int code);
QString minimumBrowserVersion(int code);
// The release name of a version text (compared without regard to case); "unknown" when absent.
QString helpFriendlyName(const QString &version);
QString browserFriendlyName(const QString &version);

// The test of one part of HHVerifyMinConfig: a code outside its table sets `version` to "unknown"
// and fails; otherwise it passes when `version` compares as text, without regard to case, greater
// than or equal to the code's minimum ("4.74.8702.00" passes "4.74.8702"). An unknown version
// passes no minimum.
bool verifyMinimum(QString &version, const QString &minimum);

} // namespace ombrix::HelpRegistry
