#pragma once
// The XML of the page view's boards in the view benchmarks: six columns (Nom, Prénom, Classe,
// Ville, Photo, Remarque), each shown and 1500 twips wide, then the persons. Header only.
#include <QString>
#include <QStringList>

namespace ombrix::bench {

inline QString xmlEscaped(QString s)
{
    return s.replace(QStringLiteral("&"), QStringLiteral("&amp;")).replace(QStringLiteral("<"), QStringLiteral("&lt;"));
}

// The board with `lists` as the columns' assisted inputs (one a column, in order; a missing one is
// empty) and `persons`, the persons' elements.
inline QString sixColumnBoardXml(const QStringList &lists, const QString &persons)
{
    QString x = QStringLiteral("<?xml version=\"1.0\"?><DONNEES Date_creation=\"01/01/26\"><PARAMETRES><COLONNES>");
    const QStringList titles = {"Nom", "Prénom", "Classe", "Ville", "Photo", "Remarque"};
    for (int k = 0; k < titles.size(); ++k)
        x += "<COL NameCOL=\"" + titles[k] + "\"><CheckedCOL>þ</CheckedCOL><WidthCOL>1500</WidthCOL><SaisieCOL>"
             + xmlEscaped(lists.value(k)) + "</SaisieCOL></COL>";
    x += QStringLiteral("</COLONNES><HIERARCHIE>");
    for (int k = 0; k < titles.size(); ++k)
        x += QStringLiteral("<HIERARCol HIERARValue=\"\"/>");
    return x + QStringLiteral("</HIERARCHIE></PARAMETRES>") + persons + QStringLiteral("</DONNEES>");
}

// The element of the person `i` of such a board: the remark is "Remarque <i>".
inline QString sixColumnPersonXml(int i, const QString &nom, const QString &prenom, const QString &classe,
                                  const QString &ville, const QString &photo)
{
    return "<UTILISATEUR NOM_COMPLET=\"" + nom + "*" + prenom + "\"><Col0>" + nom + "</Col0><Col1>" + prenom
           + "</Col1><Col2>" + xmlEscaped(classe) + "</Col2><Col3>" + ville + "</Col3><Col4>" + xmlEscaped(photo)
           + "</Col4><Col6>Remarque " + QString::number(i) + "</Col6></UTILISATEUR>";
}

} // namespace ombrix::bench
