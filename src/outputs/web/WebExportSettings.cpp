/*
 * Turns the dialog's stored list positions into grid columns and sort levels, and keeps the
 * installed export runner and its result flag in program slots.
 */
#include "outputs/web/WebExportSettings.h"

#include "core/routines/ProgramSlot.h"

namespace ombrix::web {

QStringList WebExportSettings::cboTriListe() const
{
    return QStringList{QString()} + columnNames;
}

QString WebExportSettings::level1Title() const
{
    // The list starts with an empty entry, so index 0 gives an empty title and index 1 the first
    // column.
    const QStringList list = cboTriListe();
    const int i = cboTri[0];
    return i >= 0 && i < list.size() ? list[i] : QString();
}

OutputSortSpec WebExportSettings::sortSpec() const
{
    OutputSortSpec spec;
    for (int k = 0; k < kSortLevelCount; ++k) {
        SortLevel &level = spec.levels[size_t(k)];
        level.listIndex = cboTri[size_t(k)];
        level.ascending = optTri[size_t(k)] == 0;
        level.valueOrder = flgTri[size_t(k)];
    }
    return spec;
}

int freeGridColumn(int position)
{
    // Positions 1 and 2 give columns 2 and 3; position 3 gives 6, which steps over the photo path
    // in column 4.
    return position <= 2 ? position + 1 : position + 3;
}

void setWebExportRunner(WebExportRunner runner)
{
    programSlot<WebExportRunner>() = std::move(runner);
}

const WebExportRunner &webExportRunner()
{
    return programSlot<WebExportRunner>();
}

bool &webNothingExported()
{
    return programSlot<bool, WebExportRunner>();
}

} // namespace ombrix::web
