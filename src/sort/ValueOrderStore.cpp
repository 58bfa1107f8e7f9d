/*
 * Serves each call straight from the XML document held by reference and keeps no copy of it, so a
 * value order that is set goes to the file only through save.
 */
#include "sort/ValueOrderStore.h"

#include "core/board/BoardDocument.h"

namespace ombrix {

QStringList DocumentValueOrderStore::columnNames() const
{
    QStringList names;
    const int n = xmlCount(m_doc, QStringLiteral("COL"));
    // A column without a title still adds an empty entry, so an index in this list stays a COL
    // position.
    for (int i = 0; i < n; ++i)
        names << xmlElement(m_doc, QStringLiteral("COL"), i).attribute(QStringLiteral("NameCOL"));
    return names;
}

QString DocumentValueOrderStore::hierarValue(int pos) const
{
    return readXmlAttribute(m_doc, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), pos);
}

bool DocumentValueOrderStore::setHierarValue(int pos, const QString &value)
{
    return writeXmlAttribute(m_doc, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), value, pos);
}

QString DocumentValueOrderStore::assistedInputText(int pos) const
{
    const QDomElement col = xmlElement(m_doc, QStringLiteral("COL"), pos);
    return domText(col.firstChildElement(QStringLiteral("SaisieCOL")));
}

bool DocumentValueOrderStore::save(QString *error) { return m_saver ? m_saver(error) : true; }

DocumentValueOrderStore boardValueOrderStore(Board &board)
{
    // The store and its saver both refer to the board, which must outlive them.
    return DocumentValueOrderStore(board.DocXML(), [&board](QString *error) { return board.saveFile(error); });
}

} // namespace ombrix
