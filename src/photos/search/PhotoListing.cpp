/*
 * Lists photo files by matching names against wildcard patterns turned into regular expressions.
 * The tree search runs one recursive walk per ticked extension, appending to a single list, then
 * sorts a copy so that both orders are available. The single-folder list uses the same directory
 * reading and wildcard conversion, but accepts several patterns at once and does not descend.
 * Names and patterns are both put in composed form before they are compared, while results keep
 * the name read from the folder.
 */
#include "photos/search/PhotoListing.h"

#include "core/routines/StringRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace ombrix::photos {

namespace {
const QChar kNbsp(0x00A0);

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// One wildcard pattern as an anchored expression: "*" any run, "?" one character, the rest literal.
QRegularExpression wildcard(const QString &pattern)
{
    // "a?.jpg" becomes "a.\.jpg", which takes "ab.jpg" but not "abc.jpg". Escaping keeps the dot
    // of an extension, or a bracket in a prefix, from acting as an operator.
    QString rx;
    rx.reserve(pattern.size() * 2 + 4);
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the whole name match; without it "*.jpg" would also take "a.jpg.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

QFileInfoList entriesByName(const QString &folder)
{
    QDir dir(folder);
    // Hidden entries are included here, so a caller that does not want them has to drop them
    // itself, as folderFiles does.
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase);
}
} // namespace

QString PhotoFile::shownName() const
{
    QString s = name;
    s.replace(kNbsp, QLatin1Char(' '));
    return s;
}

// The shown name holds no non-breaking space, so the first one in the entry is the separator, even
// when the folder's path contains others.
QString PhotoFile::entry() const { return shownName() + kNbsp + folder; }

QString FindFile_TrimNull(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

namespace {
// The parts of a pattern ("*.jpg;*.gif") as expressions, made once for a whole folder: making them
// for each file held the window while a folder of thousands of photos was listed.
QList<QRegularExpression> patternParts(const QString &pattern)
{
    QList<QRegularExpression> out;
    for (const QString &p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << wildcard(composedText(p.trimmed()));
    return out;
}

bool matchesAny(const QString &name, const QList<QRegularExpression> &parts)
{
    const QString composed = composedText(name);
    for (const QRegularExpression &rx : parts)
        if (rx.match(composed).hasMatch())
            return true;
    return false;
}
} // namespace

// Builds the expressions on each call, which suits a single name; folderFiles builds them once for
// its whole loop.
bool matchesPattern(const QString &name, const QString &pattern) { return matchesAny(name, patternParts(pattern)); }

void FindFiles_in_DIR(QString &folder, const QString &pattern, PassCounters &counters, const ListingOptions &options,
                      QVector<PhotoFile> &out)
{
    folder = withSlash(folder);
    const QFileInfoList entries = entriesByName(folder);
    const QRegularExpression rx = wildcard(composedText(pattern));
    const QString prefix = composedText(options.prefix.trimmed());

    QStringList subFolders;
    for (const QFileInfo &e : entries) {
        if (!e.isDir())
            continue;
        // With a limit of 120 and 130 sub-folders here, 120 are noted and the next one stops the
        // loop. The noted ones are still entered, but as the counter is shared and already past
        // the limit, they add no sub-folders of their own.
        if (++counters.subFolders > options.maxSubFolders)
            break;
        subFolders << e.fileName();
    }
    for (const QFileInfo &e : entries) {
        if (e.isDir())
            continue;
        QString name = e.fileName();
        FindFile_TrimNull(name);
        // The name is matched in composed form; the file keeps its own name in the list.
        const QString composed = composedText(name);
        if (!rx.match(composed).hasMatch())
            continue;
        if (++counters.files > options.maxFiles)
            break;
        // The pattern ignores case, so the prefix "IMG" has let "img1.jpg" through; this second
        // test drops it when case matters.
        if (options.prefixCase && !composed.startsWith(prefix, Qt::CaseSensitive))
            continue;
        out.append(PhotoFile{name, folder});
    }
    for (const QString &sub : subFolders) {
        // A named variable is needed because the callee takes the folder by non-const reference.
        QString child = folder + sub + QLatin1Char('/');
        FindFiles_in_DIR(child, pattern, counters, options, out);
    }
}

PhotoListing SearchFiles_in_DIR_and_SubDIRde(const ListingOptions &options)
{
    PhotoListing l;
    QString prefix = options.prefix;
    while (prefix.startsWith(QLatin1Char(' ')))
        prefix.remove(0, 1);
    const bool ticked[3] = {options.jpg, options.bmp, options.gif};
    const char *exts[3] = {"*.jpg", "*.bmp", "*.gif"};
    for (int i = 0; i < 3; ++i) {
        if (!ticked[i])
            continue;
        // New counters give each extension its full limits. The folder is copied because the walk
        // may add a slash to it, and the options are const.
        PassCounters counters;
        QString folder = options.folder;
        FindFiles_in_DIR(folder, prefix + QLatin1String(exts[i]), counters, options, l.found);
        l.total += counters.files;
    }
    l.sorted = l.found;
    // Names equal but for case are ordered by folder; if the folders tie as well, the stable sort
    // keeps the finding order.
    std::stable_sort(l.sorted.begin(), l.sorted.end(), [](const PhotoFile &a, const PhotoFile &b) {
        const int c = composedText(a.shownName()).compare(composedText(b.shownName()), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.folder.compare(b.folder, Qt::CaseInsensitive) < 0;
    });
    return l;
}

QString flbPicPattern(const QString &prefix, bool jpg, bool bmp, bool gif)
{
    // Each part repeats the prefix because the parts are matched separately: "IMG" with only bmp
    // ticked gives "IMG*.xxx;IMG*.bmp".
    QString p = prefix + (jpg ? QStringLiteral("*.jpg") : QStringLiteral("*.xxx"));
    if (bmp)
        p += QLatin1Char(';') + prefix + QStringLiteral("*.bmp");
    if (gif)
        p += QLatin1Char(';') + prefix + QStringLiteral("*.gif");
    return p;
}

QStringList folderFiles(const QString &folder, const QString &pattern)
{
    QStringList out;
    const QFileInfoList entries = entriesByName(withSlash(folder));
    // An empty pattern yields no parts, and then no file matches.
    const QList<QRegularExpression> parts = patternParts(pattern);
    for (const QFileInfo &e : entries) {
        if (e.isDir() || e.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (matchesAny(e.fileName(), parts))
            out << e.fileName();
    }
    return out;
}

} // namespace ombrix::photos
