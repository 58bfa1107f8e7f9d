#pragma once
// How many message boxes the run has shown (MsgBox.h), answered by a person or by a test's
// responder: a work that ends with a box of its own has said its end, and a screen reader is not
// told it again after the box.
#include <QtGlobal>

namespace ombrix {

quint64 msgBoxesShown();

} // namespace ombrix
