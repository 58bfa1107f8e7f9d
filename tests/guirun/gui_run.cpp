// The program run from start to end in this process, as main() runs it (runApplication), under a
// driver that plays a person at the keyboard; the process must end with status 0 and, in the
// sanitizer build, without a report. Scenarios (the first argument):
//   main-road        open a board, type two persons with the keys (name, Tab, first name, Tab,
//                    service, Enter; arrows), the board file and the grid then holding every person
//                    whole, sort, export a PDF (checked by qpdf) and the web pages, open and cancel
//                    every entry of the menus, open the scanner source list, then quit by closing
//                    the main window;
//   scanner-system   open the scanner source list on this machine's SANE configuration (every
//                    backend of its dll.conf), leave it with Esc, quit;
//   scanner-test     the same on SANE's "test" backend alone, whose two devices the list shows.
// A modal window that is not on the scenario's list (expectedModals), an error box above all, fails
// the run. Each run has a home folder of its own; opening a web page or a file goes to a stand-in for
// xdg-open that does nothing, and printing to a CUPS server that is not there.
#include "GuiDriver.h"

#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PersonGridView.h"
#include "mainwindow/Startup.h"
#include "outputtabs/forms/ChoiceWindow.h"
#include "persons/BoardPersons.h"
#include "platform/FlexGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace ombrix;
using ombrix::guirun::GuiDriver;

namespace {

QString home;
bool quitAsked = false; // the run closed the main window: the program may end

MainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<MainWindow *>(w))
            return m;
    return nullptr;
}

QWidget *modalOfClass(const char *className)
{
    QWidget *m = QApplication::activeModalWidget();
    return m && QByteArray(m->metaObject()->className()).endsWith(className) ? m : nullptr;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Files under the home folder whose name ends with `suffix`.
QStringList filesEndingWith(const QString &suffix)
{
    QStringList found;
    QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(suffix, Qt::CaseInsensitive) && !f.contains(QStringLiteral("/.")))
            found << f;
    }
    return found;
}

// The first row of the grid whose name cell holds `name` (any case), -1 when none.
int rowOfName(const QString &name)
{
    MainWindow *w = mainWindow();
    if (!w)
        return -1;
    for (int r = 1; r < w->grid().Rows(); ++r)
        if (w->grid().TextMatrix(r, 0).contains(name, Qt::CaseInsensitive))
            return r;
    return -1;
}

bool noModalNoExtraWindow()
{
    if (QApplication::activeModalWidget())
        return false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mainWindow() && w->isVisible() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip)
            return false;
    return true;
}

// ---- Steps shared by the scenarios ----

void startUp(GuiDriver &d)
{
    d.waitFor(QStringLiteral("the main window is up"), [&d] {
        MainWindow *w = mainWindow();
        if (!w || !w->isVisible())
            return false;
        d.setMainWindow(w);
        return noModalNoExtraWindow();
    }, 120000);
}

void trigger(GuiDriver &d, const QString &action)
{
    // A dialog the previous entry opened late (after its step saw none) is closed first.
    auto ready = [&d] {
        if (QWidget *m = d.modalInFront()) {
            d.dismiss(m);
            return false;
        }
        return noModalNoExtraWindow();
    };
    d.step(QStringLiteral("menu ") + action, ready, [&d, action] {
        QAction *a = mainWindow()->menus().action(action);
        if (!a || !a->isEnabled()) {
            d.fail(action + QStringLiteral(": no such enabled menu entry"));
            return;
        }
        a->trigger();
    });
}

// Keys go to the control that has the focus, once one has it.
bool hasFocus()
{
    return QApplication::focusWidget() != nullptr;
}

void keys(GuiDriver &d, const QString &text)
{
    for (const QChar c : text)
        d.step(QStringLiteral("type ") + c, hasFocus, [c] { guirun::typeText(QString(c)); }, 10000);
}

void key(GuiDriver &d, const QString &name, int k)
{
    d.step(QStringLiteral("key ") + name, hasFocus, [k] { guirun::pressKey(k); }, 10000);
}

// Photos > "Charger des photos depuis un APN" > "Choix de la source Twain", the list left with Esc,
// the window closed. `expected`: a device name the list must show; "" when the devices found are not
// known (when SANE finds no device, a box says so in place of the list).
void scannerSourceList(GuiDriver &d, const QString &expected)
{
    trigger(d, QStringLiteral("Mnu_APN"));
    auto returned = std::make_shared<bool>(false);
    d.step(QStringLiteral("Choix de la source Twain"), [] { return modalOfClass("FrmAPN") != nullptr; }, [&d, returned] {
        auto *b = QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("cmdSource"));
        if (!b || !b->isEnabled()) {
            d.fail(QStringLiteral("the camera window has no enabled source button"));
            return;
        }
        b->click(); // finding the devices of every backend can take seconds
        *returned = true;
    }, 120000);
    d.step(QStringLiteral("the source list is shown, or no device was found"), [returned] {
        QWidget *m = QApplication::activeModalWidget();
        return *returned || (m && !modalOfClass("FrmAPN"));
    }, [&d, expected, returned] {
        if (*returned) {
            if (!expected.isEmpty())
                d.fail(QStringLiteral("no source list came"));
            else
                std::printf("no device found: no list\n");
            return;
        }
        QWidget *list = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(list); box && expected.isEmpty()
            && box->text().startsWith(QStringLiteral("Aucun scanner ni appareil photo"))) {
            std::printf("no device found: %s\n", qUtf8Printable(box->text().section(QLatin1Char('\n'), 0, 0)));
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (!list->windowTitle().contains(QStringLiteral("Choix de la source"))) {
            d.fail(QStringLiteral("the source list did not come: ") + list->windowTitle());
            return;
        }
        auto *choice = qobject_cast<QInputDialog *>(list);
        const QStringList items = choice ? choice->comboBoxItems() : QStringList();
        std::printf("source list: %s\n", qUtf8Printable(items.join(QStringLiteral(", "))));
        if (!expected.isEmpty() && !items.join(QLatin1Char('\n')).contains(expected))
            d.fail(QStringLiteral("the source list does not show %1: %2").arg(expected, items.join(", ")));
        QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    }, 120000);
    // The list gone (Esc again, then its "Annuler", should the first Esc come too early).
    d.waitFor(QStringLiteral("the camera window is in front again"), [] { return modalOfClass("FrmAPN") != nullptr; });
    d.step(QStringLiteral("close the camera window"), [] { return modalOfClass("FrmAPN") != nullptr; },
           [] { QApplication::activeModalWidget()->close(); });
    d.settle(QStringLiteral("the camera window is closed"));
}

void quit(GuiDriver &d)
{
    d.step(QStringLiteral("close the main window"), noModalNoExtraWindow, [] {
        quitAsked = true;
        mainWindow()->close();
    });
    // The program ends by itself once its window is closed (its questions answered meanwhile).
    d.waitFor(QStringLiteral("the program ends"), [] { return false; }, 60000);
}

// ---- The main road ----

// The persons of a board file, each "name*first name/column 2/column 3/photo" as the file holds them
// (its key, then its cells), sorted.
QStringList boardPersons(const QString &path)
{
    QFile f(path);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(f.readAll()))
        return {QStringLiteral("<unreadable board %1>").arg(path)};
    QStringList out;
    for (const QDomElement &p : persons::personElements(doc)) {
        QStringList cells;
        for (int c : {0, 1, 2, 3, 4})
            cells << persons::personCell(p, c);
        out << p.attribute(QStringLiteral("NOM_COMPLET")) + QStringLiteral(" = ") + cells.join(QLatin1Char('/'));
    }
    out.sort();
    return out;
}

// The same of the grid's persons (the empty row being filled left out), keyed as the board keys them.
QStringList gridPersons()
{
    QStringList out;
    MainWindow *w = mainWindow();
    for (int r = 1; w && r < w->grid().Rows(); ++r) {
        const FlexGridModel &g = w->grid();
        if (g.TextMatrix(r, 0).isEmpty() && g.TextMatrix(r, 1).isEmpty())
            continue;
        QStringList cells;
        for (int c : {0, 1, 2, 3, 4})
            cells << g.TextMatrix(r, c);
        out << g.TextMatrix(r, 0) + QLatin1Char('*') + g.TextMatrix(r, 1) + QStringLiteral(" = ") + cells.join(QLatin1Char('/'));
    }
    out.sort();
    return out;
}

// The persons typed on the main road: name, first name, service.
struct TypedPerson {
    QString name, first, service;
    QString whole() const { return QStringLiteral("%1*%2 = %1/%2/%3//").arg(name, first, service); }
};
const QList<TypedPerson> &typedPersons()
{
    static const QList<TypedPerson> typed = {{QStringLiteral("Zorglub"), QStringLiteral("Anatole"), QStringLiteral("Cuisine")},
                                             {QStringLiteral("Abadie"), QStringLiteral("Émile"), QStringLiteral("Service 7")}};
    return typed;
}

// The persons the board must hold once the persons above are typed: those it was written with, and
// the typed ones whole.
QStringList expectedPersons(const QStringList &written)
{
    QStringList all = written;
    for (const TypedPerson &p : typedPersons())
        all << p.whole();
    all.sort();
    return all;
}

// Fails the run when the board file, or the grid, does not hold `expected` exactly.
void checkPersons(GuiDriver &d, const QString &board, const QStringList &expected, const QString &when)
{
    const QStringList stored = boardPersons(board);
    if (stored != expected)
        d.fail(QStringLiteral("%1: the board file holds\n  %2\ninstead of\n  %3")
                   .arg(when, stored.join(QStringLiteral("\n  ")), expected.join(QStringLiteral("\n  "))));
    const QStringList shown = gridPersons();
    if (shown != expected)
        d.fail(QStringLiteral("%1: the grid shows\n  %2\ninstead of\n  %3")
                   .arg(when, shown.join(QStringLiteral("\n  ")), expected.join(QStringLiteral("\n  "))));
}

// A board of three persons beside the one the first start made, in its format.
bool writeBoard(const QString &path)
{
    const QString data = home + QStringLiteral("/Documents/Kavel/Ombrix/");
    const QStringList boards = QDir(data).entryList({QStringLiteral("*.obz")}, QDir::Files);
    if (boards.isEmpty())
        return false;
    QFile f(data + boards.first());
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(f.readAll()))
        return false;
    const QStringList names = {QStringLiteral("Martin"), QStringLiteral("Bernard"), QStringLiteral("Dubois")};
    const QStringList firsts = {QStringLiteral("Léa"), QStringLiteral("Hugo"), QStringLiteral("Chloé")};
    for (int i = 0; i < names.size(); ++i) {
        QDomElement p = doc.createElement(QStringLiteral("UTILISATEUR"));
        p.setAttribute(QStringLiteral("NOM_COMPLET"), names[i] + QLatin1Char('*') + firsts[i]);
        const QStringList cells = {names[i], firsts[i], QStringLiteral("Service %1").arg(i), QString(), QString(),
                                   QString(), QString()};
        for (int c = 0; c < cells.size(); ++c) {
            QDomElement col = doc.createElement(QStringLiteral("Col%1").arg(c));
            if (!cells[c].isEmpty())
                col.appendChild(doc.createTextNode(cells[c]));
            p.appendChild(col);
        }
        doc.documentElement().appendChild(p);
    }
    return writeFile(path, doc.toByteArray(-1));
}

// The whole path typed in the file name box of a file dialog, then its "Open" or "Save".
void chooseFile(QFileDialog *fd, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        fd->selectFile(path);
    QMetaObject::invokeMethod(fd, "accept");
}

// Answers the questions of an export: the data choice window gets "Tout coché" then its start
// button, a file to save goes to `file`, the list of photo paths no longer valid gets "Oui" (go on),
// another box its "no" (or its only button); the export dialog itself and the progress window are
// left alone.
void answerExport(GuiDriver &d, const char *exportDialog, const QString &file)
{
    QWidget *m = d.modalInFront();
    if (!m || modalOfClass(exportDialog) || modalOfClass("FrmWait"))
        return;
    if (auto *choice = qobject_cast<outputtabs::ChoiceWindow *>(m)) {
        // Once: its start button runs the whole export before the window goes.
        static QPointer<QWidget> started;
        if (started == choice)
            return;
        started = choice;
        if (!choice->cmdCoche[0] || !choice->cmdPrint || !choice->cmdPrint->isEnabled()) {
            d.fail(QStringLiteral("the choice window has no \"Tout coché\" or no enabled start button"));
            return;
        }
        std::printf("choice window: \"%s\", then \"%s\"\n", qUtf8Printable(choice->cmdCoche[0]->text()),
                    qUtf8Printable(choice->cmdPrint->text()));
        std::fflush(stdout);
        QTest::mouseClick(choice->cmdCoche[0], Qt::LeftButton);
        QTest::mouseClick(choice->cmdPrint, Qt::LeftButton);
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(m)) {
        if (box->windowTitle().contains(QStringLiteral("chemin d'acc"))) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
        }
    }
    if (auto *fd = qobject_cast<QFileDialog *>(m)) {
        if (fd->acceptMode() == QFileDialog::AcceptSave) {
            chooseFile(fd, file);
        } else {
            fd->reject();
        }
        return;
    }
    d.dismiss(m);
}

void exportStep(GuiDriver &d, const QString &action, const char *dialog, const char *create, const char *close,
                const QString &suffix, const QString &file)
{
    trigger(d, action);
    d.step(action + QStringLiteral(": create"), [dialog] { return modalOfClass(dialog) != nullptr; }, [&d, create] {
        QWidget *dlg = QApplication::activeModalWidget();
        // The first sort level on the names, as a person picks it in the list.
        QList<QComboBox *> levels;
        for (QComboBox *c : dlg->findChildren<QComboBox *>())
            if (c->objectName().startsWith(QStringLiteral("cboTri_")))
                levels << c;
        std::sort(levels.begin(), levels.end(), [](QComboBox *a, QComboBox *b) { return a->objectName() < b->objectName(); });
        if (!levels.isEmpty() && levels.first()->currentIndex() <= 0 && levels.first()->count() > 1) {
            QComboBox *first = levels.first();
            int nom = first->findText(QStringLiteral("Nom"), Qt::MatchStartsWith);
            nom = nom > 0 ? nom : 1;
            first->setCurrentIndex(nom);
            emit first->activated(nom);
        }
        auto *b = dlg->findChild<QPushButton *>(QString::fromLatin1(create));
        if (!b || !b->isEnabled()) {
            d.fail(QStringLiteral("no enabled button %1").arg(QString::fromLatin1(create)));
            return;
        }
        b->click();
    });
    d.step(action + QStringLiteral(": written"), [&d, dialog, suffix, file] {
        answerExport(d, dialog, file);
        // Done once the choice window, which runs the export, is gone.
        QWidget *dlg = modalOfClass(dialog);
        return dlg && dlg->findChildren<outputtabs::ChoiceWindow *>().isEmpty() && !filesEndingWith(suffix).isEmpty();
    }, [&d, close] {
        auto *b = QApplication::activeModalWidget()->findChild<QPushButton *>(QString::fromLatin1(close));
        if (b)
            b->click();
        else
            d.fail(QStringLiteral("no button %1").arg(QString::fromLatin1(close)));
    }, 300000);
    d.settle(action + QStringLiteral(": closed"));
}

// Every entry of the menu bar, submenus included, in order (recent boards, hidden ones and
// "Quitter", which the run's last step stands for, aside).
QStringList menuEntries()
{
    QStringList names;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && a->isVisible() && !a->objectName().isEmpty()
                     && !a->objectName().startsWith(QStringLiteral("Mnu_MROF"))
                     && a->objectName() != QStringLiteral("Mnu_End"))
                names << a->objectName();
        }
    };
    for (QAction *top : mainWindow()->menuBar()->actions())
        if (top->menu())
            walk(top->menu());
    return names;
}

void mainRoad(GuiDriver &d)
{
    const QString board = home + QStringLiteral("/Visageries/Essai.obz");
    // The persons of the board as written, before anything is typed.
    auto written = std::make_shared<QStringList>();
    startUp(d);
    d.step(QStringLiteral("write a board of three persons"), nullptr, [&d, board, written] {
        if (!writeBoard(board))
            d.fail(QStringLiteral("the first start made no board to copy"));
        *written = boardPersons(board);
    });
    // File > "Ouvrir un visagerie ...", the board chosen in the file dialog.
    trigger(d, QStringLiteral("Mnu_Open"));
    d.step(QStringLiteral("choose the board"), [] {
        auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        return fd && fd->isVisible();
    }, [board] { chooseFile(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()), board); });
    d.waitFor(QStringLiteral("the board is open"), [] { return rowOfName(QStringLiteral("Bernard")) > 0 && noModalNoExtraWindow(); });

    // Two persons typed as a person types them: a new row, the name, Tab, the first name, Tab, the
    // service, Enter (Tab ends an edit and goes on to the next cell); then arrows around. After
    // each, the board file and the grid hold every person whole.
    for (const TypedPerson &person : typedPersons()) {
        trigger(d, QStringLiteral("Mnu_AddRow"));
        d.waitFor(QStringLiteral("the grid has the focus"), [] {
            if (!noModalNoExtraWindow())
                return false;
            MainWindow *w = mainWindow();
            if (QApplication::focusWidget() == w->gridView())
                return true;
            w->activateWindow();
            w->gridView()->setFocus(Qt::OtherFocusReason);
            return false;
        }, 10000);
        keys(d, person.name);
        key(d, QStringLiteral("Tab"), Qt::Key_Tab);
        keys(d, person.first);
        key(d, QStringLiteral("Tab"), Qt::Key_Tab);
        keys(d, person.service);
        key(d, QStringLiteral("Enter"), Qt::Key_Return);
        key(d, QStringLiteral("Up"), Qt::Key_Up);
        key(d, QStringLiteral("Down"), Qt::Key_Down);
        key(d, QStringLiteral("Right"), Qt::Key_Right);
        key(d, QStringLiteral("Left"), Qt::Key_Left);
        d.step(QStringLiteral("the board holds ") + person.name + QStringLiteral(" whole"), noModalNoExtraWindow,
               [&d, board, written, person] {
                   QStringList expected = *written;
                   for (const TypedPerson &p : typedPersons()) {
                       expected << p.whole();
                       if (p.name == person.name)
                           break;
                   }
                   expected.sort();
                   checkPersons(d, board, expected, QStringLiteral("after typing ") + person.name);
               });
    }
    // Outils > "Trier les données": descending, then ascending again, where the dialog lets it.
    trigger(d, QStringLiteral("Mnu_Sort"));
    for (const char *direction : {"Décroissant", "Croissant"})
        d.step(QStringLiteral("sort ") + QString::fromUtf8(direction), [] { return modalOfClass("FrmTrier") != nullptr; },
               [direction] {
                   for (QRadioButton *r : QApplication::activeModalWidget()->findChildren<QRadioButton *>())
                       if (r->text() == QString::fromUtf8(direction) && r->isEnabled()) {
                           r->click();
                           return;
                       }
                   std::printf("no enabled %s\n", direction);
               });
    d.settle(QStringLiteral("the sort dialog is closed"));
    d.step(QStringLiteral("the persons are in order"), nullptr, [&d, board, written] {
        const int a = rowOfName(QStringLiteral("Abadie")), z = rowOfName(QStringLiteral("Zorglub"));
        const int b = rowOfName(QStringLiteral("Bernard"));
        if (a < 0 || b < 0 || z < 0 || !(a < b && b < z))
            d.fail(QStringLiteral("not sorted: Abadie %1, Bernard %2, Zorglub %3").arg(a).arg(b).arg(z));
        checkPersons(d, board, expectedPersons(*written), QStringLiteral("after the sort"));
    });

    // The outputs, each through its data choice window (every entry ticked), checked by its file:
    // the PDF by qpdf, the web pages by their index page.
    exportStep(d, QStringLiteral("Mnu_CreatePDF"), "frmExportPDF", "cmdCreate", "cmdCancel", QStringLiteral(".pdf"),
               home + QStringLiteral("/Sorties/Essai.pdf"));
    d.step(QStringLiteral("the PDF passes qpdf --check"), nullptr, [&d] {
        const QStringList pdfs = filesEndingWith(QStringLiteral(".pdf"));
        for (const QString &pdf : pdfs) {
            QProcess qpdf;
            qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
            if (!qpdf.waitForFinished(120000) || qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0) {
                d.fail(QStringLiteral("qpdf --check %1: %2").arg(pdf, QString::fromLocal8Bit(qpdf.readAll())));
                return;
            }
            std::printf("qpdf --check: %s is sound\n", qUtf8Printable(pdf));
        }
    });
    exportStep(d, QStringLiteral("Mnu_OmbrixWeb"), "frmExportHTML", "cmdExport", "cmdCancel",
               QStringLiteral(".htm"), home + QStringLiteral("/Sorties/index.htm"));
    // The start page (named after the board and its sort) lists the persons typed.
    d.step(QStringLiteral("the start page lists the persons"), nullptr, [&d] {
        const QStringList pages = filesEndingWith(QStringLiteral(".htm"));
        for (const QString &page : pages) {
            QFile f(page);
            const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            if (text.contains(QStringLiteral("Zorglub"), Qt::CaseInsensitive)
                && text.contains(QStringLiteral("Anatole"))
                && text.contains(QStringLiteral("Bernard"), Qt::CaseInsensitive)) {
                std::printf("start page: %s\n", qUtf8Printable(page));
                return;
            }
        }
        d.fail(QStringLiteral("no web page lists Zorglub Anatole and Bernard: ") + pages.join(QStringLiteral(", ")));
    });

    // Every menu entry opened, and what it shows closed (Esc first): the entries are read from the
    // window's menu bar once it is there, and become the steps that follow this one.
    d.step(QStringLiteral("every menu entry"), noModalNoExtraWindow, [&d] {
        const QStringList names = menuEntries();
        if (names.size() < 20)
            d.fail(QStringLiteral("the menus have only %1 entries").arg(names.size()));
        for (const QString &name : names) {
            trigger(d, name);
            d.settle(name + QStringLiteral(": closed"), 120000);
        }
    });
    scannerSourceList(d, QString());
    quit(d);
}

// The modal windows a scenario shows, each "Class|title|text" (`*` any text): any other fails the
// run, an error box first of all.
QStringList expectedModals(const QString &scenario)
{
    // The first start on an empty home: the board of the settings is not there, and is made.
    QStringList expected = {
        QStringLiteral("QMessageBox|Ombrix|Le fichier Ombrix1.obz n'est plus présent dans le répertoire désigné.*"),
        QStringLiteral("QMessageBox|Ombrix|Le document file://*/Ombrix1.obz ne peut être chargé *"),
        // The scanner source list, from Photos > "Charger des photos depuis un APN".
        QStringLiteral("FrmAPN|Téléchargeur de photos à partir d'un appareil photo numérique|"),
        QStringLiteral("QInputDialog|Choix de la source|"),
        // The same list on a machine where SANE finds no scanner or camera.
        QStringLiteral("QMessageBox|OMBRIX - Source TWAIN|Aucun scanner ni appareil photo n'a été détecté.*"),
    };
    if (scenario != QStringLiteral("main-road"))
        return expected;
    expected << QStringList{
        // The board opened, sorted, exported as a PDF and as web pages.
        QStringLiteral("QFileDialog|Ouvrir|"),
        QStringLiteral("FrmTrier|Trier les données|"),
        QStringLiteral("frmExportPDF|Créer un visagerie au format PDF|"),
        QStringLiteral("frmChoicePDF|Sélectionner les données à publier|"),
        // The progress window of the export, modal above its dialog while the file is written.
        QStringLiteral("FrmWait|Veuillez patienter ...|"),
        QStringLiteral("QMessageBox|Recherche d'un lecteur de fichiers PDF|Il n'est pas possible d'associer ce fichier .pdf "
                       "avec un lecteur de fichiers PDF.*"),
        QStringLiteral("frmExportHTML|Créer un visagerie pour internet|"),
        QStringLiteral("frmChoiceHTML|Sélectionner les pages Web à créer|"),
        QStringLiteral("QMessageBox|OMBRIX - Création pages web|Création des pages web terminée.*"),
        // Every menu entry, on a machine without printer, camera or PDF reader.
        QStringLiteral("QMessageBox|OMBRIX - Nouveau visagerie|Le fichier : Ombrix1.obz existe déjà dans le dossier : *"),
        QStringLiteral("FrmWizard|Assistant de création de visageries|"),
        QStringLiteral("FrmImportXLS|Importation d'un fichier Excel|"),
        QStringLiteral("FrmImportTXT|Importation d'un fichier texte|"),
        QStringLiteral("FrmCorbeille|Supprimer un visagerie|"),
        QStringLiteral("QFileDialog|Enregistrer sous|"),
        QStringLiteral("FrmExport|Exporter le visagerie|"),
        QStringLiteral("QMessageBox|OMBRIX - Définir alignement|Aucune imprimante n'est installée sur cet ordinateur.*"),
        QStringLiteral("QMessageBox|OMBRIX - Impression|Aucune imprimante n'est installée sur cet ordinateur.*"),
        QStringLiteral("QMessageBox|Ombrix - Impression de la grille|Aucune imprimante n'est installée sur cet ordinateur.*"),
        QStringLiteral("QMessageBox|OMBRIX - Configuration de l'impression|Aucune imprimante n'est installée sur cet ordinateur.*"),
        QStringLiteral("FrmNameCol|Insérer/Supprimer/Déplacer des colonnes|"),
        QStringLiteral("FrmFusionCol|Fusionner des colonnes|"),
        QStringLiteral("FrmSupprCol|Effacement d'une colonne|"),
        QStringLiteral("FrmRemplace|Remplacer des données|"),
        QStringLiteral("FrmDiapo|OMBRIX - v.* - Essai.obz|"),
        QStringLiteral("FrmFiche|Fiche complète de la personne|"),
        QStringLiteral("FrmOrganigramme|Organigramme du visagerie|"),
        QStringLiteral("QMessageBox|Ombrix|Aucune caméra n'a été détectée.*"),
        QStringLiteral("FrmRedimPic|Traitement par lot des photographies|"),
        QStringLiteral("FrmDrive|Sélection et retouche de la photographie pour *|"),
        QStringLiteral("FrmSearchPic|Rechercher des photographies|"),
        QStringLiteral("frmDiffEMAIL|Diffuser par email des visageries PDF|"),
        QStringLiteral("FrmMajSaisie|Mise à jour de la saisie assistée|"),
        QStringLiteral("FrmAbout|À propos de Ombrix|"),
    };
    return expected;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString scenario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("main-road");
    QTemporaryDir dir;
    home = dir.path();
    qputenv("HOME", home.toUtf8());
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        qunsetenv(v);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Opening a page or a file in another program does nothing here; printing finds no server.
    const QString bin = home + QStringLiteral("/bin");
    for (const char *tool : {"xdg-open", "x-www-browser", "sensible-browser", "gio", "kde-open", "gnome-open"}) {
        writeFile(bin + QLatin1Char('/') + QLatin1String(tool), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(bin + QLatin1Char('/') + QLatin1String(tool), QFile::ReadOwner | QFile::ExeOwner);
    }
    qputenv("PATH", (bin + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
    qputenv("BROWSER", (bin + QStringLiteral("/xdg-open")).toUtf8());
    qputenv("CUPS_SERVER", (home + QStringLiteral("/no-cups.sock")).toUtf8());
    // The main road opens the scanner list on SANE's test backend: the system's backends keep
    // memory of their own after sane_exit, which would hide a leak of ours under the sanitizers.
    // Quitting on the system's configuration is the scenario scanner-system.
    if (scenario == QStringLiteral("scanner-test") || scenario == QStringLiteral("main-road")) {
        writeFile(home + QStringLiteral("/sane/dll.conf"), "test\n");
        qputenv("SANE_CONFIG_DIR", (home + QStringLiteral("/sane")).toUtf8());
    }

    // A bound against a hang: the run prints where it stood and ends with an error.
    static std::atomic<bool> over{false};
    std::thread([] {
        for (int i = 0; i < 900 && !over; ++i)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        if (!over) {
            std::printf("FAILED: the run did not end within 15 minutes\n");
            std::fflush(stdout);
            _exit(3);
        }
    }).detach();

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavel"));
    QApplication::setApplicationName(QStringLiteral("Ombrix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrix"));

    GuiDriver d;
    d.setReport([] {
        QWidget *f = QApplication::focusWidget();
        std::printf("focus: %s\n", f ? f->metaObject()->className() : "none");
        if (MainWindow *w = mainWindow()) {
            std::printf("grid (row %d, column %d):\n", w->grid().Row(), w->grid().Col());
            for (int r = 0; r < w->grid().Rows(); ++r)
                std::printf("  %d: %s | %s\n", r, qUtf8Printable(w->grid().TextMatrix(r, 0)),
                            qUtf8Printable(w->grid().TextMatrix(r, 1)));
        }
    });
    d.expectModals(expectedModals(scenario));
    if (scenario == QStringLiteral("main-road")) {
        mainRoad(d);
    } else if (scenario == QStringLiteral("scanner-system") || scenario == QStringLiteral("scanner-test")) {
        startUp(d);
        scannerSourceList(d, scenario == QStringLiteral("scanner-test") ? QStringLiteral("test:0") : QString());
        quit(d);
    } else {
        std::fprintf(stderr, "unknown scenario %s\n", qUtf8Printable(scenario));
        return 2;
    }
    d.start();
    const int code = runApplication(app);
    over = true;
    std::printf("program ended with %d\n", code);
    if (d.failed())
        return 1;
    if (!quitAsked) {
        std::printf("FAILED: the program ended before the run closed its window\n");
        return 1;
    }
    return code;
}
