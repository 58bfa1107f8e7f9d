#pragma once
// A label block that does not fit its cell even at the smallest size, cut to what the cell shows.
//
// The block's values (the labels of a cell, one after the other) share the lines the cell holds:
// each value keeps as many of its lines as it has, or as the others leave it, the longest being cut
// first, so that a long value never pushes the values after it out of the cell. A value that had to
// be cut ends with "…". When the cell holds fewer lines than the block has values, the first values
// keep a line each and the others are left out.
#include <QString>
#include <QStringList>

#include <functional>

namespace ombrix {

struct CutBlock {
    QStringList lines; // the lines to write, in order
    bool cut = false;  // a value was cut or left out
};

// `values`: the block's values in order (blank ones are skipped). `holds`: the lines the cell holds
// at the smallest size. `wrap(value, most)`: the value's lines at that size, at least the first
// `most` of them when it has that many (it may stop past them). `fits(line)`: whether a line fits
// the cell's width at that size (used to make room for the "…" of a cut value).
CutBlock cutBlock(const QStringList &values, int holds,
                  const std::function<QStringList(const QString &value, int most)> &wrap,
                  const std::function<bool(const QString &line)> &fits);

// The height a block written first (a person's name) may take of `height` when the values after it
// need `after` to keep a line each at the smallest size: a block too long for the cell cannot push
// them out of it. They never take more than half the height.
double roomBefore(double height, double after);

// The line that ends a value cut there: `line` with "…" after it, the line's end (a word at a time,
// a character at a time for a word alone) taken off until it fits.
QString cutLineEnd(const QString &line, const std::function<bool(const QString &line)> &fits);

} // namespace ombrix
