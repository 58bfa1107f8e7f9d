#pragma once
// "Aperçu de l'organigramme": the chart drawn whole at the zoom's size, shown in a view on a grey
// ground with a dark shadow, panned by two scroll bars (0 to 100); the toolbar fits it to the view,
// doubles it or makes it smaller. The photos of the boxes shown are decoded on worker threads: a box
// shows a placeholder until its photo comes, then is drawn again with it, while the window answers.
#include "platform/pictures/PhotoDecoder.h"
#include "outputs/views/orgchart/OrgChartDrawing.h"

#include <QDialog>
#include <QImage>

class QScrollBar;
class QToolBar;

namespace ombrix {
class Board;
}

namespace ombrix::orgchart {

// The view `Pct_Parent`: the chart stands at `offset` (its top-left corner in the view, negative when
// scrolled); the view holds only the chart's visible part, drawn at the zoom's size, never the whole
// chart (at the largest zoom a chart is 16,384 pixels a side, a gigabyte as one picture).
class OrgChartView : public QWidget {
public:
    explicit OrgChartView(QWidget *parent = nullptr);
    // `part`: the chart's part inside the view, drawn from the view's point max(offset, 0).
    void setChart(const QImage &part, QPoint offset);
    QPoint offset() const { return m_offset; }
    const QImage &shown() const { return m_part; }
    // The part of the chart (in the chart's pixels) that lies in the view.
    QRect visiblePart() const;
    QSize chartSize() const { return m_size; }
    void setChartSize(QSize size) { m_size = size; }
    // Draws a box image over the part shown, at `at` (pixels of the whole chart), as the drawing of
    // the part placed it.
    void redrawBox(const QImage &box, const QRectF &at);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_part;
    QSize m_size;
    QPoint m_offset;
};

class FrmOrgaView : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    FrmOrgaView(Board &board, int k, QWidget *parent = nullptr);

    void zoomChart(double factor); // Zoom_Organigramme
    void showVisiblePart();        // Affiche_Partie_Visible
    void adjustScrollBars();       // Ajuste_Barres_Defilement

    OrgChartView *view() const { return m_view; }
    QScrollBar *hBar() const { return m_h; }
    QScrollBar *vBar() const { return m_v; }
    const ChartSize &size() const { return m_inputs.size; }
    const DrawInputs &inputs() const { return m_inputs; }
    // The boxes shown with a placeholder, their photo not decoded yet.
    int photosPending() const { return int(m_waiting.size()); }
    // The photos still decoding or queued.
    int decodesPending() const { return m_decoder.pending(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutView();
    // The visible part of the chart drawn at `chart` standing at `offset` in the view.
    QImage drawVisible(QSize chart, QPoint offset);
    // The photos of the boxes shown with a placeholder asked of the decoder, first (what was asked
    // for another part and not started is dropped).
    void askPhotos();
    void photoDecoded(const QString &path, const DecodedPhoto &photo);

    Board &m_board;
    DrawInputs m_inputs;
    PhotoCache m_photos;
    QList<WaitingBox> m_waiting; // the boxes of the part shown that wait for their photo
    PhotoDecoder m_decoder;
    QToolBar *m_toolbar;
    QWidget *m_area;
    OrgChartView *m_view;
    QScrollBar *m_h;
    QScrollBar *m_v;
    bool m_fitted = false;
    bool m_openingFit = true; // until the user zooms or scrolls, a resize fits the chart anew
};

} // namespace ombrix::orgchart
