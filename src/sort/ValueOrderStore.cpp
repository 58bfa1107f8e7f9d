#include "sort/ValueOrderStore.h"

#include "core/board/BoardDocument.h"

namespace ombrix {

QStringList DocumentValueOrderStore::columnNames() const
{
    QStringList names;
    const int n = Nombre_XML(m_doc, QStringLiteral("COL"));
    for (int i = 0; i < n; ++i)
        names << Element_XML(m_doc, QStringLiteral("COL"), i).attribute(QStringLiteral("NameCOL"));
    return names;
}

QString DocumentValueOrderStore::hierarValue(int pos) const
{
    return Lire_Attribut_XML(m_doc, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), pos);
}

bool DocumentValueOrderStore::setHierarValue(int pos, const QString &value)
{
    return Ecrire_Attribut_XML(m_doc, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), value, pos);
}

QString DocumentValueOrderStore::assistedInputText(int pos) const
{
    const QDomElement col = Element_XML(m_doc, QStringLiteral("COL"), pos);
    return Texte_Element(col.firstChildElement(QStringLiteral("SaisieCOL")));
}

bool DocumentValueOrderStore::save(QString *error) { return m_saver ? m_saver(error) : true; }

DocumentValueOrderStore boardValueOrderStore(Board &board)
{
    return DocumentValueOrderStore(board.DocXML(), [&board](QString *error) { return board.Sauve_XML(error); });
}

} // namespace ombrix
