#pragma once
// The persons of a board document indexed for the person records' writes: for each column the
// persons holding each value, so that a commit on a large board does not walk every person to learn
// whether another still holds a value it gave up.
//
// An index describes one document at one epoch of its board (Board::epoch): the document taken
// through DocXML() or replaced since, it is built again. The person records' own writes tell it of
// each person they change (`remove` before, `add` after), as they tell the board.
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QVector>
#include <unordered_map>
#include <vector>

namespace ombrix::persons {

class PersonIndex {
public:
    // Builds the index of `doc` unless it describes that document at that epoch already. `lastCol`:
    // the last grid column whose values are indexed (column 5 never is).
    void ensure(const QDomDocument &doc, quint64 epoch, int lastCol);
    void invalidate() { m_built = false; }

    // True when a person other than `self` (another of the same name included; anyone when `self`
    // is null) holds `value` (a list form) in the cell of grid column `gridCol`.
    bool heldByOtherThan(int gridCol, const QString &value, const QDomElement &self) const;

    // A person about to change or leave the document, and a person changed or new (a new one goes
    // after every other, as it is appended to the document).
    void remove(const QDomElement &person);
    void add(const QDomElement &person);

private:
    struct Entry {
        QDomElement person;
        bool alive = true;
    };
    // The holders of column g's values, worked out the first time the column is asked about.
    void buildColumn(int g) const;
    void indexCells(int seq, bool on, int onlyColumn) const;

    bool m_built = false;
    QDomDocument m_doc;
    quint64 m_epoch = 0;
    int m_lastCol = 0;
    std::vector<Entry> m_entries; // in document order
    std::unordered_map<const void *, int> m_byNode;
    // By grid column: value -> entries, in order; a column not built yet is empty and not kept up.
    mutable QVector<QHash<QString, QVector<int>>> m_holders;
    mutable QVector<bool> m_columnBuilt;
};

} // namespace ombrix::persons
