#include "photos/capture/CaptureLogic.h"

#include "core/routines/StringRoutines.h"
#include "persons/BoardPersons.h"
#include "photo/DIBSection.h"
#include "photo/JpegWriter.h"
#include "photos/search/PhotoListing.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "platform/VbError.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

namespace ombrix::photos::capture {

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
const QChar kNbsp(0x00A0);

QString propre(QString text)
{
    text = text.trimmed();
    Supprime_Accents(text);
    Supprime_Car_Interdits(text);
    return text.trimmed();
}
} // namespace

QString PersonEntry::text() const { return name + kNbsp + first; }

PersonEntry personEntry(const QString &name, const QString &first)
{
    PersonEntry e;
    e.name = name.toUpper();
    e.first = first.left(1).toUpper() + first.mid(1).toLower();
    return e;
}

QVector<PersonEntry> personList(const FlexGridModel &grid)
{
    QVector<PersonEntry> list;
    for (int row = 1; row < grid.Rows(); ++row)
        list << personEntry(grid.TextMatrix(row, 0), grid.TextMatrix(row, 1));
    return list;
}

void PersonWalk::select(int position)
{
    m_index = position;
    if (position >= 0 && position < m_entries.size()) {
        m_name = m_entries[position].name;
        m_first = m_entries[position].first;
    }
}

void PersonWalk::fillFromText(const QString &text)
{
    const int at = find(text);
    if (at >= 0) {
        m_name = m_entries[at].name;
        m_first = m_entries[at].first;
        return;
    }
    const int cut = text.indexOf(kNbsp);
    if (cut < 0) {
        m_name = text; // the first-name box keeps its text
        return;
    }
    m_name = text.left(cut);
    m_first = text.mid(cut + 1);
}

void PersonWalk::typed(const QString &text)
{
    if (m_automatic) {
        m_index = find(text);
        fillFromText(text);
    } else {
        m_name.clear();
        m_first.clear();
    }
}

void PersonWalk::setMode(bool automatic, const QString &personText)
{
    m_automatic = automatic;
    if (automatic)
        m_index = find(personText);
    fillFromText(personText);
}

bool PersonWalk::advance()
{
    if (!m_automatic)
        return true;
    if (m_index + 1 < m_entries.size()) {
        select(m_index + 1);
        return true;
    }
    m_index = m_entries.size(); // past the end: every further photo says so again
    return false;
}

int PersonWalk::find(const QString &text) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].text() == text)
            return i;
    return -1;
}

int PersonWalk::findPerson(const QString &name, const QString &first) const
{
    const QString n = name.trimmed(), f = first.trimmed();
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name.trimmed().compare(n, Qt::CaseInsensitive) == 0
            && m_entries[i].first.trimmed().compare(f, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString listEnd() { return S("Vous êtes arrivés à la fin de votre liste de personnes."); }

QString photoFileName(const QString &folder, const QString &nameBox, const QString &firstBox, QString *refusal)
{
    const QString name = propre(nameBox);
    const QString first = propre(firstBox);
    QString base = name;
    if (!first.isEmpty())
        base += QLatin1Char(' ') + first;
    base = base.trimmed();
    // "." and ".." name folders, not files; a name made of dots only is refused too.
    if (base.isEmpty() || base.count(QLatin1Char('.')) == base.size()) {
        if (refusal)
            *refusal = S("Le nom « %1 » ne peut pas servir de nom de fichier.").arg((nameBox + QLatin1Char(' ') + firstBox).trimmed());
        return QString();
    }
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + base + QStringLiteral(".jpg");
}

int jpegQuality(int sliderCode)
{
    if (sliderCode < 3)
        return 100;
    return std::min(sliderCode, 100);
}

void saveJpeg(const QImage &picture, const QString &path, int sliderCode)
{
    photo::cDIBSection section;
    section.CreateFromPicture(picture);
    if (!section.hDib())
        throw VbError(7, S("Mémoire insuffisante"));
    photo::SaveDIB_to_JPG(section, path, jpegQuality(sliderCode));
}

bool storePersonPhoto(QDomDocument &doc, const PersonWalk &walk, const QString &name, const QString &first,
                           const QString &path)
{
    if (walk.findPerson(name, first) < 0)
        return false;
    const QString key = name.trimmed() + QLatin1Char('*') + first.trimmed();
    for (const QDomElement &p : persons::personElements(doc)) {
        if (p.attribute(persons::keyAttribute()).compare(key, Qt::CaseInsensitive) == 0) {
            persons::personChild(p, 4);
            persons::setChildText(p, persons::colTag(4), path);
            return true;
        }
    }
    return false;
}

QString initialSaveFolder(const QString &iniPath, const QString &key, const QString &dataFolder)
{
    const QString stored = LireINI(iniPath, QStringLiteral("File"), key).trimmed();
    if (stored.isEmpty() || !QFileInfo(stored).isDir())
        return dataFolder;
    return stored;
}

QStringList Lister_Fichiers_Dossier(const QString &folder, int maxFolders, int maxFiles)
{
    ListingOptions o;
    o.folder = folder;
    o.maxSubFolders = maxFolders;
    o.maxFiles = maxFiles;
    PassCounters counters;
    QVector<PhotoFile> found;
    QString f = folder;
    FindFiles_in_DIR(f, QStringLiteral("*"), counters, o, found);
    QStringList names;
    for (const PhotoFile &p : found)
        names << p.shownName();
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&c](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
    return names;
}

QStringList listFolderPhotos(const QString &folder) { return folderFiles(folder, QStringLiteral("*.jpg;*.bmp;*.gif")); }

SearchPicOptions searchOptions(const QString &folder, int precision, int precisionMax)
{
    SearchPicOptions o;
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    for (const QString &name : listFolderPhotos(folder))
        o.files.append(PhotoFile{name, dir});
    o.precision = precision;
    o.precisionMax = precisionMax;
    o.respectCase = false;
    o.respectAccents = false;
    o.erase = false;
    return o;
}

QString removalQuestion(const QString &folder)
{
    return S("Le dossier :\n") + folder.trimmed() + S("\n contient des fichiers.\nVoulez-vous tout de même supprimer ce dossier ?\n")
           + S("ATTENTION ! cette action est irréversible.");
}

} // namespace ombrix::photos::capture
