#pragma once
// The files of one run of business cards: their names, and whether what already has a card's name is
// one of the program's own cards (replaced as any card is), someone else's file (a letter "Zola
// Emile.pdf", a symbolic link), replaced only after one question for the whole run, or a folder,
// which no card replaces. The program's own cards are those its record of the cards' folder lists,
// unchanged since they were written (`WrittenFiles`); what a file says inside proves nothing.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace ombrix {
class WrittenFiles;
}

namespace ombrix::pdflayouts {

// What every card carries in its document information (its /Creator): which program made it, for
// the reader. A later run does not go by it.
QString cardMark();

// The record of the cards written into a folder (see `WrittenFiles`).
inline const QString kCardRecord = QStringLiteral(".ombrix_cartes.lst");

// The base names of one run's cards, every one unique among all the names of the run. A person
// (grid row) keeps its own name when no other person of the run had it first; the next persons of
// that name get " (2)", " (3)" ..., the first number that is neither given already nor the own name
// of any person of the run (a person named "Paul (2)" keeps that name wherever it comes in the
// list). The same person listed again (one entry per value of a multi-valued cell) keeps the name of
// its first card. Names are compared without case, as the file systems of USB sticks compare them.
class CardNames {
public:
    // Every person's own base name, before the first name is given.
    void reserve(const QString &base) { m_own.insert(base.toLower()); }
    QString baseOf(int row, const QString &base);

private:
    QHash<int, QString> m_byRow;
    QSet<QString> m_given;
    QSet<QString> m_own;
};

// A card's base name from the person's name and first name (`cardBaseName`), shortened so that
// the file name, ".pdf" and a number to tell it from another card fit every file system.
QString cardFileBase(const QString &nom, const QString &prenom);

// What stands at a card's path (its folder's entry, no link followed).
enum class CardPlace {
    Free,    // nothing, not even a dangling link
    OwnCard, // a card of this program, listed in the record and unchanged since
    Foreign, // a file the program did not write, or a link (wherever it leads)
    Folder,  // a folder
};
CardPlace cardPlace(const WrittenFiles &record, const QString &path);
// What each of `paths` has, as `cardPlace` tells it, the program's own cards read (to check their
// checksum) on a few threads at once. It touches nothing but the files and `record`: a job runs it
// aside while its window answers.
std::vector<CardPlace> cardPlaces(const WrittenFiles &record, const QStringList &paths);

// The one question of the run about the cards whose names are taken by files the program did not
// write ("Non" first): true when they may be replaced.
bool replaceForeignFiles(const QStringList &foreign);
// Tells in one box the cards that are not written because a folder has their name.
void tellCardFolders(const QStringList &folders);

} // namespace ombrix::pdflayouts
