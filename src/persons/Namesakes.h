#pragma once
// Persons who share a name, named so that each can be told apart: by the value of the first column
// whose values differ between all of them (their class, say: "Martin Léa (Classe : 6A)"), or, when
// no column does, by their row ("Martin Léa (ligne 107)"). A name held once stays as it is.
#include <QString>
#include <QStringList>
#include <QVector>

class QDomDocument;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::persons {

struct NamedPerson {
    QString name;       // as it is shown ("Martin Léa")
    QStringList values; // the values of the columns that may tell her apart, in the order of `titles`
    int row = 0;        // her row (grid or sheet), 0 when she has none
};

// The shown name of each person, in the order given: the name alone, or, for a name that several of
// `people` share (letter case aside), the name followed by " (<title> : <value>)" of the first column
// of `titles` whose values are all filled and all different among them, else by " (<rowWord> <row>)".
QStringList namesApart(const QVector<NamedPerson> &people, const QStringList &titles,
                       const QString &rowWord = QStringLiteral("ligne"));

// The grid row of each person of `doc`, in document order: the row that carries her record, 0 for
// a person no row carries. One walk of the grid and one of the document.
QVector<int> gridRowsOf(const FlexGridModel &grid, const QDomDocument &doc);

} // namespace ombrix::persons
