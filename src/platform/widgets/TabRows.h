#pragma once
// The tabs of a tab widget shown as buttons on several rows, for a window with more tabs than one row
// holds on a small screen: every tab stays one click away, with no scroll arrows. The tab widget
// keeps its pages and its current index; its own tab bar is hidden.
#include <QWidget>

class QButtonGroup;
class QTabWidget;

namespace ombrix {

class TabRows : public QWidget {
    Q_OBJECT
public:
    // Builds the buttons from the tabs' texts, `perRow` to a row, and follows the tab widget.
    TabRows(QTabWidget *tabs, int perRow, QWidget *parent = nullptr);

private:
    QTabWidget *m_tabs;
    QButtonGroup *m_group;
};

} // namespace ombrix
