#pragma once
// Long values of a board document (a text of megabytes pasted into a cell, and the person key that
// repeats it) read beside the parser: Qt's reader builds its text one character at a time, so a
// document of a few such values took seconds to open. Not for use outside src/platform.
//
// Before the parse, each long element text and attribute value that can be read exactly here is
// decoded and replaced in the bytes by a short marker; the document so reduced is parsed, and each
// marker's node then takes its value back. A value is read here only when its reading is plain:
// UTF-8 (no other encoding declared, no document type), characters XML allows, no carriage return
// (which the parser would turn into a line feed), the five predefined entities and character
// references only, in an element's text no "]]>" and at least one character that is not a space
// (the parser keeps such a text), in an attribute value no "<" (its tabs and line feeds become
// spaces, as the parser does). Anything else stays in the bytes for the parser. A document the
// reduced parse refuses is parsed again whole, so that errors and their positions are the parser's;
// so is one whose parse does not hold each marker exactly once where it was put, and nowhere else.
#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>

#include "platform/xml/XmlDocument.h"

namespace ombrix::XmlDocument::detail {

// A value read aside is at least this long, in bytes: below, the parser reads it fast enough.
inline constexpr qsizetype kLongValueBytes = 8192;

// Where a value read aside stood: after this many start tags (its own element's included for an
// attribute), in the attribute of this name, or in a text when the name is empty.
struct Place {
    qsizetype element = 0;
    QString attribute;
};

struct LongValues {
    QByteArray reduced;    // the document, each value read aside replaced by its marker
    QByteArray marker;     // the start of every marker; found nowhere else in `reduced`
    QList<QString> values; // the values read aside, by marker number
    QList<Place> places;   // where each stood, by marker number
    // Whether the bytes kept for the parser hold a character reference to a character of a marker
    // (a letter, a digit or "-"): only such a reference can spell a marker outside the stand-ins.
    bool markerSpellable = true;
};

// The values of `bytes` read aside; none (and an empty `reduced`) when there is nothing to gain or
// the document is not one whose values can be read here.
LongValues setLongValuesAside(const QByteArray &bytes);

// Gives each marker's text node or attribute its value back. False unless each marker put in is
// found exactly once, where its value stood, and no other text or attribute value holds the marker
// (character references can spell one): the document is then to be parsed whole. When no reference
// of the kept bytes can spell a marker, the document is read no further than its last stand-in.
bool putLongValuesBack(QDomDocument &doc, const LongValues &aside);

// The parse of `bytes` as `XmlDocument::parse` does it, every value left to the parser: what a
// parse with values read aside must equal, node for node and error for error.
bool parseWithoutSettingAside(QDomDocument &doc, const QByteArray &bytes, const QString &url,
                              ParseError *error = nullptr);

} // namespace ombrix::XmlDocument::detail
