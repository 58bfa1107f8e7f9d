#pragma once
// A text written in the source as UTF-8 (accents included), as a QString.
#include <QString>

namespace ombrix {

inline QString u(const char *s) { return QString::fromUtf8(s); }

} // namespace ombrix
