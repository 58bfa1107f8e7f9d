/*
 * Works out, without a window, what the photo dialog opens on, selects and writes back.
 * planOpening turns the grid's photo path and the remembered folder into a start folder and a
 * proposed name, and the two index functions then look for that photo among a folder's entries.
 * The setters change the board document and the grid in memory, so the caller has to save
 * afterwards. No state is kept between calls.
 */
#include "photos/PhotoDialogLogic.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "core/routines/TextFold.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/Utf8.h"

namespace ombrix::photos {

namespace {
QDomElement searchPicElement(const QDomDocument &doc)
{
    // With no such element, item(0) is a null node and the result a null element, which both
    // callers test. A QDomElement is a handle on the document's own node, so writing through it
    // changes the board.
    return doc.documentElement().isNull() ? QDomElement()
                                          : doc.elementsByTagName(QStringLiteral("SEARCH_PIC")).item(0).toElement();
}
} // namespace

QString drivePicDefault(const QDomDocument &doc)
{
    const QDomElement sp = searchPicElement(doc);
    return sp.isNull() ? QString() : persons::childText(sp, QStringLiteral("DrivePicDefault"));
}

void setDrivePicDefault(QDomDocument &doc, const QString &folder)
{
    QDomElement sp = searchPicElement(doc);
    if (sp.isNull()) {
        QDomElement root = doc.documentElement();
        if (root.isNull())
            return;
        // A new element goes under the first PARAMETRES below the root, or under the root itself.
        // Later calls find it again, so no second one is added.
        QDomElement parent = root.elementsByTagName(QStringLiteral("PARAMETRES")).item(0).toElement();
        if (parent.isNull())
            parent = root;
        sp = doc.createElement(QStringLiteral("SEARCH_PIC"));
        parent.appendChild(sp);
    }
    persons::setChildText(sp, QStringLiteral("DrivePicDefault"), folder);
}

QString withSeparator(const QString &folder)
{
    // Empty must stay empty: "/" would name the root folder and defeat the isEmpty tests in
    // planOpening.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

OpeningPlan planOpening(const QString &currentPhoto, const QString &drivePic, const QString &dataDir)
{
    OpeningPlan p;
    p.R = withSeparator(drivePic);
    p.P = withSeparator(Chemin_Fichier(currentPhoto));
    if (!p.P.isEmpty()) {
        p.S = p.P;
        const QString lower = currentPhoto.toLower();
        for (const char *ext : {".jpg", ".bmp", ".gif"})
            if (lower.contains(QLatin1String(ext)))
                p.nameBox = Change_Suffixe(Nom_Fichier(currentPhoto), QLatin1String(ext));
    } else {
        p.S = !p.R.isEmpty() ? p.R : dataDir;
    }
    // Only dataDir can still lack its separator here, since P and R received theirs above.
    p.S = withSeparator(p.S);
    return p;
}

QString matchForm(const QString &name)
{
    // Trimming comes first, otherwise outer spaces would turn into underscores and block a match.
    QString t = foldAccents(name.trimmed()).toLower();
    Tiret_Espace_to_Souligne(t);
    return t;
}

int preselectIndex(const QStringList &entries, const QString &currentPhoto)
{
    const QString key = matchForm(Nom_Fichier(currentPhoto));
    // Every text contains the empty text, so without this test a person with no photo would select
    // entry 0.
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (matchForm(entries[i]).contains(key))
            return i;
    return -1;
}

int folderMatchIndex(const QStringList &entries, const QString &gridPhoto)
{
    const QString name = Nom_Fichier(gridPhoto.trimmed());
    if (name.isEmpty())
        return -1;
    // The whole name must be equal here, unlike in preselectIndex: "IMG.JPG" finds "img.jpg" but
    // not "my img.jpg".
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString assignedPath(const QString &folder, const QString &nameBox)
{
    return withSeparator(folder) + nameBox.trimmed();
}

bool writePersonPhoto(FlexGridModel &grid, QDomDocument &doc, int row, const QString &path)
{
    grid.setTextMatrix(row, 4, path);
    QDomElement p = persons::recordOfRow(grid, row, doc);
    if (p.isNull())
        return false;
    // The cell is read back instead of reusing path, so the record holds the same text as the
    // grid.
    persons::setChildText(p, persons::colTag(4), grid.TextMatrix(row, 4));
    return true;
}

QString searchBoxText(int index, const QString &nom, const QString &prenom, const QString &current)
{
    switch (index) {
    case 0: return nom;
    case 1: return prenom;
    case 2: return nom + QLatin1Char(' ') + prenom;
    case 3: return prenom + QLatin1Char(' ') + nom;
    default: return current;
    }
}

QString dialogCaption(const QString &nom, const QString &prenom)
{
    return u("Sélection et retouche de la photographie pour ") + nom.toUpper() + QLatin1Char(' ') + prenom;
}

QString trashQuestion(const QString &path)
{
    return u("Voulez-vous vraiment mettre la photographie ") + path + u(" à la corbeille ?");
}

} // namespace ombrix::photos
