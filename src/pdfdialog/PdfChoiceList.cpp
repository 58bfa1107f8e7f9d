/*
 * Ties the choice window to services kept elsewhere: the list itself comes from the shared
 * output-tab code, and the export runner and its "nothing exported" flag live in program-wide
 * slots. The open-file test scans the process table under /proc.
 */
#include "pdfdialog/PdfChoiceList.h"

#include "core/routines/ProgramSlot.h"
#include "pdfdialog/PdfText.h"
#include "photos/viewer/MissingPhotos.h"
#include "platform/FlexGrid.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace ombrix::pdfdialog {

PdfChoiceList PDF_Liste_Choix(const PdfExportSettings &s, const FlexGridModel *persons)
{
    // `cboTri` counts from 1, so position 3 takes its title from `columnNames` at 2.
    return outputtabs::Liste_Choix(sortSpecOf(s), s.columnNames.value(s.cboTri[0] - 1), persons);
}

bool PDF_Fichier_Ouvert(const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists())
        return false;
    // The links under /proc hold resolved absolute paths, so the target must be resolved too
    // before the comparison.
    const QString canonical = target.canonicalFilePath();
    const QDir proc(QStringLiteral("/proc"));
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        // A directory that cannot be read lists nothing, and its process counts as not holding the
        // file.
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        const QFileInfoList links = fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &l : links)
            if (l.symLinkTarget() == canonical)
                return true;
    }
    return false;
}

void setPdfExportRunner(PdfExportRunner runner)
{
    programSlot<PdfExportRunner>() = std::move(runner);
}

const PdfExportRunner &pdfExportRunner()
{
    return programSlot<PdfExportRunner>();
}

bool &pdfNothingExported()
{
    return programSlot<bool, PdfExportRunner>();
}

} // namespace ombrix::pdfdialog
