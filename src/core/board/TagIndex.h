#pragma once
// The elements of a document by tag name, in document order, gathered in one walk: a long series of
// lookups by tag name then costs one pass over the persons instead of one pass per lookup. The walk
// goes only as far as the lookups need: an element found in the settings, before the persons, is
// given without reading the persons (a count, or a tag the document lacks, reads it all).
//
// Lookups give exactly what QDomDocument::elementsByTagName would give at that moment, provided the
// index hears of every change to the tree: elements appended through appendElement are reported with
// `appended`, anything else that adds, removes or renames elements with `invalidate` (the next lookup
// then walks the document again). Attribute and text changes need no report.
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>

namespace ombrix {

class TagIndex {
public:
    explicit TagIndex(const QDomDocument &doc) : m_doc(doc) {}

    // The element named `tag` at `position` (0-based) in document order; null when there is none.
    QDomElement element(const QString &tag, int position = 0);
    int count(const QString &tag);

    // `e` has just been inserted into the document (anywhere): it takes its place among the
    // elements of its name. An element not attached to the document is ignored.
    void appended(const QDomElement &e);
    // The tree changed in some other way: the next lookup walks the document again.
    void invalidate() { m_started = false; }

private:
    // Walks on from where the walk stands, element by element in document order, until `tag` has
    // more than `position` elements (an empty tag: to the end of the document).
    void walkUntil(const QString &tag, int position);

    QDomDocument m_doc;
    QHash<QString, QList<QDomElement>> m_byTag;
    bool m_started = false;
    QDomElement m_next; // the next element the walk records; null once it has recorded them all
};

// True when `a` comes before `b` in document order (an ancestor comes before its descendants).
// Both must belong to the same tree; a node does not come before itself.
bool precedesInDocument(const QDomNode &a, const QDomNode &b);

} // namespace ombrix
