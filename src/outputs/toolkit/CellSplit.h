#pragma once
// A cell of the portrait and landscape layouts (printed and PDF) divided between its photo and its
// labels along one side: down in PORTRAIT, across in PAYSAGE.

namespace ombrix::print {

struct CellSplit {
    double label = 0, photo = 0;             // the parts' lengths
    double labelOffset = 0, photoOffset = 0; // where they start in the cell
};

// `length` split by the photo's share in percent, the labels' part first when `labelsFirst`.
inline CellSplit splitCell(double length, int photoPercent, bool labelsFirst)
{
    CellSplit c;
    c.label = (1 - photoPercent / 100.0) * length;
    c.photo = length - c.label;
    if (labelsFirst)
        c.photoOffset = c.label;
    else
        c.labelOffset = c.photo;
    return c;
}

} // namespace ombrix::print
