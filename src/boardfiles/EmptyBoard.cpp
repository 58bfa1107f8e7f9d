/*
 * Turns the file name and column names a user typed into the document of a new board without
 * persons. The document is first built with two free columns; further columns are appended, then
 * the names are written by position. Each name goes into the main column list and into the PRINT,
 * PDF and HTML lists, which must stay in the same order because one position serves all four.
 */
#include "boardfiles/EmptyBoard.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "persons/BoardPersons.h"
#include "platform/xml/Utf8.h"


namespace ombrix::import {

namespace {
QDomElement firstOf(const QDomDocument &doc, const char *tag)
{
    // Searches the whole document; a tag that is absent gives a null element, which callers can
    // test.
    return doc.elementsByTagName(QLatin1String(tag)).item(0).toElement();
}

QVector<QDomElement> childrenNamed(const QDomElement &parent, const QString &tag)
{
    QVector<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        out.append(e);
    return out;
}

void appendFamilyColumn(QDomDocument &doc, const char *family, const QString &name)
{
    const QString p = QLatin1String(family);
    QDomElement filtre = firstOf(doc, (p + QStringLiteral("Filtre")).toLatin1().constData());
    if (filtre.isNull())
        return;
    QDomElement c = appendElementWithAttribute(filtre, p + QStringLiteral("COL"), p + QStringLiteral("NameCOL"), name);
    appendElement(c, p + QStringLiteral("CheckedCOL"), u("þ"));
    appendElement(c, p + QStringLiteral("TextIntro"));
}

void renameFamilyColumn(QDomDocument &doc, const char *family, int position, const QString &name)
{
    const QString p = QLatin1String(family);
    const QDomElement filtre = firstOf(doc, (p + QStringLiteral("Filtre")).toLatin1().constData());
    const QVector<QDomElement> cols = childrenNamed(filtre, p + QStringLiteral("COL"));
    // The copied QDomElement still refers to the same node, so the document itself changes. A
    // position past the family's end is ignored.
    if (position < cols.size())
        QDomElement(cols[position]).setAttribute(p + QStringLiteral("NameCOL"), name);
}
} // namespace

void addColumnDefinition(QDomDocument &doc, const QString &name)
{
    QDomElement col = appendElementWithAttribute(firstOf(doc, "COLONNES"), QStringLiteral("COL"), QStringLiteral("NameCOL"), name);
    appendElement(col, QStringLiteral("CheckedCOL"), u("þ"));
    appendElement(col, QStringLiteral("WidthCOL"), QStringLiteral("1500"));
    appendElement(col, QStringLiteral("SaisieCOL"));
    appendFamilyColumn(doc, "PRINT", name);
    appendFamilyColumn(doc, "PDF", name);
    appendFamilyColumn(doc, "HTML", name);
    // Every column has its value order, so that no order points at a missing element.
    QDomElement hierarchie = firstOf(doc, "HIERARCHIE");
    if (!hierarchie.isNull())
        appendElementWithAttribute(hierarchie, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), QString());
}

QString boardBaseName(const QString &typed)
{
    QString base = Nom_Sans_Extension(typed);
    Supprime_Car_Interdits(base);
    // Blanks alone count as no name; otherwise the blanks around the name are kept.
    if (base.trimmed().isEmpty())
        return QString();
    return base;
}

QStringList columnNameList(const QString &text)
{
    const QStringList defaults = {u("Colonne n°3"), u("Colonne n°4")};
    if (text.trimmed().isEmpty())
        return defaults;
    QStringList names = columnNameLines(text);
    if (names.isEmpty())
        return defaults;
    // At least two names come back: "Classe" alone gives "Classe" and "Colonne n°4".
    if (names.size() == 1)
        names.append(defaults.at(1));
    return names;
}

QDomDocument emptyBoardDocument(const NewBoardInputs &inputs, const QStringList &namesIn)
{
    NewBoardInputs in = inputs;
    // The caller's titles and column count are overridden, so the positions computed below hold
    // for any input.
    in.gridTitles = QStringList();
    in.freeColumnCount = 2;
    QDomDocument doc = buildBoardDocument(in);
    QStringList names = namesIn;
    while (names.size() < 2)
        names.append(names.isEmpty() ? u("Colonne n°3") : u("Colonne n°4"));

    // Must run before the columns are listed below, as that list does not grow with the document.
    for (int i = 2; i < names.size(); ++i)
        addColumnDefinition(doc, names[i]);

    const QVector<QDomElement> cols = persons::colElements(doc);
    for (int i = 0; i < names.size(); ++i) {
        // Position 4, the photo's, is skipped: names 0 and 1 go to 2 and 3, names 2 and 3 to 5 and
        // 6.
        const int position = i <= 1 ? i + 2 : i + 3;
        if (position < cols.size())
            QDomElement(cols[position]).setAttribute(QStringLiteral("NameCOL"), names[i]);
        renameFamilyColumn(doc, "PRINT", position, names[i]);
        renameFamilyColumn(doc, "PDF", position, names[i]);
        renameFamilyColumn(doc, "HTML", position, names[i]);
    }
    return doc;
}

} // namespace ombrix::import
