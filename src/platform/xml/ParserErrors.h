#pragma once
// Why a document could not be read, in the user's words: the XML readers (QXmlStreamReader, and the
// DOM parser built on it) report their failures in English; what a message box shows is a French
// cause chosen from the reader's error, never the reader's own text.
#include <QString>
#include <QXmlStreamReader>

namespace ombrix::ParserErrors {

// The cause of a reader's failure, in lower case without a final stop: "fichier tronqué" when the
// document stops before its end, "entités XML trop volumineuses ou récursives" for entities that
// expand without measure, "caractères mal codés", "balises mal imbriquées", "entité XML non
// déclarée ou interdite", "contenu en trop après la fin du document", "espace de noms XML non
// déclaré", and "structure XML non valide" for any other failure.
QString xmlCause(QXmlStreamReader::Error error, const QString &readerText);
inline QString xmlCause(const QXmlStreamReader &reader) { return xmlCause(reader.error(), reader.errorString()); }
// The cause from the DOM parser's message alone (it gives no error code).
inline QString xmlCause(const QString &parserMessage)
{
    return xmlCause(QXmlStreamReader::NotWellFormedError, parserMessage);
}

} // namespace ombrix::ParserErrors
