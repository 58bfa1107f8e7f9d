/*
 * Looks up category pictures by column and value, and caches their sizes and decoded images. The
 * constructor turns the board's XML into two hashes per element, one keyed by the value as written
 * and one by the value trimmed, both in lower case; headerImages reads the first, cardImage the
 * second. From a path, pictureRatio and picture both go through pictureSize, so a file without a
 * usable size is turned away before decoding. The caches are not emptied, so a file changed on
 * disk keeps its earlier size and image for the life of the index.
 */
#include "outputs/toolkit/CategoryImageIndex.h"

#include "outputs/toolkit/FurnitureText.h"
#include "outputs/toolkit/PrintText.h"
#include "platform/pictures/UprightPhoto.h"

#include <QFileInfo>

namespace ombrix::print {

CategoryImageIndex::CategoryImageIndex(const QDomDocument *doc)
{
    if (!doc)
        return;
    const QDomNodeList cats = doc->elementsByTagName(QStringLiteral("IMAGECat"));
    for (int i = 0; i < cats.size(); ++i) {
        const QDomElement cat = cats.at(i).toElement();
        const QString list = cat.firstChildElement(QStringLiteral("IMAGE_List")).text();
        if (list.isEmpty() || list == QString(kSepList))
            continue;
        Category category;
        for (const QString &item : splitNonEmpty(list, QString(kSepList))) {
            const qsizetype cut = item.indexOf(kSepLine);
            if (cut < 0)
                continue; // an item without a path names no picture
            // The first entry of a value is the one that counts.
            const QString value = item.left(cut);
            // For the value "Chef " with the path " a.jpg", `byValue` maps "chef " to " a.jpg" and
            // `byTrimmedValue` maps "chef" to "a.jpg".
            const QString lower = value.toLower();
            if (!category.byValue.contains(lower))
                category.byValue.insert(lower, item.mid(cut + 1));
            const QString trimmed = value.trimmed().toLower();
            if (!category.byTrimmedValue.contains(trimmed))
                category.byTrimmedValue.insert(trimmed, item.mid(cut + 1).trimmed());
        }
        m_columns[cat.attribute(QStringLiteral("IMAGE_NameCol")).toLower()].append(category);
    }
}

QStringList CategoryImageIndex::headerImages(const QString &column, const QString &value) const
{
    QStringList paths;
    const auto it = m_columns.constFind(column.toLower());
    if (it == m_columns.constEnd())
        return paths;
    const QString wanted = value.toLower();
    for (const Category &c : *it) {
        const auto found = c.byValue.constFind(wanted);
        if (found != c.byValue.constEnd())
            paths.append(*found);
    }
    return paths;
}

QString CategoryImageIndex::cardImage(const QString &column, const QString &value) const
{
    const auto it = m_columns.constFind(column.toLower());
    if (it == m_columns.constEnd())
        return QString();
    const QString wanted = value.toLower();
    for (const Category &c : *it) {
        const auto found = c.byTrimmedValue.constFind(wanted);
        if (found != c.byTrimmedValue.constEnd())
            return *found;
    }
    return QString();
}

QSize CategoryImageIndex::pictureSize(const QString &path) const
{
    const auto it = m_sizes.constFind(path);
    if (it != m_sizes.constEnd())
        return *it;
    QSize size;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        size = uprightPhotoSize(path);
    // A size with a zero side becomes the invalid QSize, because QSize(0, 0) counts as valid and
    // pictureRatio would divide by zero; the failure is cached too.
    if (size.isEmpty())
        size = QSize();
    m_sizes.insert(path, size);
    return size;
}

double CategoryImageIndex::pictureRatio(const QString &path) const
{
    const QSize size = pictureSize(path);
    return size.isValid() ? double(size.width()) / double(size.height()) : 0;
}

QImage CategoryImageIndex::picture(const QString &path, const QSize &pixels) const
{
    // An invalid `pixels` asks for the full size and passes, while a valid one with a zero side
    // yields a null image.
    if (pictureRatio(path) <= 0 || (pixels.isValid() && pixels.isEmpty()))
        return QImage();
    const QString key = path + QLatin1Char('\n') + QString::number(pixels.width()) + QLatin1Char('x')
                        + QString::number(pixels.height());
    const auto it = m_pictures.constFind(key);
    if (it != m_pictures.constEnd())
        return *it;
    const QSize own = pictureSize(path);
    // Both sides must be smaller: for a 4000 x 3000 photo, 400 x 300 is decoded reduced, but 5000
    // x 300 gives the full size.
    const bool reduced = pixels.isValid() && pixels.width() < own.width() && pixels.height() < own.height();
    const QImage image = readUprightPhoto(path, reduced ? pixels : QSize());
    m_pictures.insert(key, image);
    return image;
}

} // namespace ombrix::print
