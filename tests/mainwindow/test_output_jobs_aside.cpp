// The print, PDF and web dialogs while their job runs, as the program runs them from the File menu:
// "Imprimer" / "Créer le fichier" / "Créer" pressed with the keyboard, then the start button of the
// choice window. While the job runs the dialog is off the screen and the progress window on it, and
// the main window refuses a click (nothing else can start meanwhile); once the job ends the dialog is
// back, active, with the focus on the button that started it, which a screen reader then reads.
#include "AnswerProbe.h"
#include "CupsScheduler.h"
#include "WhileAJobRuns.h"
#include "WindowFixture.h"

#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/files/IniFile.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/WorkAside.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/web/dialog/forms/frmExportHTML.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The texts the progress window showed, each time it came up.
class ProgressShows : public QObject {
public:
    explicit ProgressShows(FrmWait &wait) : m_wait(wait) { wait.installEventFilter(this); }
    ~ProgressShows() override { m_wait.removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            texts << m_wait.lblInfo()->text();
        return false;
    }

private:
    FrmWait &m_wait;
};

// What the screen showed while the job ran, noted the first time the progress window was up.
struct DuringTheJob {
    bool seen = false;
    bool dialogShown = true;
    QString progress;
    int rowBefore = -1;
    int rowAfterClick = -1;
};

class OutputJobTest : public WindowTest {
protected:
    // The program as it runs: the main window on the screen and the live progress window.
    void startLive(const QList<QStringList> &people)
    {
        startWith(people);
        window->show();
        wait = std::make_unique<FrmWait>(window.get());
        setProgressWindow(wait.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        setProgressWindow(nullptr);
        wait.reset();
        WindowTest::TearDown();
    }

    // Runs `step` once a `Dialog` is the active modal window, noted in `dialog`: the keys reach the
    // dialog once it is active, as a user's do.
    template <typename Dialog>
    static void onceActive(QTimer &timer, QPointer<Dialog> &dialog, std::function<void()> step)
    {
        once(
            timer,
            [&dialog] {
                dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
                return dialog && dialog->isActiveWindow();
            },
            std::move(step));
    }

    // Drives one output: `prepare` sets the dialog up once it is open and gives the button that
    // starts it; then that button and the choice window's start button are pressed with Space; while
    // the job runs, the screen is noted and the main window's grid clicked through the window system.
    // Once the dialog is back, `after` looks at it, and it is closed.
    template <typename Dialog>
    void run(const char *command, std::function<QPushButton *(Dialog &)> prepare, std::function<void(Dialog &)> after)
    {
        QTimer dialogTimer, choiceTimer, jobTimer;
        bool choiceStarted = false;
        QPointer<Dialog> dialog;
        outputtabs::ChoiceWindow *choice = nullptr;
        once(
            choiceTimer,
            [&] { return (choice = qobject_cast<outputtabs::ChoiceWindow *>(QApplication::activeModalWidget())); },
            [&] {
                choice->cmdPrint->setFocus(Qt::TabFocusReason);
                choiceStarted = true;
                QTest::keyClick(choice->cmdPrint, Qt::Key_Space); // the job runs in it
            });
        once(
            jobTimer,
            [&] {
                // The job itself: the progress window of a slow save before the choice window
                // stands over the dialog, which stays.
                return choiceStarted && wait->isVisible() && dialog;
            },
            [&] {
                job.seen = true;
                job.dialogShown = dialog->isVisible();
                job.progress = wait->lblInfo()->text();
                job.rowBefore = grid().Row();
                const QRect cell = view()->cellRect(3, 0, view()->viewport());
                QWidget *top = window.get();
                QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, view()->viewport()->mapTo(top, cell.center()));
                QApplication::processEvents();
                job.rowAfterClick = grid().Row();
            });
        onceActive(
            dialogTimer, dialog,
            [&] {
                QPushButton *start = prepare(*dialog);
                start->setFocus(Qt::TabFocusReason);
                choiceTimer.start();
                jobTimer.start();
                QTest::keyClick(start, Qt::Key_Space); // the choice window, then the job
                QApplication::processEvents();
                choiceTimer.stop();
                jobTimer.stop();
                EXPECT_TRUE(choiceStarted);
                after(*dialog);
                dialog->reject();
            });
        dialogTimer.start();
        trigger(command);
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    }

    // The dialog once the job is over: on the screen, active, the button that started it focused
    // and told as focused to a screen reader.
    void expectBackWithItsFocus(QWidget &dialog, QPushButton *start)
    {
        EXPECT_TRUE(job.seen) << "the progress window never showed";
        EXPECT_FALSE(job.dialogShown) << "the dialog stayed on screen during the job";
        EXPECT_NE(job.rowBefore, 3);
        EXPECT_EQ(job.rowAfterClick, job.rowBefore) << "the main window took a click during the job";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_EQ(dialog.focusWidget(), start);
        EXPECT_TRUE(dialog.isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), start);
        QAccessibleInterface *w = QAccessible::queryAccessibleInterface(&dialog);
        ASSERT_NE(w, nullptr);
        QAccessibleInterface *focused = w->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->text(QAccessible::Name), start->text().remove(u'&'));
        EXPECT_TRUE(focused->state().focused);
    }

    // Opens `Dialog` by `command`, sets it up with `prepare`, puts `runner` in place of its choice
    // window and presses the start button with Space while a probe stands at the gate of the works
    // aside; gives the probe's counts as {held, answered, unanswered}.
    template <typename Dialog, typename Runner>
    std::array<int, 3> pressStartProbed(const char *command, std::function<QPushButton *(Dialog &)> prepare, Runner runner)
    {
        QTimer dialogTimer;
        std::array<int, 3> counts{-1, -1, -1};
        QPointer<Dialog> dialog;
        onceActive(
            dialogTimer, dialog,
            [&] {
                QPushButton *start = prepare(*dialog);
                dialog->setChoiceRunner(runner);
                start->setFocus(Qt::TabFocusReason);
                {
                    testsupport::AnswerProbe probe;
                    QTest::keyClick(start, Qt::Key_Space);
                    counts = {probe.held(), probe.answered(), probe.unanswered()};
                }
                dialog->reject();
            });
        trigger(command);
        return counts;
    }

    // What the screen showed from the press of a dialog's start button to its choice window.
    struct SaveSeen {
        QStringList shows;            // the progress window's texts as it came up
        bool choiceReached = false;   // the choice window's place was reached
        bool upAtTheChoice = true;    // and the progress window was still up then
    };

    // Opens `Dialog` by `command`, sets it up with `prepare` and presses its start button with Space,
    // the board's save held `heldMs` by the disk (each work aside waits that long at its gate once the
    // dialog is open); notes what the progress window showed until the choice window's place.
    template <typename Dialog>
    SaveSeen pressStartOverSlowDisk(const char *command, std::function<QPushButton *(Dialog &)> prepare, int heldMs)
    {
        QTimer dialogTimer;
        SaveSeen seen;
        std::atomic<bool> held{false};
        setAsideGate([&held, heldMs] {
            if (held)
                std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
        });
        QPointer<Dialog> dialog;
        onceActive(
            dialogTimer, dialog,
            [&] {
                QPushButton *start = prepare(*dialog);
                dialog->setChoiceRunner([&](const auto &) {
                    held = false;
                    seen.choiceReached = true;
                    seen.upAtTheChoice = wait->isVisible();
                });
                start->setFocus(Qt::TabFocusReason);
                const ProgressShows shows(*wait);
                held = true;
                QTest::keyClick(start, Qt::Key_Space);
                held = false;
                seen.shows = shows.texts;
                dialog->reject();
            });
        trigger(command);
        setAsideGate({});
        return seen;
    }

    // The PDF dialog set as a user sets it: "Classe.pdf" in the output folder, sorted by name, not
    // opened in a reader. Gives its "Créer le fichier".
    QPushButton *setUpPdf(pdfdialog::frmExportPDF &d)
    {
        d.setPdfFolder(out.path());
        d.txtNamePDF->setText(u("Classe"));
        d.chkShell->setChecked(false);
        d.cboTri[0]->setCurrentIndex(1); // Nom
        return d.cmdCreate;
    }

    DuringTheJob job;
    QTemporaryDir out;
    std::unique_ptr<FrmWait> wait;
};

const QList<QStringList> kPupils = {{"Martin", "Léa", "6A"}, {"Durand", "Paul", "5B"}, {"Bernard", "Inès", "6A"},
                                    {"Petit", "Zoé", "5B"},  {"Moreau", "Hugo", "6A"}};

} // namespace

TEST_F(OutputJobTest, PdfDialogStepsAsideWhileTheFileIsWritten)
{
    startLive(kPupils);
    EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    run<pdfdialog::frmExportPDF>(
        "Mnu_CreatePDF",
        [this](pdfdialog::frmExportPDF &d) { return setUpPdf(d); },
        [this](pdfdialog::frmExportPDF &d) {
            EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(u("Classe.pdf")))) << boxTexts().join(u("|")).toStdString();
            EXPECT_TRUE(job.progress.contains(u("PDF"))) << job.progress.toStdString();
            expectBackWithItsFocus(d, d.cmdCreate);
        });
}

TEST_F(OutputJobTest, WebDialogStepsAsideWhileThePagesAreWritten)
{
    startLive(kPupils);
    EcrireINI(iniPath(), u("File"), u("HTML dir files"), out.path());
    EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    run<web::frmExportHTML>(
        "Mnu_OmbrixWeb",
        [](web::frmExportHTML &d) {
            d.cboTri[0]->setCurrentIndex(1); // Nom
            return d.cmdExport;
        },
        [this](web::frmExportHTML &d) {
            EXPECT_FALSE(QDir(out.path()).entryList({u("*.htm")}, QDir::Files).isEmpty());
            EXPECT_TRUE(boxTexts().contains(u("Création des pages web terminée."))) << boxTexts().join(u("|")).toStdString();
            EXPECT_TRUE(job.progress.contains(u("HTML"))) << job.progress.toStdString();
            expectBackWithItsFocus(d, d.cmdExport);
        });
}

// The board saved as "Créer le fichier" or "Créer" is pressed, before the choice window: its wait for
// the disk (a second or more on a busy one) runs aside while the windows answer, and the file holds
// the dialog's settings before the choice window comes.
TEST_F(OutputJobTest, TheBoardSavedAsAnOutputStartsIsFlushedWhileTheWindowsAnswer)
{
    startLive(kPupils);
    EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    EcrireINI(iniPath(), u("File"), u("HTML dir files"), out.path());
    QString openOnDisk;
    const std::array<int, 3> pdf = pressStartProbed<pdfdialog::frmExportPDF>(
        "Mnu_CreatePDF",
        [this](pdfdialog::frmExportPDF &d) { return setUpPdf(d); },
        [&](const pdfdialog::PdfExportSettings &) {
            const QDomDocument saved = readBoard(boardPath);
            openOnDisk = saved.elementsByTagName(u("PDFOption_Open")).item(0).toElement().attribute(u("PDFOptionValue_Open"));
        });
    EXPECT_GE(pdf[0], 1) << "the save did not wait aside";
    EXPECT_EQ(pdf[1], pdf[0]);
    EXPECT_EQ(pdf[2], 0) << "the window's thread waited for the disk";
    EXPECT_EQ(openOnDisk, u("0")) << "the choice window came before the settings were saved";

    bool ran = false;
    const std::array<int, 3> web = pressStartProbed<web::frmExportHTML>(
        "Mnu_OmbrixWeb",
        [](web::frmExportHTML &d) {
            d.cboTri[0]->setCurrentIndex(1); // Nom
            return d.cmdExport;
        },
        [&](const web::WebExportSettings &) { ran = true; });
    EXPECT_TRUE(ran) << boxTexts().join(u("|")).toStdString();
    EXPECT_GE(web[0], 1) << "the save did not wait aside";
    EXPECT_EQ(web[1], web[0]);
    EXPECT_EQ(web[2], 0) << "the window's thread waited for the disk";
}

TEST_F(OutputJobTest, PrintDialogStepsAsideWhileTheSheetsArePrinted)
{
    if (!testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    startLive(kPupils);
    EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow); // as the program starts
    run<printdialog::frmPrint>(
        "Mnu_Print",
        [](printdialog::frmPrint &d) {
            d.cboTri[0]->setCurrentIndex(1); // Nom
            return d.cmdPrint;
        },
        [&](printdialog::frmPrint &d) {
            EXPECT_FALSE(testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
            EXPECT_TRUE(job.progress.contains(u("visagerie"))) << job.progress.toStdString();
            expectBackWithItsFocus(d, d.cmdPrint);
        });
    printdialog::installPrintChoiceWindow({});
}

// The board saved as a dialog's start button is pressed, before the choice window: a save the disk
// takes its time over (a board of megabytes, a busy disk) shows the progress window at once, saying
// what it waits for, and the window is gone when the choice window comes.
TEST_F(OutputJobTest, ASaveThatLastsAtTheStartButtonShowsTheProgressWindowUntilTheChoiceWindow)
{
    if (!testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    startLive(kPupils);
    EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    EcrireINI(iniPath(), u("File"), u("HTML dir files"), out.path());
    const QStringList saving{u("Enregistrement du visagerie ...")};
    constexpr int kHeldMs = 600;
    // Each dialog's setting changed, so that each press writes the board.
    const SaveSeen pdf = pressStartOverSlowDisk<pdfdialog::frmExportPDF>(
        "Mnu_CreatePDF",
        [this](pdfdialog::frmExportPDF &d) {
            d.vsbNbrPicPDF[0]->setValue(3);
            return setUpPdf(d);
        },
        kHeldMs);
    EXPECT_TRUE(pdf.choiceReached) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(pdf.shows, saving);
    EXPECT_FALSE(pdf.upAtTheChoice);

    const SaveSeen print = pressStartOverSlowDisk<printdialog::frmPrint>(
        "Mnu_Print",
        [](printdialog::frmPrint &d) {
            d.cboTri[0]->setCurrentIndex(1); // Nom
            d.vsbNbrEtq[0]->setValue(3);
            return d.cmdPrint;
        },
        kHeldMs);
    EXPECT_TRUE(print.choiceReached) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(print.shows, saving);
    EXPECT_FALSE(print.upAtTheChoice);

    const SaveSeen web = pressStartOverSlowDisk<web::frmExportHTML>(
        "Mnu_OmbrixWeb",
        [](web::frmExportHTML &d) {
            d.cboTri[0]->setCurrentIndex(1); // Nom
            return d.cmdExport;
        },
        kHeldMs);
    EXPECT_TRUE(web.choiceReached) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(web.shows, saving);
    EXPECT_FALSE(web.upAtTheChoice);
}
