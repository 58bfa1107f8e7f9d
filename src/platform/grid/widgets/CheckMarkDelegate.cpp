/*
 * Draws a check mark as a box character in two ways: displayText translates the stored mark, and
 * initStyleOption then overrides that text when the cell reports a check state. Neither writes to
 * the model.
 */
#include "platform/grid/widgets/CheckMarkDelegate.h"

namespace ombrix::outputtabs {

namespace {
const QString kBoxTicked = QStringLiteral("☑");
const QString kBoxEmpty = QStringLiteral("☐");
} // namespace

QString CheckMarkDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const QString t = value.toString();
    if (t == QStringLiteral("þ"))
        return kBoxTicked;
    if (t == QStringLiteral("q"))
        return kBoxEmpty;
    return QStyledItemDelegate::displayText(value, locale);
}

void CheckMarkDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid())
        return;
    // One box, centred, in the font of the marks: not the style's indicator beside a text.
    option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    option->features |= QStyleOptionViewItem::HasDisplay;
    // Only Qt::Checked gives the ticked box; a partial state is drawn empty.
    option->text = state.toInt() == Qt::Checked ? kBoxTicked : kBoxEmpty;
    option->displayAlignment = Qt::AlignCenter;
}

// Returning false for each event keeps the base class from toggling a checkable cell on a click or
// Space.
bool CheckMarkDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &)
{
    return false;
}

} // namespace ombrix::outputtabs
