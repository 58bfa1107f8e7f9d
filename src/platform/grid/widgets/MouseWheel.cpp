/*
 * Scrolls one grid by whole rows when the wheel turns over it, whichever widget receives the turn.
 * A single filter on the application sees the wheel events, adds up their angles and moves the
 * model's TopRow by the steps of wheelTopRow(). Activating for another grid replaces the filter in
 * place, so one grid is served at a time.
 */
#include "platform/grid/widgets/MouseWheel.h"

#include "platform/grid/FlexGrid.h"
#include "platform/grid/widgets/FlexGridView.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>

namespace ombrix {

namespace {

class WheelFilter : public QObject {
public:
    WheelFilter(QWidget *form, QWidget *grid, FlexGridModel *model) : m_form(form), m_grid(grid), m_model(model) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only widgets count: the window that first receives a turn hands it to the widget under the pointer.
        if (event->type() != QEvent::Wheel || !m_grid || !m_model || !watched->isWidgetType())
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        // isAncestorOf() is false for the widget itself, hence the separate test. These events are
        // swallowed at the end, so the grid does not also scroll by its own handling.
        const bool ours = watched == m_grid || m_grid->isAncestorOf(static_cast<QWidget *>(watched));
        // A turn that a child leaves to its parents reaches the filter once per receiver: count it
        // once (the copies carry the same time and place, and go up the chain of parents).
        QWidget *receiver = static_cast<QWidget *>(watched);
        const bool passedOn = m_lastReceiver && wheel->timestamp() == m_lastTime
                              && wheel->globalPosition() == m_lastPos && receiver->isAncestorOf(m_lastReceiver);
        // Updated for passed-on copies too, so that each step up the parents is compared with the
        // one before.
        m_lastReceiver = receiver;
        m_lastTime = wheel->timestamp();
        m_lastPos = wheel->globalPosition();
        if (!passedOn) {
            const QPoint p = wheel->globalPosition().toPoint();
            const QPoint origin = m_grid->mapToGlobal(QPoint(0, 0));
            // The edges are left out: a grid 300 wide at x 100 takes 101 to 399.
            const bool inside = p.x() > origin.x() && p.x() < origin.x() + m_grid->width() && p.y() > origin.y()
                                && p.y() < origin.y() + m_grid->height();
            if (inside && m_grid->isVisible()) {
                // A usual wheel notch is 120; finer devices send less, and the rest is kept for
                // the next event. Three turns of 50 make 150: one row up, 30 left over.
                m_pending += wheel->angleDelta().y();
                for (; m_pending >= 120; m_pending -= 120)
                    m_model->setTopRow(wheelTopRow(m_model->TopRow(), m_model->Rows(), true));
                for (; m_pending <= -120; m_pending += 120)
                    m_model->setTopRow(wheelTopRow(m_model->TopRow(), m_model->Rows(), false));
            }
        }
        return ours;
    }

private:
    QPointer<QWidget> m_form;
    // Guarded pointers, as the grid or model may be destroyed while the filter is installed; it
    // then lets events through.
    QPointer<QWidget> m_grid;
    QPointer<FlexGridModel> m_model;
    QPointer<QWidget> m_lastReceiver;
    quint64 m_lastTime = 0;
    QPointF m_lastPos;
    int m_pending = 0;
};

// Returned by reference so that the functions below can replace or clear the one filter.
WheelFilter *&current()
{
    static WheelFilter *f = nullptr;
    return f;
}

} // namespace

// Away from the user goes up, never from row 1 to 0. With 10 rows, 8 goes down to 9 and 9 stays;
// with 2 rows or fewer nothing goes down.
int wheelTopRow(int topRow, int rows, bool away)
{
    if (away)
        return topRow > 1 ? topRow - 1 : topRow;
    return topRow < rows - 1 && rows > 2 ? topRow + 1 : topRow;
}

void Molette_Activer(QWidget *form, QWidget *grid, FlexGridModel *model)
{
    Molette_Desactiver();
    current() = new WheelFilter(form, grid, model);
    qApp->installEventFilter(current());
}

// A null grid still ends the previous filter; the new one then ignores all events.
void Molette_Activer(QWidget *form, FlexGridView *grid) { Molette_Activer(form, grid, grid ? grid->model() : nullptr); }

// Does nothing when no filter is installed, so it may be called twice.
void Molette_Desactiver()
{
    if (current()) {
        qApp->removeEventFilter(current());
        delete current();
        current() = nullptr;
    }
}

} // namespace ombrix
