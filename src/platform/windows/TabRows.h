#pragma once
// The tabs of a tab widget shown as buttons on several rows, for a window with more tabs than one row
// holds on a small screen: every tab stays one click away, with no scroll arrows. The tab widget
// keeps its pages and its current index; its own tab bar is hidden (out of the Tab chain, and out of
// what assistive technologies are told: the buttons stand there as the page tabs).
// From the keyboard the buttons are one tab list, as a tab bar is: one stop of the Tab chain (the
// button of the page shown), the arrows going from tab to tab (Home and End to the first and the
// last), each showing its page as the focus comes onto it, so that a screen reader names the page.
#include <QWidget>

class QPushButton;
class QTabWidget;

namespace ombrix {

class TabRows : public QWidget {
    Q_OBJECT
public:
    // Builds the buttons from the tabs' texts, `perRow` to a row, and follows the tab widget.
    TabRows(QTabWidget *tabs, int perRow, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(); // the button of the page shown checked and the Tab stop, the others not

    QTabWidget *m_tabs;
    QList<QPushButton *> m_buttons;
};

} // namespace ombrix
