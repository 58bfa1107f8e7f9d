/*
 * Settles the file name of each card in a run and what already stands at its path. cardFileBase
 * makes a base name, CardNames turns it into one no other person of the run has, and cardPlaces
 * sorts the resulting paths into free, own, foreign and folder. The foreign paths then go to
 * replaceForeignFiles for one answer, and the folders to tellCardFolders, which only informs.
 */
#include "outputs/pdf/layouts/CardFiles.h"

#include "core/routines/PathRoutines.h"
#include "outputs/pdf/layouts/PersonTexts.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/WrittenFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <future>
#include <sys/stat.h>

namespace ombrix::pdflayouts {

QString cardMark() { return QStringLiteral("Ombrix - carte de visite"); }

// Relies on reserve having been called for every person first: m_own is what keeps a numbered name
// off another person's own name. If "Zola Emile" is given and "Zola Emile (2)" is reserved, the
// next "Zola Emile" becomes "Zola Emile (3)". The sets hold lower-case names, while the returned
// name keeps its case.
QString CardNames::baseOf(int row, const QString &base)
{
    const auto it = m_byRow.constFind(row);
    if (it != m_byRow.cend())
        return *it;
    QString name = base;
    if (m_given.contains(base.toLower())) {
        for (int k = 2;; ++k) {
            name = base + QStringLiteral(" (%1)").arg(k);
            const QString folded = name.toLower();
            if (!m_given.contains(folded) && !m_own.contains(folded))
                break;
        }
    }
    m_given.insert(name.toLower());
    m_byRow.insert(row, name);
    return name;
}

// The extension is added before shortening so that it counts in the length limit, then taken off
// again.
QString cardFileBase(const QString &nom, const QString &prenom)
{
    const QString pdf = QStringLiteral(".pdf");
    QString base = shortenFileName(cardBaseName(nom, prenom) + pdf);
    base.chop(pdf.size());
    // A name cut at a blank would end on it.
    return base.trimmed();
}

CardPlace cardPlace(const WrittenFiles &record, const QString &path)
{
    // lstat looks at the entry itself, so a dangling link is found too. Only ENOENT means free;
    // another error, such as a refused folder, counts as foreign, which leads to the question
    // rather than to a silent overwrite.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? CardPlace::Free : CardPlace::Foreign;
    if (S_ISDIR(st.st_mode))
        return CardPlace::Folder;
    return record.holds(QFileInfo(path).fileName()) ? CardPlace::OwnCard : CardPlace::Foreign;
}

std::vector<CardPlace> cardPlaces(const WrittenFiles &record, const QStringList &paths)
{
    std::vector<CardPlace> places(size_t(paths.size()), CardPlace::Free);
    // Every old card is read whole: a few readers keep the disk busy where one waits for each read.
    constexpr qsizetype kReaders = 4, kLeast = 64;
    // One reader per 64 full paths, from 1 to 4: 200 paths give 3 readers and a share of 67, so
    // the ranges are 0-67, 67-134 and 134-200. The calling thread takes the first range itself.
    // Each reader writes only its own slots of places, which is sized beforehand and needs no
    // lock.
    const qsizetype readers = std::clamp<qsizetype>(paths.size() / kLeast, 1, kReaders);
    const auto place = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            places[size_t(i)] = cardPlace(record, paths[i]);
    };
    std::vector<std::future<void>> others;
    const qsizetype share = (paths.size() + readers - 1) / readers;
    for (qsizetype r = 1; r < readers; ++r)
        others.push_back(std::async(std::launch::async, place, r * share, std::min(paths.size(), (r + 1) * share)));
    place(0, std::min(paths.size(), share));
    // get waits for each reader and rethrows what it threw.
    for (std::future<void> &f : others)
        f.get();
    return places;
}

namespace {

// The names of the paths, a line each, the first twenty, then how many others (`others`: "autres
// fichiers", "autres dossiers").
QString listedNames(const QStringList &paths, const QString &others)
{
    // With 23 paths, twenty names are listed, then "... et 3" and the words in others.
    constexpr int kShown = 20;
    QString list;
    for (qsizetype i = 0; i < paths.size() && i < kShown; ++i)
        list += QStringLiteral("\r\n - ") + QFileInfo(paths[i]).fileName();
    if (paths.size() > kShown)
        list += QStringLiteral("\r\n ... et %1 ").arg(paths.size() - kShown) + others;
    return list;
}

} // namespace

bool replaceForeignFiles(const QStringList &foreign)
{
    if (foreign.isEmpty())
        return true;
    // The folder shown is that of the first path, so the paths must all come from one folder.
    const QString folder = QFileInfo(foreign.first()).absolutePath();
    return MsgBox(QStringLiteral("Le dossier ") + folder
                      + QStringLiteral(" contient déjà des fichiers qui portent le nom d'une carte de visite à créer, "
                                       "mais qui ne sont pas des cartes de visite créées par le programme :")
                      + listedNames(foreign, QStringLiteral("autres fichiers"))
                      + QStringLiteral("\r\nVoulez-vous remplacer ces fichiers par les cartes de visite ?"
                                       "\r\n(Non : ces cartes ne sont pas créées et les fichiers restent tels quels.)"),
                  vbQuestion | vbYesNo | vbDefaultButton2, QStringLiteral("OMBRIX - Création du visagerie"))
           == vbYes;
}

void tellCardFolders(const QStringList &folders)
{
    if (folders.isEmpty())
        return;
    MsgBox(QStringLiteral("Le dossier ") + QFileInfo(folders.first()).absolutePath()
               + QStringLiteral(" contient des dossiers qui portent le nom d'une carte de visite à créer :")
               + listedNames(folders, QStringLiteral("autres dossiers"))
               + QStringLiteral("\r\nCes cartes de visite ne sont pas créées ; renommez ou déplacez ces dossiers "
                                "pour les obtenir."),
           vbExclamation, QStringLiteral("OMBRIX - Création du visagerie"));
}

} // namespace ombrix::pdflayouts
