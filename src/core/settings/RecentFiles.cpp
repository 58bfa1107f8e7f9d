#include "core/settings/RecentFiles.h"

#include "core/routines/PathRoutines.h"
#include "platform/files/AppSettings.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

namespace ombrix {

namespace {
RecentFilesRefresher &refresher()
{
    static RecentFilesRefresher r;
    return r;
}

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Writes the new list in one write of the settings (a write of each key made ten writes, each
// waiting for the disk, while the window waited). The keys `first` to `last` are those the change
// moves: each is written when its value changes or when it is not held yet, so that a key the list
// empties holds the empty text. `step` and `firstRead` name, for the error message, the first key
// the list moves; throws when the settings cannot be written.
void ecrireListe(const QStringList &before, const QStringList &after, int first, int last, int *step, int firstStep,
                 QString *lastRead, const QString &firstRead)
{
    QList<std::pair<QString, QString>> values;
    for (int i = first; i <= last; ++i) {
        const QString key = QString::number(i);
        if (after.value(i) != before.value(i) || !AppSettings::HasSetting(kMrofSection, key))
            values.append({key, after.value(i)});
    }
    if (values.isEmpty())
        return;
    if (!AppSettings::SaveSettingsChecked(kMrofSection, values)) {
        *step = firstStep;
        *lastRead = firstRead;
        throw VbError(VbError::PermissionDenied, QStringLiteral("Permission refusée"));
    }
}
} // namespace

QString recentFile(int index) { return AppSettings::GetSetting(kMrofSection, QString::number(index)); }

bool setRecentFile(int index, const QString &path)
{
    return AppSettings::SaveSettingChecked(kMrofSection, QString::number(index), path);
}

QStringList recentFiles()
{
    QStringList out;
    for (int i = 0; i < kMrofSize; ++i)
        out << recentFile(i);
    return out;
}

QList<RecentFileMenuEntry> recentFileMenuEntries()
{
    QList<RecentFileMenuEntry> out;
    for (int i = 0; i < kMrofMenuEntries; ++i) {
        RecentFileMenuEntry e;
        const QString key = recentFile(i);
        if (!key.isEmpty()) {
            e.visible = true;
            e.enabled = true;
            e.caption = QString::number(i + 1) + u' ' + Nom_Fichier(key);
        } else if (i == 0) {
            e.caption = kRecentFilesEmptyCaption;
            e.enabled = false;
        }
        out << e;
    }
    return out;
}

RecentFilesRefresher setRecentFilesRefresher(RecentFilesRefresher r)
{
    RecentFilesRefresher previous = refresher();
    refresher() = std::move(r);
    return previous;
}

void ListeMROF(const QString &path)
{
    if (path.isEmpty())
        return;
    int step = 0;
    QString lastRead;
    try {
        if (FileExists(path)) {
            step = 2;
            const QString name = Nom_Fichier(path);
            const QStringList before = recentFiles();
            QStringList after = before;
            int found = -1;
            for (int i = 0; i < kMrofSize && found < 0; ++i) {
                lastRead = before[i];
                if (sameText(Nom_Fichier(lastRead), name))
                    found = i;
            }
            // The entries above it (or all but the last) move down one place; the file comes first.
            int firstStep = 2;
            QString firstRead = lastRead;
            if (found >= 0) {
                if (found > 0)
                    firstRead = before[found - 1];
                after.removeAt(found);
            } else {
                firstStep = 30 + kMrofSize - 2;
                firstRead = before[kMrofSize - 2];
                after.removeLast();
            }
            after.prepend(path);
            ecrireListe(before, after, 0, found >= 0 ? found : kMrofSize - 1, &step, firstStep, &lastRead, firstRead);
            step = found >= 0 ? 2 : 4;
        } else {
            step = 1;
            MsgBox(QStringLiteral("Le fichier ") + Nom_Fichier(path).trimmed() + QStringLiteral(" n'est plus présent")
                       + QStringLiteral(" dans le répertoire désigné.") + u'\n'
                       + QStringLiteral("Il va donc être retiré de la liste des") + QStringLiteral(" fichiers récents."),
                   vbInformation);
            const QStringList before = recentFiles();
            int found = -1;
            for (int i = 0; i < kMrofSize && found < 0; ++i) {
                lastRead = before[i];
                if (sameText(lastRead, path))
                    found = i;
            }
            if (found >= 0) {
                // The entries below it move up one place; the last one is emptied.
                QStringList after = before;
                after.removeAt(found);
                after.append(QString());
                ecrireListe(before, after, found, kMrofSize - 1, &step, 1, &lastRead,
                            before.value(found + 1 < kMrofSize ? found + 1 : found));
            }
        }
    } catch (const VbError &e) {
        MsgBox(QStringLiteral("Erreur à la ligne ") + QString::number(step)
                   + QStringLiteral(" dans la procédure ListeMROF de Visagerie.") + u'\n' + QStringLiteral("Erreur n°")
                   + QString::number(e.number()) + QStringLiteral(" : ") + e.description() + u'\n'
                   + QStringLiteral("lors de l'ouverture du fichier ") + path + u'\n'
                   + QStringLiteral("avec le fichier MROF : ") + lastRead,
               vbCritical, QStringLiteral("OMBRIX - Erreur d'exécution"));
        return;
    }
    step = 5;
    if (refresher())
        refresher()(recentFileMenuEntries());
}

} // namespace ombrix
