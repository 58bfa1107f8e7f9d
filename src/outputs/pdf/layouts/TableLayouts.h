#pragma once
// Shared pieces of the two table layouts (COLONNES: one row per person; RANGEES: one column per
// person): the captions of the table and the photo of a table cell.
#include "outputs/pdf/layouts/ExportJob.h"
#include "outputs/pdf/layouts/PhotoSize.h"

namespace ombrix::pdflayouts {

class TableJob : public ExportJob {
public:
    using ExportJob::ExportJob;

protected:
    // "NOM Prénom", "Photo", then the shown fields' column titles.
    QStringList captions() const;
    // Places a person's photo fitted into a box (x, top, w, h), centred across, placed down by the
    // photo alignment; nothing for a missing photo or one the writer cannot place (a file that is
    // there is noted for the end of the job).
    void placePhoto(int row, const PersonTexts &t, double x, double top, double w, double h);
    // Writes a person's name blocks in the table's text colour (bold, 10 points), each below the
    // previous one from (x, top), in boxes of the given width and height.
    void writeNameBlocks(const PersonTexts &t, double x, double top, double width, double height);
    // Background of a header row or column.
    void headerBackground(double x, double y, double w, double h);

    static constexpr double kHeaderColour = 180 + 220 * 256 + 240 * 65536;
};

} // namespace ombrix::pdflayouts
