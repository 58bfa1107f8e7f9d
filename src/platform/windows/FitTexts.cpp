#include "platform/windows/FitTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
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

namespace {

// The room of the title bar that the caption cannot use: the window's icon, its buttons and the
// margins between them.
constexpr int kTitleBarFurniture = 112;

bool hasTitleBar(const QWidget *w)
{
    if (!w->isWindow() || w->windowTitle().isEmpty() || (w->windowFlags() & Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// Grows a window that is about to show to the width of its caption.
class CaptionKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (hasTitleBar(w) && !w->isMaximized() && !w->isFullScreen()) {
                const int need = captionWidth(w);
                if (w->width() < need) {
                    if (w->minimumWidth() == w->maximumWidth())
                        w->setFixedWidth(need);
                    else
                        w->setMinimumWidth(qMin(need, w->maximumWidth()));
                    w->resize(qMin(need, w->maximumWidth()), w->height());
                }
            }
        }
        return false;
    }
};

// Redoes the elision of a path box when its width changes.
class PathElider : public QObject {
public:
    PathElider(QLineEdit *box, const QString &path) : QObject(box), m_path(path) {}
    void setPath(const QString &path) { m_path = path; }
    void apply(QLineEdit *box) const
    {
        // While the box has the focus it holds the whole path: a screen reader reads the box's own
        // text, from the caret a select-all leaves at its end, and would hear only what follows the
        // ellipsis ("…vel/Ombrix/"). The user can walk it then; elided again as the focus leaves.
        if (box->hasFocus()) {
            if (box->text() != m_path) {
                box->setText(m_path);
                box->setCursorPosition(0);
            }
            box->setToolTip(QString());
            box->setAccessibleDescription(QString());
            return;
        }
        const QMargins m = box->textMargins();
        // The line edit's own frame and inner margins (2 and 1 pixels a side in the common styles).
        const int room = box->width() - m.left() - m.right() - 2 * 2 - 2 * 2;
        const QString shown = box->fontMetrics().horizontalAdvance(m_path) <= room
                                  ? m_path
                                  : box->fontMetrics().elidedText(m_path, Qt::ElideMiddle, qMax(0, room));
        box->setText(shown);
        box->setCursorPosition(0);
        box->setToolTip(shown == m_path ? QString() : m_path);
        box->setAccessibleDescription(shown == m_path ? QString() : m_path); // heard whole
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            apply(static_cast<QLineEdit *>(watched));
        // Run before the box's own focus-in (which selects its text when Tab brings it) and after
        // its focus-out (hasFocus() is already false then).
        if (event->type() == QEvent::FocusIn) {
            apply(static_cast<QLineEdit *>(watched));
        } else if (event->type() == QEvent::FocusOut) {
            auto *box = static_cast<QLineEdit *>(watched);
            QMetaObject::invokeMethod(
                box, [this, box] { if (!box->hasFocus()) apply(box); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_path;
};

} // namespace

int captionWidth(const QWidget *window)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarFurniture;
}

void keepCaptionsWhole()
{
    static CaptionKeeper *keeper = nullptr;
    if (keeper || !qApp)
        return;
    keeper = new CaptionKeeper(qApp);
    qApp->installEventFilter(keeper);
}

namespace {

// A beginning of `text` wider than `width` at `fm`, or the whole text when it is not wider: the
// lengths tried double, so a long text is only ever measured on beginnings about twice the width.
QString beginningWiderThan(const QString &text, const QFontMetrics &fm, int width)
{
    for (qsizetype n = 32; n < text.size(); n *= 2) {
        const qsizetype cut = text.at(n - 1).isHighSurrogate() ? n + 1 : n;
        const QString head = text.left(cut);
        if (fm.horizontalAdvance(head) > width)
            return head;
    }
    return text;
}

} // namespace

void setWholeTitle(QGroupBox *box, const QString &title, qreal smallestPoints)
{
    QFont font = box->parentWidget() ? box->parentWidget()->font() : QApplication::font();
    // Whether the style's rectangle of the whole title stays inside the box.
    const auto fits = [&](const QFont &f, const QString &text) {
        box->setFont(f);
        box->setTitle(text);
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = text;
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = box->alignment();
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        return label.left() >= 0 && label.right() < box->width();
    };
    box->setToolTip(QString());
    if (title.isEmpty()) {
        box->setFont(font);
        box->setTitle(title);
        return;
    }
    QFont smallest = font;
    if (font.pointSizeF() > smallestPoints)
        smallest.setPointSizeF(smallestPoints);
    const QFontMetrics fm(smallest);
    // A title wider than the box even in the smallest font is elided at once; the sizes are tried
    // (a few points, each one layout) only on a title that may fit.
    const QString head = beginningWiderThan(title, fm, box->width());
    if (head.size() == title.size()) {
        if (fits(font, title))
            return;
        for (qreal points = font.pointSizeF() - 1; points >= smallestPoints; points -= 1) {
            QFont smaller = font;
            smaller.setPointSizeF(points);
            if (fits(smaller, title))
                return;
        }
    }
    // The widest room whose elided title fits, by halving: about twelve layouts whatever the
    // title's length. The room 0 leaves the ellipsis alone.
    int lo = 0, hi = qMax(0, fm.horizontalAdvance(head) - 1);
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(smallest, fm.elidedText(head, Qt::ElideRight, mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    fits(smallest, fm.elidedText(head, Qt::ElideRight, lo));
    box->setToolTip(title);
}

void showPathFromStart(QLineEdit *box, const QString &path)
{
    static const QString kName = QStringLiteral("pathElider");
    auto *elider = dynamic_cast<PathElider *>(box->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
    if (!elider) {
        elider = new PathElider(box, path);
        elider->setObjectName(kName);
        box->installEventFilter(elider);
    }
    elider->setPath(path);
    elider->apply(box);
}

} // namespace ombrix
