#pragma once
// Shows the stored check marks of a grid column ("þ" ticked, "q" not ticked) as ticked and empty
// boxes; the cell's text stays the stored mark.
#include <QStyledItemDelegate>

namespace ombrix::outputtabs {

class CheckMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace ombrix::outputtabs
