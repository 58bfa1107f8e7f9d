#pragma once
// The category images of a board read once for a whole output (printed or PDF): the `IMAGECat`
// elements (under `IMAGES`), each naming a column and holding "value chr(160) path" entries joined
// by chr(159); an entry without chr(160) names no picture and is skipped. Page headers, sort bands,
// PAYSAGE cells and business cards ask it for the pictures of a value without walking the board
// document again; the proportions of each picture file are read once (from its header), and a
// printed job's pictures are decoded once for each size they print at, at that size: a phone photo
// of 108 megapixels chosen as a category image costs what its printed pixels cost.
#include <QDomDocument>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix::print {

class CategoryImageIndex {
public:
    CategoryImageIndex() = default;
    // Reads the elements of `doc` (none when null).
    explicit CategoryImageIndex(const QDomDocument *doc);

    // The pictures of `value` of `column` as the page headers and sort bands draw them: one per
    // element of the column (column names compared in lower case), the path of its first entry
    // whose value equals `value` in lower case; in document order.
    QStringList headerImages(const QString &column, const QString &value) const;

    // The picture of `value` as the business cards and PAYSAGE cells take it: the first entry, over
    // the column's elements in document order, whose value trimmed equals `value` in lower case;
    // its path trimmed. "" when there is none.
    QString cardImage(const QString &column, const QString &value) const;

    // The upright size of a picture file (its header), invalid when it holds no readable picture;
    // each file is read once.
    QSize pictureSize(const QString &path) const;
    // Width divided by height of a picture file, 0 when it holds no readable picture.
    double pictureRatio(const QString &path) const;
    // The picture of a file upright, decoded at `pixels` (never above its own size; its own size
    // when invalid), once for each size: every copy drawn at one size is the same image. A null
    // image when the file holds no readable picture.
    QImage picture(const QString &path, const QSize &pixels = QSize()) const;

private:
    struct Category {
        QHash<QString, QString> byValue;        // value in lower case -> path (first entry)
        QHash<QString, QString> byTrimmedValue; // value trimmed, in lower case -> path trimmed
    };
    QHash<QString, QVector<Category>> m_columns; // column name in lower case
    mutable QHash<QString, QSize> m_sizes;
    mutable QHash<QString, QImage> m_pictures;
};

} // namespace ombrix::print
