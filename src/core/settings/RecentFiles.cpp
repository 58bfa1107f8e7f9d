#include "core/settings/RecentFiles.h"

#include "core/routines/PathRoutines.h"
#include "platform/AppSettings.h"
#include "platform/MsgBox.h"
#include "platform/VbError.h"

namespace ombrix {

namespace {
MrofRafraichir &refresher()
{
    static MrofRafraichir r;
    return r;
}

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Copies key `from` into key `to`; throws when the settings cannot be written.
void copier(int from, int to, QString *lastRead)
{
    *lastRead = MROF_Lire(from);
    if (!MROF_Ecrire(to, *lastRead))
        throw VbError(VbError::PermissionDenied, QStringLiteral("Permission refusée"));
}

void ecrire(int index, const QString &path)
{
    if (!MROF_Ecrire(index, path))
        throw VbError(VbError::PermissionDenied, QStringLiteral("Permission refusée"));
}
} // namespace

QString MROF_Lire(int index) { return AppSettings::GetSetting(kMrofSection, QString::number(index)); }

bool MROF_Ecrire(int index, const QString &path)
{
    return AppSettings::SaveSettingChecked(kMrofSection, QString::number(index), path);
}

QStringList MROF_Liste()
{
    QStringList out;
    for (int i = 0; i < kMrofSize; ++i)
        out << MROF_Lire(i);
    return out;
}

QList<MrofEntreeMenu> MROF_EntreesMenu()
{
    QList<MrofEntreeMenu> out;
    for (int i = 0; i < kMrofMenuEntries; ++i) {
        MrofEntreeMenu e;
        const QString key = MROF_Lire(i);
        if (!key.isEmpty()) {
            e.visible = true;
            e.enabled = true;
            e.caption = QString::number(i + 1) + u' ' + Nom_Fichier(key);
        } else if (i == 0) {
            e.caption = kMrofLegendeVide;
            e.enabled = false;
        }
        out << e;
    }
    return out;
}

MrofRafraichir setMrofRafraichir(MrofRafraichir r)
{
    MrofRafraichir previous = refresher();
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
            int found = -1;
            for (int i = 0; i < kMrofSize && found < 0; ++i) {
                lastRead = MROF_Lire(i);
                if (sameText(Nom_Fichier(lastRead), name))
                    found = i;
            }
            if (found >= 0) {
                for (int j = found - 1; j >= 0; --j)
                    copier(j, j + 1, &lastRead);
            } else {
                step = 3;
                for (int j = kMrofSize - 2; j >= 0; --j) {
                    step = 30 + j;
                    copier(j, j + 1, &lastRead);
                }
                step = 4;
            }
            ecrire(0, path);
        } else {
            step = 1;
            MsgBox(QStringLiteral("Le fichier ") + Nom_Fichier(path).trimmed() + QStringLiteral(" n'est plus présent")
                       + QStringLiteral(" dans le répertoire désigné.") + u'\n'
                       + QStringLiteral("Il va donc être retiré de la liste des") + QStringLiteral(" fichiers récents."),
                   vbInformation);
            int found = -1;
            for (int i = 0; i < kMrofSize && found < 0; ++i) {
                lastRead = MROF_Lire(i);
                if (sameText(lastRead, path))
                    found = i;
            }
            if (found >= 0) {
                for (int j = found; j <= kMrofSize - 2; ++j)
                    copier(j + 1, j, &lastRead);
                ecrire(kMrofSize - 1, QString());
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
        refresher()(MROF_EntreesMenu());
}

} // namespace ombrix
