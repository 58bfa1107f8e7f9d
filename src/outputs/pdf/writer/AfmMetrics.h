#pragma once
// AFM (Adobe Font Metrics) reading for the PDF writer: the width of
// each Windows-1252 code, looked up by the glyph name that /WinAnsiEncoding gives the code. Fonts
// with their own encoding (Symbol, ZapfDingbats: "EncodingScheme FontSpecific") keep the AFM codes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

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

// The metrics of the AFM file at `path`, read and parsed once for the whole program and read again
// only when the file has changed since (its size, time or inode): a job that makes a writer for
// each of thousands of business cards measures its text without reading the fonts every time.
// Nothing when it is no regular file or cannot be read. Safe from any thread.
std::optional<AfmWidths> afmOfFile(const QString &path);

// The fonts of the AFM folder `folder` (the files ending with ".afm", without it), sorted by file
// name; listed once and again only when the folder has changed since. Empty when it holds none or
// cannot be read. Safe from any thread.
QStringList afmFontsOf(const QString &folder);

} // namespace ombrix::pdf
