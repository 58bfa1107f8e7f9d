#include "core/routines/PathRoutines.h"

#include <QFileInfo>

namespace ombrix {

namespace {
bool isSep(QChar c) { return c == u'/' || c == u'\\'; }

qsizetype lastSep(const QString &s)
{
    return qMax(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
}

qsizetype firstSep(const QString &s)
{
    const qsizetype a = s.indexOf(u'/'), b = s.indexOf(u'\\');
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return qMin(a, b);
}
} // namespace

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Regular files only (through links): a device, a FIFO or a socket would block or never end
    // when read as a picture or a board, so it counts as no file.
    return QFileInfo(path).isFile();
}

QString Nom_Fichier(const QString &path)
{
    return path.mid(lastSep(path) + 1);
}

QString Repertoire_Parent(const QString &path)
{
    // The first separator is noted before a trailing one is removed, so that a path whose only
    // separator is its last character gives the path without it ("C:\" gives "C:").
    const qsizetype first = firstSep(path);
    if (first < 0)
        return QString();
    QString p = path;
    if (isSep(p.back()))
        p.chop(1);
    const qsizetype last = qMax(first, lastSep(p));
    return p.left(last + 1);
}

QString Chemin_Fichier(const QString &path)
{
    return path.left(lastSep(path) + 1);
}

QString Extension_Fichier(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QString ext = path.mid(dot + 1);
    return ext.size() <= 4 ? ext : QString();
}

QString Nom_Sans_Extension(const QString &path)
{
    const QString name = Nom_Fichier(path);
    if (Extension_Fichier(name).isEmpty())
        return name;
    return name.left(name.lastIndexOf(u'.'));
}

QString Change_Suffixe(const QString &name, const QString &suffix)
{
    if (name.size() <= 3)
        return name;
    if (!name.contains(u'.'))
        return name + suffix;
    return name.left(name.size() - 4) + suffix;
}

QString Chemin_Court(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

QString Chemin_Long(const QString &path)
{
    return Chemin_Court(path);
}

QString shortenFileName(const QString &name)
{
    if (name.toUtf8().size() <= kMaxFileNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot > 0 && name.size() - dot <= 8 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - ext.size());
    qsizetype bytes = stem.toUtf8().size();
    const qsizetype room = kMaxFileNameBytes - ext.toUtf8().size();
    while (!stem.isEmpty() && bytes > room) {
        // A character beyond the basic plane is two units: both go together.
        const qsizetype n = stem.size() >= 2 && stem.back().isLowSurrogate() && stem.at(stem.size() - 2).isHighSurrogate() ? 2 : 1;
        bytes -= stem.right(n).toUtf8().size();
        stem.chop(n);
    }
    return stem + ext;
}

} // namespace ombrix
