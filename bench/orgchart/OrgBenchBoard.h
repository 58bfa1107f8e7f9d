#pragma once
// The board the org chart benchmarks draw: `persons` persons in `groups` groups of column 2
// ("<group> 1", "<group> 2", ...), each with a photo path (`photo(i)`), an office and a telephone
// number in the free columns.
#include "core/board/BoardDocument.h"

#include <QStringList>
#include <functional>

namespace ombrix::bench {

inline void makeOrgBoard(Board &b, int persons, int groups, const QString &group,
                         const std::function<QString(int)> &photo)
{
    QDomDocument &doc = b.DocXML();
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\""));
    QDomElement root = doc.createElement("DONNEES");
    doc.appendChild(root);
    QDomElement cols = appendElement(root, "COLONNES");
    QStringList values;
    for (int g = 0; g < groups; ++g)
        values << QStringLiteral("%1 %2").arg(group).arg(g + 1);
    for (int c = 0; c < 7; ++c) {
        QDomElement col = appendElementWithAttribute(cols, "COL", "NameCOL", QStringLiteral("Colonne %1").arg(c));
        appendElement(col, "SaisieCOL", c == 2 ? values.join(QChar(0x0178)) : QString());
    }
    for (int i = 0; i < persons; ++i) {
        const QString nom = QStringLiteral("Nom%1").arg(i), prenom = QStringLiteral("prénom%1").arg(i % 97);
        QDomElement u = appendElementWithAttribute(root, "UTILISATEUR", "NOM_COMPLET", nom + "*" + prenom);
        appendElement(u, "Col0", nom);
        appendElement(u, "Col1", prenom);
        appendElement(u, "Col2", values[i % groups]);
        appendElement(u, "Col3", QStringLiteral("Bureau %1").arg(i % 300));
        appendElement(u, "Col4", photo(i));
        appendElement(u, "Col6", QStringLiteral("poste %1").arg(1000 + i));
        appendElement(u, "Col7", QStringLiteral("Remarque"));
    }
}

} // namespace ombrix::bench
