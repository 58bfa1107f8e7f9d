/*
 * Shows one column's chart in a dialog with zoom buttons and two scroll bars, drawing only the
 * part inside the view. Zooming chooses the chart's size and scrolling moves the offset; both draw
 * the part, hand it to the view and then ask the decoder for the photos it lacks. The boxes still
 * without a photo stand in m_waiting, which each drawing refills and each arriving photo shortens.
 * Scrolling draws nothing until a first zoom has given the chart a size.
 */
#include "outputs/views/orgchart/forms/FrmOrgaView.h"

#include "core/board/BoardDocument.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/OrgZoom.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace ombrix::orgchart {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The group count of the last load: a column without a chart keeps it.
ChartSize &lastChartSize()
{
    // One object for the whole run of the program, so the count outlives the dialog that set it.
    static ChartSize size;
    return size;
}

// The toolbar's pictures: a frame with arrows, a plus, a minus.
QIcon toolbarIcon(const QString &key)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 120), 2));
    // Any other key gets the magnifier with a minus; ZoomIn adds the upright stroke that makes it
    // a plus.
    if (key == QLatin1String("FitToScreen")) {
        p.drawRect(QRectF(4, 5, 16, 14));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
    } else {
        p.drawEllipse(QRectF(3, 3, 14, 14));
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
        p.drawLine(QPointF(6, 10), QPointF(14, 10));
        if (key == QLatin1String("ZoomIn"))
            p.drawLine(QPointF(10, 6), QPointF(10, 14));
    }
    return QIcon(pm);
}
} // namespace

OrgChartView::OrgChartView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // The paint handler fills the whole widget first, so Qt need not erase it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The part must have been drawn for this very offset: painting and redrawBox both derive its place
// from the offset alone.
void OrgChartView::setChart(const QImage &part, QPoint offset)
{
    m_part = part;
    m_offset = offset;
    update();
}

QRect OrgChartView::visiblePart() const
{
    // In chart pixels: offset -600 in a view 800 wide shows columns 600 to 1399 of a chart 2000
    // wide. A positive offset starts below 0 and is cut to the chart.
    return QRect(-m_offset, size()).intersected(QRect(QPoint(0, 0), m_size));
}

// Paints one box into the kept part instead of drawing the chart again. `at` is in pixels of the
// whole chart, so the painter is shifted by the part's origin, and a box cut by the view's edge
// stays cut.
void OrgChartView::redrawBox(const QImage &box, const QRectF &at)
{
    if (m_part.isNull())
        return;
    // The part stands at max(offset, 0) in the view: its first pixel is the chart's max(-offset, 0).
    const QPoint origin(std::max(0, -m_offset.x()), std::max(0, -m_offset.y()));
    const QRect part(origin, m_part.size());
    if (!part.intersects(at.toAlignedRect()))
        return;
    QPainter p(&m_part);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(-origin);
    p.setClipRect(part);
    p.drawImage(at, box);
    p.end();
    // From chart pixels to widget pixels: the part's origin comes off, and the margin of a centred
    // chart is added.
    update(at.toAlignedRect().translated(-origin + QPoint(std::max(0, m_offset.x()), std::max(0, m_offset.y()))));
}

void OrgChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Disabled, QPalette::WindowText));
    // The chart may measure 16384 pixels a side, so its shadow is cut to just around the view
    // before it is filled.
    p.fillRect(QRect(m_offset + QPoint(kShadowOffset, kShadowOffset), m_size).intersected(rect().adjusted(-1, -1, 1, 1)),
               QColor(50, 50, 50));
    if (!m_part.isNull())
        p.drawImage(QPoint(std::max(0, m_offset.x()), std::max(0, m_offset.y())), m_part);
}

FrmOrgaView::FrmOrgaView(Board &board, int k, QWidget *parent) : QDialog(parent), m_board(board)
{
    setWindowTitle(u("Aperçu de l'organigramme"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(192, 255, 255); }"));
    resize(525, 357);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar;
    const struct {
        const char *key;
        const char *tip;
        double factor;
    } buttons[] = {
        {"FitToScreen", "Adapter la taille de l'organigramme aux dimensions de la fenêtre", 1.0},
        {"ZoomIn", "Augmenter la taille de l'organigramme", 2.0},
        {"ZoomOut", "Diminuer la taille de l'organigramme", 0.8},
    };
    for (const auto &b : buttons) {
        QAction *a = m_toolbar->addAction(toolbarIcon(u(b.key)), QString());
        a->setObjectName(u(b.key));
        a->setToolTip(u(b.tip));
        // Copied for the lambda, because the button table is gone once the constructor returns.
        const double factor = b.factor;
        connect(a, &QAction::triggered, this, [this, factor] {
            // Every button, the fit one included, ends the refitting at each resize.
            m_openingFit = false;
            zoomChart(factor);
        });
    }
    layout->addWidget(m_toolbar);
    m_area = new QWidget;
    layout->addWidget(m_area, 1);
    m_view = new OrgChartView(m_area);
    m_h = new QScrollBar(Qt::Horizontal, m_area);
    m_v = new QScrollBar(Qt::Vertical, m_area);
    for (QScrollBar *bar : {m_h, m_v}) {
        bar->setRange(0, kScrollMax);
        bar->setSingleStep(1);
        // Set before the signals are connected, so the middle position starts no drawing.
        bar->setValue(50);
        connect(bar, &QScrollBar::valueChanged, this, &FrmOrgaView::showVisiblePart);
        // Unlike valueChanged, this signal does not follow setValue, so centring the bars from
        // code leaves the opening fit on.
        connect(bar, &QScrollBar::actionTriggered, this, [this] { m_openingFit = false; }); // the user scrolls
    }

    // Only the address is kept: the board's document must outlive the dialog.
    m_inputs.doc = &m_board.DocXML();
    m_inputs.k = k;
    // The remembered size is read before it is replaced. With 4 groups remembered, a column
    // without a chart is 55 x 4 + 30 = 250 wide.
    m_inputs.size = lastChartSize() = chartSize(m_board.DocXML(), k, lastChartSize());
    m_inputs.photos = &m_photos;
    const QScreen *screen = parent ? parent->screen() : QApplication::primaryScreen();
    // A screen 1920 wide gives boxes of 384 pixels; with no screen known, 1280 gives 256.
    m_inputs.personBoxPixels = std::max(64, (screen ? screen->geometry().width() : 1280) / 5);
    connect(&m_decoder, &PhotoDecoder::decoded, this, &FrmOrgaView::photoDecoded);
    setWindowState(Qt::WindowMaximized);
}

void FrmOrgaView::layoutView()
{
    const double ratio = double(m_inputs.size.width) / m_inputs.size.height;
    // Room for both bars is taken off even while they are hidden, so the view does not change size
    // when one appears.
    const QRect r = viewRect(m_area->size(), 0, m_h->sizeHint().height(), m_v->sizeHint().width(), ratio);
    if (r.isEmpty())
        return; // too small to lay out
    m_view->setGeometry(r);
    // QRect's bottom and right are the last pixels inside, so 1 more puts the bars just outside
    // the view.
    m_h->setGeometry(r.left(), r.bottom() + 1, r.width(), m_h->sizeHint().height());
    m_v->setGeometry(r.right() + 1, r.top(), m_v->sizeHint().width(), r.height());
}

void FrmOrgaView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutView();
    // The window manager maximises the window after it was shown: until the user zooms or scrolls,
    // the opening's chart follows the view, so that the opening ends fitted to the window it shows.
    if (m_fitted && m_openingFit) {
        // The zoom draws the part and sets the bars itself, so nothing is left to do after it.
        zoomChart(1.0);
        return;
    }
    adjustScrollBars();
    showVisiblePart();
}

void FrmOrgaView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fits once only: a dialog hidden and shown again keeps the user's zoom.
    if (!m_fitted) {
        m_fitted = true;
        layoutView();
        zoomChart(1.0);
    }
}

QImage FrmOrgaView::drawVisible(QSize chart, QPoint offset)
{
    const QRect part = QRect(-offset, m_view->size()).intersected(QRect(QPoint(0, 0), chart));
    // The photos not decoded yet are left to the decoder: their boxes show a placeholder.
    DrawInputs in = m_inputs;
    in.waiting = &m_waiting;
    // Emptied before drawing, which appends to it: boxes left from an earlier zoom would be
    // redrawn at places that no longer hold.
    m_waiting.clear();
    return renderChartPart(chart, part, in);
}

void FrmOrgaView::askPhotos()
{
    // Called after each drawing, when m_waiting lists the boxes of the part now shown.
    m_decoder.dropQueued();
    const int boxPixels = m_inputs.personBoxPixels;
    for (const WaitingBox &box : std::as_const(m_waiting))
        m_decoder.request(box.path, [path = box.path, boxPixels] {
            // Works on copies, since m_waiting may be refilled before the job runs. The box
            // measures must equal those of the drawing: boxPhoto does not use a kept photo of
            // another size.
            const KeptPhoto kept = readBoxPhoto(path, kPersonBoxWidth, kPersonBoxHeight, boxPixels);
            return DecodedPhoto{kept.shown, kept.size, QRectF()};
        });
}

void FrmOrgaView::photoDecoded(const QString &path, const DecodedPhoto &photo)
{
    KeptPhoto &kept = m_photos[path];
    // Kept even if no box waits for it any more, so scrolling back finds it. A file that is no
    // picture is kept too, with an invalid size, and is not asked for again.
    kept.probed = true;
    kept.size = photo.size;
    kept.shown = photo.image;
    // Every box of the part shown that waits for this photo is drawn again with it.
    const int nbr = freeColumnCount(m_board.DocXML());
    // Several boxes may share one path, so the loop goes on after a match; erasing gives the next
    // position.
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->path != path) {
            ++it;
            continue;
        }
        // The photo must be in m_photos by now: without `waits`, a photo missing there would be
        // read here, holding up the window.
        m_view->redrawBox(drawPersonBox(it->utilisateur, nbr, kPersonBoxWidth, kPersonBoxHeight,
                                        m_inputs.personBoxPixels, &m_photos),
                          it->at);
        it = m_waiting.erase(it);
    }
}

void FrmOrgaView::showVisiblePart()
{
    const QSize v = m_view->size(), c = m_view->chartSize();
    if (!c.isValid())
        return; // not drawn yet
    const QPoint offset(scrollOffset(v.width(), c.width(), m_h->value()),
                        scrollOffset(v.height(), c.height(), m_v->value()));
    // The size is compared too, because a resize can change the part while the offset stays the
    // same.
    if (offset == m_view->offset() && !m_view->shown().isNull() && m_view->shown().size() == m_view->visiblePart().size())
        return; // the same part
    m_view->setChart(drawVisible(c, offset), offset);
    askPhotos();
}

void FrmOrgaView::adjustScrollBars()
{
    const QSize v = m_view->size(), c = m_view->chartSize();
    m_h->setVisible(c.width() > v.width());
    m_v->setVisible(c.height() > v.height());
    // A view of 800 on a chart of 2000 pages by 40 of the bar's 100 steps. A hidden bar keeps its
    // former step.
    if (c.width() > v.width())
        m_h->setPageStep(largeChange(v.width(), c.width()));
    if (c.height() > v.height())
        m_v->setPageStep(largeChange(v.height(), c.height()));
}

void FrmOrgaView::zoomChart(double factor)
{
    // Override cursors stack, so each path through this method must reach the restore at its end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QSize view = m_view->size();
    QImage drawn;
    QPoint offset;
    // Rewritten at every try, like the image and the offset, so after the zoom they belong to the
    // last size tried.
    bool centreH = false, centreV = false;
    // Only the part of the chart inside the view is drawn, at the zoom's size.
    const ZoomResult r = zoom(view, m_view->chartSize().isValid() ? m_view->chartSize() : view, factor, [&](QSize s) {
        // A direction where the chart is smaller than the view is centred.
        const Placement ph = placeAfterZoom(view.width(), s.width(), m_h->value());
        const Placement pv = placeAfterZoom(view.height(), s.height(), m_v->value());
        centreH = ph.centre;
        centreV = pv.centre;
        // The source counts pixels into the chart, so it becomes a negative offset. This matches
        // scrollOffset at the same bar value, so showVisiblePart can recognise the part as already
        // drawn.
        offset = QPoint(ph.centre ? ph.destination : -ph.source, pv.centre ? pv.destination : -pv.source);
        drawn = drawVisible(s, offset);
        // A null image makes the zoom try again at a smaller size when enlarging.
        return !drawn.isNull();
    });
    m_view->setChartSize(r.chart);
    {
        // With signals on, moving a bar would call showVisiblePart and draw in the middle of the
        // zoom.
        const QSignalBlocker bh(m_h), bv(m_v);
        if (centreH)
            m_h->setValue(50);
        if (centreV)
            m_v->setValue(50);
    }
    m_view->setChart(r.drawn ? drawn : QImage(), offset);
    // Without a picture there is no box to redraw, and the call below then requests nothing.
    if (!r.drawn)
        m_waiting.clear();
    askPhotos();
    adjustScrollBars();
    QApplication::restoreOverrideCursor();
}

} // namespace ombrix::orgchart
