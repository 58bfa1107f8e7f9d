#pragma once
// What an output places of a board: the person grid and the ordered list with every text cut to
// what a page, a card or a web page can show. A cell imported whole from a workbook may hold
// megabytes; the outputs lay their texts out, fit them into their cells, sort, escape and index
// them, and a name of megabytes took minutes and gigabytes there. A text is cut after
// FlexGridModel::kShownChars characters, as the grid shows it; the photo path after kPathChars (no
// longer path can be opened). The entries are cut the same way, so that each still finds its
// person's row. A board with no text over the bound is used as it is, without a copy.
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrix {

class FlexGridModel;

class BoundedOutput {
public:
    static constexpr qsizetype kPathChars = 4096;
    static constexpr int kPhotoColumn = 4;

    BoundedOutput(const FlexGridModel &grid, const QStringList &entries);
    ~BoundedOutput();
    BoundedOutput(const BoundedOutput &) = delete;
    BoundedOutput &operator=(const BoundedOutput &) = delete;

    const FlexGridModel &grid() const;
    const QStringList &entries() const { return m_entries; }
    // The persons ("first name name (ligne N)", shortened) one of whose texts was cut, in grid order.
    const QStringList &cutPersons() const { return m_cutPersons; }

private:
    const FlexGridModel &m_grid;
    std::unique_ptr<FlexGridModel> m_copy;
    QStringList m_entries;
    QStringList m_cutPersons;
};

// `text` cut after `chars` characters (never between the two halves of a surrogate pair).
QString boundedText(const QString &text, qsizetype chars);

// The French text that names the persons whose texts were too long to be placed whole (at most 20,
// then how many more); empty for none.
QString cutPersonsReport(const QStringList &persons);

} // namespace ombrix
