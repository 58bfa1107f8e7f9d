/*
 * Turns the cells of an imported row into a person element. The key is built and checked first, so
 * a refused row leaves both the document and the lists unchanged.
 */
#include "import/PersonRows.h"

#include "core/GridLayout.h"
#include "import/AssistedInputBatch.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"

namespace ombrix::import {

QString rowKey(const QStringList &cells)
{
    return persons::cleanKeyPart(cells.value(0)) + QLatin1Char('*') + persons::cleanKeyPart(cells.value(1));
}

bool addPersonRow(QDomDocument &doc, const QStringList &cells, AssistedInputBatch &lists)
{
    const QString key = rowKey(cells);
    if (persons::trimSpaces(key) == QStringLiteral("*"))
        return false;
    QDomElement person = doc.createElement(persons::personTag());
    person.setAttribute(persons::keyAttribute(), key);
    for (int g = 0; g < cells.size(); ++g) {
        // The skipped column leaves a gap in the numbering: later tags keep their own grid number.
        if (g == GridLayout::kColSortKey)
            continue;
        const QString text = persons::trimSpaces(cells.at(g));
        QDomElement c = doc.createElement(persons::colTag(g));
        if (!text.isEmpty())
            c.appendChild(doc.createTextNode(text));
        person.appendChild(c);
        // Columns 0 and 1, which form the key, stay out of the lists.
        if (g >= 2)
            lists.add(g, text);
    }
    doc.documentElement().appendChild(person);
    return true;
}

} // namespace ombrix::import
