#pragma once
// The print dialog's confirmation, without its window: the page-list and sort checks, the hand-off
// of orientation, copies and colour mode to the printer, the refusal of a board without data, then
// the writing of every setting (with the template copy when the switch is on) and one save of the
// board file. Nothing is written unless every element of the family is there: a missing element
// is reported as a run-time error and leaves the document and the board file as they were.
#include "platform/boxes/MsgBox.h"
#include "outputs/print/dialog/PrintSettings.h"

namespace ombrix::printdialog {

struct ConfirmResult {
    enum Outcome {
        PageListRefused, // tab "8 - Options" comes forward before the message
        SortRefused,     // tab "5 - Tri" comes forward after the message
        NoData,
        Failed,          // a run-time error or a failed save: nothing stored
        Stored,          // the settings are in the document and the board file
    };
    Outcome outcome = Stored;
    int tab = -1;        // the tab to bring forward, -1 none
    QString message;     // the box to show, empty for none
    QString title;
    MsgBoxStyle style;
    bool ok() const { return outcome == Stored; }
};

// The tabs the confirmation brings forward.
inline constexpr int kTabTri = 4;
inline constexpr int kTabOptions = 7;

// Runs the confirmation on the settings `s` for the open board.
ConfirmResult confirmPrint(const PrintBoardContext &ctx, const PrintSettings &s);

} // namespace ombrix::printdialog
