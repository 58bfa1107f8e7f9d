#pragma once
// AFM (Adobe Font Metrics) reading for the PDF writer: the width of
// each Windows-1252 code, looked up by the glyph name that /WinAnsiEncoding gives the code. Fonts
// with their own encoding (Symbol, ZapfDingbats: "EncodingScheme FontSpecific") keep the AFM codes.
#include <QByteArray>
#include <QString>
#include <array>

namespace ombrix::pdf {

// The glyph name of a code of /WinAnsiEncoding, or nullptr for a code without glyph.
const char *winAnsiGlyphName(int code);

struct AfmWidths {
    std::array<int, 256> widths{}; // by Windows-1252 code, in thousandths of the size
    bool ok = false;                // the file held character metrics
};

// Parses the text of an AFM file. Never reads past its end; lines that do not follow the format
// are skipped. A glyph the file lacks measures 0, but for "Euro", which older core-font metrics
// lack, measured as the figure "zero" (the width of the Euro sign in the 14 standard fonts).
AfmWidths parseAfm(const QByteArray &text);

} // namespace ombrix::pdf
