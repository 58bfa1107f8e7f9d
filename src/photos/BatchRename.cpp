#include "photos/BatchRename.h"

#include "platform/files/FileErrors.h"

#include "photos/picture/PictureFile.h"
#include "photos/picture/Redimensionner.h"
#include "photos/PhotoDialogLogic.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/AsideRun.h"
#include "platform/xml/Utf8.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <sys/stat.h>

namespace ombrix::photos {

namespace {


QString applyCase(const QString &t, PartCase c)
{
    switch (c) {
    case PartCase::Lower: return t.toLower();
    case PartCase::Upper: return t.toUpper();
    default: return t;
    }
}

// The canonical form of a folder or file path (the cleaned absolute path when it does not exist).
QString canonical(const QString &path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

bool isFolder(const QString &text) { return !text.trimmed().isEmpty() && QFileInfo(text.trimmed()).isDir(); }

// The key of a folder's entry: its folder's canonical path and its own name. A symbolic link is an
// entry of its own, never the file it names: two links to one photo are two sources.
QString entryKey(const QString &path)
{
    const QFileInfo fi(path);
    return canonical(fi.absolutePath()) + u'/' + fi.fileName();
}

// Whether anything, a dangling link included, has this name.
bool entryExists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Where a file of the batch goes: its path, and whether it replaces its source (written over it, or,
// for a bitmap, written beside it under the same name as a JPEG and the bitmap then removed). A
// source that should replace itself and cannot has `refused` say why, and nothing is written.
struct Target {
    QString path;
    bool removesSource = false;
    QString refused;
};

// The target of a file. A photo processed into its own folder under its own name replaces its
// source, as the window's confirmation says: a JPEG is written over its entry (whole, then renamed
// over it; a link there is replaced itself, the photo it names elsewhere stays as it is), a bitmap
// gives way to the JPEG of its name when nothing has that name; when something has, the bitmap stays
// and the end box says why: never a numbered copy beside it. Otherwise the name is one not yet given
// in this batch, not another source of the batch and free on disk: an unrelated file is never
// written over (" (2)", " (3)" ... are added to the name).
Target chooseTarget(const QString &folder, const QString &base, const QFileInfo &source, const QSet<QString> &sources,
                    QSet<QString> &taken)
{
    const bool ownFolder = canonical(folder) == canonical(source.absolutePath());
    if (ownFolder && base == source.completeBaseName()) {
        const QString suffix = source.suffix().toLower();
        if (suffix == u"jpg" || suffix == u"bmp") {
            const QString path =
                suffix == u"jpg" ? source.absoluteFilePath() : QDir(folder).filePath(base + QStringLiteral(".jpg"));
            const QString key = entryKey(path);
            if (suffix == u"jpg" && !taken.contains(key)) {
                taken.insert(key);
                return {path, false, {}};
            }
            if (suffix == u"bmp" && !taken.contains(key) && !sources.contains(key) && !entryExists(path)) {
                taken.insert(key);
                return {path, true, {}};
            }
            return {path, false, u("le fichier %1 existe déjà : la photo n'est pas remplacée").arg(QFileInfo(path).fileName())};
        }
    }
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".jpg") : QStringLiteral("%1 (%2).jpg").arg(base).arg(n);
        const QString path = QDir(folder).filePath(name);
        const QString key = entryKey(path);
        if (taken.contains(key) || sources.contains(key) || entryExists(path))
            continue;
        taken.insert(key);
        return {path, false, {}};
    }
}

// What one file of the batch came to: read or not (and why), then the outcome of its writing.
struct BatchStep {
    bool read = false;
    QString readError;
    photo::RedimOutcome out;
};

// Reads the file by its content and writes it at `target` (resized when asked; otherwise at its own
// size, JPEG quality 90, no weight limit). Touches nothing but the two files: it runs aside.
BatchStep processFile(const BatchSettings &s, const QFileInfo &source, const QString &target, int width, int height,
                      int weight)
{
    BatchStep step;
    // Read at the size it is written at when that is smaller (reduced while decoding).
    const photo::LoadedPicture loaded =
        !source.isFile() ? photo::LoadedPicture{QImage(), u("fichier introuvable")}
        : s.resize       ? photo::loadForRedim(source.absoluteFilePath(), width, height, s.keepWidth, !s.keepWidth)
                         : photo::loadPicture(source.absoluteFilePath());
    if (loaded.picture.isNull()) {
        step.readError = loaded.error;
        return step;
    }
    step.read = true;
    step.out = s.resize ? photo::Redimensionner(loaded.picture, width, height, target, s.compression, s.keepWidth,
                                                !s.keepWidth, weight, false)
                        : photo::Redimensionner(loaded.picture, 0, 0, target, 90, true, false, 0, false);
    return step;
}

} // namespace

QStringList batchPartEntries(const QStringList &columnNames)
{
    QStringList e{QString(), u("Nom du Fichier (inchangé)")};
    e << columnNames << u("Numéro de série") << u("Saisie libre");
    return e;
}

QStringList boardColumnNames(const QDomDocument &doc)
{
    QStringList names;
    const QDomNodeList cols = doc.elementsByTagName(QStringLiteral("COL"));
    for (int i = 0; i < cols.count(); ++i)
        names << cols.at(i).toElement().attribute(QStringLiteral("NameCOL"));
    return names;
}

QString joinNameParts(const std::array<QString, 3> &texts, const std::array<PartCase, 3> &cases, bool forFile)
{
    QString name = (applyCase(texts[0], cases[0]) + QLatin1Char(' ') + applyCase(texts[1], cases[1]) + QLatin1Char(' ')
                    + applyCase(texts[2], cases[2]))
                       .trimmed();
    if (forFile) {
        static const QString forbidden = u("\\/:*?\"<>|");
        for (QChar &c : name)
            if (forbidden.contains(c))
                c = QLatin1Char('_');
    }
    return name;
}

QString Exemple_Nom_Fichier(const BatchSettings &s)
{
    const int cols = int(s.columnNames.size());
    std::array<QString, 3> texts;
    for (int p = 0; p < 3; ++p) {
        const int i = s.parts[p];
        if (i == 1)
            texts[p] = u("Nom du Fichier");
        else if (i >= 2 && i < cols + 2)
            texts[p] = s.columnNames[i - 2];
        else if (i == serialPartIndex(cols))
            texts[p] = s.firstNumber.trimmed();
        else if (i == freePartIndex(cols))
            texts[p] = s.freeTexts[p].trimmed();
    }
    return joinNameParts(texts, s.cases, false) + QStringLiteral(".jpg");
}

int firstSerial(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(text);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(0).trimmed().toDouble();
    return int(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

int boxNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(std::clamp(std::nearbyint(v), -1.0e9, 1.0e9)) : 0;
}

QList<BatchFile> gridPhotoList(const FlexGridModel &grid)
{
    QList<BatchFile> files;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString cell = grid.TextMatrix(r, 4).trimmed();
        if (!cell.isEmpty())
            files.append({cell, r});
    }
    return files;
}

QList<BatchFile> folderPhotoList(const QString &folder)
{
    QList<BatchFile> files;
    if (!isFolder(folder))
        return files;
    const QDir dir(folder.trimmed());
    const QStringList names = dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
                                             QStringLiteral("*.gif")},
                                            QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &n : names)
        files.append({dir.filePath(n), 0});
    return files;
}

BatchCheck checkBatch(const BatchSettings &s, const QList<BatchFile> &files)
{
    if (!s.fromFolder) {
        if (s.sameAsSource)
            return BatchCheck::Ready;
        if (!isFolder(s.destFolder))
            return BatchCheck::NeedDestination;
        const QString dest = canonical(s.destFolder.trimmed());
        for (const BatchFile &f : files)
            if (canonical(QFileInfo(f.path).absolutePath()) == dest)
                return BatchCheck::Confirm;
        return BatchCheck::Ready;
    }
    if (!isFolder(s.sourceFolder))
        return BatchCheck::NeedSource;
    if (s.sameAsSource)
        return s.rename || s.resize ? BatchCheck::Confirm : BatchCheck::NothingToDo;
    if (!isFolder(s.destFolder))
        return BatchCheck::NeedDestination;
    return canonical(s.destFolder.trimmed()) == canonical(s.sourceFolder.trimmed()) ? BatchCheck::Confirm
                                                                                    : BatchCheck::Ready;
}

QString chooserStartFolder(const QString &box, const QString &sourceBox, const QString &dataFolder)
{
    if (isFolder(box))
        return box.trimmed();
    if (isFolder(sourceBox))
        return sourceBox.trimmed();
    return dataFolder;
}

QString confirmSameFoldersText()
{
    return u("Les répertoires Source et Destination sont identiques.\r\n"
             "Si vous confirmez ce choix, les fichiers du répertoire Source seront écrasés.\r\n"
             "Confirmez-vous ce choix ?");
}

QString noFilesText()
{
    return u("Aucun fichier image (*.jpg;*.jpeg;*.bmp;*.gif) à traiter dans le répertoire sélectionné.");
}

void removeStaleBatchFiles(const BatchSettings &s, const QList<BatchFile> &files, int minAgeSeconds)
{
    // A batch killed on its way leaves its work files: the photo being written in its destination
    // folder, and (earlier versions) the measuring file in the temporary folder. Only files of ours,
    // by their exact names.
    QSet<QString> folders;
    if (s.sameAsSource) {
        for (const BatchFile &f : files)
            folders.insert(QFileInfo(f.path).absolutePath());
    } else if (!s.destFolder.trimmed().isEmpty()) {
        folders.insert(QFileInfo(s.destFolder.trimmed()).absoluteFilePath());
    }
    for (const QString &folder : std::as_const(folders))
        FileErrors::removeStaleWorkFiles(folder, minAgeSeconds);
    FileErrors::removeStaleWorkFiles(QDir::tempPath(), minAgeSeconds, photo::redimWorkFileName());
}

BatchResult RenameFilePic(const BatchSettings &s, const QList<BatchFile> &files, const BatchHooks &hooks)
{
    BatchResult result;
    removeStaleBatchFiles(s, files);
    const int cols = int(s.columnNames.size());
    const int width = boxNumber(s.width), height = boxNumber(s.height), weight = boxNumber(s.weight);
    int serial = firstSerial(s.firstNumber);
    QSet<QString> taken;
    // The batch's own sources: no other file of the batch is written over one of them.
    QSet<QString> sources;
    for (const BatchFile &f : files)
        sources.insert(entryKey(f.path));
    const int n = int(files.size());
    AsideRun work(hooks.answer);
    for (int k = 0; k < n; ++k) {
        const BatchFile &file = files[k];
        const QFileInfo source(file.path);
        const QString folder = s.sameAsSource ? source.absolutePath() : s.destFolder.trimmed();

        // The person of the file: the row kept with a grid entry, row k + 1 for a folder's file.
        const int row = s.fromFolder ? k + 1 : file.row;
        auto columnValue = [&](int c) {
            if (!hooks.grid || row < 1 || row >= hooks.grid->Rows())
                return QString();
            return hooks.grid->TextMatrix(row, gridColumnOf(c));
        };
        QString base = source.completeBaseName();
        if (s.rename) {
            std::array<QString, 3> texts;
            for (int p = 0; p < 3; ++p) {
                const int i = s.parts[p];
                if (i == 1)
                    texts[p] = source.completeBaseName();
                else if (i >= 2 && i < cols + 2)
                    texts[p] = columnValue(i - 2);
                else if (i == serialPartIndex(cols))
                    texts[p] = QString::number(serial);
                else if (i == freePartIndex(cols))
                    texts[p] = s.freeTexts[p].trimmed();
            }
            base = joinNameParts(texts, s.cases, true);
            // A name of nothing (no value for this file) keeps the file's own name, never a hidden ".jpg".
            if (base.isEmpty())
                base = source.completeBaseName();
        }
        if (base.isEmpty())
            base = QStringLiteral("photo");
        ++serial;

        // The file is read, resized and written on the batch's worker while the next files are
        // named; its target is chosen here, among the names this batch has taken. What it came to
        // is taken in on this thread (the board, the grid, the progress), file after file.
        const Target chosen = chooseTarget(folder, base, source, sources, taken);
        if (!chosen.refused.isEmpty()) {
            // Told in its turn, among the files the worker has processed.
            work.add([&result, &hooks, path = file.path, why = chosen.refused, k, n]() -> AsideRun::Then {
                return [&result, &hooks, path, why, k, n] {
                    result.failures.append({path, why});
                    ++result.processed;
                    if (hooks.progress)
                        hooks.progress(k + 1, n);
                };
            });
            continue;
        }
        const QString target = chosen.path;
        const bool removesSource = chosen.removesSource;
        const QString path = file.path;
        work.add(
            [&s, target, removesSource, width, height, weight, row, path, k, n, &result, &taken, &hooks]() -> AsideRun::Then {
                // A file information of its own: the caller's copy is not shared across threads.
                BatchStep step = processFile(s, QFileInfo(path), target, width, height, weight);
                return [step = std::move(step), &s, target, removesSource, row, path, k, n, weight, &result, &taken,
                        &hooks] {
                    QString reason;
                    if (!step.read) {
                        taken.remove(entryKey(target));
                        reason = step.readError;
                    } else {
                        const photo::RedimOutcome &out = step.out;
                        if (out.written()) {
                            result.written << target;
                            // The bitmap replaced by the JPEG of its name goes once that JPEG is whole.
                            if (removesSource && !QFile::remove(path))
                                reason = u("le fichier d'origine n'a pas pu être supprimé");
                            if (!s.fromFolder && hooks.grid && hooks.doc && row >= 1 && row < hooks.grid->Rows()) {
                                writePersonPhoto(*hooks.grid, *hooks.doc, row, target);
                                if (hooks.refreshRow)
                                    hooks.refreshRow(row);
                            }
                        } else if (out.result == photo::RedimOutcome::WeightUnreachable) {
                            reason = u("poids de %1 Ko impossible à atteindre").arg(weight);
                        } else {
                            taken.remove(entryKey(target));
                            reason = out.error.isEmpty() ? u("écriture impossible") : out.error;
                        }
                    }
                    if (!reason.isEmpty())
                        result.failures.append({path, reason});
                    ++result.processed;
                    if (hooks.progress)
                        hooks.progress(k + 1, n);
                };
            },
            source.size());
    }
    work.finish();
    result.boardSaved = hooks.saveBoard ? hooks.saveBoard() : false;
    return result;
}

QString batchReport(const BatchResult &r)
{
    if (r.failures.isEmpty())
        return batchDoneText();
    QString text = u("Le traitement est terminé : %1 fichier(s) traité(s) sur %2.\r\n"
                     "Les fichiers suivants n'ont pas pu être traités :")
                       .arg(r.processed - r.failures.size())
                       .arg(r.processed);
    const int shown = std::min<int>(int(r.failures.size()), 20);
    for (int i = 0; i < shown; ++i)
        text += u("\r\n- ") + r.failures[i].path + u(" : ") + r.failures[i].reason;
    if (r.failures.size() > shown)
        text += u("\r\n... et %1 autre(s).").arg(r.failures.size() - shown);
    return text;
}

} // namespace ombrix::photos
