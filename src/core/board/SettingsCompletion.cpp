// The settings groups of a board made whole before a window reads them: the board is compared with
// the document of a new board of the same columns, built with the built-in values, and whatever the
// board lacks is copied from it.
#include "core/board/BoardDocument.h"
#include "core/board/TagIndex.h"
#include "platform/files/ProgramFolder.h"

#include <QHash>

namespace ombrix {

namespace {

class SettingsCompletion {
public:
    SettingsCompletion(QDomDocument &doc, const QDomDocument &reference, const QHash<QString, QString> &ownValues)
        : m_doc(doc), m_index(doc), m_reference(reference), m_own(ownValues)
    {
    }

    int added() const { return m_added; }

    // The reference's settings groups in document order; those named in `groups` are completed, the
    // others only counted, so that positions in the whole document stay those of the reference.
    void run(const QStringList &groups)
    {
        const QDomElement refParams = m_reference.documentElement().firstChildElement(QStringLiteral("PARAMETRES"));
        for (QDomElement g = refParams.firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
            const QString tag = g.tagName();
            const int position = m_seen[tag]++;
            if (!groups.contains(tag)) {
                countInside(g);
                continue;
            }
            QDomElement own = m_index.element(tag, position);
            if (own.isNull())
                own = create(g, parametres());
            else
                addAttributes(g, own);
            if (own.isNull()) {
                countInside(g);
                continue;
            }
            walk(g, own);
        }
    }

private:
    // The board's first PARAMETRES, made when the board has none.
    QDomElement parametres()
    {
        QDomElement p = m_index.element(QStringLiteral("PARAMETRES"));
        if (!p.isNull())
            return p;
        QDomElement root = m_doc.documentElement();
        if (root.isNull())
            return {};
        p = m_doc.createElement(QStringLiteral("PARAMETRES"));
        root.insertBefore(p, root.firstChild());
        m_index.invalidate(); // placed before the persons, not at the end
        ++m_added;
        return p;
    }

    // The children of the reference element `ref` matched one by one in the board's `own`.
    void walk(const QDomElement &ref, QDomElement own)
    {
        // The children of a repeated element (a column, a sort level, a font) are read within it;
        // every other element by its position among the elements of its name in the document.
        const bool withinParent = m_referenceIndex.count(ref.tagName()) > 1;
        QHash<QString, int> inParent;
        for (QDomElement c = ref.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString tag = c.tagName();
            const int position = m_seen[tag]++;
            const int local = inParent[tag]++;
            QDomElement match = withinParent ? nthChild(own, tag, local) : m_index.element(tag, position);
            if (match.isNull())
                match = create(c, own);
            else
                addAttributes(c, match);
            walk(c, match);
        }
    }

    static QDomElement nthChild(const QDomElement &parent, const QString &tag, int n)
    {
        for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
            if (n-- == 0)
                return e;
        return {};
    }

    // A copy of `ref` without its child elements (its attributes and text) appended to `parent`.
    QDomElement create(const QDomElement &ref, QDomElement parent)
    {
        if (parent.isNull())
            return {};
        QDomElement e = m_doc.importNode(ref, false).toElement();
        const auto own = m_own.constFind(ref.tagName());
        if (own != m_own.constEnd() && ref.firstChildElement().isNull()) {
            if (!own->isEmpty())
                e.appendChild(m_doc.createTextNode(*own));
        } else {
            for (QDomNode n = ref.firstChild(); !n.isNull(); n = n.nextSibling())
                if (!n.isElement())
                    e.appendChild(m_doc.importNode(n, true));
        }
        parent.appendChild(e);
        m_index.appended(e);
        ++m_added;
        return e;
    }

    void addAttributes(const QDomElement &ref, QDomElement own)
    {
        const QDomNamedNodeMap attrs = ref.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            if (!own.hasAttribute(a.name())) {
                own.setAttribute(a.name(), a.value());
                ++m_added;
            }
        }
    }

    void countInside(const QDomElement &ref)
    {
        for (QDomElement c = ref.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            ++m_seen[c.tagName()];
            countInside(c);
        }
    }

    QDomDocument &m_doc;
    TagIndex m_index;
    const QDomDocument &m_reference;
    const QHash<QString, QString> &m_own;
    TagIndex m_referenceIndex{m_reference};
    QHash<QString, int> m_seen; // reference elements passed, by name
    int m_added = 0;
};

bool lacksPrinterSetUp(const QDomDocument &doc)
{
    for (const char *tag : {"PRINTConfiguration", "PRINTDeviceName", "PRINTQuality", "PRINTPaperSize", "PRINTCopies"})
        if (!xmlExists(doc, QLatin1String(tag)))
            return true;
    return false;
}

} // namespace

SettingsDefaults SettingsDefaults::ofProgram(const QString &dataFolder)
{
    SettingsDefaults d;
    d.dataFolder = dataFolder;
    d.programFolder = ProgramFolder::path();
    d.printer = [] { return currentPrinter(); };
    return d;
}

int completeWindowSettings(QDomDocument &doc, const WindowSettings &window, const std::function<void()> &save)
{
    const QStringList &groups = window.groups;
    const SettingsDefaults &defaults = window.defaults;
    if (doc.documentElement().isNull() || groups.isEmpty())
        return 0; // an empty document is not a board

    // A new board of the same columns: the titles of its COL elements in the grid columns they
    // stand for (the hidden grid column 5 has none).
    const int columns = xmlCount(doc, QStringLiteral("COL"));
    NewBoardInputs in;
    in.freeColumnCount = qMax(columns - 3, 0);
    for (int k = 0; k < columns; ++k) {
        if (k == 5)
            in.gridTitles << QString();
        in.gridTitles << xmlElement(doc, QStringLiteral("COL"), k).attribute(QStringLiteral("NameCOL"));
    }
    in.builtInOnly = true;
    in.dataFolder = defaults.dataFolder;
    in.programFolder = defaults.programFolder;
    while (in.programFolder.size() > 1 && in.programFolder.endsWith(QLatin1Char('/')))
        in.programFolder.chop(1);
    in.today = QDate::currentDate();
    if (groups.contains(QStringLiteral("PRINT")) && defaults.printer && lacksPrinterSetUp(doc))
        in.printer = defaults.printer();
    const QDomDocument reference = buildBoardDocument(in);

    SettingsCompletion completion(doc, reference, window.ownValues);
    completion.run(groups);
    if (completion.added() > 0 && save)
        save();
    return completion.added();
}

} // namespace ombrix
