/*
 * Looks up, adds and removes help file registrations, and tests version texts against minimums
 * chosen by code number. Registering and unregistering both go through HHCheckRegistry, which
 * leaves its findings in the HHReg members; callers then act on whether HHRegFileName is empty.
 * Reads of the key list and writes through AppSettings must address the same settings store. The
 * version side works on plain text: constant tables supply minimums and release names, and
 * HHVerifyMinConfig writes the tested versions back for the later getters.
 */
#include "platform/desktop/HelpRegistry.h"

#include "platform/files/AppSettings.h"
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"

#include <QFileInfo>
#include <QSettings>

namespace ombrix {

namespace HelpRegistry {

namespace {
// Serves both as the mark of an undetermined version and as the release name of a version missing
// from the tables.
const QString kUnknown = QStringLiteral("unknown");

struct Pair {
    const char *key;
    const char *value;
};

// Keys are the codes as decimal text. The minimums may be shorter than full version texts:
// "4.72.7290" is a prefix of "4.72.7290.00", and the longer text compares greater, so that version
// passes.
const Pair kHelpMinimum[] = {{"16", "4.72.7290"}, {"17", "4.72.7323"}, {"18", "4.72.7325"}, {"19", "4.72.8164.0"},
                             {"20", "4.73.8252"}, {"21", "4.73.8412"}, {"22", "4.73.8474"}, {"23", "4.73.8561"},
                             {"24", "4.74.8566"}, {"25", "4.74.8637"}, {"26", "4.74.8702"}};
const Pair kBrowserMinimum[] = {
    {"256", "4.70.1155"},      {"257", "4.70.1158"},      {"258", "4.70.1215"},     {"259", "4.70.1300"},
    {"260", "4.71.1008.3"},    {"261", "4.71.1712.5"},    {"262", "4.72.2106.7"},   {"263", "4.72.3110.03"},
    {"264", "4.72.3612.1707"}, {"265", "5.00.0518.5"},    {"266", "5.00.0910.1308"}, {"267", "5.00.2014.213"},
    {"268", "5.00.2314.1000"}, {"269", "5.00.2614.3500"}, {"270", "5.0.2717.2000"}, {"271", "5.00.2721.1400"},
    {"272", "5.00.2919.800"},  {"273", "5.00.2919.3800"}};
// Keyed by whole version text, so the last part counts: "4.72.7290.00" gives "1.0", while
// "4.72.7290" finds nothing.
const Pair kHelpNames[] = {{"4.72.7290.00", "1.0"},  {"4.72.7323.00", "1.1"},  {"4.72.7325.00", "1.1a"},
                           {"4.72.8164.00", "1.1b"}, {"4.73.8252.00", "1.2"},  {"4.73.8412.00", "1.21"},
                           {"4.73.8474.00", "1.21a"}, {"4.73.8561.00", "1.22"},
                           {"4.74.8566.00", "1.3 Windows 2000 Beta"},
                           {"4.74.8637.00", "1.3 IE 5.5 Platform Preview Beta"}, {"4.74.8702.00", "1.3"}};
// Release names are not unique: two versions map to "3.02", so a name cannot be turned back into a
// version.
const Pair kBrowserNames[] = {{"4.70.1155.0000", "3.0"},
                              {"4.70.1158.0000", "3.0 OSR2"},
                              {"4.70.1215.0000", "3.02"},
                              {"4.70.1300.0000", "3.02"},
                              {"4.71.1008.3000", "4.0 PP2"},
                              {"4.71.1712.5000", "4.0"},
                              {"4.72.2106.7000", "4.01"},
                              {"4.72.3110.0300", "4.0 SP1"},
                              {"4.72.3612.1707", "4.0 SP2"},
                              {"5.00.0518.5000", "5.0 beta 1"},
                              {"5.00.0910.1308", "5.0 beta 2"},
                              {"5.00.2014.2130", "5.0"},
                              {"5.00.2314.1000", "5.0a (Office 2000)"},
                              {"5.00.2614.3500", "5.0b (Windows 98 SE)"},
                              {"5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
                              {"5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
                              {"5.00.2919.800", "5.x (Windows 2000 RC1, build 5.00.2072)"},
                              {"5.00.2919.3800", "5.x (Windows 2000 RC2, build 5.00.2128)"},
                              {"5.00.2919.6307", "5.01"},
                              {"5.50.3825.1300", "5.5 Platform Preview"}};

// Scans in table order and returns the first match. N is deduced from the array, so a row can be
// added without keeping a count or an end mark.
template <size_t N>
QString lookUp(const Pair (&table)[N], const QString &key, const QString &otherwise)
{
    for (const Pair &p : table)
        if (key.compare(QLatin1String(p.key), Qt::CaseInsensitive) == 0)
            return QLatin1String(p.value);
    return otherwise;
}
} // namespace

QString section() { return QStringLiteral("HTML Help"); }

QString versionText(int major, int minor, qint16 build, int privatePart)
{
    // The width is a minimum: minor 0 becomes "00", and a longer number is kept whole. For example
    // 4, 71, 1712, 5 gives "4.71.1712.05".
    QString t = QString::number(major) + QLatin1Char('.') + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
    if (build <= 0)
        return t + QLatin1Char('.') + QStringLiteral("%1").arg(privatePart, 4, 10, QLatin1Char('0'));
    return t + QLatin1Char('.') + QStringLiteral("%1").arg(int(build), 2, 10, QLatin1Char('0')) + QLatin1Char('.')
           + QStringLiteral("%1").arg(privatePart, 2, 10, QLatin1Char('0'));
}

QString minimumHelpVersion(int code) { return lookUp(kHelpMinimum, QString::number(code), QString()); }
QString minimumBrowserVersion(int code) { return lookUp(kBrowserMinimum, QString::number(code), QString()); }
QString helpFriendlyName(const QString &version) { return lookUp(kHelpNames, version, kUnknown); }
QString browserFriendlyName(const QString &version) { return lookUp(kBrowserNames, version, kUnknown); }

// `version` is both input and output, but is rewritten only when there is no minimum to test
// against.
bool verifyMinimum(QString &version, const QString &minimum)
{
    // An empty minimum is what the tables return for a code they lack. Tested first, so that even
    // an empty version leaves here as "unknown".
    if (minimum.isEmpty()) {
        version = kUnknown;
        return false;
    }
    // Needed before the text comparison: "u" sorts after the digits, so "unknown" would otherwise
    // pass every minimum in the tables.
    if (version.isEmpty() || version == kUnknown)
        return false;
    return version.compare(minimum, Qt::CaseInsensitive) >= 0;
}

} // namespace HelpRegistry

namespace {
const QString kTitle = QStringLiteral("OMBRIX - Fichier d'aide");

// The registered file name equal to `name` without regard to case, as stored; "" when none.
QString registeredName(const QString &name)
{
    // The same organisation and application names as in AppSettings; if they differed,
    // registrations saved there would not be seen here.
    QSettings s(QStringLiteral("Kavel"), QStringLiteral("Ombrix"));
    s.beginGroup(HelpRegistry::section());
    for (const QString &k : s.childKeys())
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return QString();
}

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned.
QString afterLastSlash(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }
} // namespace

// The outcome is read from the HHReg members. An empty argument leaves them all as they were.
bool HTMLHelp::HHCheckRegistry(const QString &file)
{
    if (file.isEmpty())
        return false;
    HHRegFileExists = false;
    if (!CheckCHMFile(file))
        return false;
    // Only the name is looked up, so files of the same name in two folders share one registration.
    const QString stored = registeredName(afterLastSlash(file));
    if (stored.isEmpty()) {
        HHRegFileName.clear();
        HHRegFilePath.clear();
        return false;
    }
    HHRegFileName = stored;
    // Reads with the stored spelling, not the caller's, because settings keys can be
    // case-sensitive.
    HHRegFilePath = AppSettings::GetSetting(HelpRegistry::section(), stored);
    QString full = HHRegFilePath;
    // Accepts a stored folder with or without its final slash: "/a/help" and "x.chm" join as
    // "/a/help/x.chm".
    if (!full.endsWith(QLatin1Char('/')))
        full += QLatin1Char('/');
    full += HHRegFileName;
    HHRegFileExists = EnsureFileExists(full);
    return false;
}

void HTMLHelp::HHRegister(const QString &file)
{
    if (file.isEmpty() || !CheckCHMFile(file))
        return;
    // Refreshes HHRegFileName, which the next test relies on; a name left by an earlier check
    // would give a wrong answer.
    HHCheckRegistry(file);
    if (!HHRegFileName.isEmpty()) {
        MsgBox(QStringLiteral("The file ") + file + QStringLiteral(" is already registered.  ")
                   + QStringLiteral("HHRegister will not be run as no action need be taken."),
               vbInformation, kTitle);
        return;
    }
    // The folder is the value to be stored, so a bare file name leaves nothing to register.
    if (!file.contains(QLatin1Char('/'))) {
        MsgBox(QStringLiteral("Cannot register ") + file + QStringLiteral(" without having a supplied path.\""),
               vbExclamation, kTitle);
        return;
    }
    QString path = file;
    if (!EnsureFileExists(path))
        return;
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    // The slash stays with the folder: "/home/u/x.chm" is saved as key "x.chm" with value
    // "/home/u/".
    if (!AppSettings::SaveSettingChecked(HelpRegistry::section(), file.mid(slash + 1), file.left(slash + 1))) {
        MsgBox(QStringLiteral("OMBRIX - Fichier d'aide: HHRegister Error"), vbExclamation, kTitle);
        // Sets the members again from what the settings hold after the failed write.
        HHCheckRegistry(file);
    }
}

void HTMLHelp::HHUnRegister(const QString &file)
{
    if (file.isEmpty() || !CheckCHMFile(file))
        return;
    HHCheckRegistry(file);
    if (HHRegFileName.isEmpty()) {
        MsgBox(QStringLiteral("The file ") + file + QStringLiteral(" is not registered.  ")
                   + QStringLiteral("HHUnRegister will not be run as no action need be taken."),
               vbInformation, kTitle);
        return;
    }
    // Removes the entry under its stored spelling, which may differ in case from `file`. Only the
    // setting goes, not the help file.
    AppSettings::DeleteSetting(HelpRegistry::section(), HHRegFileName);
    // Looks again so that the members no longer describe the removed entry.
    HHCheckRegistry(file);
}

bool HTMLHelp::HHVerifyMinConfig(int &helpCode, int &browserCode)
{
    QString hh = HHVersion(), ie = IEVersion();
    // Both tests run before their results are combined, so a failed help test does not skip the
    // browser test, which may also change its version text.
    const bool help = HelpRegistry::verifyMinimum(hh, HelpRegistry::minimumHelpVersion(helpCode));
    const bool browser = HelpRegistry::verifyMinimum(ie, HelpRegistry::minimumBrowserVersion(browserCode));
    m_hhVersion = hh;
    m_ieVersion = ie;
    return help && browser;
}

// True only for an existing folder; a plain file at that path does not count.
bool HTMLHelp::HHInstalled() const { return QFileInfo(Help::folder()).isDir(); }
QString HTMLHelp::HHVersion() const { return m_hhVersion; }
QString HTMLHelp::IEVersion() const { return m_ieVersion; }
QString HTMLHelp::HHFriendlyName() const { return HelpRegistry::helpFriendlyName(m_hhVersion); }
QString HTMLHelp::IEFriendlyName() const { return HelpRegistry::browserFriendlyName(m_ieVersion); }

} // namespace ombrix
