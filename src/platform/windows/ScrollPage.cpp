#include "platform/windows/ScrollPage.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

namespace ombrix {

ScrollPage::ScrollPage(QWidget *page, QWidget *parent) : QScrollArea(parent)
{
    setWidget(page);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page's controls take the focus, not the area (it would hold it with nothing to show), and
    // a control reached by Tab is scrolled into view.
    setFocusPolicy(Qt::NoFocus);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

// The focus watch ends before the page and its controls are destroyed (their focus moves then).
ScrollPage::~ScrollPage() { disconnect(m_focusWatch); }

QSize ScrollPage::sizeHint() const
{
    const QSize page = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize(0, 0);
    const int f = 2 * frameWidth();
    return page + QSize(f, f);
}

QSize ScrollPage::minimumSizeHint() const
{
    // Room for the scroll bars and a little of the page.
    const int bar = verticalScrollBar()->sizeHint().width();
    return QSize(qMin(sizeHint().width(), 8 * bar), qMin(sizeHint().height(), 6 * bar));
}

void fitToScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Room for the frame and the title bar that the window manager adds.
    const QSize area = screen->availableGeometry().size() - QSize(16, 40);
    const QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint());
    window->resize(wanted.boundedTo(area));
}

} // namespace ombrix
