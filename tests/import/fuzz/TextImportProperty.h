#pragma once
// The property of the whole text import, whatever the file holds: the import ends; a file it cannot
// read leaves no board; otherwise the new board holds exactly the persons it counts, no more than the
// file's lines, and the board written to a file reads back to the very same bytes. The first byte of
// the input chooses the separator, the number of columns and their mapping; the rest is the file.
#include <QByteArray>
#include <QFile>
#include <QString>

#include "import/TextFile.h"
#include "import/TextImport.h"
#include "persons/BoardPersons.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/XmlDocument.h"

namespace importtest {

// Whether `doc` written out reads back to the very same bytes.
inline bool readsBack(const QDomDocument &doc)
{
    const QByteArray saved = ombrix::XmlDocument::serialize(doc);
    QDomDocument again;
    return ombrix::XmlDocument::parse(again, saved, QStringLiteral("fuzz")) && ombrix::XmlDocument::serialize(again) == saved;
}

// The rests of new boards already read back, and whether more are kept. The fuzzing target keeps
// those of its first runs only: memory kept during a run makes libFuzzer scan the heap for a leak.
inline QList<QByteArray> &knownRests()
{
    static QList<QByteArray> known;
    return known;
}
inline bool &rememberRests()
{
    static bool remember = true;
    return remember;
}

// Whether a new board read from a text file reads back (see above); `doc` is taken apart.
inline bool newBoardReadsBack(QDomDocument &doc)
{
    const QDomElement root = doc.documentElement();
    QDomElement filled = doc.createElement(root.tagName());
    const QDomNamedNodeMap attrs = root.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        const QDomAttr a = attrs.item(i).toAttr();
        filled.setAttribute(a.name(), a.value());
    }
    // The persons and the group of the columns (their value lists), moved out of the board.
    QList<QDomNode> moved;
    for (const QDomElement &p : ombrix::persons::personElements(doc))
        moved << p;
    for (const QDomElement &c : ombrix::persons::colElements(doc))
        if (!moved.contains(c.parentNode()))
            moved << (c.parentNode() == root ? QDomNode(c) : c.parentNode());
    for (QDomNode &n : moved)
        filled.appendChild(n);
    // The rests already read back: one per number of columns and mapping.
    QList<QByteArray> &known = knownRests();
    const QByteArray rest = ombrix::XmlDocument::serialize(doc);
    if (!known.contains(rest)) {
        QDomDocument again;
        if (!ombrix::XmlDocument::parse(again, rest, QStringLiteral("fuzz")) || ombrix::XmlDocument::serialize(again) != rest)
            return false;
        if (rememberRests() && known.size() < 512)
            known.append(rest);
    }
    doc.replaceChild(filled, root);
    return readsBack(doc);
}

// Returns false when the property is broken for the input, the text file being written at `path`.
inline bool textImportProperty(const QByteArray &input, const QString &path)
{
    if (input.isEmpty())
        return true;
    using namespace ombrix::import;
    const unsigned char head = static_cast<unsigned char>(input.at(0));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return true; // nothing to check
        f.write(input.mid(1));
    }
    const QString separators[] = {QStringLiteral("*"), QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral(" , "),
                                  QStringLiteral("ab"), QString()};
    TextImportSpec spec;
    spec.textPath = path;
    spec.separator = separators[head % 6];
    spec.columnCount = 5 + (head >> 3) % 4;
    for (int j = 1; j <= spec.columnCount; ++j) {
        // Mostly the field of the same number; some columns unmapped or filled from another field.
        const int shift = (head >> 5) & 7;
        spec.mapping << ((j + shift) % 7 == 0 ? 0 : ((j * (shift + 1) - 1) % spec.columnCount) + 1);
        spec.mappingNames << defaultColumnName(j);
    }
    ombrix::NewBoardInputs in;
    in.dataFolder = QStringLiteral("/donnees/");
    in.programFolder = QStringLiteral("/programme");
    in.today = QDate(2026, 9, 1);
    ombrix::SilentProgressWindow wait;
    const TextImportResult res = Import_Fichier_Texte(
        spec, in, wait, ombrix::persons::NameFormatOptions::fromValues(QStringLiteral("1"), QString(), QString()));
    if (!res.boardBegun())
        return res.document.documentElement().isNull() && res.persons == 0;
    if (res.document.documentElement().isNull() || res.persons != ombrix::persons::personCount(res.document))
        return false;
    const qsizetype lines = textLines(decodeText(input.mid(1))).size();
    if (res.persons > lines || res.lineNumber < 0)
        return false;
    if ((res.end == TextImportEnd::SansNom || res.end == TextImportEnd::ErreurExecution) && res.lineNumber < 1)
        return false;
    QDomDocument board = res.document;
    return newBoardReadsBack(board);
}

} // namespace importtest
