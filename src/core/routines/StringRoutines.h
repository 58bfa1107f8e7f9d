#pragma once
// Shared text routines: replacing, cleaning file names, folding accents, joining the lines of a
// multi-line box into one stored value and back.
// Routines that take a `QString &` change the caller's text in place; the others return a new text.
// Every search here compares characters exactly (case-sensitive, code by code).
#include <QList>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace ombrix {

// Replaces every occurrence of `search` by `replacement`; the search resumes after the inserted
// replacement, so a replacement holding the search text does not loop. An empty text or an empty
// search text leaves the text unchanged.
void Remplace_Tout(QString &text, const QString &search, const QString &replacement);
// The same, returning the changed text (an empty search text gives the text unchanged).
QString Remplace_Chaine(const QString &text, const QString &search, const QString &replacement);

// The text in composed form (Unicode NFC): an "e" followed by a combining acute accent becomes "é".
// Text typed, pasted, imported or met as a file name may come with its accents as separate combining
// marks; it is put in this form wherever it is compared, folded, sorted or written, so that both
// forms of one name are the same name. Text already composed is returned as it is.
QString composedText(const QString &text);
// `text` without the spaces (U+0020, no other blank) at its ends, or at its end only: views, never
// a copy (a label of megabytes is trimmed in place).
QStringView trimmedBlanks(QStringView text);
QStringView rightTrimmedBlanks(QStringView text);

// Whether `text` measures more than `limit` (or as much, with `orEqual`), read no further than
// needed: its starts ending before a character where `cutBefore` allows a cut are measured at twice
// the length each time, from `first` characters on, the whole text last. `width` must not shrink as
// a text grows by what follows such a cut (a label of thousands of characters is not measured whole
// to learn that it needs wrapping).
bool measuresMoreThan(QStringView text, double limit, bool orEqual, qsizetype first,
                      const std::function<bool(QChar)> &cutBefore, const std::function<double(QStringView)> &width);

// True when the two texts are equal with letter case ignored, as QString::compare with
// Qt::CaseInsensitive says (folding keeps every character in its plane, so such texts have one
// length). Texts of other lengths are told apart without being read and equal texts by a plain
// comparison: only texts that differ are read with their case folded.
bool sameIgnoringCase(QStringView a, QStringView b);

// Removes the nine characters a file name may not hold: \ / : * ? " < > |
void Supprime_Car_Interdits(QString &text);
// Folds the accented Latin-1 letters À..ü (and Ç, ç) to their plain letter; Æ becomes "A". The
// text is put in composed form first, so an accent written as a combining mark folds too.
// Other characters (Ñ, ñ, æ, ß, Œ, ÿ ...) are left as they are.
void Supprime_Accents(QString &text);
// The folding of Supprime_Accents for one character (the composition aside).
QChar foldAccent(QChar c);
// Every "-" and every " " becomes "_".
void Tiret_Espace_to_Souligne(QString &text);
// Lower-cases an accented capital at the start of the text (some lose their accent: Á gives "a").
void Minuscule_Initiale_Accentuee(QString &text);

// Joins the CR LF lines of a text with `separator`: leading empty lines are dropped and an empty
// last line is left out. A text without CR LF is returned unchanged.
QString CRLF_to_Separateur(const QString &text, const QString &separator);
// Splits on `separator`, trims each part of spaces, drops the leading empty parts and joins the
// rest with CR LF.
QString Separateur_to_CRLF(const QString &text, QChar separator);

// A column name as typed or read: tabs, line breaks and the other control characters go from both
// ends and each run of them inside becomes one space; ordinary spaces stay as typed.
QString cleanColumnName(const QString &text);
// The column names of a multi-line text, one a line (CR LF, CR or LF), each cleaned as
// `cleanColumnName` does; lines left empty are skipped.
QStringList columnNameLines(const QString &text);

// True for a list that holds no element yet (a list declared but never sized); false for a
// value that is not a list at all.
template <typename T>
bool Tableau_Vide(const QList<T> &list) { return list.isEmpty(); }
bool Tableau_Vide(const QVariant &value);

} // namespace ombrix
