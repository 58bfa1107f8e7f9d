// A second program for the window tests: the program's main window in a process of its own, under
// the offscreen platform, driven line by line on its standard input as a user would drive it, its
// boxes answered by a script. Each command's reply is one line "ok <value>", after one line
// "box <title> | <text>" for each box shown meanwhile (line breaks written "\n").
//
//   answer <n>                 the next box is answered n (6 Oui, 7 Non)
//   start                      the main window starts on the board of [File] "StartUpFile"
//   edit <row> <col> <text>    the cell is clicked, the text typed, Enter pressed
//   cell <row> <col>           the cell's text
//   caption                    the window's caption
//   open <path>                "Ouvrir un visagerie ..." with <path> chosen in its dialog
//   saveas <path>              "Enregistrer sous ..." with <path> chosen in its dialog
//   held                       the board whose lock this program holds ("" when none)
//   wait <ms>                  the program runs its events for <ms> milliseconds
//   quit                       the window is closed (its board saved) and the program ends; when the
//                              window stays open, the reply is "open" and the program goes on
#include "core/board/BoardDocument.h"
#include "core/board/BoardLock.h"
#include "platform/boxes/CommonDialog.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/access/KeyboardAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace ombrix;

namespace {

QStringList g_boxes;
QList<int> g_answers;

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (t.elapsed() < ms);
}

void reply(const QString &value)
{
    for (const QString &b : std::as_const(g_boxes))
        std::printf("box %s\n", qUtf8Printable(QString(b).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
    g_boxes.clear();
    std::printf("ok %s\n", qUtf8Printable(value));
    std::fflush(stdout);
}

void clickCell(MainWindow &w, int row, int col)
{
    PersonGridView *view = w.gridView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(row, col, view->viewport()).center());
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavel"));
    QApplication::setApplicationName(QStringLiteral("Ombrix"));
    KeyboardAccess::install();
    setMsgBoxHandler([](const QString &text, int style, const QString &title) {
        g_boxes << title + QStringLiteral(" | ") + text;
        return g_answers.isEmpty() ? defaultMsgBoxAnswer(style) : g_answers.takeFirst();
    });
    std::unique_ptr<MainWindow> window;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        const QStringList words = command.split(QLatin1Char(' '));
        const QString verb = words.value(0);
        if (verb == QLatin1String("answer")) {
            g_answers << words.value(1).toInt();
            reply(QString());
        } else if (verb == QLatin1String("start")) {
            window = std::make_unique<MainWindow>();
            window->Form_Load();
            settle(100);
            reply(board().Fichier_Courant());
        } else if (verb == QLatin1String("edit") && window) {
            const int row = words.value(1).toInt(), col = words.value(2).toInt();
            const QString text = command.section(QLatin1Char(' '), 3);
            clickCell(*window, row, col);
            QTest::keyClicks(window->gridView(), text.left(1));
            QApplication::processEvents();
            QTest::keyClicks(window->txtEdit(), text.mid(1));
            QTest::keyClick(window->txtEdit(), Qt::Key_Return);
            settle(300); // a board read again after "Non" comes from a queued call
            reply(QString());
        } else if (verb == QLatin1String("cell") && window) {
            reply(window->grid().TextMatrix(words.value(1).toInt(), words.value(2).toInt()));
        } else if (verb == QLatin1String("caption") && window) {
            reply(window->windowTitle());
        } else if ((verb == QLatin1String("open") || verb == QLatin1String("saveas")) && window) {
            CommonDialogResponder dialogs;
            dialogs.queueFile(command.section(QLatin1Char(' '), 1));
            if (QAction *a = window->menus().action(verb == QLatin1String("open") ? QStringLiteral("Mnu_Open")
                                                                                   : QStringLiteral("Mnu_Save")))
                a->trigger();
            QCoreApplication::sendPostedEvents();
            settle(300);
            reply(board().Fichier_Courant());
        } else if (verb == QLatin1String("held")) {
            reply(boardLocks().held());
        } else if (verb == QLatin1String("wait")) {
            settle(words.value(1).toInt());
            reply(QString());
        } else if (verb == QLatin1String("quit")) {
            // A close the window refuses leaves the program running with its board.
            if (window && !window->close()) {
                reply(QStringLiteral("open"));
                continue;
            }
            window.reset();
            reply(QString());
            return 0;
        } else {
            reply(QStringLiteral("? ") + command);
        }
    }
    return 0;
}
