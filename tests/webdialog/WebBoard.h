#pragma once
// A new board's document (as the program builds it) with three free columns, kept in a temporary
// folder with its settings file and data folder, and saved there on request.
#include "../support/BoardFile.h"
#include "core/board/BoardDocument.h"
#include "outputs/web/dialog/WebSettings.h"

#include <QDir>
#include <QDomDocument>

namespace webfixture {

struct WebBoard : ombrix::testsupport::BoardFile {
    QString data;

    WebBoard()
    {
        ombrix::NewBoardInputs in;
        in.freeColumnCount = 3;
        // Grid column 5 is the hidden sort key.
        in.gridTitles = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                         QStringLiteral("Ville"), QStringLiteral("Photo"), QString(), QStringLiteral("Email")};
        in.iniPath = ini;
        data = dir.filePath(QStringLiteral("donnees"));
        QDir().mkpath(data);
        in.dataFolder = data + QLatin1Char('/');
        in.programFolder = QStringLiteral("/opt/ombrix");
        in.today = QDate(2026, 12, 12);
        doc = ombrix::buildBoardDocument(in);
    }
    ombrix::web::WebBoardContext context()
    {
        return contextWith<ombrix::web::WebBoardContext>(data);
    }
    QDomElement el(const QString &tag, int n = 0) const
    {
        return doc.elementsByTagName(tag).item(n).toElement();
    }
    void remove(const QString &tag)
    {
        QDomNodeList l = doc.elementsByTagName(tag);
        while (l.size() > 0) {
            QDomNode n = l.item(0);
            n.parentNode().removeChild(n);
            l = doc.elementsByTagName(tag);
        }
    }
    void setText(const QString &tag, const QString &text, int n = 0)
    {
        QDomElement e = el(tag, n);
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        if (!text.isEmpty())
            e.appendChild(doc.createTextNode(text));
    }
};

} // namespace webfixture
