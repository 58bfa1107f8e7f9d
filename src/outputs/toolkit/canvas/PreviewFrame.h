#pragma once
// The frame that shows a layout preview picture: the picture centred in the frame, with a solid
// shadow 60 twips (4 pixels) to the right of and below it.
#include <QFrame>
#include <QImage>

namespace ombrix::print {

class PreviewFrame : public QFrame {
    Q_OBJECT
public:
    explicit PreviewFrame(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // Where the picture stands in the frame (centred), and its shadow.
    QRect pictureRect() const;
    QRect shadowRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace ombrix::print
