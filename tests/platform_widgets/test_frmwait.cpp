#include "platform/widgets/FrmWait.h"
#include "platform/MsgBox.h"
#include "platform/widgets/LiveHandlers.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ombrix;

TEST(FrmWait, CancelButtonIsOnlyReachableWhenTheJobIsCancellable)
{
    FrmWait w;
    EXPECT_EQ(w.windowTitle(), "Veuillez patienter ...");
    w.show();
    // At the face height the button lies below the window's bottom edge.
    EXPECT_GE(w.cmdCancel()->geometry().top(), w.height());
    w.setCancellable(true);
    EXPECT_LT(w.cmdCancel()->geometry().bottom(), w.height());

    Annulation_Demandee() = false;
    w.cmdCancel()->click();
    w.cmdCancel()->click();
    EXPECT_TRUE(Annulation_Demandee());

    // Unloading brings the next job back to the face height.
    w.unload();
    EXPECT_FALSE(w.isVisible());
    EXPECT_GE(w.cmdCancel()->geometry().top(), w.height());
    Annulation_Demandee() = false;
}

TEST(FrmWait, BarKeepsItsValueWithinItsRange)
{
    FrmWait w;
    w.setRange(0, 5);
    w.setValue(9);
    EXPECT_EQ(w.pgbWait()->value(), 5);
    w.setRange(3, 3); // a maximum not above the minimum is widened, never refused
    EXPECT_GT(w.pgbWait()->maximum(), w.pgbWait()->minimum());
    w.setInfo("Chargement des données ...");
    EXPECT_EQ(w.lblInfo()->text(), "Chargement des données ...");
}

TEST(ProgressWindow, SilentWindowRequestsCancelAtTheScriptedValue)
{
    SilentProgressWindow s;
    setProgressWindow(&s);
    Annulation_Demandee() = false;
    s.cancelAtValue = 3;
    frmWait().setRange(0, 10);
    for (int i = 1; i <= 10 && !Annulation_Demandee(); ++i)
        frmWait().setValue(i);
    EXPECT_EQ(s.value, 3);
    setProgressWindow(nullptr);
    Annulation_Demandee() = false;
}

// A message box shown while the progress window is up comes in front of it: the progress window
// steps aside during the box and comes back after it.
TEST(FrmWait, AMessageBoxIsNeverHiddenBehindIt)
{
    installLiveHandlers();
    FrmWait w;
    w.setInfo(QStringLiteral("Création du fichier PDF ..."));
    w.show();
    ASSERT_TRUE(w.isVisible());
    bool waitVisibleDuringBox = true;
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        waitVisibleDuringBox = w.isVisible();
        box->buttons().first()->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Il n'est pas possible d'associer ce fichier .pdf."), vbInformation, QStringLiteral("Test")),
              vbOK);
    EXPECT_EQ(shownText, QStringLiteral("Il n'est pas possible d'associer ce fichier .pdf."));
    EXPECT_FALSE(waitVisibleDuringBox);
    EXPECT_TRUE(w.isVisible());
    w.unload();
}
