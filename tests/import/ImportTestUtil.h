#pragma once
// Small helpers of the import tests: a scratch folder with text files, fixed inputs for a new board,
// and the serialized form of parts of a board document.
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include "core/board/BoardDocument.h"
#include "platform/xml/XmlDocument.h"

namespace importtest {

inline QString u(const char *s) { return QString::fromUtf8(s); }

// A new board's inputs that do not depend on the machine: no settings file, no printer, a fixed day.
inline ombrix::NewBoardInputs fixedInputs()
{
    ombrix::NewBoardInputs in;
    in.dataFolder = QStringLiteral("/donnees/");
    in.programFolder = QStringLiteral("/programme");
    in.today = QDate(2026, 9, 1);
    return in;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return true;
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The serialized elements named `tag` of a document, one after the other, as a board file holds them.
inline QString fragment(const QDomDocument &doc, const QString &tag)
{
    QString out;
    const QDomNodeList list = doc.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) {
        QDomDocument one;
        one.appendChild(one.importNode(list.at(i), true));
        out += QString::fromUtf8(ombrix::XmlDocument::serialize(one));
    }
    out.remove(QStringLiteral("<?xml version=\"1.0\"?>"));
    return out.trimmed();
}

inline QStringList attributes(const QDomDocument &doc, const QString &tag, const QString &attribute)
{
    QStringList out;
    const QDomNodeList list = doc.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i)
        out << list.at(i).toElement().attribute(attribute);
    return out;
}

} // namespace importtest
