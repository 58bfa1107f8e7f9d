// The XML readers' failures told in French: the cause chosen from what the reader met, on documents
// that really fail (so the reader's own wording is the one the program meets), and on its texts.
#include "platform/xml/ParserErrors.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/XmlDocument.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// Entities each ten times the one before: a few hundred bytes that would expand to 10^9 letters.
QByteArray laughs(const char *body)
{
    QByteArray d = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    for (char e = 'b'; e <= 'i'; ++e) {
        d += "<!ENTITY ";
        d += e;
        d += " \"";
        for (int k = 0; k < 10; ++k)
            d += QByteArray("&") + char(e - 1) + ";";
        d += "\">";
    }
    return d + "]>" + body;
}

struct Case {
    const char *what;
    QByteArray xml;
    const char *cause;
};

const Case kCases[] = {
    {"entity bomb", laughs("<r>&i;</r>"), "entités XML trop volumineuses ou récursives"},
    {"cut short", "<?xml version=\"1.0\"?><DONNEES><PARAMETRES><A>texte", "fichier tronqué"},
    {"crossed tags", "<DONNEES>\n<A></B>\n</DONNEES>", "balises mal imbriquées"},
    {"undeclared entity", "<r>&inconnue;</r>", "entité XML non déclarée ou interdite"},
    {"bad bytes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC3\x28</r>", "caractères mal codés"},
    {"two roots", "<r/><s/>", "contenu en trop après la fin du document"},
    {"plain text", "ceci n'est pas un visagerie", "structure XML non valide"},
};
} // namespace

TEST(ParserErrors, TheStreamReadersFailuresGetTheirFrenchCause)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        QXmlStreamReader x(c.xml);
        while (!x.atEnd())
            x.readNext();
        ASSERT_TRUE(x.hasError());
        EXPECT_EQ(ParserErrors::xmlCause(x), u(c.cause)) << x.errorString().toStdString();
    }
    // A reader stopped by an error of its own kind, and a reader's text alone.
    EXPECT_EQ(ParserErrors::xmlCause(QXmlStreamReader::PrematureEndOfDocumentError, QString()), u("fichier tronqué"));
    EXPECT_EQ(ParserErrors::xmlCause(QXmlStreamReader::CustomError, u("Something else entirely.")),
              u("structure XML non valide"));
    EXPECT_EQ(ParserErrors::xmlCause(u("Namespace prefix 'x' not declared")), u("espace de noms XML non déclaré"));
}

// A board file the parser refuses: the reason the messages show is a French sentence.
TEST(ParserErrors, BoardFilesAreRefusedWithAFrenchReason)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        QDomDocument doc;
        XmlDocument::ParseError err;
        ASSERT_FALSE(XmlDocument::parse(doc, c.xml, u("file:///tmp/classe.obz"), &err));
        const QString cause = u(c.cause);
        EXPECT_EQ(err.reason, cause.left(1).toUpper() + cause.mid(1) + u(".\n"));
        EXPECT_EQ(err.errorCode, quint32(XmlDocument::ErrNotWellFormed));
    }
}

// Errors caught as C++ exceptions: the standard library's English never reaches a box.
TEST(ParserErrors, StandardLibraryErrorsAreToldInFrench)
{
    EXPECT_EQ(errorDescription(VbError(53, u("Fichier introuvable"))), u("Fichier introuvable"));
    EXPECT_EQ(errorDescription(std::bad_alloc()), u("Mémoire insuffisante"));
    EXPECT_EQ(errorDescription(std::out_of_range("vector::_M_range_check")),
              u("L'indice n'appartient pas à la sélection"));
    EXPECT_EQ(errorDescription(std::runtime_error("basic_string::_M_create")), u("Erreur interne du programme"));
}
