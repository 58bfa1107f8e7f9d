#pragma once
// The record of the files a job of this program wrote into a folder the user chose (the business
// cards, the web pages and their pictures): a hidden file in that folder that lists each file with
// its size and checksum. A file of that folder is this program's only while the record lists it and
// it is still the regular file it wrote, of the same size and checksum. Anything else, a link, a
// file the record does not list or one changed since (a page copied from an old site and edited, a
// letter named like a card, whatever mark it carries inside), is the user's: it is never removed,
// and it is replaced only after the caller asked.
//
// One line a file: the checksum (XXH64, see `RunningChecksum`, in 16 hexadecimal digits), a space,
// the size in bytes, a space, the path relative to the folder ("/" between its parts, never "..",
// never absolute), in UTF-8.
// A file noted as it was put in place has a second line: "=", its device, inode, and times of
// change and of writing in nanoseconds, each after a space, then a space and the path. While the
// file still has all of these, it is the program's without being read (a job over a thousand
// earlier business cards of camera photos reads none of them back); otherwise it is read, and its
// checksum decides. A program that knows only the first lines leaves the second ones out.
#include "platform/files/FileIdentity.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace ombrix {

class WrittenFiles {
public:
    // The record `recordName` (a file name) of `folder`; read with `load`.
    WrittenFiles(const QString &folder, const QString &recordName);

    // Reads the record, a block at a time. A record that is missing, is no regular file, or cannot
    // be read lists nothing; lines that are not of the form above are left out, and so are the
    // files that are no longer there as listed (gone, no regular file, of another size): what is
    // kept is bounded by the folder's files, whatever the length of the record.
    void load();
    // Whether the file at `relative` is this program's: a regular file (no link followed) that the
    // record lists, of the listed size and checksum (not read while it is still as it was put in
    // place).
    bool holds(const QString &relative) const;
    // Notes the file at `relative` as written now, with these bytes' size and checksum, and what
    // the file was when it was put in place (when known: of the same size).
    void note(const QString &relative, qint64 size, const QByteArray &checksum, const FileIdentity &placedAs = {});
    // Notes the file at `relative` as it is on disk now (read to find its checksum); false, and the
    // file no longer listed, when it cannot be read.
    bool noteAsOnDisk(const QString &relative);
    void forget(const QString &relative);
    // The listed paths, sorted.
    QStringList listed() const;
    // The record's bytes as `save` writes them.
    QByteArray bytes() const;
    // Writes the record whole (no link followed); false with the cause in `errorText`.
    bool save(QString *errorText = nullptr) const;

    const QString &recordPath() const { return m_record; }
    static QByteArray checksum(const QByteArray &bytes);
    // The checksum of the regular file at `path` (no link followed), with its size; empty when it
    // cannot be read.
    static QByteArray checksumOfFile(const QString &path, qint64 *size = nullptr);

private:
    struct Entry {
        qint64 size = -1;
        QByteArray checksum;
        FileIdentity placedAs;
    };
    QString m_folder;
    QString m_record;
    QHash<QString, Entry> m_entries;
};

} // namespace ombrix
