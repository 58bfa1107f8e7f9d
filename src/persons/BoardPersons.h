#pragma once
// The persons and column definitions of a board document, as the person code reads them:
// `UTILISATEUR` elements (children of the root `DONNEES`) with the key attribute `NOM_COMPLET` and
// one child `Col<g>` per grid column g (none for the hidden column 5); `COL` elements (the column
// definitions, in column order) and `HIERARCol` elements (the value orders, same order).
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QVector>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::persons {

inline QString personTag() { return QStringLiteral("UTILISATEUR"); }
inline QString keyAttribute() { return QStringLiteral("NOM_COMPLET"); }
// "Col" followed by the grid column, as the person's child names it.
QString colTag(int gridCol);

// The person elements, in document order.
QVector<QDomElement> personElements(const QDomDocument &doc);
int personCount(const QDomDocument &doc);

// The `COL` and `HIERARCol` elements in document order.
QVector<QDomElement> colElements(const QDomDocument &doc);
QVector<QDomElement> hierarElements(const QDomDocument &doc);

// A person grid built from a board document: row 0 the column titles, one row per person; the
// hidden sort-key column 5 left empty. The outputs use it when no person grid is at hand.
void gridFromBoard(const QDomDocument &doc, FlexGridModel &grid);

// Text of the person's child for a grid column ("" when missing).
QString personCell(const QDomElement &person, int gridCol);
// The person's child for a grid column, created empty (and appended) when missing.
QDomElement personChild(QDomElement person, int gridCol, bool *created = nullptr);
// The person's children for grid columns 0 to `last` but `skip`, in one reading of her children:
// `children[g]` is what personChild(person, g) gives, those missing created empty and appended in
// column order (`children[skip]` stays null). True when any was created.
bool personChildren(QDomElement person, int last, int skip, QVector<QDomElement> &children);
// Grid rows and person records are linked by identity: a person row of a grid carries its own
// `UTILISATEUR` element as the row's data (FlexGridModel::RowData), which travels with the row
// through sorting, insertion and removal. Every edit reaches a person's record through its row this
// way, never by its name: two persons of one name and first name stay two records.
void linkRow(FlexGridModel &grid, int row, const QDomElement &person);
void unlinkRow(FlexGridModel &grid, int row);
// The record of a grid row: the element the row carries while it is still a person of `doc`; a null
// element for a row without a person (the empty row being filled) or whose person left the board.
QDomElement recordOfRow(const FlexGridModel &grid, int row, const QDomDocument &doc);
// The way back: the person row of `grid` that carries `person`, -1 when none does (or for a null
// element).
int rowOfRecord(const FlexGridModel &grid, const QDomElement &person);

// One part of a person key cleaned as keys are built: an accented capital initial made small,
// tabs and line breaks removed, the non-breaking space as a space, ends trimmed.
QString cleanKeyPart(QString part);
// Text of the element (all its text), and replacing its text.
QString elementText(const QDomElement &e);
void setElementText(QDomElement e, const QString &text);
// Text of a child element of `parent` ("" when missing) and writing it (the child is created when
// missing).
QString childText(const QDomElement &parent, const QString &tag);
void setChildText(QDomElement parent, const QString &tag, const QString &text);

} // namespace ombrix::persons
