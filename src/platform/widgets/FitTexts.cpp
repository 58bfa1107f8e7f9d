#include "platform/widgets/FitTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>

namespace ombrix {

namespace {

bool placedByHand(const QWidget *w) { return w->parentWidget() && !w->parentWidget()->layout(); }

// Moves the siblings of `w` that begin at or beyond `edge` (right: x, else y) and face it, by delta.
void pushSiblings(QWidget *w, int edge, int delta, bool right)
{
    QWidget *parent = w->parentWidget();
    for (QObject *o : parent->children()) {
        auto *s = qobject_cast<QWidget *>(o);
        if (!s || s == w || s->isWindow() || s->isHidden())
            continue;
        const QRect g = s->geometry(), mine = w->geometry();
        // To the right: every control beside it that begins right of its left edge (one that the
        // grown control now covers included). Below: every control that begins under its old bottom.
        if (right ? (g.left() > mine.left() && g.left() >= edge - delta - 2 && g.top() < mine.bottom()
                     && g.bottom() > mine.top())
                  : (g.top() >= edge - 2))
            s->move(g.topLeft() + (right ? QPoint(delta, 0) : QPoint(0, delta)));
    }
}

// Makes room for `w` to grow by delta (right: width, else height) inside the window.
void grow(QWidget *w, QWidget *window, int delta, bool right)
{
    const QRect before = w->geometry();
    if (w == window) {
        const QSize s = w->size() + (right ? QSize(delta, 0) : QSize(0, delta));
        if (w->minimumSize() == w->maximumSize())
            w->setFixedSize(s);
        else
            w->resize(s);
        return;
    }
    w->resize(w->size() + (right ? QSize(delta, 0) : QSize(0, delta)));
    if (!placedByHand(w))
        return;
    pushSiblings(w, right ? before.right() + 1 : before.bottom() + 1, delta, right);
    // The container grows when the control now reaches beyond it.
    QWidget *parent = w->parentWidget();
    const int overflow = right ? w->geometry().right() + 4 - parent->width() : w->geometry().bottom() + 4 - parent->height();
    QRect children;
    for (QObject *o : parent->children())
        if (auto *s = qobject_cast<QWidget *>(o); s && !s->isWindow() && !s->isHidden())
            children |= s->geometry();
    const int childOverflow = right ? children.right() + 4 - parent->width() : children.bottom() + 4 - parent->height();
    const int need = qMax(overflow, childOverflow);
    if (need > 0)
        grow(parent, window, need, right);
}

// The width a control's text needs beyond what it has (0 when it fits).
int missingWidth(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText
            || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return 0;
        const QFontMetrics fm(l->font());
        int widest = 0;
        for (const QString &line : QString(l->text()).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(line));
        return qMax(0, widest + 2 * l->margin() + 2 * l->frameWidth() + 1 - l->width());
    }
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return 0;
        const int advance = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
        int room = b->width();
        if (qobject_cast<const QPushButton *>(b)) {
            room -= 8;
        } else if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
            const bool check = qobject_cast<const QCheckBox *>(b);
            room -= b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
                    + b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b)
                    + 2;
        } else {
            return 0;
        }
        return qMax(0, advance - room);
    }
    return 0;
}

int missingHeight(const QWidget *w)
{
    auto *l = qobject_cast<const QLabel *>(w);
    if (!l || !l->wordWrap() || l->text().isEmpty())
        return 0;
    return qMax(0, l->heightForWidth(l->width()) - l->height());
}

} // namespace

bool fitTextsInPlace(QWidget *window)
{
    bool moved = false;
    // Widths first (a wider label wraps less), then the heights of wrapped labels, top to bottom.
    for (int pass = 0; pass < 2; ++pass) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->isWindow() || w->isHidden() || !placedByHand(w))
                continue;
            const int delta = pass == 0 ? missingWidth(w) : missingHeight(w);
            if (delta > 0) {
                grow(w, window, delta, pass == 0);
                moved = true;
            }
        }
    }
    return moved;
}

} // namespace ombrix
