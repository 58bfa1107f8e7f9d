/*
 * Sizes a pixel canvas from the preview's twips and the zoom, then draws the common page on it.
 */
#include "outputs/toolkit/PreviewPicture.h"

#include <cmath>

namespace ombrix::print {

PreviewPicture beginPreviewPicture(const PageLayoutSettings &settings, double zoom)
{
    PreviewPicture p;
    // The negated tests also refuse NaN; callers must check for a null canvas.
    if (!(settings.paperWidth > 0) || !(settings.paperHeight > 0) || !(zoom > 0))
        return p;
    const QSizeF twips = previewPictureSize(settings);
    // For example, 3000 twips at zoom 2 give 400 pixels.
    const int w = std::max(1, int(std::lround(twips.width() / 15.0 * zoom)));
    const int h = std::max(1, int(std::lround(twips.height() / 15.0 * zoom)));
    p.canvas = std::make_unique<ImageCanvas>(w, h, settings.paperWidth, settings.paperHeight);
    p.page = PRINT_Apercu_Page(*p.canvas, settings);
    return p;
}

} // namespace ombrix::print
