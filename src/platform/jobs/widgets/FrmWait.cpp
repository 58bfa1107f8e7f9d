#include "platform/jobs/widgets/FrmWait.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/ProgressRefusal.h"
#include "platform/desktop/Units.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/ScreenReaderOutlet.h"
#include "platform/jobs/widgets/WindowLoop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace ombrix {

namespace {
int px(int twips) { return Units::twipsToPixels(twips); }
qint64 clockMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed() + 1; // never 0: 0 is "never said"
}
constexpr int kFaceHeight = 1200;
constexpr int kCancellableHeight = 2085;

// Whether the window, not cancellable ("Annuler" absent), has words for what it refuses.
bool refusing(const FrmWait *w) { return !w->cmdCancel() && !ProgressRefusal::words().isEmpty(); }

// A key that is no request of its own: a modifier alone (the Alt of Alt+F4), or a screen reader's key.
bool modifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

// The window's refusals said while its job cannot be cancelled and gave words (ProgressRefusal.h):
// every key that comes to it is refused (Tab included, which has no control to go to) and said, once
// for each press, none for a key held down or a modifier alone; a close from the window system
// (its title bar, Alt+F4) is refused by the window itself and said here.
class RefusalTeller : public QObject {
public:
    explicit RefusalTeller(FrmWait *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched != m_window || !refusing(m_window))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(e);
            if (!k->isAutoRepeat() && !modifierAlone(k->key()))
                KeyboardAccess::announce(ProgressRefusal::words());
            e->accept();
            return true;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyRelease:
            e->accept();
            return true;
        case QEvent::Close:
            if (e->spontaneous())
                KeyboardAccess::announce(ProgressRefusal::words());
            return false; // the window refuses it (closeEvent)
        default:
            return false;
        }
    }

private:
    FrmWait *m_window;
};
} // namespace

FrmWait::FrmWait(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Veuillez patienter ..."));
    setModal(false);
    setProperty(KeyboardAccess::kStandsOver, true); // no table's cell told while a job shows it
    setFixedSize(px(5235), px(kFaceHeight));

    auto *picture = new QLabel(this);
    picture->setGeometry(px(120), px(60), px(495), px(495));
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(px(495), px(495)));

    m_info = new QLabel(this);
    m_info->move(px(780), px(180));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    m_info->setFont(f);
    KeyboardAccess::tellAtProgressPace(m_info); // a job changes it for every item

    m_bar = new QProgressBar(this);
    m_bar->setGeometry(px(120), px(720), px(4935), px(315));
    m_bar->setTextVisible(false);
    m_bar->setProperty(KeyboardAccess::kShareSaidByProgram, true); // in words, by `sayProgress`
    m_refusals = new RefusalTeller(this);
    installEventFilter(m_refusals);
}

// The refusals' filter goes first: the dialog's own end hides the window, whose events would
// otherwise reach a filter asking a window that is no longer whole.
FrmWait::~FrmWait() { delete m_refusals; }

void FrmWait::setInfo(const QString &text)
{
    m_info->setText(text);
    m_info->adjustSize();
}

void FrmWait::setRange(int min, int max)
{
    if (max <= min)
        max = min + 1;
    m_bar->setRange(min, max);
}

void FrmWait::setValue(int value)
{
    m_bar->setValue(qBound(m_bar->minimum(), value, m_bar->maximum()));
    sayProgress();
}

void FrmWait::sayProgress()
{
    const int min = m_bar->minimum(), max = m_bar->maximum();
    if (!isVisible() || !m_bar->isVisible() || max <= min || !KeyboardAccess::heard())
        return;
    const int percent = int(qint64(m_bar->value() - min) * 100 / (qint64(max) - min));
    const int tenth = percent / 10;
    const qint64 now = clockMs();
    // The start is said with the window, the end by what follows the job (its box, the board opened).
    if (tenth <= m_saidTenth || percent >= 100 || (m_saidAt && now - m_saidAt < kProgressSaidMs))
        return;
    m_saidTenth = tenth;
    m_saidAt = now;
    KeyboardAccess::announce(QStringLiteral("%1 pour cent").arg(percent));
}
void FrmWait::setBarVisible(bool visible) { m_bar->setVisible(visible); }
void FrmWait::setCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    setFixedSize(px(5235), px(cancellable ? kCancellableHeight : kFaceHeight));
    // A job that cannot be cancelled has no "Annuler" at all: not merely hidden or cut off by the
    // window's bottom edge, but out of the window, so that neither the keyboard nor a screen reader
    // finds it. The button is made for a job that can be cancelled, below the bar, inside the
    // taller window.
    if (cancellable && !m_cancel) {
        m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
        m_cancel->setGeometry(px(3540), px(1260), px(1515), px(375));
        connect(m_cancel, &QPushButton::clicked, this, &FrmWait::cancel);
        m_cancel->show();
    } else if (!cancellable && m_cancel) {
        // Its click may be the one under way: it leaves the window now and goes once it is over.
        QPushButton *gone = m_cancel;
        m_cancel = nullptr;
        gone->hide();
        gone->setParent(nullptr);
        gone->deleteLater();
    }
}

void FrmWait::show()
{
    // A job that can be cancelled runs under the modal dialog that started it (print, PDF ...),
    // which would swallow every click on "Annuler": its window is shown modal itself, above that
    // dialog, so that the button takes the mouse and nothing else can start a second job meanwhile.
    const Qt::WindowModality modality = m_cancellable ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        if (isVisible())
            QDialog::hide(); // a new modality takes effect when the window is shown
        setWindowModality(modality);
    }
    if (!isVisible())
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    const bool appearing = !isVisible();
    // A job that cannot be cancelled: the window has no control to take the focus and shows without
    // the activation, the window below keeping it (a screen reader then says nothing of it itself),
    // unless the job gave the words for what it refuses (ProgressRefusal.h): the window then takes
    // the activation and the focus itself, so that a key or close is refused aloud. One that can be
    // cancelled takes the activation, its "Annuler" the focus.
    const bool takesFocus = m_cancellable || refusing(this);
    setAttribute(Qt::WA_ShowWithoutActivating, !takesFocus);
    QDialog::show();
    if (takesFocus && !m_cancel) {
        setFocusPolicy(Qt::StrongFocus);
        activateWindow();
        setFocus(Qt::ActiveWindowFocusReason);
    }
    if (appearing && KeyboardAccess::heard()) {
        // Said as it appears, once: its name and its text, or its text alone where a screen reader
        // reads its name as the window takes the focus; its bar's progress said from here on.
        const QString text = m_info->text().simplified();
        if (takesFocus) {
            if (!text.isEmpty())
                KeyboardAccess::announce(text);
        } else {
            KeyboardAccess::announce(text.isEmpty() ? windowTitle() : windowTitle() + u' ' + text);
        }
        const int min = m_bar->minimum(), max = m_bar->maximum();
        m_saidTenth = max > min ? int(qint64(m_bar->value() - min) * 10 / (qint64(max) - min)) : 0;
        m_saidAt = clockMs();
    }
    windowTurn();
}

void FrmWait::hide() { QDialog::hide(); }

void FrmWait::unload()
{
    QDialog::hide();
    setCancellable(false);
    m_info->clear();
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setVisible(true);
}

// The job sees the request at once: the turn the click came in ends with it.
void FrmWait::cancel() { requestCancel(); }

void FrmWait::reject()
{
    if (m_cancellable)
        cancel();
}

void FrmWait::closeEvent(QCloseEvent *e)
{
    e->ignore();
    reject();
}

void FrmWait::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

bool progressWindowShown()
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<const FrmWait *>(w) && w->isVisible())
            return true;
    return false;
}

void installLiveProgressWindow(QWidget *mainWindow)
{
    static FrmWait *w = nullptr;
    if (!w)
        w = new FrmWait(mainWindow);
    setProgressWindow(w);
    installWindowLoop(); // the turns whose events the window shows
}

} // namespace ombrix
