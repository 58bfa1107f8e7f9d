#pragma once
// Column widths of the person grid fitted to their texts, and the selected block copied as text or
// as a picture.
#include <QDomDocument>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::table {

struct AutoSizeInputs {
    int first = 0, last = 0;        // grid columns
    int freeCount = 2;              // free columns of the board
    bool memoriser = true;          // widths stored in WidthCOL
    int windowWidthTwips = 0;         // main window width, twips
    std::function<int(const QString &)> measure; // text width in pixels
    // The widest text of a grid column (title included) in pixels, when measured beforehand: the
    // texts are then not measured one by one.
    std::function<int(int col)> widest;
};

// Fits the columns first..last: the widest text of the column (title included) plus 10 pixels, in
// twips, between 1000 (nothing to show) and 12000. A hidden column keeps its width on screen; its
// fitted width is still stored. With two free columns or fewer, the photo column takes the rest
// of the window (never less than 1000 twips). Does not save.
void AutoSize_Colonnes(QDomDocument &doc, FlexGridModel &grid, const AutoSizeInputs &in);

// The selected block as text: a title line first when the block holds more than one cell, then one
// line per row; tab between fields, chr(13) after each line; the hidden column 5 gives no field.
QString Copie_Texte_Grille(const FlexGridModel &grid);

// A picture of the title row and the selected block (rows and columns outside it left out, the
// hidden column 5 and zero-width columns too), drawn with the grid's colours. The grid itself is not
// changed.
QImage Copie_Image_Grille(const FlexGridModel &grid, const QFont &font);

} // namespace ombrix::table
