/*
 * Turns a grid of persons and a taken picture into a named JPEG file and a record that points to
 * it. Grid rows become entries that the walk steps through, holding the list position and the two
 * name boxes together. The box texts, once cleaned, give the file name, and the photo paths in the
 * records decide whether that name may be used. Choosing the name, writing the picture and storing
 * the path are separate calls, so their order is the caller's task. The remaining functions list
 * the save folder and prepare the photo search.
 */
#include "photos/capture/CaptureLogic.h"

#include "core/routines/StringRoutines.h"
#include "persons/BoardPersons.h"
#include "persons/Namesakes.h"
#include "photos/picture/DIBSection.h"
#include "photos/picture/JpegWriter.h"
#include "photos/search/PhotoListing.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/Utf8.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ombrix::photos::capture {

namespace {
// Separates name and first name in an entry's text; ordinary spaces can occur inside either, so
// they could not mark the cut.
const QChar kNbsp(0x00A0);

// Trims a second time because removing characters can leave a space at either end.
QString propre(QString text)
{
    text = text.trimmed();
    Supprime_Accents(text);
    Supprime_Car_Interdits(text);
    return text.trimmed();
}
} // namespace

QString PersonEntry::text() const { return name + kNbsp + first + apart; }

PersonEntry personEntry(const QString &name, const QString &first)
{
    PersonEntry e;
    e.name = name.toUpper();
    e.first = first.left(1).toUpper() + first.mid(1); // "Lucas Pierre" stays so, never "Lucas pierre"
    return e;
}

QVector<PersonEntry> personList(const FlexGridModel &grid)
{
    QVector<PersonEntry> list;
    // The free columns (the class, the notes ...) that may tell persons of one name apart.
    QVector<int> free;
    QStringList titles;
    // Columns 0 and 1 already form the name, and 4 and 5 are passed over. Each title is added
    // together with its column number, so titles and the values gathered below keep the same
    // order.
    for (int c = 2; c < grid.Cols(); ++c)
        if (c != 4 && c != 5) {
            free << c;
            titles << grid.TextMatrix(0, c);
        }
    QVector<persons::NamedPerson> named;
    // Row 0 holds the column titles, so a grid with nothing else gives an empty list.
    for (int row = 1; row < grid.Rows(); ++row) {
        PersonEntry e = personEntry(grid.TextMatrix(row, 0), grid.TextMatrix(row, 1));
        e.row = row;
        list << e;
        persons::NamedPerson p{e.name + QLatin1Char(' ') + e.first, {}, row};
        for (int c : free)
            p.values << grid.TextMatrix(row, c);
        named << p;
    }
    // The names are cut off by length, which relies on the texts coming back in the same order and
    // starting with the name given. "LOREM Anna (ligne 107)" leaves " (ligne 107)", its leading
    // space included.
    const QStringList shown = persons::namesApart(named, titles);
    for (int i = 0; i < list.size(); ++i)
        list[i].apart = shown[i].mid(named[i].name.size());
    return list;
}

// The position is stored even when it is outside the list; the name boxes then keep their
// contents.
void PersonWalk::select(int position)
{
    m_index = position;
    if (position >= 0 && position < m_entries.size()) {
        m_name = m_entries[position].name;
        m_first = m_entries[position].first;
    }
}

// Looks for a whole entry before cutting the text. Cutting a listed text would carry the part that
// tells namesakes apart into the first name, and would split a name that itself holds a
// non-breaking space.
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
        // A text that matches no entry sets the position to -1, so the next advance goes to entry
        // 0.
        m_index = find(text);
        fillFromText(text);
    } else {
        m_name.clear();
        m_first.clear();
    }
}

void PersonWalk::setMode(bool automatic, const QString &personText, int boxPosition)
{
    m_automatic = automatic;
    const bool shown = boxPosition >= 0 && boxPosition < m_entries.size() && m_entries[boxPosition].text() == personText;
    // Manual mode leaves the position where it was, and personOf still consults it there.
    if (automatic)
        m_index = shown ? boxPosition : find(personText);
    if (shown) {
        m_name = m_entries[boxPosition].name;
        m_first = m_entries[boxPosition].first;
    } else {
        fillFromText(personText);
    }
}

bool PersonWalk::advance()
{
    if (!m_automatic)
        return true;
    // With 3 entries, advancing from position 2 sets it to 3 and returns false; further calls set
    // 3 again, so the position does not run on.
    if (m_index + 1 < m_entries.size()) {
        select(m_index + 1);
        return true;
    }
    m_index = m_entries.size(); // past the end: every further photo says so again
    return false;
}

// Of several entries with the same text the first is returned; letter case counts here, unlike in
// personOf.
int PersonWalk::find(const QString &text) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].text() == text)
            return i;
    return -1;
}

int PersonWalk::personOf(const QString &name, const QString &first) const
{
    const QString n = name.trimmed(), f = first.trimmed();
    const auto hers = [&](int i) {
        return m_entries[i].name.trimmed().compare(n, Qt::CaseInsensitive) == 0
               && m_entries[i].first.trimmed().compare(f, Qt::CaseInsensitive) == 0;
    };
    // Past the end of the list the name boxes keep the last person.
    const int walked = std::min(m_index, int(m_entries.size()) - 1);
    // The walk's person comes first, which settles the choice between namesakes. An empty list
    // makes the position -1 and skips this test.
    if (walked >= 0 && hers(walked))
        return walked;
    int found = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!hers(i))
            continue;
        if (found >= 0)
            return -1; // two persons of that name: the photo cannot tell whose it is
        found = i;
    }
    return found;
}

QString listEnd() { return u("Vous êtes arrivés à la fin de votre liste de personnes."); }

QString photoFileName(const QString &folder, const QString &nameBox, const QString &firstBox, QString *refusal)
{
    const QString name = propre(nameBox);
    const QString first = propre(firstBox);
    QString base = name;
    if (!first.isEmpty())
        base += QLatin1Char(' ') + first;
    // When cleaning empties the name but not the first name, the base starts with the joining
    // space, and this trim turns " Anna" into "Anna".
    base = base.trimmed();
    // "." and ".." name folders, not files; a name made of dots only is refused too.
    if (base.isEmpty() || base.count(QLatin1Char('.')) == base.size()) {
        // The message quotes the boxes as typed, since the cleaned name may have nothing left to
        // show. A null refusal pointer is accepted.
        if (refusal)
            *refusal = u("Le nom « %1 » ne peut pas servir de nom de fichier.").arg((nameBox + QLatin1Char(' ') + firstBox).trimmed());
        return QString();
    }
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + base + QStringLiteral(".jpg");
}

// For example, 2 gives 100, 3 gives 3 and 150 gives 100.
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
    // Without a bitmap the error is thrown before the file writer is called.
    if (!section.hDib())
        throw VbError(7, u("Mémoire insuffisante"));
    photo::SaveDIB_to_JPG(section, path, jpegQuality(sliderCode));
}

namespace {
// The file name of a stored photo path, written with "/" or "\".
QString storedFileName(const QString &path)
{
    // With no separator both searches give -1, so the cut starts at 0 and the whole text is the
    // name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// True when a stored photo path names the file `file`, which exists: the same file however the path
// is written (a doubled "/", a link, "." or "..").
bool namesFile(const QString &stored, const QString &file)
{
    // Comparing the file names first spares a disk lookup for records whose photo has another
    // name.
    const QString path = stored.trimmed();
    if (path.isEmpty() || storedFileName(path).compare(QFileInfo(file).fileName(), Qt::CaseInsensitive) != 0)
        return false;
    const QFileInfo a(path);
    // The existence test is needed because canonicalFilePath is empty for a missing file, so two
    // missing files would compare equal.
    return a.exists() && a.canonicalFilePath() == QFileInfo(file).canonicalFilePath();
}

// 1 when `name` is `first` ("NOM Prénom.jpg"), n when it is that name with " (n)" before ".jpg" (n
// from 2), 0 otherwise; letter case aside.
int nameNumber(const QString &name, const QString &first)
{
    if (name.compare(first, Qt::CaseInsensitive) == 0)
        return 1;
    const QString stem = first.chopped(4) + QStringLiteral(" (");
    if (!name.startsWith(stem, Qt::CaseInsensitive) || !name.endsWith(QStringLiteral(").jpg"), Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    // The 5 is the length of ").jpg". For "LOREM Anna (12).jpg" the stem has 12 characters of 19,
    // which leaves the 2 characters "12". An empty or non-numeric middle fails the conversion and
    // gives 0.
    const int n = name.mid(stem.size(), name.size() - stem.size() - 5).toInt(&ok);
    return ok && n >= 2 ? n : 0;
}

// True when another record than `own` has `file` as its photo.
bool anotherPersonsPhoto(const QDomDocument &doc, const QDomElement &own, const QString &file)
{
    // Records are compared as nodes, not by content, so a namesake's record still counts as
    // another one. A null own record excludes nobody.
    for (const QDomElement &p : persons::personElements(doc))
        if (p != own && namesFile(persons::personCell(p, 4), file))
            return true;
    return false;
}
} // namespace

QString personPhotoFile(const QString &folder, const QString &nameBox, const QString &firstBox,
                        const QDomDocument &doc, const QDomElement &own, QString *refusal)
{
    // On an empty result the refusal has already been set by photoFileName.
    const QString first = photoFileName(folder, nameBox, firstBox, refusal);
    if (first.isEmpty())
        return first;
    const QString stem = first.chopped(4); // without ".jpg"
    const QString ownPhoto = own.isNull() ? QString() : persons::personCell(own, 4).trimmed();
    constexpr int kLast = 9999;
    const auto nth = [&](int n) { return n == 1 ? first : stem + QStringLiteral(" (%1).jpg").arg(n); };
    // A retake: her own photo, when it is one of these names, is replaced.
    if (!ownPhoto.isEmpty()) {
        const int n = nameNumber(storedFileName(ownPhoto), QFileInfo(first).fileName());
        // The number comes from the file name alone, so the path is checked as well: a photo of
        // the same name in another folder, or one no longer on disk, is not taken as the one to
        // replace.
        if (n >= 1 && n <= kLast && namesFile(ownPhoto, nth(n)))
            return nth(n);
    }
    for (int n = 1; n <= kLast; ++n) {
        const QString candidate = nth(n);
        // The records are searched only when the file exists. If "LOREM Anna.jpg" is another
        // person's photo and "LOREM Anna (2).jpg" does not exist, the second is returned.
        if (!QFileInfo::exists(candidate) || !anotherPersonsPhoto(doc, own, candidate))
            return candidate;
    }
    if (refusal)
        *refusal = u("Aucun nom de fichier libre n'a été trouvé pour la photo de « %1 » dans ce dossier.")
                       .arg((nameBox + QLatin1Char(' ') + firstBox).trimmed());
    return QString();
}

// The element is passed by value, but it is a handle to the same node, so the change reaches the
// document.
bool storePersonPhoto(QDomElement record, const QString &path)
{
    if (record.isNull())
        return false;
    persons::personChild(record, 4);
    persons::setChildText(record, persons::colTag(4), path);
    return true;
}

QString initialSaveFolder(const QString &iniPath, const QString &key, const QString &dataFolder)
{
    const QString stored = LireINI(iniPath, QStringLiteral("File"), key).trimmed();
    // A remembered folder that has since been removed fails isDir and gives way to the data
    // folder.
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
    // The collator orders names by the rules of the language, so accented letters sort near their
    // base letters instead of after z.
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&c](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
    return names;
}

QStringList listFolderPhotos(const QString &folder) { return folderFiles(folder, QStringLiteral("*.jpg;*.bmp;*.gif")); }

SearchPicOptions searchOptions(const QString &folder, int precision, int precisionMax, const QMap<int, QString> &taken)
{
    SearchPicOptions o;
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // Each file is given as a bare name plus its folder, which is why dir must end in a slash.
    for (const QString &name : listFolderPhotos(folder))
        o.files.append(PhotoFile{name, dir});
    o.precision = precision;
    o.precisionMax = precisionMax;
    o.respectCase = false;
    o.respectAccents = false;
    o.erase = false;
    o.rowPhotos = taken;
    return o;
}

QString removalQuestion(const QString &folder)
{
    // Only composes the text; whether the folder holds files is for the caller to establish
    // beforehand.
    return u("Le dossier :\n") + folder.trimmed() + u("\n contient des fichiers.\nVoulez-vous tout de même supprimer ce dossier ?\n")
           + u("ATTENTION ! cette action est irréversible.");
}

} // namespace ombrix::photos::capture
