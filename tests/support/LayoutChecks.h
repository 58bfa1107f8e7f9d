#pragma once
// Checks of a window as a user sees it once its layouts have run: every text of a label or a button
// shown whole, every tab bar showing all its tabs without scroll arrows, the window within a small
// screen. Each check returns a description of what is wrong ("" or an empty list when all is well).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

namespace ombrix::test {

inline QString describe(const QWidget *w, const QString &text)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QStringLiteral(" \"") + QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')) + QStringLiteral("\"");
}

// A visible sibling drawn over `rect` (in the parent's coordinates) of `w`, or nullptr.
inline const QWidget *coveringSibling(const QWidget *w, const QRect &rect)
{
    if (!w->parentWidget())
        return nullptr;
    for (const QObject *o : w->parentWidget()->children()) {
        auto *s = qobject_cast<const QWidget *>(o);
        if (s && s != w && !s->isWindow() && s->isVisible() && s->geometry().intersects(rect))
            return s;
    }
    return nullptr;
}

// The width of a title bar's icon, buttons and margins, which its caption cannot use.
constexpr int kTitleBarButtons = 100;

// The texts cut off (too small, or covered by another control) among the widgets of `root` that
// are visible now: labels, buttons, check boxes, group box titles, the entries shown by combo boxes,
// and the caption of `root` when it is a window.
inline QStringList cutTexts(const QWidget *root)
{
    QStringList cut;
    for (const QLabel *l : root->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(root) || l->text().isEmpty() || l->textFormat() == Qt::RichText
            || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        const QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QString text = QString(l->text()).remove(QLatin1Char('\r'));
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height())
                cut << describe(l, text) + QStringLiteral(" needs %1 px of height, has %2").arg(l->heightForWidth(l->width())).arg(l->height());
            continue;
        }
        const QFontMetrics fm(l->font());
        int widest = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            widest = qMax(widest, fm.horizontalAdvance(line));
        if (widest > area.width())
            cut << describe(l, text) + QStringLiteral(" needs %1 px, has %2").arg(widest).arg(area.width());
        else if (const QWidget *over = coveringSibling(l, QRect(l->mapToParent(area.topLeft()), QSize(widest, area.height()))))
            cut << describe(l, text) + QStringLiteral(" covered by ") + describe(over, QString());
        else if (lines.size() * fm.height() > area.height() + 2)
            cut << describe(l, text) + QStringLiteral(" needs %1 px of height, has %2").arg(lines.size() * fm.height()).arg(area.height());
    }
    for (const QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(root) || b->text().isEmpty())
            continue;
        if (!qobject_cast<const QCheckBox *>(b) && !qobject_cast<const QRadioButton *>(b)
            && !qobject_cast<const QPushButton *>(b))
            continue;
        const QString text = QString(b->text()).remove(QLatin1Char('&'));
        const int advance = b->fontMetrics().horizontalAdvance(text);
        int room = b->width();
        if (qobject_cast<const QPushButton *>(b)) {
            room -= 4; // the button's frame
        } else {
            const bool check = qobject_cast<const QCheckBox *>(b);
            room -= b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
                    + b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        }
        if (advance > room)
            cut << describe(b, text) + QStringLiteral(" needs %1 px, has %2").arg(advance).arg(room);
    }
    // Group box titles: the style's rectangle of the whole title stays inside the box.
    for (const QGroupBox *g : root->findChildren<QGroupBox *>()) {
        if (!g->isVisibleTo(root) || g->title().isEmpty())
            continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.textAlignment = g->alignment();
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (label.left() < 0 || label.right() >= g->width())
            cut << describe(g, g->title()) + QStringLiteral(" title needs %1 px, has %2").arg(label.right() + 1).arg(g->width());
    }
    // Combo boxes: the entry shown is whole in the box's text field.
    for (const QComboBox *c : root->findChildren<QComboBox *>()) {
        if (!c->isVisibleTo(root) || c->isEditable() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.currentText = c->currentText();
        opt.editable = false;
        opt.frame = c->hasFrame();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const int advance = c->fontMetrics().horizontalAdvance(c->currentText());
        if (advance > field.width())
            cut << describe(c, c->currentText()) + QStringLiteral(" needs %1 px, has %2").arg(advance).arg(field.width());
    }
    // The window's own caption, in the title bar's bold font beside its icon and buttons.
    if (root->isWindow() && !root->windowTitle().isEmpty()) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int advance = QFontMetrics(bold).horizontalAdvance(root->windowTitle()) + kTitleBarButtons;
        if (advance > root->width())
            cut << QStringLiteral("caption \"") + root->windowTitle() + QStringLiteral("\" needs %1 px, has %2").arg(advance).arg(root->width());
    }
    return cut;
}

// The tab bars of `root` whose tabs do not all show at once (the user would need the scroll arrows).
inline QStringList hiddenTabs(const QWidget *root)
{
    QStringList out;
    for (const QTabBar *bar : root->findChildren<QTabBar *>()) {
        if (!bar->isVisibleTo(root) || bar->count() == 0)
            continue;
        const int needed = bar->sizeHint().width(); // every tab at its full width
        if (needed > bar->width())
            out << describe(bar, bar->tabText(0)) + QStringLiteral(" needs %1 px for its tabs, has %2").arg(needed).arg(bar->width());
    }
    return out;
}

// Controls placed by hand (their parent has no layout) that lie over one another.
inline QStringList overlaps(const QWidget *root)
{
    QStringList out;
    QList<const QWidget *> parents{root};
    for (const QWidget *w : root->findChildren<QWidget *>())
        parents << w;
    for (const QWidget *parent : parents) {
        if (parent->layout() || !parent->isVisibleTo(root) || qobject_cast<const QAbstractScrollArea *>(parent))
            continue;
        QList<const QWidget *> kids;
        for (const QObject *o : parent->children())
            if (auto *k = qobject_cast<const QWidget *>(o); k && !k->isWindow() && k->isVisibleTo(root))
                kids << k;
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    out << describe(kids[i], QString()) + QStringLiteral(" over ") + describe(kids[j], QString());
    }
    return out;
}

// The smallest screen the program is made for, less a title bar.
inline QSize smallScreen() { return QSize(1024, 768 - 32); }
// The common office screen, less a title bar.
inline QSize largeScreen() { return QSize(1280, 1024 - 32); }

} // namespace ombrix::test
