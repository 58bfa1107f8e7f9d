#pragma once
// Text from outside (a file read, a server's answer) made fit for a box: without its control
// characters (ESC included: a terminal or a log that shows the text would obey it) and its
// bidirectional controls (which would turn the words around them in the box); a tab stays.
#include <QString>

namespace ombrix {

// True for the directional marks, embeddings, overrides and isolates (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069).
bool isBidiControl(QChar c);

// `text` without its control characters (below U+0020 but the tab, U+007F..U+009F) and its
// bidirectional controls.
QString withoutControls(const QString &text);

} // namespace ombrix
