#pragma once
// "Aperçu de l'organigramme": the chart drawn whole at the zoom's size, shown in a view on a grey
// ground with a dark shadow, panned by two scroll bars (0 to 100); the toolbar fits it to the view,
// doubles it or makes it smaller.
#include "views/orgchart/OrgChartDrawing.h"

#include <QDialog>
#include <QImage>

class QScrollBar;
class QToolBar;

namespace ombrix {
class Board;
}

namespace ombrix::orgchart {

// The view `Pct_Parent`: paints the chart at the scroll bars' offsets.
class OrgChartView : public QWidget {
public:
    explicit OrgChartView(QWidget *parent = nullptr);
    void setChart(const QImage &chart, QPoint offset);
    QPoint offset() const { return m_offset; }
    const QImage &chart() const { return m_chart; }
    QSize chartSize() const { return m_size; }
    void setChartSize(QSize size) { m_size = size; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_chart;
    QSize m_size;
    QPoint m_offset;
};

class FrmOrgaView : public QDialog {
    Q_OBJECT
public:
    FrmOrgaView(Board &board, int k, QWidget *parent = nullptr);

    void zoomChart(double factor); // Zoom_Organigramme
    void showVisiblePart();        // Affiche_Partie_Visible
    void adjustScrollBars();       // Ajuste_Barres_Defilement

    OrgChartView *view() const { return m_view; }
    QScrollBar *hBar() const { return m_h; }
    QScrollBar *vBar() const { return m_v; }
    const ChartSize &size() const { return m_inputs.size; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutView();

    Board &m_board;
    DrawInputs m_inputs;
    PhotoCache m_photos;
    QToolBar *m_toolbar;
    QWidget *m_area;
    OrgChartView *m_view;
    QScrollBar *m_h;
    QScrollBar *m_v;
    bool m_fitted = false;
    bool m_openingFit = true; // until the user zooms or scrolls, a resize fits the chart anew
};

} // namespace ombrix::orgchart
