#pragma once
// Sort keys shared by every sort of the program. A value is turned into a key text so that a plain
// string comparison (see Collation.h: "#" before "_", "_" before digits, digits before letters) puts
// empty cells first, whole numbers in numeric order, dates by year, month and day, and texts after.
// None of these routines keeps any state.
#include <QHash>
#include <QString>
#include <QVector>

#include "sort/LongTextMemo.h"

namespace ombrix {

// Character 159 (Windows-1252), the separator of the values of a list stored in one string.
inline constexpr char16_t kAssistedInputSeparator = 0x0178;
// Character 164, the separator of independent values in one cell.
inline constexpr char16_t kValueSeparator = 0x00A4;
inline constexpr char16_t kNbsp = 0x00A0;

// The regional decimal separator used by the numeric test (the user's locale by default).
QChar regionalDecimalSeparator();
// Sets it (tests, or a preference); a null character restores the user's locale.
void setRegionalDecimalSeparator(QChar separator);

// Numeric test: the whole text is an optional sign, digits with at most one regional decimal
// separator and an optional exponent (E or D, optional sign, digits), leading and trailing spaces
// allowed. The empty text is not numeric.
bool isNumeric(const QString &text);

// Leading-number value: the number read from the start of the text, spaces, tabs and line feeds
// anywhere being skipped; "." is the only decimal point; "&H" and "&O" read hexadecimal and octal
// whole numbers. A text that does not start with a number reads as 0.
double numericPrefixValue(const QString &text);

// Removes every space, dot and dash from `text` (in place, whatever the result) and returns true
// when the text so cleaned is numeric and at least one such character was removed.
bool Est_Nombre_Formate(QString &text);

// Six-character hexadecimal key of a whole number: upper-case digits right-aligned and padded with
// "_" ("_____0", "____FF", "FFFFFF"). A fraction is first rounded to the nearest whole number, a half
// to the even neighbour. Numbers above FFFFFF give "FFFFFF", the digit count and the digits, so that
// they still sort after the smaller ones in numeric order. A value that is no 32-bit whole number
// (or a text that is not numeric) gives "".
QString Cle_Hexa(double value);
QString Cle_Hexa(const QString &value);

// True when the text has 8 or 10 characters and "/", "." or " " as its 3rd and 6th characters.
bool Est_Date(const QString &text);
// "yyyymmdd" of a text that Est_Date accepts and that reads as a real day (dd, mm, yy or yyyy; a
// two-digit year below 30 is in the 2000s, otherwise in the 1900s); "" otherwise.
QString Date_vers_Cle(const QString &text);
// A numeric key "yyyymmdd" back to "dd/mm/yyyy"; a text that is not numeric comes back unchanged.
// The cut is made whatever the length ("123" gives "//123").
QString Cle_vers_Date(const QString &text);

// The sort key of one value: formatted numbers without their spaces, dots and dashes; whole numbers
// below 2^31 as Cle_Hexa; dates as "yyyymmdd"; the empty value as 20 "#"; any other text without its
// spaces, dots and dashes. Character 159 counts as a space.
QString Cle_Tri_Valeur(const QString &text);

// Cle_Tri_Valeur with a memory of the values already keyed (columns repeat their values). A value
// of megabytes is keyed once for all the sorts while it keeps its storage (longTextMemo).
class KeyCache {
public:
    QString key(const QString &text)
    {
        if (text.size() >= kLongTextMemoLength)
            return longTextMemo(QLatin1StringView("sort key"), {text}, [&text] { return Cle_Tri_Valeur(text); });
        auto it = m_keys.constFind(text);
        if (it == m_keys.constEnd())
            it = m_keys.insert(text, Cle_Tri_Valeur(text));
        return *it;
    }

private:
    QHash<QString, QString> m_keys;
};

// Twenty "#": the key of an empty value. Twenty-seven "#": an empty name in the ordered lists.
QString emptyKey();
QString emptyNameKey();

// One item of a list box: its text and its item datum.
struct ListItem {
    QString text;
    qint32 data = 0;
    bool operator==(const ListItem &o) const { return text == o.text && data == o.data; }
};

// Natural order of an alphabetically filled list: within each run of consecutive items that share
// the text before their first number, the items follow that number's value ("Classe 2" before
// "Classe 10"); an item sharing the prefix without a number counts as 0. Item data travel along.
void Tri_Liste_Naturel(QVector<ListItem> &list);

} // namespace ombrix
