#pragma once
// One photo square of the retouch tab (3780 twips a side): it shows a picture at a place of the
// square given in twips, and, on the left square, the red crop rectangle drawn with the mouse.
// Mouse positions are reported in twips of the picture's own box (its top-left corner at 0, 0).
#include <QImage>
#include <QRectF>
#include <QWidget>

namespace ombrix::photos {

class PhotoBox : public QWidget {
    Q_OBJECT
public:
    explicit PhotoBox(QWidget *parent = nullptr);

    // Shows `picture` at `placeTwips` (relative to the square); a null picture empties the box.
    void setPicture(const QImage &picture, const QRectF &placeTwips);
    void clearPicture() { setPicture(QImage(), QRectF()); }
    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    QRectF place() const { return m_place; }
    // The box's size in twips (the picture's place).
    QSizeF sizeTwips() const { return m_place.size(); }

    // The crop rectangle, in twips of the box; an empty rectangle hides it.
    void setSelection(const QRectF &twips, bool visible);
    bool selectionVisible() const { return m_selVisible; }
    QRectF selection() const { return m_sel; }
    // Whether the picture itself is shown (the right box is hidden during a crop).
    void setPictureVisible(bool visible);
    bool pictureVisible() const { return m_pictureVisible; }

    QSize sizeHint() const override;

signals:
    void pressed(Qt::MouseButton button, QPointF twips);
    void moved(Qt::MouseButtons buttons, QPointF twips);
    void released(Qt::MouseButton button, QPointF twips);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPointF toTwips(QPointF widgetPos) const;
    QRectF placePixels() const;

    QImage m_picture;
    QRectF m_place;
    QRectF m_sel;
    bool m_selVisible = false;
    bool m_pictureVisible = true;
};

} // namespace ombrix::photos
