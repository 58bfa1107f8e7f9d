#pragma once
// The structure of an .xls file checked before libfreexl is given it: the compound file (header,
// sector allocation tables, directory, the chains of every stream) and the BIFF records of its
// workbook stream (every record inside the stream, every string inside its record, every cell inside
// its sheet's dimensions, every shared-string index inside the table). libfreexl trusts these and
// reads past its buffers when they lie; a file refused here is never handed to it.
#include <QByteArray>

namespace ombrix::office::detail {

enum class XlsCheck {
    Readable,  // a compound file with a well-formed workbook stream
    Protected, // a well-formed workbook stream encrypted with a password (FILEPASS)
    Damaged,   // anything else
};

XlsCheck checkXlsStructure(const QByteArray &file);

} // namespace ombrix::office::detail
