#include "photos/search/PhotoSearch.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "core/routines/TextFold.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "photos/search/SearchPicSettings.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramJob.h"
#include "platform/MsgBox.h"
#include "platform/Progress.h"
#include "platform/VbError.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace ombrix::photos {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
constexpr int kColPhoto = 4;

// The run memory of the replacement questions.
enum class Memory { None, Replace, Keep };

// The photo cell of a row and of the row's own record (two persons of one name are two records).
void writeRow(FlexGridModel &grid, const QDomDocument &doc, int row, const QString &path)
{
    grid.setTextMatrix(row, kColPhoto, path);
    QDomElement p = persons::recordOfRow(grid, row, doc);
    if (!p.isNull())
        persons::setChildText(p, persons::colTag(kColPhoto), path);
}

// The photo references as they stood before a run, for the grid's rows and the board's persons,
// so that a run that found nothing leaves every one of them as it was.
struct PhotoSnapshot {
    QStringList rows; // rows[r]: row r's photo cell (rows[0] unused)
    QVector<QPair<QDomElement, QString>> persons;

    PhotoSnapshot(const FlexGridModel &grid, const QDomDocument &doc)
    {
        for (int r = 0; r < grid.Rows(); ++r)
            rows.append(r == 0 ? QString() : grid.TextMatrix(r, kColPhoto));
        for (const QDomElement &p : persons::personElements(doc))
            persons.append({p, persons::personCell(p, kColPhoto)});
    }
    void restore(FlexGridModel &grid) const
    {
        for (int r = 1; r < rows.size() && r < grid.Rows(); ++r)
            grid.setTextMatrix(r, kColPhoto, rows[r]);
        for (const auto &[person, text] : persons) {
            QDomElement p = person;
            if (persons::personCell(p, kColPhoto) != text)
                persons::setChildText(p, persons::colTag(kColPhoto), text);
        }
    }
};

// The files' words, worked out once per run, and the files holding each word.
struct FileWords {
    QVector<QStringList> words;
    QHash<QString, QVector<int>> filesOfWord; // ascending file indexes, each once

    FileWords(const SearchPicOptions &o, const QString &separator)
    {
        words.reserve(o.files.size());
        for (int i = 0; i < o.files.size(); ++i) {
            const QStringList w = Mots(normaliseName(fileBaseName(o.files[i].name), o.respectCase, o.respectAccents),
                                       separator);
            words.append(w);
            for (const QString &word : w) {
                QVector<int> &list = filesOfWord[word];
                if (list.isEmpty() || list.last() != i)
                    list.append(i);
            }
        }
    }
    // The files that hold at least one of the words, in list order: no other file can hold the
    // whole name.
    QVector<int> candidates(const QStringList &nameWords) const
    {
        QVector<int> out;
        for (const QString &w : nameWords) {
            const auto it = filesOfWord.constFind(w);
            if (it != filesOfWord.constEnd())
                out += *it;
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

// A path in the form the settings ask for; a path whose form cannot be had is kept as it is.
QString pathForm(const QString &path, bool shortPaths)
{
    const QString f = shortPaths ? Chemin_Court(path) : Chemin_Long(path);
    return f.isEmpty() ? path : f;
}

// A row's name and first name as the files are compared with them: their words and the key that
// two persons of one name share.
struct RowName {
    QString nom, prenom;
    QStringList nameWords, firstWords;
    QString key;
};
RowName rowName(const FlexGridModel &grid, int row, const SearchPicOptions &o)
{
    RowName n;
    n.nom = grid.TextMatrix(row, 0);
    n.prenom = grid.TextMatrix(row, 1);
    if (n.nom.trimmed().isEmpty())
        return n;
    if (n.prenom.trimmed().isEmpty())
        n.prenom.clear();
    n.nameWords = Mots(normaliseName(n.nom, o.respectCase, o.respectAccents), QStringLiteral(" "));
    if (!n.prenom.isEmpty())
        n.firstWords = Mots(normaliseName(n.prenom, o.respectCase, o.respectAccents), QStringLiteral(" "));
    n.key = n.nameWords.join(QLatin1Char(' ')) + QLatin1Char('*') + n.firstWords.join(QLatin1Char(' '));
    return n;
}

void reportError(const QString &number, const QString &description, int step)
{
    MsgBox(u("Erreur d'exécution n°") + number + u(" : ") + description + u("\ndans le module SearchPic_with_Name à la ligne ")
               + QString::number(step),
           vbCritical, u("Ombrix - Erreur d'exécution"));
}
} // namespace

QString normaliseName(QString text, bool respectCase, bool respectAccents)
{
    // Accents set aside by the program's one fold (which also drops the invisible format characters
    // and makes every no-break space a blank); kept, the name only loses those invisible characters.
    text = respectAccents ? plainBlanks(text) : foldAccents(text);
    if (!respectCase)
        text = text.toLower();
    return text;
}

QStringList Mots(const QString &text, const QString &separator)
{
    return text.split(separator.isEmpty() ? QStringLiteral(" ") : separator, Qt::SkipEmptyParts, Qt::CaseSensitive);
}

QString fileBaseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

Score scoreFile(const QStringList &nameWords, const QStringList &firstWords, const QStringList &fileWords,
                    int precision, int precisionMax)
{
    Score s;
    if (nameWords.isEmpty() || fileWords.isEmpty())
        return s;
    for (const QString &n : nameWords)
        s.nameCount += int(fileWords.count(n));
    s.nameMatched = s.nameCount == nameWords.size();
    if (!s.nameMatched)
        return s;
    const int nName = int(nameWords.size()), nFile = int(fileWords.size());
    s.expected = firstWords.isEmpty() ? nName : int(firstWords.size());
    if (nFile - nName > s.expected)
        s.expected = nFile - nName;
    s.count = s.nameCount;
    if (nFile > nName && !firstWords.isEmpty()) {
        s.count = 0;
        for (const QString &f : firstWords)
            s.count += int(fileWords.count(f));
    }
    s.value = float(s.count) / float(s.expected);
    const double threshold = precisionMax > 0 ? double(precision) / double(precisionMax) : 0.0;
    s.accepted = double(s.value) >= threshold;
    return s;
}

QString photoPathList(const QDomDocument &doc)
{
    QString list;
    QSet<QString> seen;
    for (const QDomElement &p : persons::personElements(doc)) {
        const QString c = persons::personCell(p, kColPhoto);
        if (list.isEmpty()) {
            list = c;
            seen = {c.toLower()};
        } else if (!seen.contains(c.toLower())) {
            list += Win1252::sepList() + c;
            seen.insert(c.toLower());
        }
    }
    return list;
}

QString searchEndText(int given, int cleared, bool foundAny)
{
    if (given == 0 && !foundAny)
        return u("Aucune photographie n'a été trouvée : aucune référence de photographie n'a été modifiée.\n\n"
                 "Vérifiez le dossier choisi et le séparateur des noms de fichiers.");
    if (given == 0)
        return u("Aucune personne n'a reçu de photographie : aucune référence de photographie n'a été modifiée.");
    QString text = given == 1 ? u("1 personne a reçu une photographie.")
                              : QString::number(given) + u(" personnes ont reçu une photographie.");
    text += u("\n");
    if (cleared == 0)
        text += u("Aucune ancienne référence n'a été effacée.");
    else if (cleared == 1)
        text += u("1 ancienne référence a été effacée.");
    else
        text += QString::number(cleared) + u(" anciennes références ont été effacées.");
    return u("Fin de la recherche des photographies.\n\n") + text;
}

QString sharedPhotosText(const QVector<SharedPhoto> &shared)
{
    constexpr int kShown = 40;
    QString text = u("Une photographie est trouvée par le nom de la personne : quand ce nom est celui de plusieurs "
                     "personnes (mêmes nom et prénom), la recherche ne peut pas savoir de qui est la photographie, et "
                     "elle ne l'a donnée à aucune d'elles. Leur référence de photographie n'a pas été modifiée.");
    int shown = 0, left = 0;
    for (const SharedPhoto &s : shared) {
        if (shown >= kShown) {
            left += int(s.persons.size());
            continue;
        }
        text += u("\n\nLe fichier ") + s.file + u(" convient à :");
        for (const QString &p : s.persons) {
            if (shown < kShown) {
                text += u("\n") + p;
                ++shown;
            } else {
                ++left;
            }
        }
    }
    if (left > 0)
        text += u("\n... et %1 autres personnes").arg(left);
    return text + u("\n\nVous pouvez leur choisir leur photographie une par une (menu Photos > Sélection et retouche "
                    "individuelles).");
}

void SearchPic_with_Name(const SearchPicOptions &o, SearchPicBoard &b)
{
    FlexGridModel &grid = *b.grid;
    QDomDocument &doc = *b.doc;
    ProgressWindow &wait = frmWait();
    int step = 1;
    try {
        const int rows = grid.Rows();
        const int remembered = grid.Row();
        Memory memory = Memory::None;
        const bool longRun = rows > 2;
        if (longRun) {
            step = 3;
            wait.setRange(0, rows - 1);
            wait.setInfo(u("Recherche des photographies en cours ..."));
            wait.show();
            wait.setValue(1);
            windowTurn();
        }
        step = 4;
        const QString separator = o.separator.trimmed().isEmpty() ? QStringLiteral(" ") : o.separator.trimmed();
        const FileWords files(o, separator);
        // The photos the caller gave are no one else's.
        QSet<QString> givenFiles;
        for (const QString &path : o.rowPhotos)
            givenFiles.insert(QDir::cleanPath(path));
        const auto fileFor = [&](const RowName &n) {
            for (const int f : files.candidates(n.nameWords))
                if (!givenFiles.contains(QDir::cleanPath(o.files[f].path()))
                    && scoreFile(n.nameWords, n.firstWords, files.words[f], o.precision, o.precisionMax).accepted)
                    return f;
            return -1;
        };
        // The names of the rows, and the rows of each name (those the caller gave a photo aside).
        step = 7;
        QVector<RowName> names(rows);
        QHash<QString, QVector<int>> rowsOfName;
        QStringList nameOrder;
        for (int r = 1; r < rows; ++r) {
            names[r] = rowName(grid, r, o);
            if (names[r].nameWords.isEmpty() || o.rowPhotos.contains(r))
                continue;
            QVector<int> &same = rowsOfName[names[r].key];
            if (same.isEmpty())
                nameOrder << names[r].key;
            same.append(r);
        }
        // A file found for a name that several rows share goes to none of them.
        step = 9;
        QVector<SharedPhoto> shared;
        QSet<int> sharedRows;
        for (const QString &key : std::as_const(nameOrder)) {
            const QVector<int> &same = rowsOfName[key];
            if (same.size() < 2)
                continue;
            const int f = fileFor(names[same.first()]);
            if (f < 0)
                continue;
            SharedPhoto sp;
            sp.file = o.files[f].folder + o.files[f].name.trimmed();
            for (const int r : same) {
                sharedRows.insert(r);
                sp.persons << names[r].prenom.trimmed() + u(" ") + names[r].nom.trimmed().toUpper() + u(" (ligne ")
                                  + QString::number(r) + u(")");
            }
            shared.append(sp);
        }

        step = 1;
        const PhotoSnapshot before(grid, doc);
        if (o.erase) {
            QVector<QDomElement> kept; // the records of the rows whose photo is shared
            for (const int r : std::as_const(sharedRows))
                kept.append(persons::recordOfRow(grid, r, doc));
            for (const QDomElement &p : persons::personElements(doc))
                if (!kept.contains(p))
                    persons::setChildText(p, persons::colTag(kColPhoto), QString());
        }

        int given = 0;                        // persons that got a photo
        bool foundAny = !shared.isEmpty();    // a photo was found, given or not
        QString defaults[3];
        bool repaired[3] = {false, false, false};
        QHash<QString, int> fileOfName; // a name's file, worked out once
        ProgressPacer pace(rows, wait);
        for (int r = 1; r < rows; ++r) {
            step = 2;
            const bool sharedRow = sharedRows.contains(r);
            if (o.erase && !sharedRow)
                grid.setTextMatrix(r, kColPhoto, QString());
            step = 3;
            if (longRun && pace.step(r)) {
                wait.setValue(r);
                windowTurn();
            }
            step = 4;
            const RowName &n = names[r];
            if (n.nom.trimmed().isEmpty() || n.nameWords.isEmpty() || sharedRow)
                continue; // no name (or one of non-breaking spaces), or a photo it shares: left as it is

            step = 9;
            QString newPath;
            bool found = false;
            const bool givenRow = o.rowPhotos.contains(r);
            if (givenRow) {
                newPath = o.rowPhotos.value(r);
                found = true;
            } else {
                auto it = fileOfName.constFind(n.key);
                if (it == fileOfName.constEnd())
                    it = fileOfName.insert(n.key, fileFor(n));
                if (*it >= 0) {
                    newPath = o.files[*it].folder + o.files[*it].name.trimmed();
                    found = true;
                }
            }
            if (!found) {
                step = 11;
                for (int k = 0; k < 3; ++k) {
                    const ProfileRule &rule = o.profiles[k];
                    if (!rule.checked)
                        continue;
                    const int c = rule.listIndex - 1;
                    const int col = c <= 4 ? c : c + 1;
                    const QString text = rule.text.trimmed();
                    const bool applies = text.isEmpty() || c < 0 || grid.TextMatrix(r, col).contains(text);
                    if (!applies)
                        continue;
                    if (!repaired[k]) {
                        defaults[k] = repairDefaultPhoto(doc, k, b.programFolder);
                        repaired[k] = true;
                    }
                    newPath = defaults[k];
                    found = true;
                }
            }
            if (found) {
                foundAny = true;
                step = 12;
                newPath = pathForm(newPath, b.shortPaths);
                step = 13;
                const QString old = grid.TextMatrix(r, kColPhoto);
                bool write = old.trimmed().isEmpty() || old.compare(newPath, Qt::CaseInsensitive) == 0;
                if (!write && memory == Memory::Replace)
                    write = true;
                else if (!write && memory == Memory::None) {
                    step = 14;
                    if (longRun)
                        wait.hide();
                    const int a1 = MsgBox(u("Une référence de répertoire pour la photographie de ") + n.prenom + u(" ")
                                              + n.nom.toUpper() + u(" existe déjà.\n\nVoulez-vous remplacer le fichier "
                                                                    "existant : \n")
                                              + old + u("\n\npar le fichier suivant : \n") + newPath,
                                          vbYesNo | vbInformation | vbDefaultButton2, u("OMBRIX - Confirmer le remplacement de répertoire"));
                    write = a1 == vbYes;
                    if (MsgBox(u("Voulez-vous utiliser toujours cette réponse dans les cas identiques ?"),
                               vbYesNo | vbInformation | vbDefaultButton1, u("OMBRIX - Appliquer la réponse aux autres cas"))
                        == vbYes)
                        memory = a1 == vbYes ? Memory::Replace : Memory::Keep;
                    if (longRun)
                        wait.show();
                }
                step = 15;
                if (write) {
                    writeRow(grid, doc, r, newPath);
                    if (!newPath.trimmed().isEmpty())
                        ++given;
                } else if (givenRow) {
                    writeRow(grid, doc, r, old); // the old photo kept: her record keeps it too
                }
            }
            step = 16;
            if (b.Affiche_Miniature_Photo)
                b.Affiche_Miniature_Photo(r);
            if (r == remembered) {
                step = 17;
                grid.setRow(r);
                if (b.Affiche_Personne_Sel)
                    b.Affiche_Personne_Sel();
            }
        }

        step = 19;
        if (longRun) {
            wait.setRange(0, rows - 1);
            wait.setInfo(u("Finalisation en cours ..."));
            wait.show();
            wait.setValue(1);
            windowTurn();
        }
        if (given == 0) {
            // Nothing given: every reference stays as it was and the board is not written.
            before.restore(grid);
            for (int r = 1; r < rows; ++r)
                if (b.Affiche_Miniature_Photo)
                    b.Affiche_Miniature_Photo(r);
        } else {
            const QVector<QDomElement> cols = persons::colElements(doc);
            if (cols.size() > kColPhoto)
                persons::setChildText(cols[kColPhoto], QStringLiteral("SaisieCOL"), photoPathList(doc));
        }
        int cleared = 0;
        for (int r = 1; r < rows && r < before.rows.size(); ++r)
            if (!before.rows[r].trimmed().isEmpty() && grid.TextMatrix(r, kColPhoto).trimmed().isEmpty())
                ++cleared;
        step = 20;
        if (given > 0 && b.saveAtEnd)
            b.saveAtEnd();
        else if (given > 0 && b.save)
            b.save();
        step = 21;
        if (rows > 1) {
            grid.setRow(remembered < 1 || remembered >= rows ? 1 : remembered);
            if (b.setPersonNumber)
                b.setPersonNumber(grid.Row());
        }
        if (b.Affiche_Personne_Sel)
            b.Affiche_Personne_Sel();
        if (b.autoSizePhotoColumn)
            b.autoSizePhotoColumn();
        wait.unload();
        QString end = searchEndText(given, cleared, foundAny);
        if (!shared.isEmpty())
            end += u("\n\n") + sharedPhotosText(shared);
        MsgBox(end, vbInformation, u("OMBRIX - Recherche des photographies"));
    } catch (const VbError &e) {
        wait.unload();
        reportError(QString::number(e.number()), e.description(), step);
    } catch (const std::exception &e) {
        wait.unload();
        reportError(QStringLiteral("5"), errorDescription(e), step);
    }
}

void SearchPic_in_Order(const SearchPicOptions &o, SearchPicBoard &b)
{
    FlexGridModel &grid = *b.grid;
    const int n = int(o.files.size());
    if (n == 0) {
        MsgBox(u("Il n'y a aucune photographie dans le(s) dossier(s) sélectionné(s).\nVeuillez choisir un autre "
                 "dossier."),
               vbInformation);
        return;
    }
    const int rows = grid.Rows();
    if (rows - 1 != n
        && MsgBox(u("Le nombre de fichiers photographie est différent du nombre de personnes présents dans la grille. "
                    "Voulez-vous néanmoins continuer ?"),
                  vbYesNo | vbExclamation | vbDefaultButton2)
               == vbNo)
        return;
    ProgressWindow &wait = frmWait();
    const bool longRun = rows > 2;
    if (longRun) {
        wait.setRange(0, rows - 1);
        wait.setInfo(u("Recherche des photographies en cours ..."));
        wait.show();
    }
    ProgressPacer pace(rows, wait);
    for (int r = 1; r < rows; ++r) {
        if (longRun && pace.step(r)) {
            wait.setValue(r);
            windowTurn();
        }
        const QString path = r <= n ? o.files[r - 1].path() : QString();
        writeRow(grid, *b.doc, r, path);
        if (b.Affiche_Miniature_Photo)
            b.Affiche_Miniature_Photo(r);
    }
    if (b.autoSizePhotoColumn)
        b.autoSizePhotoColumn();
    if (b.Affiche_Personne_Sel)
        b.Affiche_Personne_Sel();
    wait.unload();
}

} // namespace ombrix::photos
