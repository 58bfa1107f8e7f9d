/*
 * Turns an XML reader's error into a short French cause. The error code is tried first, then the
 * reader's text against a table of markers, and a general cause is given when nothing matches.
 */
#include "platform/xml/ParserErrors.h"

namespace ombrix::ParserErrors {

namespace {
// The causes hold accented letters, so they are decoded as UTF-8.
QString u(const char *s) { return QString::fromUtf8(s); }

struct Rule {
    const char *marker; // a piece of the reader's text (letter case ignored)
    const char *cause;
};

// The reader's texts, most specific first.
const Rule kRules[] = {
    {"premature end of document", "fichier tronqué"},
    {"entity expansion limit", "entités XML trop volumineuses ou récursives"},
    {"self-referencing entity", "entités XML trop volumineuses ou récursives"},
    {"recursive entity", "entités XML trop volumineuses ou récursives"},
    {"incorrectly encoded", "caractères mal codés"},
    {"invalid xml character", "caractères mal codés"},
    {"invalid character reference", "caractères mal codés"},
    {"unsupported encoding", "caractères mal codés"},
    {"opening and ending tag mismatch", "balises mal imbriquées"},
    {"not declared", "entité XML non déclarée ou interdite"},
    {"unparsed entity", "entité XML non déclarée ou interdite"},
    {"external entity", "entité XML non déclarée ou interdite"},
    {"invalid entity value", "entité XML non déclarée ou interdite"},
    {"extra content at end of document", "contenu en trop après la fin du document"},
    {"namespace", "espace de noms XML non déclaré"},
};
} // namespace

QString xmlCause(QXmlStreamReader::Error error, const QString &readerText)
{
    // The code settles this case whatever the wording of the text.
    if (error == QXmlStreamReader::PrematureEndOfDocumentError)
        return u("fichier tronqué");
    // The first marker found wins, so the order of the table matters: a text with both "external
    // entity" and "not declared" stops at the latter.
    for (const Rule &r : kRules)
        if (readerText.contains(QLatin1String(r.marker), Qt::CaseInsensitive)) {
            // "Entity 'x' not declared." names an entity; "Namespace prefix 'x' not declared" does not.
            if (QLatin1String(r.marker) == QLatin1String("not declared")
                && readerText.contains(QLatin1String("namespace"), Qt::CaseInsensitive))
                continue;
            return u(r.cause);
        }
    // An empty text contains no marker and ends here too, unless the error code was recognised
    // above.
    return u("structure XML non valide");
}

} // namespace ombrix::ParserErrors
