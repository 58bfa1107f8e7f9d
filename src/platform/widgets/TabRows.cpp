#include "platform/widgets/TabRows.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace ombrix {

TabRows::TabRows(QTabWidget *tabs, int perRow, QWidget *parent)
    : QWidget(parent), m_tabs(tabs), m_group(new QButtonGroup(this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    perRow = qMax(1, perRow);
    for (int i = 0; i < tabs->count(); ++i) {
        auto *b = new QPushButton(tabs->tabText(i), this);
        b->setObjectName(QStringLiteral("tab_%1").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        m_group->addButton(b, i);
        grid->addWidget(b, i / perRow, i % perRow);
    }
    m_group->setExclusive(true);
    if (QAbstractButton *current = m_group->button(tabs->currentIndex()))
        current->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, tabs, &QTabWidget::setCurrentIndex);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (QAbstractButton *b = m_group->button(i))
            b->setChecked(true);
    });
    tabs->tabBar()->hide();
}

} // namespace ombrix
