// A message box raised while Préférences is open (a window that stays above the others) comes up
// above it and every other window of the program, belongs to the window that raised it, and answers
// a click on its OK. The boxes are the program's own (the live handlers), answered by clicks.
#include "WindowFixture.h"

#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/ListChoice.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;
using pdfdialog::frmExportPDF;

namespace {

// The visible message box of the program, if any.
QMessageBox *shownBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// Saves a picture of the whole screen when OMBRIX_SHOTS names a folder (to look at by hand).
void shoot(const QString &name)
{
    const QString folder = qEnvironmentVariable("OMBRIX_SHOTS");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QGuiApplication::platformName()
                                                         + QStringLiteral(".png"));
}

struct Seen {
    bool shown = false;
    QString title;
    QString owner; // the class of the window the box belongs to
    bool ownedByTheDialog = false;
    bool staysOnTop = false;
    bool onTopAtItsButton = false; // the window found under its OK button is the box
    bool coversPreferences = false;
};

} // namespace

TEST_F(WindowTest, BoxRaisedBesidePreferencesComesAboveItAndAnswersItsOk)
{
    startWith({{u("Martin"), u("Léa"), u("6A")}, {u("Durand"), u("Paul"), u("5B")}});

    trigger("Mnu_Pref_Onglet(1)");
    QPointer<QWidget> prefs;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPref") && w->isVisible())
            prefs = w;
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->windowFlags() & Qt::WindowStaysOnTopHint);
    // The program's own boxes from here on; the questions and lists go back to their answers after.
    const InputBoxHandler previousInput = setInputBoxHandler(nullptr);
    const ListChoiceHandler previousChoice = setListChoiceHandler(nullptr);
    installLiveHandlers();

    Seen seen;
    QPointer<frmExportPDF> pdf;
    int tabAfter = -1;
    QTimer boxWatch;
    boxWatch.setInterval(20);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        QMessageBox *box = shownBox();
        if (!box || seen.shown)
            return;
        QApplication::processEvents(); // let it come up and be raised
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.owner = box->parentWidget() ? QString::fromLatin1(box->parentWidget()->metaObject()->className()) : QString();
        seen.ownedByTheDialog = pdf && box->parentWidget() == pdf.data();
        seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QAbstractButton *ok = box->buttons().value(0);
        if (!ok)
            return;
        const QPoint at = ok->mapToGlobal(ok->rect().center());
        QWidget *under = QApplication::widgetAt(at);
        seen.onTopAtItsButton = under && under->window() == box;
        seen.coversPreferences = prefs && prefs->frameGeometry().contains(at);
        shoot(QStringLiteral("paste-box-above-"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    QTimer dialogWatch;
    dialogWatch.setInterval(10);
    QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
        auto *d = qobject_cast<frmExportPDF *>(QApplication::activeModalWidget());
        if (!d || pdf)
            return;
        dialogWatch.stop();
        pdf = d;
        // Préférences stands where the box will come, over the PDF dialog's middle.
        prefs->move(d->frameGeometry().center() - QPoint(prefs->width() / 2, prefs->height() / 2));
        prefs->raise();
        QApplication::processEvents();
        d->sstPrint->setCurrentIndex(0);
        d->cboTri[0]->setCurrentIndex(0); // no sort column: "OMBRIX - Tri"
        boxWatch.start();
        QTest::mouseClick(d->cmdCreate, Qt::LeftButton);
        boxWatch.stop();
        tabAfter = d->sstPrint->currentIndex();
        d->reject();
    });
    dialogWatch.start();
    trigger("Mnu_CreatePDF");
    dialogWatch.stop();

    ASSERT_TRUE(seen.shown) << "no box came";
    EXPECT_EQ(seen.title, u("OMBRIX - Tri"));
    EXPECT_TRUE(seen.ownedByTheDialog) << "the box belongs to " << seen.owner.toStdString();
    EXPECT_TRUE(seen.staysOnTop);
    EXPECT_TRUE(seen.onTopAtItsButton);
    // The click on OK closed the box, and the dialog went on to the sort tab.
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_EQ(tabAfter, 4);
    if (prefs)
        prefs->close();
    QApplication::processEvents();
    setInputBoxHandler(previousInput);
    setListChoiceHandler(previousChoice);
}

// A name of 3,000 characters pasted into the board: a click on its row shows it in the preview's
// title elided to the frame, the whole name in the tooltip, and the next click as well.
TEST_F(WindowTest, VeryLongNameIsElidedInThePreviewOnEachClick)
{
    QString name;
    while (name.size() < 3000)
        name += u("DUPONT-MOREAU Élodie LEFÈVRE ");
    name.truncate(3000);
    startWith({{name, u("Léa"), u("6A")}, {u("Durand"), u("Paul"), u("5B")}});
    const int row = rowOf(name);
    ASSERT_GE(row, 1);
    QGroupBox *frame = window->fraPersSel();
    for (int click = 0; click < 2; ++click) {
        clickCell(row == 1 ? 2 : 1, 1);
        clickCell(row, 0);
        const QString shown = frame->title();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(name.toUpper().startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(frame->fontMetrics().horizontalAdvance(shown), frame->width());
        EXPECT_TRUE(frame->toolTip().startsWith(name.toUpper().left(20))) << frame->toolTip().left(40).toStdString();
    }
    window->show();
    QApplication::processEvents();
    shoot(QStringLiteral("paste-long-name-"));
}
