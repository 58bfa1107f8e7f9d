#include "platform/boxes/widgets/LiveHandlers.h"

#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/ListChoice.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/boxes/widgets/ScannerDialogs.h"
#include "platform/boxes/widgets/TypedAhead.h"
#include "platform/access/TellFocus.h"
#include "platform/jobs/widgets/WindowLoop.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QScreen>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

namespace ombrix {

namespace {

// The window the user last acted on (a key, a click): the window whose handler raises a box.
class InputWindowTracker : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> window;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (watched->isWidgetType()) {
                QWidget *w = static_cast<QWidget *>(watched)->window();
                if (!qobject_cast<QMessageBox *>(w) && !qobject_cast<FrmWait *>(w))
                    window = w;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<InputWindowTracker> &inputTracker()
{
    static QPointer<InputWindowTracker> tracker;
    return tracker;
}

bool usable(const QWidget *w) { return w && w->isVisible() && !qobject_cast<const FrmWait *>(w); }

// Whether `w` is `modal` or one of the windows opened over it.
bool within(const QWidget *w, const QWidget *modal)
{
    for (const QWidget *p = w; p; p = p->parentWidget() ? p->parentWidget()->window() : nullptr)
        if (p == modal)
            return true;
    return false;
}

} // namespace

QWidget *dialogOwner()
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *acted = inputTracker() ? inputTracker()->window.data() : nullptr;
    // The window the user acted on raised the box, unless a modal window has opened since (the box
    // then comes from it or from a window over it).
    if (usable(acted) && (!modal || within(acted, modal)))
        return acted;
    QWidget *parent = usable(modal) ? modal : QApplication::activeWindow();
    while (parent && !usable(parent))
        parent = parent->parentWidget() ? parent->parentWidget()->window() : nullptr;
    return parent;
}

void keepAboveProgramWindows(QWidget *dialog)
{
    // A window that stays on top (Préférences, the multi-line editor, ...) would cover the dialog:
    // the dialog then stays on top too, and comes up last, above it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != dialog && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            break;
        }
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->raise();
        dialog->activateWindow();
    });
}

namespace {

// The window and the control the user was in as a box or dialog came up, given back once it is gone:
// the window system may activate another window of the program as the box closes (the main window,
// under a window that stays on top such as Préférences), where the next keys typed would land on the
// grid. The window gets the activation back, and the focus is on the control it came from (unless
// the window gave its focus elsewhere meanwhile).
class BackWhereItCameFrom {
public:
    BackWhereItCameFrom() : m_window(QApplication::activeWindow()), m_control(QApplication::focusWidget())
    {
        if (m_control && m_control->window() != m_window)
            m_control = nullptr;
    }
    ~BackWhereItCameFrom()
    {
        QWidget *const window = m_window;
        if (!window || !window->isVisible())
            return;
        if (QWidget *control = m_control;
            control && control->isVisible() && control->isEnabled() && window->focusWidget() == nullptr)
            control->setFocus(Qt::OtherFocusReason);
        // Asked whether or not the window looks active yet: the window system's own choice of a
        // window, as the box went, may come after this (it is answered in turn, before this request).
        window->raise();
        window->activateWindow();
        // The window underneath, activated by the window system meanwhile, is not heard before it.
        KeyboardAccess::windowComing(window);
    }
    BackWhereItCameFrom(const BackWhereItCameFrom &) = delete;
    BackWhereItCameFrom &operator=(const BackWhereItCameFrom &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
};

int showBoxOver(QWidget *parent, const QString &text, int style, const QString &title);

int showBox(const QString &text, int style, const QString &title)
{
    const BackWhereItCameFrom back;
    // A box always comes in front: the progress window, which stays on top of the program's
    // windows, steps aside while the box shows and comes back after it.
    QList<QPointer<QWidget>> waiting;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmWait *>(w) && w->isVisible()) {
            waiting << w;
            w->setVisible(false);
        }
    const int answer = showBoxOver(dialogOwner(), text, style, title);
    for (const QPointer<QWidget> &w : waiting)
        if (w)
            w->setVisible(true);
    return answer;
}

namespace {

// A text taller than about half the screen (a question naming forty persons and its columns, the
// photo search's end naming those without a photo) is shown in a read-only text box of that height,
// so that the box and its buttons stay on the screen: the text stays whole, Tab reaches it from the
// buttons, and a screen reader reads it by lines under the arrows as the caret moves, as it reads any
// read-only text. The box's own label keeps the text (what is read as the box opens), out of sight.
void scrollLongText(QMessageBox &box, QWidget *parent)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const int width = qBound(200, area.width() * 6 / 10, 700);
    const int most = qMax(120, area.height() / 2);
    label->setWordWrap(true);
    const int needed = label->heightForWidth(width);
    if (needed <= most)
        return;
    const int at = grid->indexOf(label);
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto *text = new QPlainTextEdit(&box);
    text->setObjectName(QStringLiteral("txtBoxText"));
    text->setPlainText(label->text());
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text->setTabChangesFocus(true);
    text->setFocusPolicy(Qt::StrongFocus);
    text->setAccessibleName(QStringLiteral("Texte du message"));
    text->setMinimumSize(width + text->verticalScrollBar()->sizeHint().width(), most);
    grid->addWidget(text, row, column, rows, columns);
    // The label stays the box's text for what reads the box, unseen: the box sets its wrapping and
    // shows it again as it shows.
    QTimer::singleShot(0, label, [label] { label->hide(); });
    label->hide();
    // Tab goes from the buttons to the text, and back.
    QWidget::setTabOrder(text, box.buttons().value(0));
}

} // namespace

int showBoxOver(QWidget *parent, const QString &text, int style, const QString &title)
{
    QMessageBox box(parent);
    keepAboveProgramWindows(&box);
    refuseKeysTypedAhead(&box);
    box.setWindowTitle(title);
    // Texts come from boards, files and servers: a name or a version holding tags is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Btn {
        const char *caption;
        int answer;
        QMessageBox::ButtonRole role;
    };
    QList<Btn> buttons;
    switch (style & 7) {
    case vbOKCancel: buttons = {{"OK", vbOK, QMessageBox::AcceptRole}, {"Annuler", vbCancel, QMessageBox::RejectRole}}; break;
    case vbAbortRetryIgnore:
        buttons = {{"Abandonner", vbAbort, QMessageBox::RejectRole}, {"Réessayer", vbRetry, QMessageBox::AcceptRole}, {"Ignorer", vbIgnore, QMessageBox::AcceptRole}};
        break;
    case vbYesNoCancel:
        buttons = {{"Oui", vbYes, QMessageBox::YesRole}, {"Non", vbNo, QMessageBox::NoRole}, {"Annuler", vbCancel, QMessageBox::RejectRole}};
        break;
    case vbYesNo: buttons = {{"Oui", vbYes, QMessageBox::YesRole}, {"Non", vbNo, QMessageBox::NoRole}}; break;
    case vbRetryCancel: buttons = {{"Réessayer", vbRetry, QMessageBox::AcceptRole}, {"Annuler", vbCancel, QMessageBox::RejectRole}}; break;
    default: buttons = {{"OK", vbOK, QMessageBox::AcceptRole}}; break;
    }
    QList<QPushButton *> made;
    for (const Btn &b : buttons)
        made << box.addButton(QString::fromUtf8(b.caption), b.role);
    // The box opens on the button its question states (a question that deletes, sends or replaces
    // states "Non"): Enter at once presses that one.
    const int opening = msgBoxOpeningAnswer(style);
    for (int i = 0; i < made.size(); ++i)
        if (buttons[i].answer == opening)
            box.setDefaultButton(made[i]);
    scrollLongText(box, parent);
    box.exec();
    for (int i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return buttons[i].answer;
    // Closed with Escape or the title bar: the cancelling answer where there is one.
    for (const Btn &b : buttons)
        if (b.answer == vbCancel || b.answer == vbNo)
            return b.answer;
    return buttons.first().answer;
}

void frenchColourDialog(QColorDialog &d)
{
    if (auto *box = d.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("Appliquer"));
        if (QPushButton *cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("Annuler"));
    }
    for (QPushButton *b : d.findChildren<QPushButton *>()) {
        const QString t = b->text().remove(u'&');
        if (t.startsWith(QLatin1String("Add to Custom")))
            b->setText(QStringLiteral("Ajouter aux couleurs personnalisées"));
        else if (t.startsWith(QLatin1String("Pick Screen")))
            b->setText(QStringLiteral("Prendre une couleur à l'écran"));
    }
}

void centreOnScreen(QWidget &w, QWidget *parent)
{
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    w.adjustSize();
    const QRect area = screen->availableGeometry();
    w.move(area.x() + (area.width() - w.width()) / 2, area.y() + (area.height() - w.height()) / 2);
}

// Where an open dialog starts: the folder asked for (the proposed file's own when none is asked for
// or it is gone, else the home folder), and the name it proposes: the file asked for when it is in
// that folder, else none.
struct OpenStart {
    QString folder;
    QString proposed;
};
OpenStart openStart(const CommonDialogRequest &r)
{
    OpenStart start;
    const QFileInfo file(r.fileName.isEmpty() || QDir::isAbsolutePath(r.fileName) ? r.fileName
                                                                                  : QDir(r.initialDir).filePath(r.fileName));
    if (!r.initialDir.isEmpty() && QFileInfo(r.initialDir).isDir())
        start.folder = QDir(r.initialDir).absolutePath();
    else if (!r.fileName.isEmpty() && file.absoluteDir().exists())
        start.folder = file.absolutePath();
    else
        start.folder = QDir::homePath();
    if (!r.fileName.isEmpty() && file.isFile() && file.absolutePath() == start.folder)
        start.proposed = file.fileName();
    return start;
}

CommonDialogResult showDialog(const CommonDialogRequest &r)
{
    CommonDialogResult res;
    QWidget *parent = dialogOwner();
    switch (r.kind) {
    case CommonDialogRequest::Open:
        if (r.multiSelect) {
            res.fileNames = QFileDialog::getOpenFileNames(parent, r.title, r.initialDir, r.filter);
            res.fileName = res.fileNames.value(0);
        } else {
            // The dialog starts in the folder asked for and proposes the name only where that file
            // is (a caller may give it as a whole path): a name proposed in another folder, or one
            // that is not there, gives "Fichier introuvable" to an Enter at once. A dialog for any
            // name lets a missing one through, so that the caller shows its own message for it.
            const OpenStart start = openStart(r);
            QFileDialog d(parent, r.title, start.folder, r.filter);
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            const QString proposed = r.fileMustExist ? start.proposed : r.fileName;
            if (!proposed.isEmpty())
                d.selectFile(proposed);
            if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
                res.fileName = d.selectedFiles().first();
            res.fileNames = {res.fileName};
        }
        res.cancelled = res.fileName.isEmpty();
        break;
    case CommonDialogRequest::Save: {
        QFileDialog d(parent, r.title, r.initialDir, r.filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        if (!r.defaultSuffix.isEmpty())
            d.setDefaultSuffix(r.defaultSuffix);
        if (!r.fileName.isEmpty())
            d.selectFile(r.fileName);
        d.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
            res.fileName = d.selectedFiles().first();
            res.fileNames = d.selectedFiles();
            res.cancelled = false;
        }
        break;
    }
    case CommonDialogRequest::Folder:
        res.fileName = QFileDialog::getExistingDirectory(parent, r.title, r.initialDir);
        res.cancelled = res.fileName.isEmpty();
        break;
    case CommonDialogRequest::Colour: {
        // Centred on the screen, with the caller's caption and French buttons.
        QColorDialog d(r.colour.isValid() ? r.colour : Qt::white, parent);
        d.setOption(QColorDialog::DontUseNativeDialog);
        d.setWindowTitle(r.title.isEmpty() ? QStringLiteral("Couleurs") : r.title);
        frenchColourDialog(d);
        for (int i = 0; i < r.customColours.size() && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, r.customColours[i]);
        centreOnScreen(d, parent);
        if (d.exec() == QDialog::Accepted) {
            res.colour = d.selectedColor();
            res.cancelled = false;
        }
        if (!r.customColours.isEmpty())
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                res.customColours << QColorDialog::customColor(i);
        break;
    }
    case CommonDialogRequest::Font: {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, r.font, parent, r.title);
        if (ok) {
            res.font = f;
            res.cancelled = false;
        }
        break;
    }
    case CommonDialogRequest::PrinterSetup: {
        // The printer chosen here is handed back; the system's default printer stays as it is.
        QPrinterInfo info = QPrinterInfo::printerInfo(r.printerName);
        if (info.isNull())
            info = QPrinterInfo::defaultPrinter();
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setPageOrientation(r.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPrintDialog d(&printer, parent);
        d.setWindowTitle(r.title.isEmpty() ? QStringLiteral("Configuration de l'impression") : r.title);
        d.setOption(QAbstractPrintDialog::PrintToFile, false);
        d.setOption(QAbstractPrintDialog::PrintSelection, false);
        d.setOption(QAbstractPrintDialog::PrintPageRange, false);
        d.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        centreOnScreen(d, parent);
        if (d.exec() == QDialog::Accepted) {
            res.cancelled = false;
            res.printerName = printer.printerName();
            res.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        }
        break;
    }
    }
    return res;
}

std::optional<QString> askText(const QString &prompt, const QString &title, const QString &proposed)
{
    const BackWhereItCameFrom back;
    QInputDialog d(dialogOwner());
    keepAboveProgramWindows(&d);
    d.setWindowTitle(title.isEmpty() ? defaultMsgBoxTitle() : title);
    d.setLabelText(prompt);
    d.setTextValue(proposed);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Annuler"));
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

std::optional<int> askChoice(const ListChoiceRequest &r)
{
    const BackWhereItCameFrom back;
    QInputDialog d(dialogOwner());
    keepAboveProgramWindows(&d);
    d.setWindowTitle(r.title.isEmpty() ? defaultMsgBoxTitle() : r.title);
    d.setLabelText(r.prompt);
    d.setComboBoxItems(r.entries);
    d.setComboBoxEditable(false);
    if (r.current >= 0 && r.current < r.entries.size())
        d.setTextValue(r.entries.at(r.current));
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Annuler"));
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    const int i = r.entries.indexOf(d.textValue());
    return i < 0 ? std::nullopt : std::optional<int>(i);
}

} // namespace

void installLiveHandlers()
{
    if (!inputTracker() && qApp) {
        inputTracker() = new InputWindowTracker(qApp);
        qApp->installEventFilter(inputTracker());
    }
    setMsgBoxHandler(showBox);
    setInputBoxHandler(askText);
    setListChoiceHandler(askChoice);
    CommonDialog::setHandler(showDialog);
    capture::installScanSettingsDialog();
    capture::installScannerWaits();
    installWindowLoop();
}

} // namespace ombrix
