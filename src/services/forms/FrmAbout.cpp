/*
 * Builds the modal about box from the texts of AppInfo and answers its few actions. The
 * constructor reads each text once and lays out the whole box before fixing its size, so later
 * changes to a text would not resize it. The web address is an ordinary label whose mouse events
 * pass through eventFilter, which calls the function given by the creator; F1 opens a help topic,
 * and OK accepts the dialog.
 */
#include "services/forms/FrmAbout.h"

#include "platform/desktop/Help.h"
#include "platform/desktop/Units.h"
#include "services/AppInfo.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace ombrix {

namespace {
QLabel *plain(const QString &text, QWidget *parent, bool wrap = false)
{
    auto *l = new QLabel(text, parent);
    // Left to itself a label guesses whether its text is rich text; here characters such as "<" in
    // an account name show as they are.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}
} // namespace

FrmAbout::FrmAbout(std::function<void()> visitSite, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_visitSite(std::move(visitSite))
{
    setWindowTitle(QString::fromUtf8("À propos de ") + AppInfo::title());
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(this);
    // An application without a window icon gets the style's information icon, at the same 32 x 32
    // size.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32)
                        : QApplication::windowIcon().pixmap(32, 32));
    head->addWidget(icon, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    auto *title = plain(AppInfo::title(), this);
    QFont tf = title->font();
    tf.setPointSize(24);
    tf.setBold(true);
    title->setFont(tf);
    titles->addWidget(title);
    m_version = plain(QStringLiteral("Version ") + AppInfo::versionNumbers(), this);
    titles->addWidget(m_version);
    m_user = plain(QString::fromUtf8("Nom de compte d'utilisateur : ") + AppInfo::GetWindowsUserName(), this);
    titles->addWidget(m_user);
    head->addLayout(titles, 1);
    layout->addLayout(head);

    layout->addWidget(plain(AppInfo::copyright(), this));
    auto *site = new QHBoxLayout;
    site->addWidget(plain(QString::fromUtf8("Site internet de l'auteur :"), this));
    m_web = plain(AppInfo::webAddress(), this);
    QFont wf = m_web->font();
    wf.setBold(true);
    wf.setUnderline(true);
    m_web->setFont(wf);
    m_web->setStyleSheet(QStringLiteral("color: #0000ff;"));
    m_web->setCursor(Qt::PointingHandCursor);
    // A plain text label has no click signal, so this dialog watches the label's events itself;
    // without this line the address would look like a link and do nothing.
    m_web->installEventFilter(this);
    site->addWidget(m_web);
    site->addStretch(1);
    layout->addLayout(site);
    auto *description = plain(AppInfo::description(), this, true);
    description->setAlignment(Qt::AlignCenter);
    layout->addWidget(description);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *bottom = new QHBoxLayout;
    auto *notices = new QVBoxLayout;
    notices->addWidget(plain(AppInfo::ownershipNotice(), this, true));
    notices->addWidget(plain(AppInfo::liabilityNotice(), this, true));
    bottom->addLayout(notices, 1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    // Makes Enter press OK.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(m_ok, 0, Qt::AlignTop);
    layout->addLayout(bottom);

    // 5730 twips wide, as tall as its texts need.
    setFixedWidth(Units::twipsToPixels(5730));
    // Comes after every text and font is set and the width is fixed, because the height of the
    // wrapped texts depends on the width they get.
    adjustSize();
    setFixedSize(sizeHint());
}

void FrmAbout::keyPressEvent(QKeyEvent *event)
{
    // Whether or not the window system made the box the active window yet.
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(1000);
        return;
    }
    // Other keys keep the dialog's own handling, such as Escape closing the box.
    QDialog::keyPressEvent(event);
}

bool FrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Acts when the left button is released on the address; other buttons and events take the
    // default path.
    if (watched == m_web && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The function may be empty. The click is then still used up, with nothing opened, and in
        // either case this code leaves the box open.
        if (m_visitSite)
            m_visitSite();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix
