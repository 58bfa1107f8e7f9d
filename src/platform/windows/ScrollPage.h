#pragma once
// A page (a tab's controls) in a scroll area that asks for the page's whole size: the window opens
// at full size where the screen holds it, and a scroll bar appears only where a small screen cuts
// the page.
#include <QScrollArea>

namespace ombrix {

class ScrollPage : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollPage(QWidget *page, QWidget *parent = nullptr);
    ~ScrollPage() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QMetaObject::Connection m_focusWatch;
};

// Limits a window to the available area of its screen, keeping its size where it fits.
void fitToScreen(QWidget *window);

} // namespace ombrix
