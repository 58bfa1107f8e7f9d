// Shows the main window on a board of a few persons and saves a picture of the screen; then opens
// each named menu entry's dialog and saves a picture of it, one per tab.
// Usage: mainwindow_screenshot <output.png> [entry ...]  (run on a display, e.g. under Xvfb)
// Pictures of a dialog go beside the output: <output>-<entry>-<tab>.png (an entry that opens no
// window, such as Mnu_Add, pictures the main window after it and its keys: <output>-<entry>.png). An entry may go on with
// steps after its tabs were pictured: "Mnu_OmbrixWeb+cboTri_0=3+cmdExport" sets the list cboTri_0
// to its item 3, then presses cmdExport and pictures the window it opens (<output>-<entry>-next.png);
// "cmdADOBE+tab=12" presses Tab twelve times from the first tab and pictures the window with its focus;
// "Mnu_Sort+key=Down+key=Down+tab=1" presses Down twice on the control that has the focus first;
// "txtNamePDF=Classe" types into a line box. A last step "job" presses the start button of the choice
// window the button opened instead of closing it, and pictures the screen while the job runs
// (<output>-<entry>-job.png) and once it is over (<output>-<entry>-after.png). With OMBRIX_SHOT_PRINTER
// set, a private printing system with one printer is started first, so that the print job can run.
// With OMBRIX_SHOT_BOXES set, the message boxes are shown as the program shows them, each pictured
// (<output>-box-<n>.png) and answered with the button it opens on. With OMBRIX_SHOT_UNREADABLE set,
// two persons' photos are files no reader takes (an empty one, a HEIC photo named .jpg) and a
// folder stands at the PDF's name "Classe.pdf"; with OMBRIX_SHOT_LOGIN_SERVER set, the mail
// settings name a private SMTP server that takes no message without a login, the box
// "Le serveur nécessite une authentification" unticked. With OMBRIX_SHOT_HELD set, another running
// program (this one's parent) holds the board's lock, so that the start-up asks before it opens the
// board; with OMBRIX_SHOT_CHANGED set, another program saves the board once the window shows, and
// the window's next save asks before it writes over that file.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/files/SpecialFolders.h"
#include "outputs/tabs/forms/ChoiceWindow.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/boxes/widgets/LiveHandlers.h"
#include "platform/boxes/widgets/Translations.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"

#include "CupsScheduler.h"
#include "HeldBoards.h"
#include "SmtpTestServer.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QTabWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

using namespace ombrix;

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    QApplication app(argc, argv);
    testsupport::CupsScheduler cups;
    if (qEnvironmentVariableIsSet("OMBRIX_SHOT_PRINTER")) {
        QString why;
        if (!cups.start(&why))
            qWarning("no printing system: %s", qPrintable(why));
    }
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("mainwindow.png");

    // A board of a few persons with photos, made the start-up board.
    const QString folder = SpecialFolders::dataFolder();
    SpecialFolders::createPath(folder);
    const QStringList colours = {QStringLiteral("#c98d6b"), QStringLiteral("#8d6bc9"), QStringLiteral("#6bc98d")};
    Board b;
    b.setFichier_Courant(folder + QStringLiteral("Classe 3A.obz"));
    appState().Chemin_INI = folder + QStringLiteral("Config_Ombrix.ini");
    appState().Dossier_Donnees = folder;
    // A long column title and a long name show how the grid's titles and the preview keep them whole.
    b.Creation_XML({QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                    QStringLiteral("Téléphone des parents"), QStringLiteral("Photo"), QString()},
                   2);
    const QList<QStringList> people = {
        {QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("3A"), QStringLiteral("Délégué")},
        {QStringLiteral("Durand"), QStringLiteral("Anne"), QStringLiteral("3A"), QString()},
        {QStringLiteral("LEMAÎTRE"), QStringLiteral("Jérôme"), QStringLiteral("3A"), QStringLiteral("06 12 34 56 78")},
        {QStringLiteral("Bernard"), QStringLiteral("Hugo"), QStringLiteral("3A"), QString()},
        {QStringLiteral("Petit"), QStringLiteral("Léa"), QStringLiteral("3A"), QString()},
        {QStringLiteral("Moreau"), QStringLiteral("Lucas"), QStringLiteral("3A"), QString()},
    };
    int i = 0;
    for (const QStringList &p : people) {
        QImage img(240, 300, QImage::Format_RGB32);
        img.fill(QColor(colours[i % 3]));
        QPainter painter(&img);
        painter.setBrush(QColor(250, 225, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(60, 50, 120, 150);
        painter.drawRoundedRect(30, 210, 180, 120, 60, 60);
        painter.end();
        const QString photo = folder + QStringLiteral("photo%1.jpg").arg(i++);
        img.save(photo);
        QDomElement e = b.DocXML().createElement(QStringLiteral("UTILISATEUR"));
        e.setAttribute(QStringLiteral("NOM_COMPLET"), p[0] + QLatin1Char('*') + p[1]);
        const QStringList cells = {p[0], p[1], p[2], p[3], photo, QString(), QString()};
        for (int c = 0; c <= 6; ++c) {
            if (c == 5)
                continue;
            QDomElement col = b.DocXML().createElement(QStringLiteral("Col%1").arg(c));
            if (!cells[c].isEmpty())
                col.appendChild(b.DocXML().createTextNode(cells[c]));
            e.appendChild(col);
        }
        b.DocXML().documentElement().appendChild(e);
    }
    if (qEnvironmentVariableIsSet("OMBRIX_SHOT_UNREADABLE")) {
        for (const auto &[k, bytes] : {std::pair{1, QByteArray()},
                                      {3, QByteArray::fromHex("0000001866747970686569630000000068656963") + QByteArray(600, 'x')}}) {
            QFile photo(folder + QStringLiteral("photo%1.jpg").arg(k));
            if (photo.open(QIODevice::WriteOnly | QIODevice::Truncate))
                photo.write(bytes);
        }
        QDir().mkpath(folder + QStringLiteral("Classe.pdf"));
    }
    b.saveFile();
    EcrireINI(appState().Chemin_INI, QStringLiteral("File"), QStringLiteral("StartUpFile"), b.Fichier_Courant());
    testsupport::SmtpTestServer smtp;
    if (qEnvironmentVariableIsSet("OMBRIX_SHOT_LOGIN_SERVER")) {
        testsupport::SmtpTestServer::Options login;
        login.requireAuth = true;
        QString why;
        if (!smtp.start(login, &why))
            qWarning("no mail server: %s", qPrintable(why));
        const QString o = QStringLiteral("Options");
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_smtp"), QStringLiteral("127.0.0.1"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_port"), QString::number(smtp.port()));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_exp"), QStringLiteral("ecole@example.org"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_Auth"), QStringLiteral("0"));
    }

    if (qEnvironmentVariableIsSet("OMBRIX_SHOT_HELD"))
        test::writeBoardLock(b.Fichier_Courant(), test::anotherProgram(qint64(::getppid())));

    installQtFrenchTranslations();
    installLiveHandlers();
    const QString stemOfOut = out.endsWith(QStringLiteral(".png")) ? out.chopped(4) : out;
    QTimer boxWatch;
    int boxesShown = 0;
    if (qEnvironmentVariableIsSet("OMBRIX_SHOT_BOXES")) {
        // Each box as the program shows it, pictured once drawn, then answered with the button it
        // opens on.
        boxWatch.setInterval(300);
        QObject::connect(&boxWatch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("pictured").toBool())
                return;
            if (!box->property("seen").toBool()) { // drawn by the next turn
                box->setProperty("seen", true);
                return;
            }
            box->setProperty("pictured", true);
            QGuiApplication::primaryScreen()->grabWindow(0).save(stemOfOut + QStringLiteral("-box-%1.png").arg(++boxesShown));
            if (QAbstractButton *b = box->defaultButton())
                b->click();
            else
                box->close();
        });
        boxWatch.start();
    } else {
        // Nobody is there to answer boxes: record them on the console.
        setMsgBoxHandler([](const QString &text, int style, const QString &) {
            qInfo("box: %s", qPrintable(text));
            return defaultMsgBoxAnswer(style);
        });
    }
    MainWindow w;
    installLiveProgressWindow(&w);
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow); // as the program starts
    w.Form_Load();
    w.showMaximized();
    w.grid().setRow(3);
    w.setPersonNumber(3);
    w.Affiche_Personne_Sel();
    QStringList entries;
    for (int a = 2; a < argc; ++a)
        entries << QString::fromLocal8Bit(argv[a]);
    const QString stem = out.endsWith(QStringLiteral(".png")) ? out.chopped(4) : out;
    auto grab = [](const QString &file) { QGuiApplication::primaryScreen()->grabWindow(0).save(file); };
    if (qEnvironmentVariableIsSet("OMBRIX_SHOT_CHANGED")) {
        // Early enough for its question to be pictured and answered before the window's picture.
        QTimer::singleShot(300, [&] {
            // Another program's save of the board, then a change saved here.
            Board other;
            other.loadFile(board().Fichier_Courant());
            other.DocXML().documentElement().setAttribute(QStringLiteral("Date_creation"), QStringLiteral("02/02/26"));
            other.saveFile();
            board().DocXML().documentElement().setAttribute(QStringLiteral("Date_creation"), QStringLiteral("03/03/26"));
            board().saveWhole();
        });
    }
    QTimer::singleShot(1500, [&] {
        grab(out);
        for (const QString &entry : entries) {
            // While the dialog runs its own loop, picture each of its tabs, then close it.
            const QStringList steps = entry.split(QLatin1Char('+'));
            const QString name = steps.first();
            QTimer::singleShot(800, [&, entry, steps] {
                QWidget *d = QApplication::activeModalWidget();
                for (QWidget *t : QApplication::topLevelWidgets()) // a modeless dialog (preferences)
                    if (!d && t != &w && t->isVisible() && qobject_cast<QDialog *>(t))
                        d = t;
                if (!d) { // an entry that opens no window: the main window after it (and its keys)
                    for (int k = 1; k < steps.size(); ++k)
                        if (steps[k].startsWith(QLatin1String("key="))) {
                            const QKeyCombination key = QKeySequence::fromString(steps[k].mid(4))[0];
                            QTest::keyClick(w.windowHandle(), key.key(), key.keyboardModifiers());
                        }
                    QApplication::processEvents();
                    grab(stem + QLatin1Char('-') + entry + QStringLiteral(".png"));
                    return;
                }
                d->activateWindow();
                const QList<QTabWidget *> tabs = d->findChildren<QTabWidget *>();
                if (tabs.isEmpty()) {
                    grab(stem + QLatin1Char('-') + entry + QStringLiteral(".png"));
                } else {
                    for (int t = 0; t < tabs.first()->count(); ++t) {
                        tabs.first()->setCurrentIndex(t);
                        QApplication::processEvents();
                        QThread::msleep(150);
                        QApplication::processEvents();
                        grab(stem + QLatin1Char('-') + entry + QStringLiteral("-%1.png").arg(t + 1));
                    }
                }
                for (int k = 1; k < steps.size(); ++k) {
                    const QString step = steps[k];
                    if (step == QLatin1String("job"))
                        continue;
                    if (step.startsWith(QLatin1String("key="))) {
                        // A key (as QKeySequence names it) pressed on the control that has the focus.
                        const QKeyCombination k = QKeySequence::fromString(step.mid(4))[0];
                        QWidget *f = QApplication::focusWidget();
                        QTest::keyClick(f && d->isAncestorOf(f) ? f : d, k.key(), k.keyboardModifiers());
                        QApplication::processEvents();
                        continue;
                    }
                    if (step.startsWith(QLatin1String("tab="))) {
                        // Tab pressed n times from the first page, then the window pictured.
                        if (!tabs.isEmpty())
                            tabs.first()->setCurrentIndex(0);
                        QApplication::processEvents();
                        const int n = step.mid(4).toInt();
                        for (int t = 0; t < n; ++t) {
                            QWidget *f = QApplication::focusWidget();
                            QTest::keyClick(f && d->isAncestorOf(f) ? f : d, Qt::Key_Tab);
                        }
                        QApplication::processEvents();
                        QThread::msleep(150);
                        QApplication::processEvents();
                        grab(stem + QLatin1Char('-') + entry + QStringLiteral(".png"));
                        continue;
                    }
                    if (step.contains(QLatin1Char('='))) {
                        if (auto *box = d->findChild<QComboBox *>(step.section(QLatin1Char('='), 0, 0)))
                            box->setCurrentIndex(step.section(QLatin1Char('='), 1).toInt());
                        if (auto *line = d->findChild<QLineEdit *>(step.section(QLatin1Char('='), 0, 0)))
                            line->setText(step.section(QLatin1Char('='), 1));
                        continue;
                    }
                    auto *button = d->findChild<QAbstractButton *>(step);
                    if (!button)
                        continue;
                    // The window the button opens is pictured, then closed, while it runs its loop.
                    const bool job = steps.last() == QLatin1String("job");
                    QTimer::singleShot(800, [&, entry, d, job] {
                        QWidget *next = QApplication::activeModalWidget();
                        if (!next || next == d)
                            return;
                        grab(stem + QLatin1Char('-') + entry + QStringLiteral("-next.png"));
                        auto *choice = qobject_cast<outputtabs::ChoiceWindow *>(next);
                        if (!job || !choice) {
                            next->close();
                            return;
                        }
                        // The screen while the job runs: pictured the first time the progress
                        // window is up, once the window system has drawn it.
                        auto settle = [] {
                            for (int k = 0; k < 8; ++k) {
                                QApplication::processEvents();
                                QThread::msleep(60);
                            }
                        };
                        QTimer watch;
                        watch.setInterval(0);
                        QObject::connect(&watch, &QTimer::timeout, [&] {
                            for (QWidget *t : QApplication::topLevelWidgets())
                                if (qobject_cast<FrmWait *>(t) && t->isVisible()) {
                                    watch.stop();
                                    settle();
                                    grab(stem + QLatin1Char('-') + entry + QStringLiteral("-job.png"));
                                    return;
                                }
                        });
                        watch.start();
                        choice->cmdPrint->click();
                        watch.stop();
                        settle();
                        grab(stem + QLatin1Char('-') + entry + QStringLiteral("-after.png"));
                    });
                    button->click();
                }
                d->close();
            });
            if (QAction *a = w.menus().action(name))
                a->trigger();
            // A modeless dialog returns at once: its pictures are taken while this waits.
            QEventLoop wait;
            QTimer::singleShot(2000, &wait, &QEventLoop::quit);
            wait.exec();
        }
        app.quit();
    });
    const int code = app.exec();
    setProgressWindow(nullptr);
    return code;
}
