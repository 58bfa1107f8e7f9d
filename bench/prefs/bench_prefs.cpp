// Benchmark of the preferences' "Valider" on a large visagerie. A private home folder holds the
// settings file and a board of N persons (10,000 by default) with 12 columns; the main window opens
// it as the program does, the dialog is opened from the "Préférences" menu, every option is changed
// (option boxes, particles, the three line colours, header and background, every column's label and
// mark, the mail account) and "Valider" runs: its time includes the photo-path rewrite, the
// thumbnails, the grid's reload with the new name rules and the recolouring. The path rewrite is
// then timed alone. Targets: "Valider" under 3 s, the path rewrite under 300 ms.
#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "BenchStartUp.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/settings/DataFolder.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/commands/PreferencesCommands.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/XmlDocument.h"
#include "prefs/PreferencesSave.h"
#include "prefs/forms/FrmPref.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace ombrix;

namespace {

constexpr int kFreeColumns = 9; // 12 column definitions: name, first name, 2 and 3, photo, 9 more

bool writeBoard(const QString &path, int count)
{
    NewBoardInputs in = newBoardInputs(QStringList(), kFreeColumns);
    QDomDocument doc = buildBoardDocument(in);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("de la nom%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString first = QStringLiteral("prénom%1").arg(i % 97);
        QStringList cells;
        for (int g = 0; g <= kFreeColumns + 3; ++g)
            cells << QStringLiteral("Valeur %1-%2").arg(g).arg(i % 50);
        cells[0] = name;
        cells[1] = first;
        cells[4] = QStringLiteral("/photos/p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        bench::appendPerson(doc, cells);
    }
    return XmlDocument::save(doc, path);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Kavel"));
    app.setApplicationName(QStringLiteral("Ombrix"));
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    bench::answerBoxesByDefault();
    if (bench::startUpBoard([count](const QString &path) { return writeBoard(path, count); }).isEmpty())
        return 1;

    MainWindow window;
    if (!window.Form_Load())
        return 1;
    window.show();
    QApplication::processEvents();
    const int rows = window.grid().Rows() - 1;

    window.menus().action(QStringLiteral("Mnu_Pref_Onglet(3)"))->trigger();
    QApplication::processEvents();
    prefs::FrmPref *d = preferencesDialog();
    if (!d)
        return 1;
    for (int i = 0; i < kPreferenceOptionCount; ++i)
        d->chkOption(i)->setChecked(!d->chkOption(i)->isChecked());
    d->chkOption(3)->setChecked(false); // thumbnails of missing photos: the refresh runs, no file is read
    d->txtCasse()->setPlainText(QStringLiteral("de\nla\nvon"));
    d->cmdColor()->click();
    QTableWidget *list = d->flgNameCol();
    for (int r = 0; r < list->rowCount(); ++r) {
        list->item(r, 1)->setText(QStringLiteral("Colonne %1").arg(r + 3));
        d->flgNameCol_MarkPressed(r);
    }
    d->txtMail()->setText(QStringLiteral("secretariat@exemple.test"));
    d->txtPasswordSMTP()->setText(QStringLiteral(" mot de passe "));

    QElapsedTimer t;
    t.start();
    d->cmdOK()->click();
    QApplication::processEvents();
    const double valider = t.nsecsElapsed() / 1e9;

    SilentProgressWindow silent;
    t.restart();
    prefs::rewritePhotoPaths(window.persons(), true, silent);
    const double rewrite = t.nsecsElapsed() / 1e9;

    std::printf("%d persons, %d column definitions: \"Valider\" with every option changed %.3f s; photo-path "
                "rewrite alone %.3f s\n",
                rows, persons::colElements(board().DocXML()).size() > 0 ? int(persons::colElements(board().DocXML()).size()) : 0,
                valider, rewrite);
    std::printf("Targets: \"Valider\" under 3 s: %s; path rewrite under 0.3 s: %s\n", valider < 3.0 ? "met" : "NOT met",
                rewrite < 0.3 ? "met" : "NOT met");
    window.close();
    return 0;
}
