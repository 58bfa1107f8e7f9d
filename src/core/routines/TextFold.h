#pragma once
// The program's one rule for comparing names with their accents set aside. Wherever two names are
// compared "without accents" (the spreadsheet update's loose keys, the photo search's names, the
// name search, the duplicate check, the photo dialog's pre-selection, the assisted-input lists'
// order), both go through this fold, so that a name is one name however a list, a keyboard or a
// file system wrote it:
//  - accents dropped: each character is taken in its compatibility decomposition and the combining
//    diacritical marks are left out ("é" and "e" + U+0301 give "e", "ﬁ" gives "fi");
//  - letters that carry no separable accent folded too: Ł Ø Đ Ð Ħ Ŧ ı as L O D D H T i, ß as "ss",
//    Æ as "AE", Œ as "OE" (the letter case kept);
//  - format characters (zero-width space and joiners, soft hyphen, byte-order mark, direction
//    marks) dropped, and every no-break or other space a plain blank.
// The fold keeps the letter case: callers that also set the case aside lower-case or upper-case
// the folded text (`looseText` does both). Characters of other scripts stay as they are, their own
// marks included (a kana's voicing mark is no accent).
// Texts shown or written (file names, PDF text, page names) keep `Supprime_Accents`, whose
// replacements are fixed by the stored files and outputs.
#include <QString>

namespace ombrix {

// The text folded; with `limit` >= 0, folding stops once the result holds `limit` characters or
// more (the start of a long text without folding it whole).
QString foldAccents(QStringView text, qsizetype limit = -1);
// The fold of one character below U+0300 when it gives exactly one character, 0 otherwise (a
// character dropped, or one that gives two, as ß): lets a caller compare such texts character by
// character without building their folded form.
char16_t foldedLatinChar(char16_t c);
// The fold's treatment of invisible characters alone, for comparisons that keep the accents: the
// text in composed form, its format characters dropped and every space a plain blank.
QString plainBlanks(const QString &text);
// The text folded and its case folded: two names are one name for the loose comparisons when
// their loose texts are equal.
QString looseText(QStringView text);

} // namespace ombrix
