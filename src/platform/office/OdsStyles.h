#pragma once
// The number styles of an .ods workbook, as the cells that use them show their values: each data
// style (number, percentage, currency, date, time) becomes the format code that ShownNumber
// renders, and each cell style leads, through its parents, to its data style.
#include <QHash>
#include <QString>

class QXmlStreamReader;

namespace ombrix::office {

class OdsStyles {
public:
    // Reads the styles of an XML part (styles.xml, or content.xml up to its body): call it on each
    // start element; it takes the styles it knows and leaves the reader past them.
    void take(QXmlStreamReader &x);
    // The format code a cell of style `cellStyle` shows its number with; empty for the general
    // format or an unknown style.
    QString codeOf(const QString &cellStyle) const;
    bool isEmpty() const { return m_cellStyles.isEmpty(); }

private:
    struct CellStyle {
        QString parent;
        QString dataStyle;
    };
    QHash<QString, QString> m_dataCodes;
    QHash<QString, CellStyle> m_cellStyles;
};

// The serial number (days from 30 December 1899, the fraction a time of day) of an .ods date value
// ("2024-03-05", "2024-03-05T10:20:00"); false when it is none.
bool odsDateSerial(const QString &iso, double &serial);
// The fraction of a day of an .ods time value ("PT12H30M00S"); false when it is none.
bool odsTimeSerial(const QString &duration, double &serial);

} // namespace ombrix::office
