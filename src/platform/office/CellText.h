#pragma once
// Cell values written as a spreadsheet set to French shows them: a decimal comma, dates as
// dd/mm/yyyy, times as hh:mm:ss, booleans as VRAI / FAUX.
#include <QDate>
#include <QString>

namespace ombrix::office {

// A number in the general format: up to 15 significant digits, no trailing zeros, decimal comma,
// an exponent written "E+nn" for very large or small values.
QString frenchNumber(double v);
// A number with a fixed count of decimals (a "0.00" format).
QString frenchFixed(double v, int decimals);
QString frenchDate(const QDate &d);
// A date serial number (days since the workbook's epoch, the fraction a time of day).
enum class SerialKind { Date, DateTime, Time };
QString frenchSerial(double serial, SerialKind kind, bool epoch1904);
// An ISO date or date-time ("2024-03-05", "2024-03-05T10:20:00", "2024-03-05 10:20:00").
QString frenchIsoDate(const QString &iso);
QString frenchBoolean(bool b);

// What an .xlsx number format shows a number as.
struct NumberFormat {
    enum Kind { General, Fixed, Percent, Date, DateTime, Time, Text } kind = General;
    int decimals = 0;
    // The format code itself (a built-in id's code when the file gives none): what a number
    // under it is shown as (ShownNumber.h).
    QString code;
};
NumberFormat classifyNumberFormat(int builtinId, const QString &code);
QString formatNumber(double v, const NumberFormat &f, bool epoch1904);

} // namespace ombrix::office
