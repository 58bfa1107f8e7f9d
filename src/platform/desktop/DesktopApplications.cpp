#include "platform/desktop/DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {

// A list of preferences or a cache is a few kilobytes; a file far larger is not one.
constexpr qint64 kMaxListBytes = 8 * 1024 * 1024;

// The folders of a variable of the environment ("a:b:c"): only full paths count; without any, the
// fallback.
QStringList folders(const char *variable, const QStringList &fallback)
{
    QStringList out;
    for (const QString &d : QString::fromLocal8Bit(qgetenv(variable)).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            out << QDir::cleanPath(d);
    return out.isEmpty() ? fallback : out;
}

QString folder(const char *variable, const QString &fallback)
{
    const QStringList f = folders(variable, {});
    return f.isEmpty() ? fallback : f.first();
}

// What one file says about the type: each group's entries, in the file's order.
struct TypeLines {
    QStringList defaults, added, removed, cache;
};

// Reads a file of groups and keys as the desktop writes them (a list of preferences, a cache, a
// desktop file): `entry` is given each key line with its group's name; blanks and comments skipped.
template <typename OnLine>
void readGroupedBytes(const QByteArray &all, OnLine entry)
{
    QByteArray group;
    for (const QByteArray &raw : all.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            group = line.sliced(1).chopped(line.endsWith(']') ? 1 : 0);
            continue;
        }
        if (const qsizetype eq = line.indexOf('='); eq >= 0)
            entry(group, line.first(eq).trimmed(), line.sliced(eq + 1));
    }
}

template <typename OnLine>
void readGroupedLines(const QString &path, OnLine entry)
{
    QByteArray all;
    if (readDesktopFile(path, all))
        readGroupedBytes(all, entry);
}

// Reads the groups of a list of preferences (or of a cache) that name `mimeType`.
TypeLines readTypeLines(const QString &path, const QString &mimeType)
{
    TypeLines out;
    const QByteArray wanted = mimeType.toUtf8();
    readGroupedLines(path, [&](const QByteArray &name, const QByteArray &key, const QByteArray &value) {
        QStringList *group = name == "Default Applications" ? &out.defaults
                             : name == "Added Associations" ? &out.added
                             : name == "Removed Associations" ? &out.removed
                             : name == "MIME Cache" ? &out.cache
                                                    : nullptr;
        if (!group || key != wanted)
            return;
        for (const QString &id : QString::fromUtf8(value).split(u';', Qt::SkipEmptyParts))
            if (const QString t = id.trimmed(); !t.isEmpty())
                *group << t;
    });
    return out;
}

// One rank of the search: a folder of lists of preferences, and for the applications folders their
// cache of the types their entries take.
struct Rank {
    QString dir;
    bool applications = false;
};

// A desktop entry as the search needs it.
struct Entry {
    DesktopApplication::Status status = DesktopApplication::EntryMissing;
    QString path;
    QStringList arguments;
    QString program;
    QByteArray bytes;
};

QString programPath(const QString &name)
{
    if (name.contains(u'/')) {
        const QFileInfo f(name);
        return f.isAbsolute() && f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
}

// The [Desktop Entry] group's keys of a desktop file (only those named; a localised key such as
// "Name[fr]" is another key).
QHash<QString, QString> entryKeys(const QByteArray &bytes, const QStringList &wanted)
{
    QHash<QString, QString> out;
    readGroupedBytes(bytes, [&](const QByteArray &group, const QByteArray &rawKey, const QByteArray &value) {
        if (group != "Desktop Entry")
            return;
        const QString key = QString::fromUtf8(rawKey);
        if (wanted.contains(key) && !out.contains(key))
            out.insert(key, QString::fromUtf8(value.trimmed()));
    });
    return out;
}

// The desktop file of the entry `id` in one applications folder: "<dir>/<id>", or with a prefix of
// the id as a subfolder ("kde-viewer.desktop" in "<dir>/kde/viewer.desktop"). Whatever stands
// there but a folder is the entry's file (a FIFO or a device is one that cannot be read); a prefix
// "." or ".." is no subfolder: an id never leads out of the applications folder.
QString entryFileIn(const QString &dir, const QString &id)
{
    const QString direct = dir + u'/' + id;
    if (const QFileInfo f(direct); f.exists() && !f.isDir())
        return direct;
    for (qsizetype dash = id.indexOf(u'-'); dash > 0; dash = id.indexOf(u'-', dash + 1)) {
        const QString prefix = id.first(dash);
        if (prefix == u"." || prefix == u"..")
            continue;
        const QString sub = dir + u'/' + prefix;
        if (QFileInfo(sub).isDir())
            if (const QString found = entryFileIn(sub, id.sliced(dash + 1)); !found.isEmpty())
                return found;
    }
    return QString();
}

class Search {
public:
    Search(const QString &mimeType) : m_type(mimeType)
    {
        const QString home = QDir::homePath();
        for (const QString &d : QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts))
            m_desktops << d.trimmed().toLower();
        QStringList seen;
        const auto add = [&](const QString &dir, bool applications) {
            if (seen.contains(dir))
                return;
            seen << dir;
            m_ranks.push_back({dir, applications});
            if (applications)
                m_applications << dir;
        };
        add(folder("XDG_CONFIG_HOME", home + QStringLiteral("/.config")), false);
        for (const QString &d : folders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}))
            add(d, false);
        add(folder("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) + QStringLiteral("/applications"), true);
        for (const QString &d : folders("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}))
            add(d + QStringLiteral("/applications"), true);
    }

    DesktopApplication run()
    {
        // The default first: the first rank that names one installed.
        QSet<QString> removed;
        for (const Rank &rank : m_ranks) {
            const std::vector<TypeLines> lists = rankLists(rank);
            for (const TypeLines &l : lists)
                removed.unite(QSet<QString>(l.removed.begin(), l.removed.end()));
            for (const TypeLines &l : lists)
                for (const QString &id : l.defaults)
                    if (!removed.contains(id))
                        if (std::optional<DesktopApplication> found = consider(id))
                            return *found;
        }
        // Then the associations, rank by rank.
        removed.clear();
        for (const Rank &rank : m_ranks) {
            const std::vector<TypeLines> lists = rankLists(rank);
            for (const TypeLines &l : lists)
                removed.unite(QSet<QString>(l.removed.begin(), l.removed.end()));
            QStringList ids;
            for (const TypeLines &l : lists)
                ids << l.added;
            if (rank.applications)
                ids << cachedTypes(rank.dir);
            for (const QString &id : ids)
                if (!removed.contains(id))
                    if (std::optional<DesktopApplication> found = consider(id))
                        return *found;
        }
        return m_firstFault ? *m_firstFault : DesktopApplication{};
    }

private:
    // The lists of preferences of a rank, the desktop's own first.
    std::vector<TypeLines> rankLists(const Rank &rank) const
    {
        std::vector<TypeLines> out;
        for (const QString &d : m_desktops)
            out.push_back(readTypeLines(rank.dir + u'/' + d + QStringLiteral("-mimeapps.list"), m_type));
        out.push_back(readTypeLines(rank.dir + QStringLiteral("/mimeapps.list"), m_type));
        if (rank.applications) // the older name of the list, read after the current one
            out.push_back(readTypeLines(rank.dir + QStringLiteral("/defaults.list"), m_type));
        return out;
    }

    // The entries of an applications folder that take the type: its cache, or without one the
    // entries' own lines.
    QStringList cachedTypes(const QString &dir) const
    {
        const QString cache = dir + QStringLiteral("/mimeinfo.cache");
        if (QFileInfo::exists(cache))
            return readTypeLines(cache, m_type).cache;
        QStringList ids;
        if (!QFileInfo(dir).isDir())
            return ids;
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &f : files) {
            QByteArray bytes;
            if (!readDesktopFile(f, bytes))
                continue;
            const QString types = entryKeys(bytes, {QStringLiteral("MimeType")}).value(QStringLiteral("MimeType"));
            if (types.split(u';', Qt::SkipEmptyParts).contains(m_type))
                ids << QDir(dir).relativeFilePath(f).replace(u'/', u'-');
        }
        return ids;
    }

public:
    Entry entry(const QString &id) const
    {
        Entry e;
        if (!isDesktopId(id))
            return e;
        for (const QString &dir : m_applications) {
            e.path = entryFileIn(dir, id);
            if (!e.path.isEmpty())
                break;
        }
        if (e.path.isEmpty())
            return e;
        if (!readDesktopFile(e.path, e.bytes)) {
            e.status = DesktopApplication::Unreadable;
            return e;
        }
        const QHash<QString, QString> keys = entryKeys(
            e.bytes, {QStringLiteral("Type"), QStringLiteral("Exec"), QStringLiteral("TryExec"), QStringLiteral("Hidden")});
        const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Application"));
        if (keys.value(QStringLiteral("Hidden")) == u"true") {
            e.path.clear(); // a hidden entry counts as removed
            return e;
        }
        e.arguments = desktopExecArguments(keys.value(QStringLiteral("Exec")));
        if (type != u"Application" || e.arguments.isEmpty() || e.arguments.first().isEmpty()) {
            e.status = DesktopApplication::BadEntry;
            return e;
        }
        const QString tryExec = keys.value(QStringLiteral("TryExec"));
        e.program = programPath(e.arguments.first());
        if (e.program.isEmpty() || (!tryExec.isEmpty() && programPath(tryExec).isEmpty())) {
            e.program.clear();
            e.status = DesktopApplication::ProgramMissing;
            return e;
        }
        e.status = DesktopApplication::Found;
        return e;
    }

private:
    // The entry `id` when it is installed; otherwise its fault is kept when it is the first one.
    std::optional<DesktopApplication> consider(const QString &id)
    {
        if (m_tried.contains(id))
            return std::nullopt;
        m_tried.insert(id);
        const Entry e = entry(id);
        DesktopApplication a{e.status, id, e.path, e.arguments, e.program, e.bytes};
        if (e.status == DesktopApplication::Found)
            return a;
        if (!m_firstFault)
            m_firstFault = a;
        return std::nullopt;
    }

    QString m_type;
    QStringList m_desktops;
    std::vector<Rank> m_ranks;
    QStringList m_applications;
    QSet<QString> m_tried;
    std::optional<DesktopApplication> m_firstFault;
};

// The general escapes of a value: \s, \n, \t, \r and \\; any other backslash stays for the quoting.
QString unescapeValue(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != u'\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const QChar c = v[++i];
        if (c == u's')
            out += u' ';
        else if (c == u'n')
            out += u'\n';
        else if (c == u't')
            out += u'\t';
        else if (c == u'r')
            out += u'\r';
        else if (c == u'\\')
            out += u'\\';
        else {
            out += u'\\';
            out += c;
        }
    }
    return out;
}

} // namespace

QStringList desktopExecArguments(const QString &exec)
{
    const QString line = unescapeValue(exec);
    QStringList out;
    QString arg;
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < line.size() && QStringView(u"\"`$\\").contains(line[i + 1]))
                arg += line[++i];
            else
                arg += c;
        } else if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            if (inArg)
                out << arg;
            arg.clear();
            inArg = false;
        } else if (c == u'"') {
            quoted = inArg = true;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg)
        out << arg;
    return out;
}

DesktopApplication desktopDefaultApplication(const QString &mimeType) { return Search(mimeType).run(); }

DesktopApplication desktopApplication(const QString &id)
{
    const Entry e = Search(QString()).entry(id);
    return DesktopApplication{e.status, id, e.path, e.arguments, e.program, e.bytes};
}

bool isDesktopId(const QString &id)
{
    if (!id.endsWith(QStringLiteral(".desktop")) || id.size() == 8 || id.contains(u'/') || id.startsWith(u'.'))
        return false;
    for (const QChar c : id)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool readDesktopFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    // Without blocking: the open of a FIFO returns at once (and is refused below), where a plain
    // open would wait for a writer for good.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxListBytes;
    if (ok) {
        // Read to the end, never past the bound: a file that grows meanwhile is refused.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() > kMaxListBytes) {
                    ok = false;
                    break;
                }
                bytes.resize(std::min<qsizetype>(bytes.size() * 2, kMaxListBytes + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.resize(ok ? got : 0);
    }
    ::close(fd);
    return ok;
}

} // namespace ombrix
