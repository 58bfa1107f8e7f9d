#include "mainwindow/CommandDispatcher.h"

#include "mainwindow/commands/CaptureCommands.h"

#include "mainwindow/commands/BoardFileCommands.h"
#include "mainwindow/commands/DialogCommands.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/commands/OrgChartCommands.h"
#include "mainwindow/commands/PersonCommands.h"
#include "mainwindow/commands/PreferencesCommands.h"
#include "mainwindow/commands/PrinterCommands.h"
#include "mainwindow/commands/PhotoCommands.h"
#include "mainwindow/commands/PhotoSearchCommands.h"
#include "mainwindow/commands/TableEditingCommands.h"
#include "mainwindow/commands/ViewCommands.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Help.h"
#include "platform/xml/Utf8.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/access/TellFocus.h"
#include "services/forms/FrmAbout.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "core/board/BoardDocument.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace ombrix {

namespace {
// Told on the tip of an entry that has no command: it stays disabled.
const char *kUnavailable = " (indisponible dans cette version)";

// Entries whose dialog belongs to another part of the program: disabled until it is installed.
const char *kLaterEntries[] = {
    "Mnu_Wizard", "Mnu_ImportXLS", "Mnu_ImportTXT", "Mnu_SupprOmbrix", "mnu_Export", "Mnu_Word", "Mnu_CreatePDF",
    "Mnu_Print", "Mnu_OmbrixWeb", "Mnu_CopyPic", "Mnu_Suppr",
    "Mnu_Insert", "Mnu_Fusion", "Mnu_SupprCol", "Mnu_Remplace", "Mnu_Diapo", "Mnu_Fiche", "Mnu_Orga",
    "Mnu_Webcam", "Mnu_APN", "Mnu_Mail", "Mnu_Sort",
    "Mnu_MajSaisie", "Mnu_Kill", "Mnu_VisuFiche", "cmdExcel",
    "cmdADOBE",
    // toolbar keys
    "WebCam", "APN", "Print", "ExportPDF", "PageWWW", "Kill_Personne", "Sort", "Remplace",
};
} // namespace

CommandDispatcher::CommandDispatcher(MainWindow *window) : QObject(window), m_window(window) { bindAll(); }

QAction *CommandDispatcher::actionFor(const QString &name) const
{
    if (QAction *a = m_window->menus().toolbarAction(name))
        return a;
    return m_window->menus().action(name);
}

void CommandDispatcher::setCommand(const QString &name, std::function<void()> command)
{
    const bool isNew = !m_commands.contains(name);
    m_commands.insert(name, std::move(command));
    MainMenus &menus = m_window->menus();
    if (QAction *a = actionFor(name)) {
        a->setEnabled(true);
        a->setProperty("available", true);
        QString tip = a->toolTip();
        if (tip.endsWith(u(kUnavailable))) {
            tip.chop(int(qstrlen(kUnavailable)));
            a->setToolTip(tip);
        }
    }
    if (!isNew)
        return;
    if (QAction *tb = menus.toolbarAction(name)) {
        connect(tb, &QAction::triggered, this, [this, name] { runQueued([this, name] { toolbarClick(name); }); });
    } else if (QAction *a = menus.action(name)) {
        connect(a, &QAction::triggered, this, [this, name] {
            runQueued([this, name] {
                const auto c = m_commands.constFind(name);
                if (c == m_commands.constEnd())
                    return;
                const QPointer<CommandDispatcher> self(this);
                (*c)();
                if (self)
                    emit commandDone(name);
            });
        });
    }
}

void CommandDispatcher::runQueued(std::function<void()> command)
{
    // While a job holds the window, an entry or a button pressed by an assistive technology (a call,
    // not a click or a key, which the hold refuses) starts nothing either; nor does one queued before
    // the job began. Nor does one pressed so under a question or a dialog over the window.
    if (!mayRun(m_window))
        return;
    // The command runs once what chose it has been answered: a key, a click, or a screen reader's
    // press on the entry, which waits for its answer while a modal window the command opens would
    // run (a reader that gets none gives up, and hears nothing of the window). The user is in the
    // command from now on: the grid's cell, given its focus back as the menu closes, is not told
    // in between.
    // It runs where it was chosen, or not at all: keys typed ahead (the person card, then a recent
    // board, chosen in one turn of the loop) have their commands queued one behind the other, and the
    // second would come inside the first one's dialog, or on another board than the one it was chosen
    // on. The board is told by its document: a board opened, read again or built has another one.
    auto running = std::make_shared<KeyboardAccess::CommandUnderWay>(m_window);
    // What is typed from now until the command's window has come is for that window: kept, then
    // handed to it (a fast typist's Alt+F, O, then a name), never to the grid's current cell behind.
    auto typedAhead = std::make_shared<InputHold::ForCommand>(m_window);
    const QPointer<CommandDispatcher> self(this);
    const QString chosenOnPath = board().Fichier_Courant();
    const QDomElement chosenOnDocument = std::as_const(board()).DocXML().documentElement();
    QMetaObject::invokeMethod(
        this,
        [self, running, typedAhead, chosenOnPath, chosenOnDocument, command = std::move(command)]() mutable {
            const Board &now = board();
            if (self && mayRun(self->m_window) && now.Fichier_Courant() == chosenOnPath
                && now.DocXML().documentElement() == chosenOnDocument)
                command();
            typedAhead.reset();
            running.reset();
        },
        Qt::QueuedConnection);
}

bool CommandDispatcher::mayRun(const QWidget *window)
{
    return !InputHold::windowHeld(window) && !InputHold::blockedByModal(window);
}

void CommandDispatcher::toolbarClick(const QString &key)
{
    m_window->closeEditorWithoutCommit();
    const auto it = m_commands.constFind(key);
    if (it != m_commands.constEnd() && actionFor(key) && actionFor(key)->isEnabled()) {
        const QPointer<CommandDispatcher> self(this);
        {
            const KeyboardAccess::CommandUnderWay running(m_window);
            (*it)();
        }
        if (self)
            emit commandDone(key);
    }
}

void CommandDispatcher::bindAll()
{
    MainMenus &menus = m_window->menus();
    for (const char *name : kLaterEntries) {
        if (QAction *a = actionFor(u(name))) {
            a->setEnabled(false);
            a->setProperty("available", false);
        }
    }
    BoardFileCommands *files = m_window->fileCommands();
    PersonCommands *people = m_window->personCommands();
    MainWindow *w = m_window;

    setCommand(u("Mnu_New"), [files] { files->Mnu_New_Click(); });
    setCommand(u("Mnu_Open"), [files] { files->Mnu_Open_Click(); });
    setCommand(u("Mnu_Save"), [files] { files->Mnu_Save_Click(); });
    setCommand(u("Mnu_End"), [w] {
        w->closeEditorWithoutCommit();
        w->close();
    });
    setCommand(u("Mnu_PreviewPDF"), [people] { people->Mnu_PreviewPDF_Click(); });
    setCommand(u("Mnu_Copy"), [people] { people->copySelection(); });
    setCommand(u("Mnu_CopyContext"), [people] { people->copySelection(); });
    setCommand(u("Mnu_AllSel"), [people] { people->Mnu_AllSel_Click(); });
    setCommand(u("Mnu_AddRow"), [people] { people->addPerson(false); });
    setCommand(u("Mnu_Add"), [people] { people->addPerson(true); });
    for (int i = 0; i < 4; ++i)
        setCommand(QStringLiteral("Mnu_PhotoDefaut(%1)").arg(i), [people, i] { people->Mnu_PhotoDefaut_Click(i); });
    auto resize = [w] {
        w->closeEditorWithoutCommit();
        w->AutoSize_Colonnes(0, w->grid().Cols() - 1);
    };
    setCommand(u("Mnu_Resize"), resize);
    setCommand(u("Mnu_ResizeContext"), resize);
    setCommand(u("Mnu_HelpContents"), [] { Help::HHDisplayContents(); });
    setCommand(u("Mnu_HelpIndex"), [] { Help::HHDisplayIndex(); });
    setCommand(u("Mnu_Web"), [people] { people->Mnu_Web_Click(); });
    setCommand(u("Mnu_About"), [w, people] {
        FrmAbout about([people] { people->Mnu_Web_Click(); }, w);
        about.exec();
    });

    setCommand(u("Save"), [files] { files->toolbarSave(); });
    setCommand(u("Add_Personne"), [people] { people->addPerson(true); });

    for (int i = 0; i < 5; ++i)
        connect(menus.recentEntry(i), &QAction::triggered, this,
                [this, files, i] { runQueued([files, i] { files->Mnu_MROF_Click(i); }); });

    installTableEditingCommands(w, this);
    installDialogCommands(w, this);
    installViewCommands(w, this);
    installOrgChartCommands(w, this);
    installPhotoCommands(w, this);
    installPhotoSearchCommands(w, this);
    installCaptureCommands(w, this);
    installPreferencesCommands(w, this);
    installPrinterCommands(w, this);

    // What is still without a command says so on its tip; `setCommand` takes the words back.
    for (const char *name : kLaterEntries) {
        QAction *a = actionFor(u(name));
        if (a && !m_commands.contains(u(name)) && !a->toolTip().endsWith(u(kUnavailable)))
            a->setToolTip(a->toolTip() + u(kUnavailable));
    }
}

} // namespace ombrix
