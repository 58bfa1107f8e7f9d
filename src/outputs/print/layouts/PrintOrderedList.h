#pragma once
// The ordered person list of a printed visagerie (`TriBeforeCreate_Complexe` with the print
// dialog's sort levels, the choice window's ticks and the filter conditions).
#include "sort/OutputSortSpec.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <QStringList>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::printlayouts {

// The entries of the output; `error` receives why no list could be made.
QStringList printOrderedEntries(const printdialog::PrintSettings &s, const ChoiceList &choice,
                                const FlexGridModel &grid, QString *error = nullptr);

// Every group (or every person, when level 1 is the name or the first name) ticked: the choice of
// a print started without a choice window.
ChoiceList everyChoice(const printdialog::PrintSettings &s, const FlexGridModel &grid);

} // namespace ombrix::printlayouts
