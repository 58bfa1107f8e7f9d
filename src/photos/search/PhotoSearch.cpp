/*
 * Matches the person rows of a grid with photo files by comparing words, and writes the paths to
 * the photo column and the board's XML records. The search by name turns names and file names into
 * word lists, lets assignFiles deal the files all at once (scoreFile decides which pairs are
 * possible, fileFit ranks them), and only then walks the rows to write, ask about replacements and
 * fall back on default pictures. A snapshot taken before the first change lets a run that gave
 * nothing put the references back. The search in order compares no names and pairs row r with file
 * r - 1.
 */
#include "photos/search/PhotoSearch.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "core/routines/TextFold.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "photos/search/SearchPicSettings.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/Win1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace ombrix::photos {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
// Zero-based, and used for three things at once: the grid's column, the index given to colTag for
// the record's child element, and the position among colElements. A new value moves all three.
constexpr int kColPhoto = 4;

// The run memory of the replacement questions.
enum class Memory { None, Replace, Keep };

// The photo cell of a row and of the row's own record (two persons of one name are two records).
void writeRow(FlexGridModel &grid, const QDomDocument &doc, int row, const QString &path)
{
    grid.setTextMatrix(row, kColPhoto, path);
    // When no record is found for the row, just the grid's cell changes.
    QDomElement p = persons::recordOfRow(grid, row, doc);
    if (!p.isNull())
        persons::setChildText(p, persons::colTag(kColPhoto), path);
}

// The photo references as they stood before a run, for the grid's rows and the board's persons,
// so that a run that found nothing leaves every one of them as it was.
struct PhotoSnapshot {
    QStringList rows; // rows[r]: row r's photo cell (rows[0] unused)
    // A QDomElement is a handle on the live node, so restore() writes into the document itself
    // without looking the persons up again.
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
        // Stops at the shorter of the snapshot and the grid, so a row count that changed in
        // between cannot lead outside either.
        for (int r = 1; r < rows.size() && r < grid.Rows(); ++r)
            grid.setTextMatrix(r, kColPhoto, rows[r]);
        for (const auto &[person, text] : persons) {
            QDomElement p = person;
            if (persons::personCell(p, kColPhoto) != text)
                persons::setChildText(p, persons::colTag(kColPhoto), text);
        }
    }
};

// A path in the form the settings ask for; a path whose form cannot be had is kept as it is.
QString pathForm(const QString &path, bool shortPaths)
{
    const QString f = shortPaths ? Chemin_Court(path) : Chemin_Long(path);
    return f.isEmpty() ? path : f;
}

// A row's name and first name as the files are compared with them: their words.
struct RowName {
    QString nom, prenom;
    QStringList nameWords, firstWords;
};
RowName rowName(const FlexGridModel &grid, int row, const SearchPicOptions &o)
{
    RowName n;
    n.nom = grid.TextMatrix(row, 0);
    n.prenom = grid.TextMatrix(row, 1);
    // A blank name leaves both word lists empty, which is how the callers recognise a row that
    // takes no part in the matching.
    if (n.nom.trimmed().isEmpty())
        return n;
    if (n.prenom.trimmed().isEmpty())
        n.prenom.clear();
    // Names are cut at spaces whatever separator the file names use: "DE LA TOUR" gives three
    // words, and a file has to yield the same three once cut at its own separator.
    n.nameWords = Mots(normaliseName(n.nom, o.respectCase, o.respectAccents), QStringLiteral(" "));
    if (!n.prenom.isEmpty())
        n.firstWords = Mots(normaliseName(n.prenom, o.respectCase, o.respectAccents), QStringLiteral(" "));
    return n;
}

void reportError(const QString &number, const QString &description, int step)
{
    // The "ligne" shown is the value of the run's step marker, not a source line. Some values
    // serve both in the preparation and in the row loop, so one number can stand for two places.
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
    // Doubled, leading or trailing separators produce no word: "_martin__anne" cut at "_" gives
    // "martin" and "anne".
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
    // Each early return hands back a Score whose accepted is still false, so callers need to test
    // that field alone.
    Score s;
    if (nameWords.isEmpty() || fileWords.isEmpty())
        return s;
    for (const QString &n : nameWords) {
        // The file's further occurrences of a word that her first name holds too are her first
        // name's ("LUCAS_Lucas" for Lucas Lucas), not a second meeting of her name.
        const int inFile = int(fileWords.count(n));
        // For Lucas Lucas and "LUCAS_Lucas", the word is in the file twice, once in her name and
        // once in her first name: min(1, 2 - 1) = 1 is set aside and the name count is 1, as
        // needed. For "moreau_moreau" and a first name without that word nothing is set aside, the
        // count is 2 and the file is refused.
        const int firstNames = std::min(int(firstWords.count(n)), std::max(0, inFile - int(nameWords.count(n))));
        s.nameCount += inFile - firstNames;
    }
    s.nameMatched = s.nameCount == nameWords.size();
    if (!s.nameMatched)
        return s;
    const int nName = int(nameWords.size()), nFile = int(fileWords.size());
    // The divisor is the larger of her first-name words (her name words if she has no first name)
    // and the file's words beyond the length of her name, so surplus words lower the score. Martin
    // Anne with "martin_anne_2" expects 3 - 1 = 2 and meets 1: 0.5, refused at 4/5. With
    // "martin_anne" it is 1 / 1.
    s.expected = firstWords.isEmpty() ? nName : int(firstWords.size());
    if (nFile - nName > s.expected)
        s.expected = nFile - nName;
    s.count = s.nameCount;
    // First names are counted only when the file has words beyond the name. A file "martin" alone
    // is judged on the name count: 1 / 1 for a one-word first name, but 1 / 2 for a first name of
    // two words.
    if (nFile > nName && !firstWords.isEmpty()) {
        s.count = 0;
        for (const QString &f : firstWords)
            s.count += int(fileWords.count(f));
    }
    // The divisor is at least 1 here, since an empty name list returned earlier. The value can
    // exceed 1: "LUCAS_Lucas" for Lucas Lucas counts 2 against 1 expected.
    s.value = float(s.count) / float(s.expected);
    // A maximum of zero or less makes the threshold 0, so a file whose name count matched is then
    // accepted whatever its other words.
    const double threshold = precisionMax > 0 ? double(precision) / double(precisionMax) : 0.0;
    s.accepted = double(s.value) >= threshold;
    return s;
}

int fileFit(const QStringList &nameWords, const QStringList &firstWords, const QStringList &fileWords)
{
    // Each file word takes one of the person's words, a name word first when it is both.
    QStringList nameLeft = nameWords, firstLeft = firstWords;
    bool allUsed = true;
    // The start values make the order test succeed when the file holds no first-name word: the
    // last name position is then necessarily below fileWords.size().
    int lastName = -1, firstFirst = int(fileWords.size());
    for (int i = 0; i < fileWords.size(); ++i) {
        if (nameLeft.removeOne(fileWords[i]))
            lastName = i;
        else if (firstLeft.removeOne(fileWords[i]))
            firstFirst = std::min(firstFirst, i);
        else
            allUsed = false;
    }
    // "martin_paul" gives 3 for name Martin, first name Paul, and 2 for name Paul, first name
    // Martin: both use up all the words, but only the first has them in name-first order. This is
    // what separates two persons whom scoreFile accepts equally.
    return (allUsed ? 2 : 0) + (lastName < firstFirst ? 1 : 0);
}

FileAssignment assignFiles(const QVector<PersonWords> &persons, const QVector<QStringList> &fileWords,
                           int precision, int precisionMax)
{
    const int nPersons = int(persons.size()), nFiles = int(fileWords.size());
    FileAssignment a;
    // The work goes in three stages: collect the accepted pairs, deal the files in rounds, then
    // look for persons whose file went elsewhere. Results are indexes into the two input lists, so
    // the caller must keep those lists in step with its own rows and files.
    a.fileOfPerson.fill(-1, nPersons);

    // The files holding each word: only a file holding one of a person's name words can be hers.
    QHash<QString, QVector<int>> filesOfWord;
    for (int f = 0; f < nFiles; ++f)
        for (const QString &w : fileWords[f]) {
            QVector<int> &list = filesOfWord[w];
            // Files are visited in ascending order, so comparing with the last entry is enough to
            // list a file once when it repeats a word.
            if (list.isEmpty() || list.last() != f)
                list.append(f);
        }
    // Every accepted pair with its fit: by file in person order, by person in file order.
    struct Pair {
        // The index of the opposite side: a person in byFile, a file in byPerson.
        int other;
        int fit;
    };
    QVector<QVector<Pair>> byFile(nFiles), byPerson(nPersons);
    // The window answers while a large board is compared with a large folder.
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    const auto turnWhenDue = [&sinceTurn] {
        if (sinceTurn.elapsed() >= ProgressPacer::kIntervalMs) {
            windowTurn();
            sinceTurn.restart();
        }
    };
    for (int p = 0; p < nPersons; ++p) {
        // The clock is read for one person in 32, which keeps its cost out of the inner work.
        if ((p & 31) == 0)
            turnWhenDue();
        const PersonWords &pw = persons[p];
        if (pw.nameWords.isEmpty())
            continue;
        QVector<int> candidates;
        for (const QString &w : pw.nameWords) {
            const auto it = filesOfWord.constFind(w);
            if (it != filesOfWord.constEnd())
                candidates += *it;
        }
        // A file sharing two of her name words turns up twice. Left in, the repeated pair would
        // make her two claimants of one file, and the file would be withheld from her. The sort
        // also puts byPerson in file order, on which the tie rule below depends.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const int f : std::as_const(candidates)) {
            if (!scoreFile(pw.nameWords, pw.firstWords, fileWords[f], precision, precisionMax).accepted)
                continue;
            const int fit = fileFit(pw.nameWords, pw.firstWords, fileWords[f]);
            byFile[f].append({p, fit});
            byPerson[p].append({f, fit});
        }
    }

    // Free files can still be dealt; Given and Held are final, and no later round reopens them.
    enum : char { Free, Given, Held };
    QVector<char> state(nFiles, Free);
    // owner holds the claim of the current round only, while takenBy records who finally got the
    // file.
    QVector<int> owner(nFiles, -1), takenBy(nFiles, -1);
    QVector<int> open; // the files that may still go to someone
    for (int f = 0; f < nFiles; ++f)
        if (!byFile[f].isEmpty())
            open.append(f);
    // Two files "martin_paul" (.jpg, .png), with persons Martin Paul and Paul Martin: in round one
    // both files come to the first person (fit 3 against 2), who takes the .jpg; in round two the
    // .png has one claimant left, the second person. The loop ends because each round that changes
    // something gives or withholds at least one file for good.
    for (bool changed = true; changed;) {
        turnWhenDue();
        changed = false;
        // Each open file comes to the person without a file whom it fits best, or, fitting several
        // of them equally well, to none.
        QVector<int> still;
        QVector<int> claimants;
        for (const int f : std::as_const(open)) {
            // Last round's claim has to go first: a file that finds no claimant now would
            // otherwise still look like an offer to its former owner.
            owner[f] = -1;
            int best = -1;
            claimants.clear();
            for (const Pair &pp : byFile[f]) {
                // Persons never lose a file once they have one, so a file left without claimants
                // here can be dropped from the later rounds.
                if (a.fileOfPerson[pp.other] >= 0)
                    continue;
                if (pp.fit > best) {
                    best = pp.fit;
                    claimants = {pp.other};
                } else if (pp.fit == best) {
                    claimants.append(pp.other);
                }
            }
            // The claimants stay in the game: being tied on this file does not stop them from
            // getting another one.
            if (claimants.size() >= 2) {
                state[f] = Held;
                a.withheld.append({f, claimants});
                changed = true;
            } else if (claimants.size() == 1) {
                owner[f] = claimants.first();
                still.append(f);
            }
        }
        // Each person takes the best file that came to her.
        for (const int f : std::as_const(still)) {
            const int p = owner[f];
            // Several files may have come to her; the first of them met here settles her choice,
            // and the rest wait for the next round.
            if (a.fileOfPerson[p] >= 0)
                continue;
            // The strict comparison keeps the earliest file among equal fits. A file is always
            // found, because f itself is free, claimed for her and among her pairs.
            int bestFile = -1, bestFit = -1;
            for (const Pair &pp : byPerson[p])
                if (state[pp.other] == Free && owner[pp.other] == p && pp.fit > bestFit) {
                    bestFile = pp.other;
                    bestFit = pp.fit;
                }
            a.fileOfPerson[p] = bestFile;
            state[bestFile] = Given;
            takenBy[bestFile] = p;
            changed = true;
        }
        open.clear();
        for (const int f : std::as_const(still))
            if (state[f] == Free)
                open.append(f);
    }

    // A person without a file whose accepted file went to another (her best such file).
    for (int p = 0; p < nPersons; ++p) {
        if (a.fileOfPerson[p] >= 0)
            continue;
        // She had no file in any round, so she was a claimant when the file was given, and the
        // taker must have had a strictly higher fit. Withheld files are passed over here, as they
        // are reported in their own list.
        int file = -1, fit = -1;
        for (const Pair &pp : byPerson[p])
            if (state[pp.other] == Given && pp.fit > fit) {
                file = pp.other;
                fit = pp.fit;
            }
        if (file >= 0)
            a.leftOut.append({p, file, takenBy[file]});
    }
    return a;
}

QString photoPathList(const QDomDocument &doc)
{
    QString list;
    QSet<QString> seen;
    for (const QDomElement &p : persons::personElements(doc)) {
        const QString c = persons::personCell(p, kColPhoto);
        // While the list is empty the next path starts it afresh, and seen with it. The paths "",
        // "a", "A", "" thus give "a", then the separator and an empty entry: the leading blank is
        // dropped, the later one kept.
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
    // With nobody given a photo the run has put back its snapshot, so the cleared count has no
    // part in either of these two texts.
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
    QString text = u("Une photographie est trouvée par le nom de la personne : quand le nom d'un fichier convient aussi "
                     "bien à plusieurs personnes (mêmes nom et prénom, par exemple), la recherche ne peut pas savoir de "
                     "qui est la photographie, et elle ne l'a donnée à aucune d'elles. La référence de photographie de "
                     "celles qui n'ont pas reçu d'autre fichier n'a pas été modifiée.");
    int shown = 0, left = 0;
    for (const SharedPhoto &s : shared) {
        // The limit counts persons over all files together. With files of 39 and 3 persons, the
        // second shows one name and leaves 2 in the count; files after that are not named, but
        // their persons are still counted.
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
    // arg() is applied to this literal alone, so a "%1" inside a file path already in the text is
    // not replaced.
    if (left > 0)
        text += u("\n... et %1 autres personnes").arg(left);
    return text + u("\n\nVous pouvez leur choisir leur photographie une par une (menu Photos > Sélection et retouche "
                    "individuelles).");
}

QString leftOutText(const QVector<LeftOutPerson> &leftOut, bool withHint)
{
    constexpr int kShown = 40;
    QString text = u("Ces personnes n'ont pas reçu le fichier qui leur convenait : il convient mieux à une autre "
                     "personne, qui l'a reçu.");
    for (int i = 0; i < leftOut.size() && i < kShown; ++i)
        text += u("\n") + leftOut[i].person + u(" : ") + leftOut[i].file + u(", donné à ") + leftOut[i].takenBy;
    if (leftOut.size() > kShown)
        text += u("\n... et %1 autres personnes").arg(leftOut.size() - kShown);
    if (withHint)
        text += u("\n\nVous pouvez leur choisir leur photographie une par une (menu Photos > Sélection et retouche "
                  "individuelles).");
    return text;
}

// Matching is finished before the first write, and the order matters: deal the files, take the
// snapshot, erase, walk the rows, then restore or save. The board's grid and doc must be set, as
// they are used without a test; step follows the progress for the error box.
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
        // Row 0 is not a person, so the progress window appears from two persons on.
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
        // The photos the caller gave are no one else's: their files take part in nothing.
        QSet<QString> givenFiles;
        // Both sides go through cleanPath, so "a//b.jpg" and "a/b.jpg" count as one file.
        for (const QString &path : o.rowPhotos)
            givenFiles.insert(QDir::cleanPath(path));
        QVector<QStringList> fileWords;
        fileWords.reserve(o.files.size());
        // A file already given gets an empty word list instead of being left out, because
        // assignFiles returns indexes that are used on o.files. With no words it can match nobody.
        for (const PhotoFile &f : o.files)
            fileWords.append(givenFiles.contains(QDir::cleanPath(f.path()))
                                 ? QStringList()
                                 : Mots(normaliseName(fileBaseName(f.name), o.respectCase, o.respectAccents), separator));
        // The names of the rows; the persons of the search are the named rows the caller gave no photo.
        step = 7;
        QVector<RowName> names(rows);
        QVector<PersonWords> persons;
        // Person indexes skip unnamed rows and rows with a photo from the caller, so this list is
        // the way back from an assignment to the grid.
        QVector<int> rowOfPerson;
        for (int r = 1; r < rows; ++r) {
            names[r] = rowName(grid, r, o);
            if (names[r].nameWords.isEmpty() || o.rowPhotos.contains(r))
                continue;
            persons.append({names[r].nameWords, names[r].firstWords});
            rowOfPerson.append(r);
        }
        // Each file to the person it fits best; a file that fits several equally well to none.
        step = 9;
        const FileAssignment assigned = assignFiles(persons, fileWords, o.precision, o.precisionMax);
        // Folder and name are joined with nothing between them, so the folder has to bring its own
        // final slash.
        const auto filePath = [&](int f) { return o.files[f].folder + o.files[f].name.trimmed(); };
        const auto personText = [&](int p) {
            const int r = rowOfPerson[p];
            return names[r].prenom.trimmed() + u(" ") + names[r].nom.trimmed().toUpper() + u(" (ligne ")
                   + QString::number(r) + u(")");
        };
        QVector<int> fileOfRow(rows, -1);
        for (int p = 0; p < persons.size(); ++p)
            fileOfRow[rowOfPerson[p]] = assigned.fileOfPerson[p];
        // The persons of a file given to none that got no other keep their references as they were.
        QVector<SharedPhoto> shared;
        QSet<int> sharedRows;
        for (const FileAssignment::Withheld &w : assigned.withheld) {
            SharedPhoto sp;
            sp.file = filePath(w.file);
            for (const int p : w.persons) {
                // Only a person who ended with no file is protected. One who shares a withheld
                // file but got another is treated as an ordinary row, erasing included.
                if (assigned.fileOfPerson[p] < 0)
                    sharedRows.insert(rowOfPerson[p]);
                sp.persons << personText(p);
            }
            shared.append(sp);
        }
        QVector<LeftOutPerson> leftOut;
        for (const FileAssignment::LeftOut &l : assigned.leftOut)
            leftOut.append({personText(l.person), filePath(l.file), personText(l.takenBy)});

        step = 1;
        // Must come before the erasing below, or there would be nothing left to restore or to
        // count as cleared.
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
        // Each default picture is looked up at most once per run, on the first row that needs it,
        // and reused for the others.
        QString defaults[3];
        bool repaired[3] = {false, false, false};
        ProgressPacer pace(rows, wait);
        for (int r = 1; r < rows; ++r) {
            step = 2;
            const bool sharedRow = sharedRows.contains(r);
            // The records were emptied above; the grid's cells follow row by row, unnamed rows
            // included since this precedes the name test. As the old path is then blank, the
            // replacement question can arise only when erase is off.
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
            // Order of preference: the caller's own photo, then the file dealt to the row, then a
            // default picture.
            const bool givenRow = o.rowPhotos.contains(r);
            if (givenRow) {
                newPath = o.rowPhotos.value(r);
                found = true;
            } else if (fileOfRow[r] >= 0) {
                newPath = filePath(fileOfRow[r]);
                found = true;
            }
            if (!found) {
                step = 11;
                // The loop does not stop at the first rule that applies, so when several do, the
                // last one decides.
                for (int k = 0; k < 3; ++k) {
                    const ProfileRule &rule = o.profiles[k];
                    if (!rule.checked)
                        continue;
                    const int c = rule.listIndex - 1;
                    // From the sixth definition on, the grid's column lies one further right than
                    // the definition's index: list entry 5 gives c = 4 and column 4, entry 6 gives
                    // c = 5 and column 6.
                    const int col = c <= 4 ? c : c + 1;
                    const QString text = rule.text.trimmed();
                    // List entry 0 gives c = -1, and the rule applies to everyone; the tests
                    // before it keep that -1 from reaching TextMatrix. The text comparison
                    // respects case.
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
                // Converted before the comparison below, so that the old path is compared with
                // exactly what would be written.
                newPath = pathForm(newPath, b.shortPaths);
                step = 13;
                const QString old = grid.TextMatrix(r, kColPhoto);
                // A blank cell, or the same path apart from case, is written without asking and
                // counts as given.
                bool write = old.trimmed().isEmpty() || old.compare(newPath, Qt::CaseInsensitive) == 0;
                // With Memory::Keep neither branch is taken: write stays false and the old photo
                // remains, with no question.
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
                    // Asked after each replacement question until the user says yes; from then on
                    // the answer just given, replace or keep, holds for the rest of this run.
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
                    // A blank path is written but not counted, so a run that wrote nothing else
                    // ends as one that gave nobody a photo.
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
            // The row loop may have drawn thumbnails for emptied or changed cells, so they are
            // drawn again from the restored ones.
            for (int r = 1; r < rows; ++r)
                if (b.Affiche_Miniature_Photo)
                    b.Affiche_Miniature_Photo(r);
        } else {
            // Rebuilt only now, because the list is read from the records and those must hold
            // their final paths.
            const QVector<QDomElement> cols = persons::colElements(doc);
            if (cols.size() > kColPhoto)
                persons::setChildText(cols[kColPhoto], QStringLiteral("SaisieCOL"), photoPathList(doc));
        }
        int cleared = 0;
        // Counts rows that had a path and now have none; a replaced path is not counted. After a
        // restore the result is 0.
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
            // A remembered row outside the person rows, such as 0, falls back to row 1.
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
        // The hint on choosing photos by hand closes the shared-photos text, so it is asked for
        // here only when that text is absent.
        if (!leftOut.isEmpty())
            end += u("\n\n") + leftOutText(leftOut, shared.isEmpty());
        MsgBox(end, vbInformation, u("OMBRIX - Recherche des photographies"));
    } catch (const VbError &e) {
        wait.unload();
        reportError(QString::number(e.number()), e.description(), step);
    } catch (const std::exception &e) {
        wait.unload();
        // These exceptions bring no number of their own, so a fixed one fills the place in the
        // box.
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
    // Row 0 is left out of the count: 5 grid rows call for 4 files.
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
        // Rows past the last file get an empty path, which clears their old reference: with 3
        // files and 5 persons, rows 4 and 5 end up blank. Files beyond the last row are not used.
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
