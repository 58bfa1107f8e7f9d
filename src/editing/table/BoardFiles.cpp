#include "editing/table/BoardFiles.h"

#include "core/settings/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace ombrix::table {

bool isSheetOpen(const QString &fileName, const QString &currentFile)
{
    QString current = currentFile;
    current.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = current.mid(current.lastIndexOf(QLatin1Char('/')) + 1);
    return !name.isEmpty() && fileName.compare(name, Qt::CaseInsensitive) == 0;
}

bool MROF_Elague()
{
    for (int i = 0; i < kMrofSize; ++i) {
        const QString v = MROF_Lire(i);
        if (!v.isEmpty() && QFileInfo(v).isFile())
            continue;
        for (int d = i; d < kMrofSize - 1; ++d)
            MROF_Ecrire(d, MROF_Lire(d + 1));
        MROF_Ecrire(kMrofSize - 1, QString());
        return true;
    }
    return false;
}

void MROF_Rafraichir()
{
    MrofRafraichir refresher = setMrofRafraichir({});
    setMrofRafraichir(refresher);
    if (refresher)
        refresher(MROF_EntreesMenu());
}

} // namespace ombrix::table
