// Each window of the program, opened from the main window as a user opens it: its help page names
// every caption of its buttons and tabs, and F1 pressed on one of its controls opens that page.
#include "CupsScheduler.h"
#include "HelpPageText.h"
#include "WindowFixture.h"

#include "mainwindow/commands/TableEditingCommands.h"
#include "platform/desktop/Help.h"
#include "platform/files/ProgramFolder.h"
#include "platform/capture/VideoCapture.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#include "platform/desktop/Shell.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <iostream>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <functional>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// What was seen of one window.
struct Seen {
    QString window;       // its class
    QStringList captions; // its buttons' and tabs' texts
    QStringList missing;  // those its page does not name
    QStringList f1Failed; // the windows of the topic in which F1 did not open the page
};

class HelpWindowsTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The print windows need a printer: a private scheduler with one queue.
        if (!testsupport::CupsScheduler::available())
            GTEST_SKIP() << "cupsd is not installed";
        QString error;
        ASSERT_TRUE(cups.start(&error)) << error.toStdString();
        // As the program starts: "Imprimer" opens the choice window.
        printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow);
        ProgramFolder::setPath(QString());
        SpecialFolders::createPath(dataFolder());
        QImage photo(120, 150, QImage::Format_RGB32);
        photo.fill(QColor(200, 160, 120));
        photoPath = dataFolder() + QStringLiteral("martin.jpg");
        photo.save(photoPath);
        startWith({{u("Martin"), u("Paul"), u("6A"), u("Délégué"), photoPath},
                   {u("Durand"), u("Léa"), u("5B"), QString(), QString()},
                   {u("Bernard"), u("Hugo"), u("5B"), QString(), QString()}});
        boxes.clear();
    }

    void TearDown() override
    {
        printdialog::installPrintChoiceWindow({});
        WindowTest::TearDown();
    }

    // Looks at `w` as the window of `topic`: its captions against its page, then F1 on a control of it
    // (on the window itself when `onWindow`).
    void examine(QWidget *w, int topic, bool onWindow = false)
    {
        Seen &s = seen[topic];
        if (!s.window.isEmpty())
            s.window += QLatin1Char('+');
        s.window += QString::fromUtf8(w->metaObject()->className());
        const QString text = pageText(readPage(Help::topicPage(topic)));
        const QStringList captions = windowCaptions(w);
        s.captions += captions;
        s.missing += missingFrom(text, captions);
        if (qEnvironmentVariableIsSet("OMBRIX_HELP_CAPTIONS")) {
            // For whoever writes the pages: the window's other texts as well.
            QStringList other;
            for (QLabel *l : w->findChildren<QLabel *>())
                if (shownWithWindow(l, w) && !squeezed(l->text()).isEmpty())
                    other << squeezed(l->text());
            for (QGroupBox *g : w->findChildren<QGroupBox *>())
                if (shownWithWindow(g, w))
                    other << u("[") + squeezed(g->title()) + u("]");
            std::cout << "== " << topic << " " << w->metaObject()->className() << " \"" << w->windowTitle().toStdString()
                      << "\"\n  captions: " << captions.join(u(" | ")).toStdString()
                      << "\n  missing: " << missingFrom(text, captions).join(u(" | ")).toStdString()
                      << "\n  texts: " << other.join(u(" | ")).toStdString() << std::endl;
        }
        // Keys go to the window the user works in: the one that is active.
        w->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(w, 200)); // the offscreen platform leaves some dialogs inactive
        QWidget *target = w;
        if (!onWindow) {
            QWidget *f = QApplication::focusWidget();
            if (f && f->window() == w) {
                target = f;
            } else {
                for (QWidget *c : w->findChildren<QWidget *>())
                    if (c->isVisible() && c->isEnabled() && c->focusPolicy() != Qt::NoFocus
                        && (qobject_cast<QLineEdit *>(c) || qobject_cast<QAbstractButton *>(c)
                            || qobject_cast<QAbstractItemView *>(c) || qobject_cast<QComboBox *>(c))) {
                        target = c;
                        break;
                    }
            }
        }
        const qsizetype before = shell.opened().size();
        QTest::keyClick(target, Qt::Key_F1);
        QApplication::processEvents();
        if (shell.opened().size() != before + 1 || shell.opened().last() != QUrl::fromLocalFile(Help::topicPage(topic)))
            s.f1Failed << QString::fromUtf8(w->metaObject()->className());
    }

    // The window that opened since `before`: the modal one, else a new visible window.
    static QWidget *newWindow(const QSet<QWidget *> &before)
    {
        QWidget *m = QApplication::activeModalWidget();
        if (m && !before.contains(m))
            return m;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible() && !before.contains(t) && !qobject_cast<QMenu *>(t) && t->isWindow()
                && !t->inherits("QTipLabel"))
                return t;
        return nullptr;
    }
    static QSet<QWidget *> shownWindows()
    {
        QSet<QWidget *> s;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible())
                s.insert(t);
        return s;
    }
    static void closeWindow(QWidget *w)
    {
        if (!w)
            return;
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
        else if (w->isVisible())
            w->close();
        QApplication::processEvents();
    }

    // Runs `open`, then, once a window opened (in its own loop, or beside the main window), `body` on
    // it; the window is closed after.
    void whenOpened(const std::function<void()> &open, const std::function<void(QWidget *)> &body)
    {
        const QSet<QWidget *> before = shownWindows();
        auto done = std::make_shared<bool>(false);
        auto tries = std::make_shared<int>(0);
        auto look = std::make_shared<std::function<void()>>();
        *look = [=] {
            if (*done)
                return;
            if (QWidget *w = newWindow(before)) {
                *done = true;
                QPointer<QWidget> keep(w);
                body(w);
                closeWindow(keep);
                return;
            }
            if (++*tries < 40)
                QTimer::singleShot(25, *look);
        };
        QTimer::singleShot(0, *look);
        open();
        // A window shown beside the main window: wait until it was looked at.
        for (int i = 0; i < 80 && !*done; ++i)
            QTest::qWait(25);
        *look = nullptr; // no further looks at windows opened by later steps
        *done = true;
    }
    void whenMenuOpens(const char *entry, const std::function<void(QWidget *)> &body)
    {
        whenOpened([&] { trigger(entry); }, body);
    }

    testsupport::CupsScheduler cups;
    ShellResponder shell;
    capture::VideoCaptureResponder camera; // the webcam window opens on a generated camera
    QMap<int, Seen> seen;
    QString photoPath;
};

// A push button of `w` whose shown text (mnemonics dropped) is `text`.
QAbstractButton *button(QWidget *w, const QString &text)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (shownCaption(b->text()) == text)
            return b;
    return nullptr;
}

} // namespace

TEST_F(HelpWindowsTest, EveryWindowNamesItsCaptionsOnItsPageAndOpensItWithF1)
{
    // The main window itself.
    examine(window.get(), 1500);

    // Windows opened straight from a menu entry.
    const std::pair<int, const char *> menus[] = {
        {1000, "Mnu_About"},      {1200, "Mnu_SupprOmbrix"},   {1300, "Mnu_ModifPic"},  {1400, "mnu_Export"},
        {1700, "Mnu_Pref_Onglet(0)"}, {1900, "Mnu_Remplace"},  {2000, "Mnu_Suppr"},     {2100, "Mnu_Sort"},
        {2300, "Mnu_SupprCol"},   {2400, "Mnu_Fusion"},        {2500, "Mnu_Fiche"},     {2600, "Mnu_ImportTXT"},
        {2700, "Mnu_SearchPic"},  {2800, "Mnu_ImportXLS"},     {2900, "Mnu_Insert"},    {3200, "Mnu_Webcam"},
        {3300, "Mnu_APN"},        {3600, "Mnu_Diapo"},         {3700, "Mnu_Wizard"},    {3800, "Mnu_Redim"},
        {3900, "Mnu_Align"},      {4100, "Mnu_MajSaisie"},     {4200, "Mnu_Orga"},      {4300, "Mnu_ConfigPrint"},
        {4400, "Mnu_Mail"},
    };
    for (const auto &[topic, entry] : menus) {
        const int t = topic;
        window->grid().setRow(1);
        window->setPersonNumber(1);
        whenMenuOpens(entry, [&, t](QWidget *w) { examine(w, t); });
    }

    // The photo viewer and the multi-line editor take F1 on the window itself.
    window->grid().setRow(1);
    window->setPersonNumber(1);
    whenMenuOpens("Mnu_VisuPic", [&](QWidget *w) { examine(w, 3500, true); });
    window->grid().setRow(1);
    window->grid().setCol(3);
    whenOpened([&] { openMultiLineEditor(window.get()); }, [&](QWidget *w) { examine(w, 4000, true); });

    // The output dialogs and the choice window each opens with its start button.
    const struct {
        int topic;
        const char *entry;
        const char *start;
    } outputs[] = {{1800, "Mnu_Print", "Imprimer"}, {2200, "Mnu_OmbrixWeb", "Créer"}, {3400, "Mnu_CreatePDF", "Créer le visagerie PDF"}};
    for (const auto &o : outputs) {
        const int dialogTopic = o.topic;
        const int choiceTopic = o.topic == 1800 ? 1100 : o.topic;
        const QString start = u(o.start);
        whenMenuOpens(o.entry, [&, dialogTopic, choiceTopic, start](QWidget *d) {
            examine(d, dialogTopic);
            // Sorted by the class: the choice window lists the classes.
            if (auto *sort = d->findChild<QComboBox *>(QStringLiteral("cboTri_0")))
                sort->setCurrentIndex(3);
            QAbstractButton *go = button(d, start);
            ASSERT_NE(go, nullptr) << start.toStdString();
            whenOpened([&] { go->click(); }, [&](QWidget *c) { examine(c, choiceTopic); });
        });
    }

    for (const HelpTopic &t : helpTopics()) {
        const Seen &s = seen.value(t.topic);
        EXPECT_FALSE(s.window.isEmpty()) << t.topic << " (" << t.windows << ") did not open; boxes: "
                                         << boxTexts().join(u(" | ")).toStdString();
        if (s.window.isEmpty())
            continue;
        EXPECT_TRUE(s.f1Failed.isEmpty()) << t.topic << " " << s.f1Failed.join(u(", ")).toStdString()
                                          << ": F1 did not open the page (once)";
        EXPECT_TRUE(s.missing.isEmpty()) << t.topic << " " << s.window.toStdString() << ": the page does not name "
                                         << s.missing.join(u(" | ")).toStdString();
        if (qEnvironmentVariableIsSet("OMBRIX_HELP_CAPTIONS"))
            std::cout << t.topic << " " << s.window.toStdString() << ": " << s.captions.join(u(" | ")).toStdString()
                      << std::endl;
    }
    // A window that opened twice under one topic (a dialog and its choice window) was seen as both.
    EXPECT_TRUE(seen.value(3400).window.contains(u("frmChoicePDF"))) << seen.value(3400).window.toStdString();
    EXPECT_TRUE(seen.value(2200).window.contains(u("frmChoiceHTML"))) << seen.value(2200).window.toStdString();
}
