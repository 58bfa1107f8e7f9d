#pragma once
// Page text of a PDF board is written in the standard fonts' WinAnsi (Windows-1252) encoding. The
// text is put in composed form first, so an accent stored as a combining mark prints with its letter
// ("Zoe" + U+0301 prints "Zoé"). A letter the code page lacks is written as its base letter when it has one: "ř" as "r" (by Unicode
// decomposition, the marks dropped), "ł" as "l", "đ" as "d", "ı" as "i" (by a small table of letters
// that do not decompose). Anything else (Arabic, Chinese, emoji ...) cannot be shown by these fonts.
#include <QString>

namespace ombrix::pdf {

// The text with every character the code page lacks replaced by its base letter where it has one,
// and by one U+FFFD where it has none (the encoder writes it "?"; a surrogate pair gives one).
// Text the code page holds whole is returned unchanged.
QString foldToWinAnsi(const QString &text);
// True when the text, once folded, holds only characters of the code page.
bool winAnsiShowable(const QString &text);

} // namespace ombrix::pdf
