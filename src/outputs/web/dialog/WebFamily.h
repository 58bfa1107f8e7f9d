#pragma once
// Access to the `HTML*` elements of a board document: the n-th element of a tag in document order,
// created with the value a new board holds (and every missing one before it) when the document
// lacks it, so that each setting can be read and written on its own.
#include <QDomDocument>
#include <QString>

namespace ombrix::web {

// The position (from 0) among the board's columns of free column r (from 1): the photo-path column
// 4 is no free column.
inline int freeColumnPosition(int r)
{
    return r <= 2 ? r + 1 : r + 2;
}

class WebFamily {
public:
    explicit WebFamily(QDomDocument &doc) : m_doc(doc) {}

    // The n-th element `tag` (from 0), created when missing.
    QDomElement element(const QString &tag, int n = 0);
    // The child `tag` of `parent`, created with `text` when missing.
    QDomElement child(QDomElement parent, const QString &tag, const QString &text = QString());
    // Text of the child (created when missing).
    QString childText(const QDomElement &parent, const QString &tag, const QString &text = QString());
    void setChildText(const QDomElement &parent, const QString &tag, const QString &text);

    int created() const { return m_created; }

    // The new-board value of a setting: `tag` is the element, child or attribute, `n` its position.
    static QString newBoardValue(const QString &tag, int n = 0);

private:
    QDomElement create(const QString &tag, int n);
    QString parentOf(const QString &tag) const;

    QDomDocument &m_doc;
    int m_created = 0;
};

} // namespace ombrix::web
