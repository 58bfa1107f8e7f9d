/*
 * Supplies the fixed texts that present the program, and works out the account name and the splash
 * position on demand. Nothing is kept between calls, so they may come in any order. The version
 * text joins the major and minor numbers of the version routines with the revision given here.
 */
#include "services/AppInfo.h"

#include "core/routines/Version.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace ombrix::AppInfo {

QString title() { return QStringLiteral("Ombrix"); }
int versionRevision() { return 0; }

QString versionNumbers()
{
    return QStringLiteral("%1.%2.%3").arg(versionMajeure()).arg(versionMineure()).arg(versionRevision());
}

QString copyright() { return QString::fromUtf8("© Kavel 2003-2026. Tous droits réservés."); }
QString webAddress() { return QStringLiteral("https://www.ombrix.example/"); }

QString description()
{
    return QString::fromUtf8("Ombrix est un logiciel de création et d'impression de visageries pour les milieux "
                             "scolaire, industriel, tertiaire, associatif, ...");
}

QString ownershipNotice()
{
    return QString::fromUtf8("Ce logiciel est la propriété de son auteur. Toute traduction, décompilation, "
                             "désassemblage ou modification, même partielle, est interdite sans son accord écrit.");
}

QString liabilityNotice()
{
    return QString::fromUtf8("L'auteur ne pourra être tenu pour responsable d'aucun dommage ni d'aucune perte, "
                             "directs ou indirects, résultant de l'utilisation de ce logiciel.");
}

QString GetWindowsUserName()
{
    // The account of the effective user, looked up in the account database (not the environment,
    // which any caller may set).
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size, hence the 16384 bytes to fall back on.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    // A zero return with found still null means that no account matches. The name points into
    // buffer, so it is copied into a QString before buffer goes.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}

QPoint splashTopLeft(QSize screenTwips, QSize faceTwips)
{
    // With the default face on a screen of 15360 x 11520 twips, dx is 8025 and dy 6195, which
    // gives the point (4012, 2597).
    const int dx = screenTwips.width() - faceTwips.width();
    const int dy = screenTwips.height() - faceTwips.height();
    return QPoint(dx / 2, dy / 2 - 500);
}

} // namespace ombrix::AppInfo
