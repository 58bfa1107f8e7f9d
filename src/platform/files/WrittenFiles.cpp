#include "platform/files/WrittenFiles.h"

#include "platform/files/FileErrors.h"
#include "platform/files/RunningChecksum.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <dirent.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {

// A record far beyond any school's site is no record of ours.
constexpr qint64 kLargestRecord = qint64(64) << 20;

bool acceptablePath(const QString &relative)
{
    if (relative.isEmpty() || relative.startsWith(u'/') || relative.contains(u'\n') || relative.contains(u'\r'))
        return false;
    const QStringList parts = relative.split(u'/');
    return std::none_of(parts.cbegin(), parts.cend(),
                        [](const QString &p) { return p.isEmpty() || p == u"." || p == u".."; });
}

} // namespace

WrittenFiles::WrittenFiles(const QString &folder, const QString &recordName)
    : m_folder(folder), m_record(folder + u'/' + recordName)
{
}

QByteArray WrittenFiles::checksum(const QByteArray &bytes)
{
    RunningChecksum sum;
    sum.add(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
    return sum.hex();
}

QByteArray WrittenFiles::checksumOfFile(const QString &path, qint64 *size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    RunningChecksum sum;
    std::vector<unsigned char> buffer(size_t(1) << 18);
    qint64 total = 0;
    bool failed = false;
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        sum.add(buffer.data(), size_t(n));
        total += n;
    }
    ::close(fd);
    if (failed)
        return {};
    if (size)
        *size = total;
    return sum.hex();
}

namespace {

// Whether a regular file of `size` bytes stands at `path` now (no link followed).
bool presentAsListed(const QString &path, qint64 size)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == size;
}

// The names in the folders of a record, each folder read once (one read of a folder costs far less
// than a system call for every line of a long record naming files long gone). What a folder holds
// is kept as its entries' names, raw; past a number of folders, a name is looked up on its own.
class FolderNames {
public:
    explicit FolderNames(const QString &root) : m_root(QFile::encodeName(root)) {}
    // Whether the folder of `relative` (raw, "/" between its parts) may hold it: false only when
    // that folder is known not to.
    bool mayHold(const QByteArray &relative)
    {
        const qsizetype slash = relative.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray() : relative.left(slash);
        auto it = m_listed.find(folder);
        if (it == m_listed.end()) {
            if (m_listed.size() >= kMostFolders)
                return true;
            it = m_listed.insert(folder, namesIn(folder.isEmpty() ? m_root : m_root + '/' + folder));
        }
        return it->contains(relative.mid(slash + 1));
    }

private:
    static constexpr qsizetype kMostFolders = 64;
    static QSet<QByteArray> namesIn(const QByteArray &folder)
    {
        QSet<QByteArray> names;
        if (DIR *d = ::opendir(folder.constData())) {
            while (const dirent *e = ::readdir(d))
                names.insert(QByteArray(e->d_name));
            ::closedir(d);
        }
        return names;
    }
    QByteArray m_root;
    QHash<QByteArray, QSet<QByteArray>> m_listed;
};

// The lines of a record, read a block at a time: a line is handed over (without its "\n") as soon as
// it is whole, so that nothing holds the whole record. A line longer than any path is skipped.
template <typename Take>
void eachLine(QFile &f, Take take)
{
    constexpr qsizetype kLongestLine = 16 * 1024;
    QByteArray block(qsizetype(1) << 16, Qt::Uninitialized);
    QByteArray line;
    bool skipping = false;
    for (qint64 n; (n = f.read(block.data(), block.size())) > 0;) {
        qsizetype from = 0;
        while (from < n) {
            const char *start = block.constData() + from;
            const void *nl = std::memchr(start, '\n', size_t(n - from));
            const qsizetype length = nl ? static_cast<const char *>(nl) - start : n - from;
            if (!skipping) {
                line.append(start, length);
                if (line.size() > kLongestLine) {
                    skipping = true;
                    line.clear();
                }
            }
            from += length;
            if (!nl)
                break;
            ++from; // the "\n"
            if (!skipping)
                take(line);
            skipping = false;
            line.clear();
        }
    }
    if (!skipping && !line.isEmpty())
        take(line);
}

} // namespace

void WrittenFiles::load()
{
    m_entries.clear();
    struct stat st {};
    if (::lstat(QFile::encodeName(m_record).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || st.st_size > kLargestRecord)
        return;
    QFile f(m_record);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    // Only the files still there as listed are kept (a file gone, or of another size, is not the
    // program's any more): however many lines the record holds, what is kept is bounded by the
    // folder's own files.
    QHash<QString, FileIdentity> identities;
    FolderNames present(m_folder);
    eachLine(f, [&](const QByteArray &line) {
        if (line.startsWith("= ")) {
            // "= device inode changed modified path"
            const QList<QByteArray> fields = line.mid(2).split(' ');
            if (fields.size() < 5)
                return;
            bool ok[4] = {};
            FileIdentity id;
            id.device = fields[0].toULongLong(&ok[0]);
            id.inode = fields[1].toULongLong(&ok[1]);
            id.changedNs = fields[2].toLongLong(&ok[2]);
            id.modifiedNs = fields[3].toLongLong(&ok[3]);
            const qsizetype pathAt = 2 + fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + 4;
            const QString relative = QString::fromUtf8(line.mid(pathAt));
            // Its entry line comes first as the program writes the record; an identity whose entry
            // is not kept is not either.
            if (ok[0] && ok[1] && ok[2] && ok[3] && m_entries.contains(relative))
                identities.insert(relative, id);
            return;
        }
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        if (second < 0)
            return;
        bool ok = false;
        const qint64 size = line.mid(first + 1, second - first - 1).toLongLong(&ok);
        if (!ok || size < 0 || first != 16 || !present.mayHold(line.mid(second + 1)))
            return;
        const QString relative = QString::fromUtf8(line.mid(second + 1));
        if (acceptablePath(relative) && presentAsListed(m_folder + u'/' + relative, size))
            m_entries.insert(relative, {size, line.left(first), {}});
    });
    for (auto it = identities.cbegin(); it != identities.cend(); ++it) {
        const auto entry = m_entries.find(it.key());
        if (entry == m_entries.end())
            continue;
        entry->placedAs = *it;
        entry->placedAs.size = entry->size;
    }
}

bool WrittenFiles::holds(const QString &relative) const
{
    const auto it = m_entries.constFind(relative);
    if (it == m_entries.cend())
        return false;
    const QString path = m_folder + u'/' + relative;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != it->size)
        return false;
    if (it->placedAs.known() && FileIdentity::of(st) == it->placedAs)
        return true;
    qint64 size = -1;
    const QByteArray sum = checksumOfFile(path, &size);
    return size == it->size && sum == it->checksum;
}

void WrittenFiles::note(const QString &relative, qint64 size, const QByteArray &checksum, const FileIdentity &placedAs)
{
    if (acceptablePath(relative))
        m_entries.insert(relative, {size, checksum, placedAs.size == size ? placedAs : FileIdentity()});
}

bool WrittenFiles::noteAsOnDisk(const QString &relative)
{
    qint64 size = -1;
    const QByteArray sum = checksumOfFile(m_folder + u'/' + relative, &size);
    if (sum.isEmpty()) {
        forget(relative);
        return false;
    }
    note(relative, size, sum);
    return true;
}

void WrittenFiles::forget(const QString &relative) { m_entries.remove(relative); }

QStringList WrittenFiles::listed() const
{
    QStringList names = m_entries.keys();
    names.sort();
    return names;
}

QByteArray WrittenFiles::bytes() const
{
    QByteArray out;
    for (const QString &name : listed()) {
        const Entry e = m_entries.value(name);
        out += e.checksum + ' ' + QByteArray::number(e.size) + ' ' + name.toUtf8() + '\n';
        if (e.placedAs.known())
            out += "= " + QByteArray::number(e.placedAs.device) + ' ' + QByteArray::number(e.placedAs.inode) + ' '
                   + QByteArray::number(e.placedAs.changedNs) + ' ' + QByteArray::number(e.placedAs.modifiedNs) + ' '
                   + name.toUtf8() + '\n';
    }
    return out;
}

bool WrittenFiles::save(QString *errorText) const
{
    return FileErrors::writeWhole(m_record, bytes(), errorText, false, AtLink::Replace);
}

} // namespace ombrix
