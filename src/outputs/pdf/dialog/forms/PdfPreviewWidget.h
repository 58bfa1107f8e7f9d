#pragma once
// A preview box of the PDF dialog: paints the shapes of a computed preview, scaled from the page's
// millimetres to the box.
#include "outputs/pdf/dialog/PdfPreview.h"

#include <QWidget>

namespace ombrix::pdfdialog {

class PdfPreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit PdfPreviewWidget(QWidget *parent = nullptr);
    void setPreview(const PdfPreview &preview);
    const PdfPreview &preview() const { return m_preview; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PdfPreview m_preview;
};

} // namespace ombrix::pdfdialog
