/*
 * Shows the writer's notices and the label fitting's messages in message boxes, handing the user's
 * answer back.
 */
#include "outputs/pdf/layouts/PdfBoxes.h"

#include "platform/boxes/MsgBox.h"

namespace ombrix {

ZeltPDF::Teller pdfNoticeBoxes(std::function<void()> hide, std::function<void()> show)
{
    return [hide = std::move(hide), show = std::move(show)](const ZeltPDF::Notice &n) {
        if (hide)
            hide();
        MsgBox(n.text, vbCritical, n.title);
        if (show)
            show();
    };
}

bool pdfLabelBox(const QString &text, bool question)
{
    // A note has no answer to give, so it returns true.
    if (!question) {
        MsgBox(text, vbInformation);
        return true;
    }
    // Any answer but "Non" counts as yes.
    return MsgBox(text, vbInformation + vbYesNo + vbDefaultButton1) != vbNo;
}

} // namespace ombrix
