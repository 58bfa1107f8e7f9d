#pragma once
// The wiring of the page tabs that the print and PDF dialogs share: each control bound to the
// dialog's handler of the same name (`optFormat_Click`, `optPages_Click`, `vsbMarge_Change`,
// `picColor_Click`, `picEtq_Click`, `picAlign_Click`, `cboTri_Click`, `chkNbr_Etq_Click`,
// `imgRecentrer_Click`, `cboImages_Click`, `flgImages_Click`, `cmdRAZ_Click`). What differs
// between the two is passed in.
#include "outputs/tabs/forms/PageTabPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <functional>

namespace ombrix::outputtabs {

// `countChanged(k)` follows the photo-count bar `countBars[k]`, `orientationChanged` runs when an
// orientation button is turned on, `redraw` when a sort level's break box changes.
template <typename Dialog>
void connectPageTabs(Dialog *d, const std::array<QScrollBar *, 2> &countBars, const std::function<void(int)> &countChanged,
                     const std::function<void()> &orientationChanged, const std::function<void()> &redraw)
{
    for (int i = 0; i < 8; ++i)
        QObject::connect(d->optFormat[size_t(i)], &QRadioButton::toggled, d, [d, i](bool on) {
            if (on)
                d->optFormat_Click(i);
        });
    for (int i = 0; i < 2; ++i) {
        QObject::connect(d->optOrientation[size_t(i)], &QRadioButton::toggled, d, [orientationChanged](bool on) {
            if (on)
                orientationChanged();
        });
        QObject::connect(countBars[size_t(i)], &QScrollBar::valueChanged, d, [countChanged, i] { countChanged(i); });
        QObject::connect(d->optPages[size_t(i)], &QRadioButton::toggled, d, [d, i](bool on) {
            if (on)
                d->optPages_Click(i);
        });
    }
    for (int i = 0; i < 6; ++i) {
        QObject::connect(d->vsbMarge[size_t(i)], &QScrollBar::valueChanged, d, [d, i] { d->vsbMarge_Change(i); });
        QObject::connect(d->picColor[size_t(i)], &QToolButton::clicked, d, [d, i] { d->picColor_Click(i); });
    }
    for (int i = 0; i < 36; ++i)
        QObject::connect(d->picEtq[size_t(i)], &QToolButton::clicked, d, [d, i] { d->picEtq_Click(i); });
    for (int i = 0; i < 9; ++i)
        QObject::connect(d->picAlign[size_t(i)], &QToolButton::clicked, d, [d, i] { d->picAlign_Click(i); });
    for (int l = 0; l < 4; ++l) {
        QObject::connect(d->cboTri[size_t(l)], &QComboBox::currentIndexChanged, d, [d, l] { d->cboTri_Click(l); });
        QObject::connect(d->chkTri[size_t(l)], &QCheckBox::toggled, d, [redraw] { redraw(); });
    }
    QObject::connect(d->chkNbr_Etq, &QCheckBox::toggled, d, [d] { d->chkNbr_Etq_Click(); });
    QObject::connect(d->imgRecentrer, &QPushButton::clicked, d, [d] { d->imgRecentrer_Click(); });
    QObject::connect(d->cboImages, &QComboBox::currentIndexChanged, d, [d] { d->cboImages_Click(); });
    QObject::connect(d->flgImages, &QTableView::clicked, d,
                     [d](const QModelIndex &index) { d->flgImages_Click(index.row(), index.column()); });
    QObject::connect(d->cmdRAZ, &QPushButton::clicked, d, [d] { d->cmdRAZ_Click(); });
}

} // namespace ombrix::outputtabs
