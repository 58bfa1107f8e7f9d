#pragma once
// A person's photo as the layouts place it: whether the file is there, its pixel size and whether
// the writer can embed it (a JPEG file whose header reads well). A file that cannot be read as a
// picture counts as no photo, so one damaged photo never stops a board; the export names the
// persons whose photo file is there but was left out once the file is written.
#include <QString>

namespace ombrix::pdflayouts {

struct PhotoSize {
    bool present = false;  // an existing file that reads as a picture
    bool drawable = false; // ... and a JPEG the writer embeds ("jpg" or "jpeg" extension)
    bool unreadable = false; // a file named as a JPEG that the writer cannot read: empty, cut
                             // short, or another format inside (left out; the export names it)
    bool otherFormat = false; // a file that is there, not named .jpg or .jpeg: the writer places
                              // JPEG files only (left out; the export names it)
    double width = 0;      // pixels
    double height = 0;
    bool leftOut() const { return unreadable || otherFormat; }
};

PhotoSize measurePhoto(const QString &path);

// Any picture file (logo, category image): its pixel size, or an empty size when unreadable.
PhotoSize measurePicture(const QString &path);

// The fitted size of a photo into a box of width w and height h, the page's room between its
// margins being `pageRoom`: the box width first, then the box height, then the page room.
struct FittedPhoto {
    double w = 0;
    double h = 0;
};
FittedPhoto fitPhoto(const PhotoSize &photo, double w, double h, double pageRoom);

// Top of the photo in a band from `top`, `room` high, by the vertical alignment position
// (0 centred, 1 top, 2 bottom; anything else centred).
double photoTop(int align, double top, double room, double h);

} // namespace ombrix::pdflayouts
