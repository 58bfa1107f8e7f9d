#pragma once
// The boxes of a PDF job: what the writer and its label fitting give back to tell the user
// (`ZeltPDF::Notice`, `PdfLabelJob::tell`) shown in message boxes. The writer itself shows none.
#include "outputs/pdf/writer/ZeltPDF.h"

#include <functional>

namespace ombrix {

// The writer's teller: each notice in a box under its title, the progress window hidden meanwhile
// by `hide` and shown again by `show` (either may be unset).
ZeltPDF::Teller pdfNoticeBoxes(std::function<void()> hide, std::function<void()> show);
// The label fitting's teller: a note, or a question "Oui"/"Non" ("Oui" the default) whose "Non"
// is false.
bool pdfLabelBox(const QString &text, bool question);

} // namespace ombrix
