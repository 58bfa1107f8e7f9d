#include "platform/widgets/FrmWait.h"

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
