#pragma once
// Shows the stored check marks of a grid column ("þ" ticked, "q" not ticked) as ticked and empty
// boxes; the cell's text stays the stored mark. A cell that tells its state (Qt::CheckStateRole, as
// the check lists' cells do for screen readers) is drawn from that state. The delegate never ticks
// by itself: the owner's click and Space handling do, through the owner's own toggle.
#include <QStyledItemDelegate>

namespace ombrix::outputtabs {

class CheckMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace ombrix::outputtabs
