// The print choice window "Sélectionner les données à imprimer": its list for each kind of level 1,
// its marks, its refusals, the missing-photo question, and "Lancer l'impression" printing only the
// ticked groups on the private CUPS scheduler's test queue.
#include "CupsScheduler.h"
#include "LayoutChecks.h"
#include "PrintBoardFixture.h"

#include "outputs/tabs/forms/ChoiceGrid.h"
#include "photos/viewer/MissingPhotos.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/dialog/PrintJobRunner.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/print/job/PrintJobEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;
using printfixture::PrintBoard;

namespace {
// No-break space U+00A0. It joins last and first name in the list's entries and separates the
// parts of a condition, so a plain space in an expected text would not compare equal.
const QChar k160(0x00A0);

// The settings the dialog's confirmation hands to the choice window, level 1 on `level1`.
PrintSettings confirmed(frmPrint &d, int level1)
{
    QList<PrintSettings> out;
    d.setChoiceRunner([&out](const PrintSettings &s) { out << s; });
    d.cboTri[0]->setCurrentIndex(level1);
    d.cmdPrint_Click();
    EXPECT_EQ(out.size(), 1);
    // With an empty list, value(0) gives default settings instead of reading out of range. The
    // size is checked with EXPECT because ASSERT needs a function that returns void.
    return out.value(0);
}

// The values of the first column in display order. Row 0 is the title row, so reading starts at 1.
QStringList entries(const frmChoice &w)
{
    QStringList out;
    for (int r = 1; r < w.grille()->Rows(); ++r)
        out << w.grille()->TextMatrix(r, 0);
    return out;
}

QByteArray waitForFile(const QString &path) { return ::testsupport::CupsScheduler::waitForFile(path); }

// The "-" argument makes pdftotext write to its standard output, which is read once the process
// ends or 30 seconds have passed. If the tool fails, the text comes back empty or incomplete, so a
// check that a name is absent proves something only beside a check that another name is present.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Both the scheduler and pdftotext must be there. The printing tests skip themselves when this is
// false, rather than fail on a machine without the tools.
bool cupsTools()
{
    return ::testsupport::CupsScheduler::available()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Everything a print from the choice window needs: the board, the dialog, the boxes answered, the
// silent progress window and the print job on the board's persons.
struct ChoiceSetUp {
    PrintBoard b;
    MsgBoxResponder boxes;
    photos::ListePhotoResponder photos;
    SilentProgressWindow wait;
    // Declared after the board and the responders, so it is destroyed before them: the dialog is
    // built on the board's context, which must outlive it.
    std::unique_ptr<frmPrint> dialog;

    // The progress window and the print job are installed globally, not in this object, and the
    // job's lambda reads the persons through `this`. The object therefore has to stay in place
    // while a test runs. A test that wants its own runner sets it after this constructor, which
    // would otherwise replace it.
    ChoiceSetUp()
    {
        setProgressWindow(&wait);
        printlayouts::installPrintJob([this] { return &b.persons; });
        dialog = std::make_unique<frmPrint>(b.context());
    }
    // Runs before the members are destroyed, so neither the global runner nor the global progress
    // window still refers to `b` or `wait` when they go.
    ~ChoiceSetUp()
    {
        setPrintJobRunner({});
        setProgressWindow(nullptr);
    }
};
} // namespace

TEST(PrintChoiceWindow, ListsLevelOneAllTicked)
{
    ChoiceSetUp t;
    struct Case {
        int level1;
        QString header;
        QStringList entries;
    };
    // The same three persons each time. Level 1 at index 1 sorts by last name (Bernard, Durand,
    // Martin) and at index 2 by first name (Inès, Léa, Paul). At index 3 the classes are not
    // alphabetical: Sixième comes before Cinquième.
    const QList<Case> cases = {
        {1, QStringLiteral("Nom et prénom"),
         {QStringLiteral("Bernard") + k160 + QStringLiteral("Inès"), QStringLiteral("Durand") + k160 + "Paul",
          QStringLiteral("Martin") + k160 + QStringLiteral("Léa")}},
        {2, QStringLiteral("Prénom et nom"),
         {QStringLiteral("Inès") + k160 + "Bernard", QStringLiteral("Léa") + k160 + "Martin",
          QStringLiteral("Paul") + k160 + "Durand"}},
        // A column: its values in the order of the value-order grid, under the sort list's title.
        {3, QStringLiteral("Classe"), {QStringLiteral("Sixième"), QStringLiteral("Cinquième"), QStringLiteral("Quatrième")}},
    };
    for (const Case &c : cases) {
        const PrintSettings s = confirmed(*t.dialog, c.level1);
        frmChoice w(*t.dialog, s);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Sélectionner les données à imprimer"));
        EXPECT_EQ(w.grille()->TextMatrix(0, 0), c.header);
        EXPECT_EQ(w.grille()->TextMatrix(0, 1), QStringLiteral("A cocher ou non"));
        EXPECT_EQ(entries(w), c.entries) << c.level1;
        // "þ" is the cell text of a ticked row and "q" that of an unticked one; each row must
        // start ticked.
        for (int r = 1; r < w.grille()->Rows(); ++r)
            EXPECT_EQ(w.grille()->TextMatrix(r, 1), QStringLiteral("þ"));
        EXPECT_EQ(w.HfgdSelect->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

TEST(PrintChoiceWindow, MarksToggleOnlyOnTheMarkColumn)
{
    ChoiceSetUp t;
    frmChoice w(*t.dialog, confirmed(*t.dialog, 3));
    FlexGridModel &g = *w.grille();
    // The arguments are button, row, column. These three clicks each miss one condition for a
    // toggle: the mark column, a row below the title, the left button.
    w.HfgdSelect_MouseDown(Qt::LeftButton, 1, 0);  // the value's text
    w.HfgdSelect_MouseDown(Qt::LeftButton, 0, 1);  // the title row
    w.HfgdSelect_MouseDown(Qt::RightButton, 2, 1); // another button
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("þ"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("þ"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("A cocher ou non"));
    w.HfgdSelect_MouseDown(Qt::LeftButton, 2, 1);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("q"));
    w.HfgdSelect_MouseDown(Qt::LeftButton, 2, 1);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("þ"));
    // Index 1 unticks every row and index 0 ticks them all again; the title row is left out of
    // both loops.
    w.cmdCoche_Click(1);
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(g.TextMatrix(r, 1), QStringLiteral("q"));
    w.cmdCoche_Click(0);
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(g.TextMatrix(r, 1), QStringLiteral("þ"));
}

TEST(PrintChoiceWindow, NineteenRowsBringTheScrollBar)
{
    // The two sides of the limit, title row included: 17 persons make 18 rows and no bar, 18
    // persons make 19 rows and the bar.
    for (int persons : {17, 18}) {
        ChoiceSetUp t;
        t.b.persons.setRows(persons + 1);
        for (int r = 1; r <= persons; ++r) {
            // Padding to two digits gives Nom01 to Nom18, all different, so each person gets a
            // separate row in the list.
            t.b.persons.setTextMatrix(r, 0, QStringLiteral("Nom%1").arg(r, 2, 10, QLatin1Char('0')));
            t.b.persons.setTextMatrix(r, 1, QStringLiteral("P"));
        }
        frmChoice w(*t.dialog, confirmed(*t.dialog, 1));
        ASSERT_EQ(w.grille()->Rows(), persons + 1);
        const bool scrolls = persons + 1 > 18;
        EXPECT_EQ(w.HfgdSelect->verticalScrollBarPolicy(), scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // The value column gives up 250 when the bar shows (2650 to 2400), while the mark column
        // keeps its 1500.
        EXPECT_EQ(w.grille()->ColWidth(0), scrolls ? 2400 : 2650);
        EXPECT_EQ(w.grille()->ColWidth(1), 1500);
    }
}

TEST(PrintChoiceWindow, NothingTickedIsRefusedAndTheWindowStays)
{
    ChoiceSetUp t;
    int jobs = 0;
    // Takes the place of the job installed by ChoiceSetUp, so a call that should not happen is
    // counted and nothing is printed.
    setPrintJobRunner([&jobs](const PrintSettings &, const ChoiceList &) {
        ++jobs;
        return PrintJobOutcome::Printed;
    });
    frmChoice w(*t.dialog, confirmed(*t.dialog, 3));
    w.cmdCoche_Click(1);
    t.boxes.clear();
    w.cmdPrint_Click();
    ASSERT_EQ(t.boxes.boxes().size(), 1);
    EXPECT_EQ(t.boxes.boxes()[0].text, QStringLiteral("Aucune donnée n'a été cochée."));
    EXPECT_EQ(t.boxes.boxes()[0].title, QStringLiteral("OMBRIX - Erreur impression"));
    EXPECT_EQ(jobs, 0);
    EXPECT_FALSE(w.outcome().has_value());
    EXPECT_EQ(w.result(), 0); // neither accepted nor rejected: still open
}

TEST(PrintChoiceWindow, TheJobReceivesTheTicksAndTheMissingPhotosOfTheTickedGroups)
{
    ChoiceSetUp t;
    // The directory exists but the two files are never created in it, so both paths point at
    // missing photos. Column 4 of the persons holds the photo's path.
    QTemporaryDir photos;
    // Martin (Sixième) and Durand (Cinquième) have photos that are gone; Bernard none at all.
    t.b.persons.setTextMatrix(1, 4, photos.filePath(QStringLiteral("martin.jpg")));
    t.b.persons.setTextMatrix(2, 4, photos.filePath(QStringLiteral("durand.jpg")));
    QList<ChoiceList> received;
    setPrintJobRunner([&received](const PrintSettings &, const ChoiceList &c) {
        received << c;
        return PrintJobOutcome::Printed;
    });
    const PrintSettings s = confirmed(*t.dialog, 3);

    // "Non": the list showed the ticked group's missing photo only; no job, the window closes.
    {
        frmChoice w(*t.dialog, s);
        w.HfgdSelect_MouseDown(Qt::LeftButton, 2, 1); // Cinquième unticked
        // The answer is queued before the click, because the question is asked and answered inside
        // cmdPrint_Click.
        t.photos.queue(false);
        w.cmdPrint_Click();
        ASSERT_EQ(t.photos.texts().size(), 1);
        // One path per line, each closed by CR LF. Durand's path is absent because his group,
        // Cinquième, was unticked.
        EXPECT_EQ(t.photos.texts()[0], photos.filePath(QStringLiteral("martin.jpg")) + QStringLiteral("\r\n"));
        EXPECT_TRUE(received.isEmpty());
        EXPECT_EQ(w.result(), int(QDialog::Rejected));
    }
    // The check is off in the settings: no list, the job runs with the ticks.
    EcrireINI(t.b.iniPath, QStringLiteral("Options"), QStringLiteral("Absence photo du répertoire"), QStringLiteral("0"));
    {
        frmChoice w(*t.dialog, s);
        w.HfgdSelect_MouseDown(Qt::LeftButton, 2, 1);
        w.cmdPrint_Click();
        // Still the single list from the first window, since the responder keeps its texts across
        // both blocks.
        EXPECT_EQ(t.photos.texts().size(), 1);
        ASSERT_EQ(received.size(), 1);
        // The job gets all three groups in list order, unticked ones included, and has to look at
        // `ticked` to leave one out.
        ASSERT_EQ(received[0].size(), 3);
        EXPECT_TRUE(received[0][0].ticked);
        EXPECT_EQ(received[0][1].text, QStringLiteral("Cinquième"));
        EXPECT_FALSE(received[0][1].ticked);
        EXPECT_EQ(w.outcome(), PrintJobOutcome::Printed);
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
}

TEST(PrintChoiceWindow, NothingPrintableThroughAConditionSaysSo)
{
    ChoiceSetUp t;
    PrintSettings s = confirmed(*t.dialog, 3);
    // A condition is its number, the field, the operator and the value, joined by no-break spaces.
    // No person on the board is called "Personne", so condition 1, the only one the equation
    // names, leaves nobody to print.
    s.lstListeConditions = {QStringLiteral("1:") + k160 + QStringLiteral("Nom") + k160 + QStringLiteral("égal à") + k160
                            + QStringLiteral("Personne")};
    s.txtEquaCond = QStringLiteral("1");
    // Starts on another tab, so that ending on the filters tab shows the job moved it.
    t.dialog->sstPrint->setCurrentIndex(0);
    frmChoice w(*t.dialog, s);
    t.boxes.clear();
    w.cmdPrint_Click();
    EXPECT_EQ(w.outcome(), PrintJobOutcome::NothingToPrint);
    ASSERT_EQ(t.boxes.boxes().size(), 1);
    EXPECT_EQ(t.boxes.boxes()[0].text,
              QStringLiteral("Aucune donnée n'est imprimable en fonction\r\nde vos filtres et conditions."));
    EXPECT_EQ(t.dialog->sstPrint->currentIndex(), kTabFiltres);
    EXPECT_TRUE(t.dialog->isEnabled());
}

TEST(PrintChoiceWindow, UntickedGroupsDoNotPrint)
{
    if (!cupsTools())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    ChoiceSetUp t;
    PrintSettings s = confirmed(*t.dialog, 3);
    s.lblImprimante = ::testsupport::CupsScheduler::queueName();
    frmChoice w(*t.dialog, s);
    w.HfgdSelect_MouseDown(Qt::LeftButton, 2, 1); // Cinquième: Durand
    w.cmdPrint_Click();
    ASSERT_EQ(w.outcome(), PrintJobOutcome::Printed);
    // The scheduler writes the PDF after the job has been handed over, so the file is waited for
    // before its text is read.
    ASSERT_FALSE(waitForFile(cups.outputFile()).isEmpty());
    const QString text = pdfText(cups.outputFile());
    EXPECT_TRUE(text.contains(QStringLiteral("Martin"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bernard"), Qt::CaseInsensitive)) << text.toStdString();
    // Meaningful because the two names above were found: an empty extraction would fail there
    // first.
    EXPECT_FALSE(text.contains(QStringLiteral("Durand"), Qt::CaseInsensitive)) << text.toStdString();
}

TEST(PrintChoiceWindow, NoToTheMissingPhotosSendsNoJob)
{
    if (!cupsTools())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    ChoiceSetUp t;
    QTemporaryDir photos;
    t.b.persons.setTextMatrix(1, 4, photos.filePath(QStringLiteral("martin.jpg")));
    PrintSettings s = confirmed(*t.dialog, 1);
    s.lblImprimante = ::testsupport::CupsScheduler::queueName();
    const QString pageLog = cups.pageLogFile();
    {
        frmChoice w(*t.dialog, s);
        t.photos.queue(false);
        w.cmdPrint_Click();
        EXPECT_FALSE(w.outcome().has_value());
    }
    // The absence of a job cannot be waited for, so a job sent by mistake gets 1.5 seconds to
    // leave a trace in the log or the output file.
    QThread::msleep(1500);
    EXPECT_FALSE(QFile::exists(pageLog) && QFile(pageLog).size() > 0);
    EXPECT_FALSE(QFile::exists(cups.outputFile()));
    // "Oui" on the same list: the job goes to the queue and the page log tells it.
    {
        frmChoice w(*t.dialog, s);
        t.photos.queue(true);
        w.cmdPrint_Click();
        EXPECT_EQ(w.outcome(), PrintJobOutcome::Printed);
    }
    // One question for each of the two windows, "Non" then "Oui".
    EXPECT_EQ(t.photos.texts().size(), 2);
    EXPECT_TRUE(QString::fromUtf8(waitForFile(pageLog)).contains(QStringLiteral("OmbrixTest")));
}

TEST(PrintChoiceWindow, NoPrinterIsToldWithoutACrash)
{
    // No printer answers any more when "Lancer l'impression" is pressed (the print command itself
    // says so before opening the dialog: PrintDialogPrinter.NoPrinterSaysSoAndOpensNothing): told,
    // nothing printed, the window closes and the dialog is usable again.
    ::testsupport::CupsScheduler::pointAtClosedPort();
    ChoiceSetUp t;
    PrintSettings s = confirmed(*t.dialog, 3);
    s.lblImprimante = ::testsupport::CupsScheduler::queueName();
    frmChoice w(*t.dialog, s);
    t.boxes.clear();
    w.cmdPrint_Click();
    EXPECT_EQ(w.outcome(), PrintJobOutcome::Refused);
    ASSERT_EQ(t.boxes.boxes().size(), 1);
    EXPECT_EQ(t.boxes.boxes()[0].text, print::PrinterCanvas::noPrinterMessage());
    // Accepted means the window closed after the job was run, not that something was printed; the
    // outcome tells those cases apart.
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(t.dialog->isEnabled());
}

TEST(PrintChoiceWindow, ShowsItsTextsWholeOnASmallScreen)
{
    ChoiceSetUp t;
    frmChoice w(*t.dialog, confirmed(*t.dialog, 1));
    w.show();
    // Lets the pending show and layout events run, so the sizes and positions measured below are
    // those of the displayed window.
    QApplication::processEvents();
    // Takes the larger of the set minimum and the layout's own minimum, separately for width and
    // height, as either one can keep the window from shrinking.
    const QSize least = w.minimumSize().expandedTo(w.minimumSizeHint());
    EXPECT_LE(least.width(), ombrix::test::smallScreen().width());
    EXPECT_LE(least.height(), ombrix::test::smallScreen().height());
    const QStringList faults = ombrix::test::cutTexts(&w) + ombrix::test::overlaps(&w);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QStringLiteral("\n")));
    w.close();
}
