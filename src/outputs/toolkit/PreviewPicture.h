#pragma once
// The picture of a layout preview: a canvas the size of the dialog's preview picture (its twips at
// 15 a pixel, times a zoom) scaled to the paper in mm, with the common preview page already drawn.
// A layout preview draws its cells on the canvas and takes the finished image.
#include "outputs/toolkit/CellGeometry.h"
#include "outputs/toolkit/PainterCanvas.h"

#include <memory>

namespace ombrix::print {

struct PreviewPicture {
    std::unique_ptr<ImageCanvas> canvas;
    PreviewPage page;
};

// Starts a preview picture; nullptr canvas when the paper size is unknown.
PreviewPicture beginPreviewPicture(const PageLayoutSettings &settings, double zoom = 1.0);

} // namespace ombrix::print
