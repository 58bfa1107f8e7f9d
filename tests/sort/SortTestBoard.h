#pragma once
// A small board document for the sort dialog tests: columns Nom, Prénom, Classe (value order
// A, B, C, D), Ville (assisted-input list "Paris", "Lyon", no value order), Photo, Date.
#include "SortTestGrid.h"

#include "sort/SortKeys.h"

#include <QDomDocument>

namespace sorttest {

inline const QString S = QString(QChar(ombrix::kAssistedInputSeparator));

inline QDomDocument boardDocument()
{
    QDomDocument doc;
    QDomElement root = doc.createElement("DONNEES");
    doc.appendChild(root);
    QDomElement params = doc.createElement("PARAMETRES");
    root.appendChild(params);
    QDomElement cols = doc.createElement("COLONNES");
    QDomElement hierar = doc.createElement("HIERARCHIE");
    params.appendChild(cols);
    params.appendChild(hierar);
    const QStringList names = columnNames();
    for (int i = 0; i < names.size(); ++i) {
        QDomElement col = doc.createElement("COL");
        col.setAttribute("NameCOL", names[i]);
        QDomElement saisie = doc.createElement("SaisieCOL");
        if (i == 3)
            saisie.appendChild(doc.createTextNode("Paris" + S + "Lyon"));
        col.appendChild(saisie);
        cols.appendChild(col);
        QDomElement h = doc.createElement("HIERARCol");
        h.setAttribute("HIERARValue", i == 2 ? "A" + S + "B" + S + "C" + S + "D" : QString());
        hierar.appendChild(h);
    }
    return doc;
}

inline QString hierarValue(const QDomDocument &doc, int pos)
{
    return doc.elementsByTagName("HIERARCol").at(pos).toElement().attribute("HIERARValue");
}

} // namespace sorttest
