#pragma once
// What the parts of the photo dialog share: its texts' line break, the busy pointer, the place of
// a preview in its square.
#include "photos/picture/ImagePrimitives.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QRectF>
#include <QString>

namespace ombrix::photos::drive {

inline QString crLf() { return QStringLiteral("\r\n"); }

// A preview's place in its square, from the dialog's photo-frame coordinates.
inline QRectF placeRect(const photo::PreviewPlace &p, double squareLeft)
{
    return QRectF(p.left - squareLeft, p.top - photo::kPreviewTop, p.width, p.height);
}

// The busy pointer while it lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace ombrix::photos::drive
