#pragma once
// Reading a text file of persons: its bytes become text (UTF-16 or UTF-32 behind their byte-order
// mark, as the desktop's editors save "Texte Unicode"; UTF-8 when they are valid UTF-8, with or
// without a byte-order mark; else Windows-1252), and the text is cut into lines. In a text that
// holds a CR, a line ends at CR LF or at a lone CR and a lone LF stays inside its line; in a text
// that holds no CR (LF line ends, as Linux programs write them), a line ends at each LF. A file that
// does not end with a line break still gives its last line; a final line break gives no further line.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrix::import {

// The text of the file's bytes.
QString decodeText(const QByteArray &bytes);
// The lines of a text.
QStringList textLines(const QString &text);

// Removes the characters that a board file cannot hold (XmlDocument::storable: the control
// characters other than tab, line feed and carriage return, ...): a value read from a text file never
// makes the board unreadable.
// The value is put in composed form, so a name whose accents came as combining marks is the same
// name as one typed in the grid.
// A value of blanks, tabs and line breaks only becomes empty: the board file cannot keep it (it
// reads back as no value), so the new board holds what it will hold once reopened.
QString storableText(const QString &text);

struct TextFileRead {
    bool ok = false;
    int errorNumber = 0;       // 53 missing, 70 not readable, 54 not a text file
    QString errorDescription;
    QStringList lines;
};

// Reads and cuts the file. A file that holds a NUL byte (outside UTF-16 or UTF-32 text behind its
// mark) or a NUL character is not a text file and is refused.
TextFileRead readTextFile(const QString &path);

} // namespace ombrix::import
