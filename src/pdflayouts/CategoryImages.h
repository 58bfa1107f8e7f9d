#pragma once
// The category images of a board: for a sort column, the picture chosen for each of its values
// (`IMAGES`/`IMAGECat` elements, `IMAGE_List` entries "value chr(160) path" joined by chr(159)).
#include <QDomDocument>
#include <QString>

namespace ombrix::pdflayouts {

// The picture path of a value of a column (both compared in lower case), "" when there is none.
QString categoryImage(const QDomDocument *doc, const QString &column, const QString &value);

} // namespace ombrix::pdflayouts
