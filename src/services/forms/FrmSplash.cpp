/*
 * Builds the start-up window: a fixed-size blue frame around a white face, with a drawn logo on
 * the left and the texts on the right, placed on the primary screen. The constructor lays
 * everything out and starts a one-shot timer whose timeout closes the window, and closing deletes
 * it. Splash_Afficher drives the sequence: it turns the information line on, builds and shows the
 * window, fills the line and forces a paint before the start goes on. A pointer kept from it goes
 * stale once the window closes, so a caller that holds one longer needs a guard such as QPointer.
 */
#include "services/forms/FrmSplash.h"

#include "platform/desktop/Units.h"
#include "platform/jobs/ProgramJob.h"
#include "services/AppInfo.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ombrix {

namespace {
// The splash window is told to screen readers as a plain window (a top-level widget would be a bare
// "client" area).
QAccessibleInterface *splashAccessible(const QString &, QObject *object)
{
    // Qt asks an installed factory about objects of other classes too; null lets it go on to its
    // other factories.
    if (auto *splash = qobject_cast<FrmSplash *>(object))
        return new QAccessibleWidget(splash, QAccessible::Window);
    return nullptr;
}

bool &splashInfoActive()
{
    // Handed out by reference, so that the caller can assign to the flag as well as read it.
    static bool active = false;
    return active;
}

QLabel *label(const QString &text, int pointSize, bool bold, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    l->setFont(f);
    // Left to itself, QLabel guesses the format from the content, and a text with tags in it would
    // be rendered as markup. The format stays with the label, so texts set later through setInfo
    // are shown literally too.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The logo: the program's initial on a round blue badge.
QPixmap logo(int side)
{
    QPixmap pm(side, side);
    // A new pixmap holds undefined pixels; without this fill the corners outside the badge could
    // show anything.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(8, 79, 229));
    p.setPen(Qt::NoPen);
    // The two-pixel inset keeps the smoothed edge of the circle inside the pixmap instead of
    // cutting it flat.
    p.drawEllipse(pm.rect().adjusted(2, 2, -2, -2));
    p.setPen(Qt::white);
    QFont f;
    f.setBold(true);
    // Six tenths of the side in whole pixels: a side of 123 gives a letter 73 pixels high.
    f.setPixelSize(side * 6 / 10);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("O"));
    return pm;
}
} // namespace

FrmSplash::FrmSplash(bool showInfo, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Shown over the main window, it never takes the keyboard from it: when it closes, the focus is
    // where the user left it, never on a window gone.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The static's initialiser runs once per process, so the factory is installed by the first
    // splash and not again by later ones.
    static const bool told = (QAccessible::installFactory(splashAccessible), true);
    Q_UNUSED(told);
    // Qt frees the window after close(), so it must be created with new; an instance on the stack
    // would be destroyed twice.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppInfo::title());
    setAutoFillBackground(true);
    QPalette pal = palette();
    // This blue remains visible only in the layout margin, since the white face covers the rest.
    pal.setColor(QPalette::Window, QColor(8, 79, 229));
    setPalette(pal);
    // The size is in twips, 20 to a point. The same 7335 by 5325 goes into the position
    // calculation below, so change both together.
    setFixedSize(Units::twipsToPixels(7335), Units::twipsToPixels(5325));

    auto *face = new QFrame(this);
    // The rule is tied to the object name because QLabel derives from QFrame: a bare QFrame rule
    // would draw the red border round each label as well.
    face->setStyleSheet(QStringLiteral("QFrame#face { background: white; border: 2px solid #ff0000; }"));
    face->setObjectName(QStringLiteral("face"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(Units::twipsToPixels(120), Units::twipsToPixels(120), Units::twipsToPixels(120),
                              Units::twipsToPixels(120));
    outer->addWidget(face);

    auto *row = new QHBoxLayout(face);
    auto *picture = new QLabel(face);
    // Three quarters of 2475 twips: at 15 twips to the pixel, 165 pixels, then 123 after the
    // whole-number division.
    picture->setPixmap(logo(Units::twipsToPixels(2475) * 3 / 4));
    picture->setAlignment(Qt::AlignCenter);
    row->addWidget(picture);

    auto *text = new QVBoxLayout;
    row->addLayout(text, 1);
    auto *name = label(AppInfo::title(), 32, true, face);
    name->setAlignment(Qt::AlignRight);
    m_version = label(QStringLiteral("v.") + AppInfo::versionNumbers(), 14, true, face);
    m_version->setAlignment(Qt::AlignRight);
    auto *copyright = label(AppInfo::copyright(), 8, false, face);
    copyright->setAlignment(Qt::AlignRight);
    m_info = label(QString(), 8, true, face);
    m_info->setStyleSheet(QStringLiteral("color: #ff0000;"));
    m_info->setWordWrap(true);
    m_warning = label(QString::fromUtf8("Avertissement : consultez la boite de dialogue \"A propos de ") +
                          AppInfo::title() + QString::fromUtf8("\" dans le menu \"Aide\""),
                      8, false, face);
    m_warning->setWordWrap(true);
    // The stretches share the spare height 1:2:1, so 40 spare pixels become 10 above the name, 20
    // under the version and 10 at the bottom.
    text->addStretch(1);
    text->addWidget(name);
    text->addWidget(m_version);
    text->addStretch(2);
    text->addWidget(copyright);
    text->addSpacing(8);
    text->addWidget(m_info);
    text->addSpacing(8);
    text->addWidget(m_warning);
    text->addStretch(1);
    // A hidden label takes no room in the layout, but the 8-pixel spacings on both sides of it
    // remain.
    m_info->setVisible(showInfo);

    // 500 twips above the screen's centre.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect area = s->geometry();
        // The calculation works in twips and knows only the screen's size, so its result is
        // converted back to pixels and shifted by the screen's own origin, which need not be 0,0.
        const QPoint at = AppInfo::splashTopLeft(
            QSize(Units::pixelsToTwips(area.width()), Units::pixelsToTwips(area.height())), QSize(7335, 5325));
        move(area.x() + Units::twipsToPixels(at.x()), area.y() + Units::twipsToPixels(at.y()));
    }

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(2000);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
    // The countdown starts at construction, not at show(). The timeout needs a running event loop,
    // so a start that blocks the loop keeps the window up longer than the interval.
    m_timer->start();
}

// Changes the text but not the visibility: a window built with showInfo false keeps the line
// hidden.
void FrmSplash::setInfo(const QString &text) { m_info->setText(text); }

FrmSplash *Splash_Afficher(const QString &info)
{
    // Must come before the construction below, which reads the flag to decide whether the
    // information line is visible.
    splashInfoActive() = true;
    auto *splash = new FrmSplash(splashInfoActive());
    splash->setCursor(Qt::BusyCursor);
    splash->show();
    splash->setInfo(info);
    // setText merely schedules a paint for later; repaint() draws the line at once.
    splash->repaint();
    windowTurn(); // on screen before the start goes on
    return splash;
}

} // namespace ombrix
