#pragma once
// A small board for the org chart tests: DONNEES with the columns (titles and value lists) and the
// persons, saved under a scratch folder as "Ombrix1.obz".
#include "core/board/BoardDocument.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace orgtest {

// The separators of a value list (chr(159) of the board's code page) and of a cell (chr(164)).
inline const QChar kAssistedList(0x0178);
inline const QChar kValues(0x00A4);

struct Person {
    QString nom;
    QString prenom;
    std::map<int, QString> cells; // grid column -> text (Col<n>)
};

class OrgBoard : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Columns: COL 0..4 and `extra` further free columns; `lists` gives SaisieCOL by COL position.
    void makeBoard(const std::vector<Person> &persons, const std::map<int, QString> &lists, int extra = 0,
                   const QString &fileName = QStringLiteral("Ombrix1.obz"))
    {
        QDomDocument &doc = b.DocXML();
        doc = QDomDocument();
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
        QDomElement root = doc.createElement(QStringLiteral("DONNEES"));
        doc.appendChild(root);
        QDomElement cols = ombrix::appendElement(root, QStringLiteral("COLONNES"));
        for (int c = 0; c < 5 + extra; ++c) {
            QDomElement col = ombrix::appendElementWithAttribute(cols, QStringLiteral("COL"), QStringLiteral("NameCOL"),
                                                              QStringLiteral("Titre %1").arg(c));
            const auto it = lists.find(c);
            ombrix::appendElement(col, QStringLiteral("SaisieCOL"), it == lists.end() ? QString() : it->second);
        }
        for (const Person &p : persons) {
            QDomElement u = ombrix::appendElementWithAttribute(root, QStringLiteral("UTILISATEUR"),
                                                            QStringLiteral("NOM_COMPLET"), p.nom + "*" + p.prenom);
            ombrix::appendElement(u, QStringLiteral("Col0"), p.nom);
            ombrix::appendElement(u, QStringLiteral("Col1"), p.prenom);
            for (int c = 2; c <= 5 + extra; ++c) {
                if (c == 5)
                    continue;
                const auto it = p.cells.find(c);
                ombrix::appendElement(u, QStringLiteral("Col%1").arg(c), it == p.cells.end() ? QString() : it->second);
            }
        }
        b.setFichier_Courant(dir.filePath(fileName));
        ASSERT_TRUE(b.saveFile());
    }

    // The worked example: Direction and Accueil in column 2.
    void makeExample()
    {
        makeBoard({{"Alpha", "bruno", {{2, "Direction"}}},
                   {"Beta", "Claire", {{2, QStringLiteral("Direction") + kValues + QStringLiteral("Accueil")}}}},
                  {{2, QStringLiteral("Direction") + kAssistedList + QStringLiteral("Accueil")}});
    }

    QByteArray fileBytes() const
    {
        QFile f(b.Fichier_Courant());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ombrix::Board b;
};

} // namespace orgtest
