#pragma once
// The models of the assisted-input lists that the list operations keep between edits, inside the
// persons library (see ListModel below).
#include "persons/ListOrder.h"
#include "persons/NameText.h"

namespace ombrix::persons::lists {

// One column's list as the sort sees it, kept between edits so that a value added or taken out
// does not sort the whole list again: the items with their keys (computed once each) in
// alphabetical order, and the raw entries of the text without regard to case.
//
// It describes one text, `source()`, whose storage it shares: a model is used only for a list text
// that is that very storage (see modelFor), so nothing else can have changed the list meanwhile.
class ListModel {
public:
    // The model of the text `list`, its items in alphabetical order.
    static ListModel build(const QString &list);

    // The text the model describes.
    const QString &source() const { return m_source; }
    // Whether the text holds the entry `lowerEntry` (in small letters), letter case ignored.
    bool holds(const QString &lowerEntry) const { return rawLower.contains(lowerEntry); }
    // The entry `part` appended to the text (which becomes `newSource`).
    void append(const QString &part, const QString &newSource);

    // Tri_SaisieAssistee leaves the text as it is.
    bool isSorted() const { return sorted; }
    void setSorted() { sorted = true; }
    // The text is the displays of the items in the order last sorted, nothing appended since.
    bool showsDisplays() const { return rawIsDisplays; }
    // Sorts the text `list` (the model's own): one entry appended to a sorted text is put at its
    // place, anything else sorted whole. `*text` is the sorted text, which the model describes from
    // now on; true when it differs from `list` (otherwise it is `list` itself).
    bool sortText(const QString &list, QString *text);
    // The displays of the items in sorted order, joined by chr(159) (the model stays as it was).
    QString sortedDisplays();
    // Takes out every entry equal to `lowerValue` without regard to case, and the empty ones, as
    // Ecrit_Colonne_BDD does; only when showsDisplays(). `*rest` is the text left, which the model
    // describes from now on; true when it differs from `list` (otherwise the model keeps `list`).
    bool withdraw(const QString &lowerValue, const QString &list, QString *rest);

private:
    struct Item {
        QString text;    // as sorted (a date as its key)
        QString folded;  // small letters, accents removed
        QString display; // as written in the list
        QString displayLower;
        size_t lowerHash = 0;
        NumberFacts facts;
        bool alive = true;
        int runFirst = -1; // the first item of the run of two or more it is sorted in, -1 for none
        int runLength = 0; // of the run it is the first item of
    };

    bool alphaLess(int a, int b) const;
    int addItem(const QString &text);
    void insertAlpha(int item);
    void removeAlpha(int item);
    std::vector<int> sortedOrder();
    size_t alphaPos(int item) const;
    bool numbered(int item);
    bool belongsTo(int first, int item);
    int runOf(int item, int *length);
    double valueIn(int first, int item);
    size_t inRun(int first, int length, int item, bool after);
    bool placeAdded(int x, size_t *pos);
    qsizetype offsetOf(size_t pos) const;
    bool sortAdded(const QString &list, QString *text);
    QString displaysOf(const std::vector<int> &ord) const;
    void becomeDisplays(std::vector<int> ord, const QString &text);
    void removeSorted(int y);
    QString removeValue(const QString &lowerValue);
    void compact();

    QString m_source;
    bool sorted = false;        // Tri_SaisieAssistee leaves the text as it is
    bool rawIsDisplays = false; // the entries of the text are the displays of `order`, in that order
    std::vector<Item> pool;
    std::vector<int> alpha;     // the living items, alphabetical order
    std::vector<int> order;     // when rawIsDisplays
    QHash<QString, int> rawLower; // entries of the text in small letters, with their counts
    // Entries appended since the text was the displays of `order` (rawIsDisplays before them).
    bool pendingOnDisplays = false;
    QStringList pendingRaw;
    std::vector<int> pendingItems;
    RunMemos runs; // by pool index: dropped when the pool is compacted
    // `order` is the sorted order of its items, with their runs told by runFirst and runLength:
    // one value added or taken out is then put in or taken out where the whole sort would put it.
    bool canonical = false;
    QHash<QString, std::vector<int>> byLower; // the living items by displayLower
};

// The model of `list`: the kept one when `list` is its very text, else one built now (none for an
// empty or borrowed text). At most 48 are kept.
ListModel *modelFor(const QString &list);
// Files the model again under the storage of its (new) text.
void rekey(ListModel *m, const QChar *oldKey);
// The last list each column was sorted into: sorting it again would give the same text.
QHash<QString, bool> &sortedCache();

} // namespace ombrix::persons::lists
