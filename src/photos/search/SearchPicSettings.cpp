#include "photos/search/SearchPicSettings.h"

#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"

#include <QDomElement>

namespace ombrix::photos {

namespace SearchPic {
QString checkedTag(int n) { return QStringLiteral("PhotoDefaut_Checked_%1").arg(n); }
QString columnTag(int n) { return QStringLiteral("PhotoDefaut_Colonne_%1").arg(n); }
QString tagText(int n) { return QStringLiteral("PhotoDefaut_Texte_%1").arg(n); }
QString pathTag(int n)
{
    static const char *tags[] = {"Path_PhotoDefaut_Man", "Path_PhotoDefaut_Woman", "Path_PhotoDefaut_Unknown"};
    return QLatin1String(tags[qBound(0, n, 2)]);
}
QString fallbackName(int n)
{
    static const char *names[] = {"silhouette_homme.jpg", "silhouette_femme.jpg", "absent.jpg"};
    return QLatin1String(names[qBound(0, n, 2)]);
}
} // namespace SearchPic

namespace {
QDomElement family(const QDomDocument &doc) { return xmlElement(doc, QStringLiteral("SEARCH_PIC")); }
} // namespace

QString readSearchPic(const QDomDocument &doc, const QString &tag)
{
    const QDomElement f = family(doc);
    if (f.isNull())
        return QString();
    return domText(f.firstChildElement(tag));
}

bool writeSearchPic(QDomDocument &doc, const QString &tag, const QString &value)
{
    QDomElement f = family(doc);
    if (f.isNull())
        return false;
    QDomElement e = f.firstChildElement(tag);
    if (e.isNull())
        appendElement(f, tag, value);
    else if (domText(e) != value)
        setDomText(e, value);
    return true;
}

int numberAtStart(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 v = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
        v = qMin<qint64>(v * 10 + (t[i].unicode() - '0'), 1000000000);
    return int(negative ? -v : v);
}

bool readWholeNumber(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

QString repairDefaultPhoto(QDomDocument &doc, int n, const QString &programFolder)
{
    QString path = readSearchPic(doc, SearchPic::pathTag(n));
    if (path.isEmpty() || !FileExists(path)) {
        path = programFolder + SearchPic::fallbackName(n);
        writeSearchPic(doc, SearchPic::pathTag(n), path);
    }
    return path;
}

} // namespace ombrix::photos
