// Shows the new-board wizard, the text import dialog (a file of eight fields clicked, the combo
// open over a mapping cell), the spreadsheet import dialog with the progress window an .xls
// workbook's slow reading shows ("Annuler"), the export dialog, and the spreadsheet update's
// question and end box for a school's sheet, and saves a picture of each (the whole screen, so that
// a window manager's title bar shows the caption).
// Usage: import_screenshot <folder>  (run on a display, e.g. under Xvfb)
#include "core/AppState.h"
#include "import/ExcelImport.h"
#include "export/forms/FrmExport.h"
#include "import/forms/FrmImportTXT.h"
#include "import/forms/FrmImportXLS.h"
#include "import/forms/FrmWizard.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace ombrix;

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    appState().Chemin_INI = home.filePath(QStringLiteral("Config_Ombrix.ini"));
    appState().Dossier_Donnees = home.path() + QStringLiteral("/");
    QFile f(home.filePath(QStringLiteral("classe de sixième.txt")));
    f.open(QIODevice::WriteOnly);
    f.write("dupont*jean*6A*Brest*p.jpg*x*y*z\r\n");
    f.close();
    auto boxes = std::make_unique<MsgBoxResponder>();
    auto shoot = [&out](QWidget *w, const QString &name) {
        QApplication::processEvents();
        w->screen()->grabWindow(0).save(out + QStringLiteral("/") + name);
    };

    import::NewBoardWindow window;
    {
        import::FrmWizard wizard(window, {});
        wizard.show();
        wizard.txtNameFile()->setText(QStringLiteral("Classe de sixième A"));
        shoot(&wizard, QStringLiteral("wizard.png"));
    }
    {
        import::FrmImportTXT dlg(window);
        dlg.show();
        dlg.lists()->setPath(home.path());
        dlg.flbTXT()->setCurrentRow(0);
        dlg.flbTXT_Click();
        dlg.flgGrid_Click(6, 1);
        shoot(&dlg, QStringLiteral("import.png"));
    }
    {
        // As the reading of a workbook that takes long shows it, a long name cut (office/XlsChild.cpp).
        import::FrmImportXLS dlg(window);
        dlg.show();
        FrmWait wait(&dlg);
        const QString name = QStringLiteral("Liste des élèves de la classe de sixième A.xls");
        wait.setInfo(QStringLiteral("Lecture du classeur « ") + name.left(10) + QChar(0x2026) + name.right(11)
                     + QStringLiteral(" » ..."));
        wait.setBarVisible(false);
        wait.setCancellable(true);
        wait.show();
        shoot(&dlg, QStringLiteral("xls_reading.png"));
        wait.unload();
    }
    {
        import::GridSnapshot grid;
        grid.cells = {{QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"), QStringLiteral("Ville"),
                       QStringLiteral("Photo"), QString()},
                      {QStringLiteral("Dupont"), QStringLiteral("Jean"), QStringLiteral("6A"), QStringLiteral("Brest"),
                       QString(), QString()}};
        grid.boardPath = home.filePath(QStringLiteral("Classe.obz"));
        import::FrmExport dlg(grid, {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                                     QStringLiteral("Ville"), QStringLiteral("Photo")});
        dlg.show();
        shoot(&dlg, QStringLiteral("export.png"));
    }
    {
        // The update's boxes as the live handler shows them: each taken once it is up, then closed.
        import::ExcelImportResult res;
        res.updated = 438;
        res.added = 7;
        res.deleted = 12;
        for (int i = 1; i <= 12; ++i)
            res.deletedNames << QStringLiteral("Élève%1 Prénom%1").arg(i);
        res.addedNames = {QStringLiteral("Nouveau Léo"), QStringLiteral("Petit Tom (Classe : X1)"),
                          QStringLiteral("Petit Tom (Classe : X2)")};
        res.addedAsGiven = {QStringLiteral("Nom « NOUVEAU », prénom « Léo »"), QStringLiteral("Nom « PETIT », prénom « Tom »"),
                            QStringLiteral("Nom « PETIT », prénom « Tom »")};
        res.boardPersons = 443;
        res.overwrittenColumns = {
            {QStringLiteral("Note"), 402, 420, QStringLiteral("Colonne D « Régime »"), QStringLiteral("PAI asthme"), QStringLiteral("DP")},
            {QStringLiteral("Classe"), 251, 438, QStringLiteral("Colonne C"), QStringLiteral("6A"), QString()}};
        res.looseMatches = {QStringLiteral("Thomas Noé : « THOMAS NOE »"), QStringLiteral("Kowalski Lukasz : « Kowalski Łukasz »")};
        res.severalPersons = {QStringLiteral("« MARTIN LEA » (ligne 41) : Martin Léa (Classe : 6A), Martin Léa (Classe : 5B)")};
        res.severalRows = {QStringLiteral("Caron Jules : lignes 6, 7")};
        res.keylessRows = {12, 13};
        boxes.reset(); // the live handler shows the boxes
        installLiveHandlers();
        const auto takeBox = [&shoot](const QString &name) {
            QTimer::singleShot(500, [&shoot, name] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    shoot(box, name);
                    box->close();
                }
            });
        };
        takeBox(QStringLiteral("update_question.png"));
        MsgBox(import::updateQuestion(res), vbYesNo + vbQuestion + vbDefaultButton2,
               QStringLiteral("OMBRIX - Mise à jour du visagerie"));
        takeBox(QStringLiteral("update_end.png"));
        MsgBox(import::updateEndMessage(res), vbInformation, QStringLiteral("OMBRIX - Mise à jour du visagerie"));
    }
    return 0;
}
