/*
 * Lines up one long scenario on the driver: the program starts, a board is written and opened,
 * persons are typed, the grid is sorted, a PDF and web pages are exported, the menus are walked
 * through and the main window is closed. The persons first read back from the written board are
 * kept in a list shared by the steps. Each later check adds the typed persons to that list and
 * compares the result with both the board file and the grid. The modal windows the scenario may
 * meet are given apart, as patterns for the driver.
 */
#include "ExportAnswers.h"
#include "GuiChecks.h"
#include "GuiSteps.h"
#include "MenuWalk.h"
#include "Scenarios.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRadioButton>
#include <cstdio>
#include <memory>

namespace ombrix::guirun {

namespace {

// The persons typed on the main road: name, first name, service.
struct TypedPerson {
    QString name, first, service;
    // The same line as boardPersons and gridPersons build from five cells, the last two empty
    // here: "Zorglub*Anatole = Zorglub/Anatole/Cuisine//".
    QString whole() const { return QStringLiteral("%1*%2 = %1/%2/%3//").arg(name, first, service); }
};
const QList<TypedPerson> &typedPersons()
{
    // The checks after typing count on this order. The two names fall on either side of the
    // written ones, which the sort check uses, and "Émile" takes the path of typeText for
    // characters outside ASCII.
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
    // boardPersons and gridPersons sort their lines too, so the comparison is about content and
    // not about the order of the rows.
    all.sort();
    return all;
}

// A board of three persons beside the one the first start made, in its format.
bool writeBoard(const QString &path)
{
    const QString data = home + QStringLiteral("/Documents/Kavel/Ombrix/");
    const QStringList boards = QDir(data).entryList({QStringLiteral("*.obz")}, QDir::Files);
    // The board to copy exists only after the first start, so this has to run once the main window
    // is up.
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
        // Seven cells, the last four empty; the first person gets "Service 0".
        const QStringList cells = {names[i], firsts[i], QStringLiteral("Service %1").arg(i), QString(), QString(),
                                   QString(), QString()};
        for (int c = 0; c < cells.size(); ++c) {
            QDomElement col = doc.createElement(QStringLiteral("Col%1").arg(c));
            // An empty cell still gets its element, only without a text node, so each person has
            // Col0 to Col6.
            if (!cells[c].isEmpty())
                col.appendChild(doc.createTextNode(cells[c]));
            p.appendChild(col);
        }
        // Added after whatever the copied board already holds; nothing is removed from it.
        doc.documentElement().appendChild(p);
    }
    // With -1 no indentation or line break is put between the elements.
    return writeFile(path, doc.toByteArray(-1));
}

} // namespace

// Only queues the steps, which run after this function has returned. So the lambdas hold the path
// by value and the written persons through a shared pointer, while the driver, held by reference,
// has to outlive them.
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
    // A plain step and not waitFor, which would dismiss the very dialog it waits for. The action
    // can use the cast unchecked because the ready test has just found a file dialog in front.
    d.step(QStringLiteral("choose the board"), [] {
        auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        return fd && fd->isVisible();
    }, [board] { chooseFile(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()), board); });
    // rowOfName searches from row 1 and gives -1 when there is none, so above 0 means found.
    // Message boxes that come up while the board loads are dismissed by waitFor.
    d.waitFor(QStringLiteral("the board is open"), [] { return rowOfName(QStringLiteral("Bernard")) > 0 && noModalNoExtraWindow(); });

    // Two persons typed as a person types them: a new row, the name, Tab, the first name, Tab, the
    // service, Enter (Tab ends an edit and goes on to the next cell); then arrows around. After
    // each, the board file and the grid hold every person whole.
    for (const TypedPerson &person : typedPersons()) {
        // The loop runs while queueing: the steps of both persons are lined up before the first
        // key is sent.
        trigger(d, QStringLiteral("Mnu_AddRow"));
        d.waitFor(QStringLiteral("the grid has the focus"), [] {
            if (!noModalNoExtraWindow())
                return false;
            MainWindow *w = mainWindow();
            if (QApplication::focusWidget() == w->gridView())
                return true;
            // A widget gets the keyboard focus only in the active window, hence this call first.
            // The result is looked at on the next tick, and both calls are made again until the
            // grid has the focus.
            w->activateWindow();
            w->gridView()->setFocus(Qt::OtherFocusReason);
            return false;
        }, 10000);
        // One step for each character, seven for "Zorglub", each waiting until some control has
        // the focus.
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
                   // Read when the step runs; while the steps are being queued the list is still
                   // empty.
                   QStringList expected = *written;
                   for (const TypedPerson &p : typedPersons()) {
                       expected << p.whole();
                       // The persons typed so far, this one included: after "Zorglub" the written
                       // ones and one more, after "Abadie" the written ones and two more.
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
                   // A missing or disabled choice is only printed and the run goes on; what counts
                   // is the order checked after the dialog is closed.
                   for (QRadioButton *r : QApplication::activeModalWidget()->findChildren<QRadioButton *>())
                       if (r->text() == QString::fromUtf8(direction) && r->isEnabled()) {
                           r->click();
                           return;
                       }
                   std::printf("no enabled %s\n", direction);
               });
    // No step presses a button to leave the sort dialog; settle dismisses it, starting with Esc.
    d.settle(QStringLiteral("the sort dialog is closed"));
    d.step(QStringLiteral("the persons are in order"), nullptr, [&d, board, written] {
        const int a = rowOfName(QStringLiteral("Abadie")), z = rowOfName(QStringLiteral("Zorglub"));
        const int b = rowOfName(QStringLiteral("Bernard"));
        // The tests for a missing row are needed beside the order: with Abadie at -1, Bernard at 2
        // and Zorglub at 5, the comparison alone would pass.
        if (a < 0 || b < 0 || z < 0 || !(a < b && b < z))
            d.fail(QStringLiteral("not sorted: Abadie %1, Bernard %2, Zorglub %3").arg(a).arg(b).arg(z));
        // The rows above show the order; this shows that the sort lost or mixed up no cell, in the
        // file or in the grid.
        checkPersons(d, board, expectedPersons(*written), QStringLiteral("after the sort"));
    });

    // The outputs, each through its data choice window (every entry ticked), checked by its file:
    // the PDF by qpdf, the web pages by their index page.
    exportStep(d, QStringLiteral("Mnu_CreatePDF"), "frmExportPDF", "cmdCreate", "cmdCancel", QStringLiteral(".pdf"),
               home + QStringLiteral("/Sorties/Essai.pdf"));
    d.step(QStringLiteral("the PDF passes qpdf --check"), nullptr, [&d] {
        // Not empty, since exportStep went on only once a file with this ending was there. Each
        // PDF under the home folder is checked, not just the one named above.
        const QStringList pdfs = filesEndingWith(QStringLiteral(".pdf"));
        for (const QString &pdf : pdfs) {
            QProcess qpdf;
            qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
            // waitForFinished is also false when the program cannot be started, so a machine
            // without qpdf fails the run here. It blocks for up to two minutes, and no other step
            // runs meanwhile.
            if (!qpdf.waitForFinished(120000) || qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0) {
                d.fail(QStringLiteral("qpdf --check %1: %2").arg(pdf, QString::fromLocal8Bit(qpdf.readAll())));
                return;
            }
            std::printf("qpdf --check: %s is sound\n", qUtf8Printable(pdf));
        }
    });
    // The suffix is compared with the end of the name, so ".htm" does not take in a file ending in
    // ".html".
    exportStep(d, QStringLiteral("Mnu_OmbrixWeb"), "frmExportHTML", "cmdExport", "cmdCancel",
               QStringLiteral(".htm"), home + QStringLiteral("/Sorties/index.htm"));
    // The start page (named after the board and its sort) lists the persons typed.
    d.step(QStringLiteral("the start page lists the persons"), nullptr, [&d] {
        const QStringList pages = filesEndingWith(QStringLiteral(".htm"));
        for (const QString &page : pages) {
            QFile f(page);
            // A page that cannot be opened counts as empty and is passed over; the step fails only
            // if no page holds the three names together.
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

    openEveryMenuEntry(d);
    scannerSourceList(d, QString());
    // Has to come last: its final wait has a condition that is never true, so the run ends with
    // the program or fails after 60 seconds.
    quit(d);
}

// Each pattern has to match the whole "Class|title|text", accents and case included. A dialog
// newly met on this road needs its own line here, or the run fails as soon as it is seen. The
// messages of the first start are listed apart, in startUpModals.
QStringList mainRoadModals()
{
    // Windows other than message boxes have no text, so their patterns end with the bar. In a
    // title such as "OMBRIX - v.* - Essai.obz" the dot is literal and the star stands for whatever
    // follows it.
    return {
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
}

} // namespace ombrix::guirun
