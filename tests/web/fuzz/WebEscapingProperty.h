#pragma once
// The property of the web writer's escaping, whatever the values of a person, a column or a setting:
// no value ever yields markup, and no link goes anywhere but an http, https or mailto address.
//
// The pages written from the values have the very tags and attributes of the pages written from the
// same values with every character that could make markup (< > " & ') replaced by a letter: a value
// that opened a tag or left its attribute would show as a difference. Every "&" starts an entity;
// every link is an http, https or mailto address, or the pop-up script that the writer makes around
// an http, https or picture address, its string closed where the writer closes it.
#include <QRegularExpression>
#include <QStringList>

#include "platform/grid/FlexGrid.h"
#include "platform/xml/Win1252.h"
#include "outputs/web/WebPages.h"
#include "outputs/web/WebState.h"

namespace webtest {

// The values: name, first name, two free columns, the e-mail column, the names' font face, the
// e-mail subject, a field's introduction, the title, the size of the names.
struct WebValues {
    QStringList v;
    quint16 flags = 0;
    QString at(int i) const { return v.value(i); }
};

// Splits a fuzzing input: two bytes of flags, then values separated by NUL bytes.
inline WebValues webValuesOf(const QByteArray &input)
{
    WebValues w;
    if (input.size() >= 2)
        w.flags = quint16(quint8(input[0]) | (quint8(input[1]) << 8));
    for (const QByteArray &piece : input.mid(2).split('\0'))
        w.v << QString::fromUtf8(piece);
    return w;
}

// The pieces of page the writers make from the values: the title, the name cell and the label cells.
inline QString webPiecesOf(const WebValues &w)
{
    using namespace ombrix::web;
    const quint16 f = w.flags;
    WebExportSettings s;
    s.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"), QStringLiteral("Fonction"),
                     QStringLiteral("Photo"), QStringLiteral("Courriel")};
    s.flgNameCol = {{QStringLiteral("Service"), w.at(7), QStringLiteral("\u00FE")},
                    {QStringLiteral("Fonction"), QString(), QStringLiteral("\u00FE")},
                    {QStringLiteral("Courriel"), QString(), (f & 0x1000) ? QStringLiteral("q") : QStringLiteral("\u00FE")}};
    s.chkRef = {int(f & 1), int((f >> 1) & 1), int((f >> 2) & 1), int((f >> 3) & 1), int((f >> 4) & 1)};
    s.optLink = (f >> 5) & 1;
    s.cboLink = {int((f >> 6) & 3), int((f >> 8) & 3)};
    s.chkInfoBulle = (f >> 10) & 1;
    s.chkTextIntro = (f >> 11) & 1;
    s.txtSujet = w.at(6);
    s.txtTitre = w.at(8);
    s.lblFont[1] = w.at(5) + QStringLiteral(" ; ") + (w.at(9).isEmpty() ? QStringLiteral("10") : w.at(9))
                   + QStringLiteral(" ; Gras italique");
    ombrix::FlexGridModel grid;
    grid.setCols(7);
    grid.setRows(2);
    const int cols[] = {0, 1, 2, 3, 6};
    for (int i = 0; i < 5; ++i)
        grid.setTextMatrix(1, cols[i], w.at(i));
    const WebGeneratorState st = fillWebState(s);
    const QStringList entries{w.at(2)};
    WebSiteFiles files(QStringLiteral("/nonexistent"));
    PageNames pages;
    WebPageContext c(s, st, grid, entries, files, pages);
    c.K = 2;
    c.N = 3;
    c.names = ombrix::persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
    c.page.line(htmlTitle(s.txtTitre));
    HTML_Cellule_Nom(c, 1);
    HTML_Cellule_Libelle(c, 1, 0);
    HTML_Cellule_Libelle(c, 1, 1);
    return c.page.text();
}

struct Tag {
    QString name;
    QStringList attributes; // names, in order
    QStringList values;     // entity-decoded
};

inline QString decodeEntities(const QString &s)
{
    QString out = s;
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&nbsp;"), QStringLiteral("\u00A0"));
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

// Whether every "&" of a text starts an entity of the writer's.
inline bool entitiesWhole(const QString &s)
{
    static const QRegularExpression entity(QStringLiteral("^&(amp|lt|gt|quot|nbsp|#[0-9]+);"));
    for (qsizetype i = s.indexOf(u'&'); i >= 0; i = s.indexOf(u'&', i + 1))
        if (!entity.match(QStringView(s).mid(i)).hasMatch())
            return false;
    return true;
}

// The tags of a page piece; false when it is not made of text and well-formed tags.
inline bool tagsOf(const QString &html, QList<Tag> &tags)
{
    static const QRegularExpression tag(
        QStringLiteral("\\G<(/?[A-Za-z][A-Za-z0-9]*)((?:\\s+[A-Za-z-]+=\"[^\"]*\")*)\\s*>"));
    static const QRegularExpression attribute(QStringLiteral("([A-Za-z-]+)=\"([^\"]*)\""));
    qsizetype pos = 0;
    while (pos < html.size()) {
        const qsizetype lt = html.indexOf(u'<', pos);
        const QString text = html.mid(pos, (lt < 0 ? html.size() : lt) - pos);
        if (text.contains(u'>') || !entitiesWhole(text))
            return false;
        if (lt < 0)
            break;
        const QRegularExpressionMatch m = tag.match(html, lt);
        if (!m.hasMatch())
            return false;
        Tag t{m.captured(1).toLower(), {}, {}};
        for (auto it = attribute.globalMatch(m.captured(2)); it.hasNext();) {
            const QRegularExpressionMatch a = it.next();
            if (!entitiesWhole(a.captured(2)))
                return false;
            t.attributes << a.captured(1).toLower();
            t.values << decodeEntities(a.captured(2));
        }
        tags << t;
        pos = m.capturedEnd();
    }
    return true;
}

inline bool webAddress(const QString &url)
{
    const QString low = url.toLower();
    return low.startsWith(QLatin1String("http://")) || low.startsWith(QLatin1String("https://"));
}

// Whether a link (its href, entities decoded) is one the writer may make.
inline bool allowedLink(const QString &href)
{
    if (webAddress(href) || href.startsWith(QLatin1String("mailto:")))
        return true;
    static const QString popup = QStringLiteral("javascript:na_open_window('win', '");
    if (!href.startsWith(popup))
        return false;
    // The browser decodes the percent signs of the script, then runs it.
    const QString script = QString::fromUtf8(QByteArray::fromPercentEncoding(href.mid(popup.size()).toUtf8()));
    QString value;
    qsizetype i = 0;
    for (; i < script.size(); ++i) {
        const QChar c = script[i];
        if (c == u'\\' && i + 1 < script.size()) {
            value += script[++i];
            continue;
        }
        if (c == u'\'')
            break;
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            return false;
        value += c;
    }
    static const QRegularExpression rest(QStringLiteral("^', 0, 0, 800, 600, [0-9, ]+\\)$"));
    return i < script.size() && rest.match(QStringView(script).mid(i)).hasMatch()
           && (webAddress(value) || value.startsWith(QLatin1String("ombrix_images/")));
}

// Returns false when the property is broken for the input.
inline bool webEscapingProperty(const QByteArray &input)
{
    WebValues w = webValuesOf(input);
    QList<Tag> tags, neutralTags;
    if (!tagsOf(webPiecesOf(w), tags))
        return false;
    for (QString &value : w.v)
        for (QChar &c : value)
            if (c == u'<' || c == u'>' || c == u'"' || c == u'&' || c == u'\'')
                c = u'x';
    if (!tagsOf(webPiecesOf(w), neutralTags) || tags.size() != neutralTags.size())
        return false;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const Tag &t = tags[i];
        if (t.name != neutralTags[i].name || t.attributes != neutralTags[i].attributes)
            return false;
        for (qsizetype a = 0; a < t.attributes.size(); ++a)
            if ((t.attributes[a] == u"href" && !allowedLink(t.values[a]))
                || (t.attributes[a] == u"src" && !t.values[a].startsWith(QLatin1String("ombrix_images/"))))
                return false;
    }
    return true;
}

} // namespace webtest
