#include "photos/forms/FrmInfoRedim.h"

#include "persons/PersonGrid.h"
#include "persons/ResizeNotice.h"
#include "photos/forms/FrmDrive.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/boxes/widgets/LiveHandlers.h"
#include "platform/boxes/widgets/TypedAhead.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ombrix::photos {

FrmInfoRedim::FrmInfoRedim(persons::PersonGrid &grid, QWidget *parent) : QDialog(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("frmInfoRedim"));
    setWindowTitle(persons::resizeNoticeTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *top = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    lblInfoRedim = new QLabel(this);
    lblInfoRedim->setObjectName(QStringLiteral("lblInfoRedim"));
    lblInfoRedim->setWordWrap(true);
    lblInfoRedim->setTextFormat(Qt::PlainText);
    lblInfoRedim->setMinimumWidth(400);
    row->addWidget(lblInfoRedim, 1);
    top->addLayout(row);
    auto *bottom = new QHBoxLayout;
    chkInfoRedim = new QCheckBox(persons::resizeNoticeCheckBox(), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    bottom->addWidget(chkInfoRedim);
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    top->addLayout(bottom);

    // Load: the text (the thumbnails switched off when they were on), the box from Info_Redim_Pic.
    QApplication::restoreOverrideCursor();
    lblInfoRedim->setText(persons::resizeNoticeShown().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    chkInfoRedim->setChecked(grid.Info_Redim_Pic.toInt() != 0);
    connect(chkInfoRedim, &QCheckBox::clicked, this,
            [this](bool ticked) { persons::resizeNoticeTicked(m_grid, ticked); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void showResizeNotice(persons::PersonGrid &grid, QWidget *parent, const QList<QWidget *> &alsoAside)
{
    // Windows that step aside: hidden without ending their own modal loop (QWidget's setVisible, not
    // the dialog's, which would close them), shown again afterwards.
    QList<QPointer<QWidget>> aside;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const bool stepsAside = qobject_cast<FrmDrive *>(w) || qobject_cast<FrmWait *>(w) || alsoAside.contains(w);
        if (stepsAside && w->isVisible()) {
            aside << w;
            w->QWidget::setVisible(false);
        }
    }
    // The notice opens above the window the user is in (the person card, which stays on top of the
    // main window, when "Fiche suivante" met the photo), never behind it; that window comes back after.
    QPointer<QWidget> owner = dialogOwner();
    if (!owner)
        owner = parent && parent->isVisible() ? parent : nullptr;
    {
        FrmInfoRedim notice(grid, owner);
        keepAboveProgramWindows(&notice);
        // It comes as the user types a name into the search: the rest of the name is no answer to it.
        refuseKeysTypedAhead(&notice);
        notice.exec();
    }
    for (const QPointer<QWidget> &w : aside)
        if (w)
            w->QWidget::setVisible(true);
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
}

} // namespace ombrix::photos
