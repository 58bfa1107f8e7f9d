#pragma once
// The files of one run of business cards: their names, and whether a file that already has a card's
// name is one of the program's own cards (replaced as any card is) or someone else's file (a letter
// "Zola Emile.pdf"), replaced only after one question for the whole run.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ombrix::pdflayouts {

// What every card carries in its document information (its /Creator), so that a later run knows
// the file for one of the program's cards.
QString cardMark();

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

// True when the file at `path` is a card this program wrote: its document information carries the
// card mark, or (a card of an older version) the title "OMBRIX - <its base name>".
bool isOwnCard(const QString &path);

// The cards of a run whose names are taken by files the program did not write. Empty: nothing to
// ask. Otherwise the one question of the run ("Non" first): true when they may be replaced.
QStringList foreignFiles(const QStringList &paths);
bool replaceForeignFiles(const QStringList &foreign);

} // namespace ombrix::pdflayouts
