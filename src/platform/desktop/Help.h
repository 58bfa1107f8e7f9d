#pragma once
// The program's help. The help "file" ombrix.chm of the program folder is the folder "Aide/" beside
// it: one page "<topic>.htm" per topic number, "index.htm" for the contents and "motscles.htm" for the
// index, opened in the user's browser (through Shell, which tests replace).
#include <QString>

namespace ombrix {

class HTMLHelp {
public:
    QString CHMFile;     // path of the help file (ends in "chm"); a bare name is looked for in the program folder
    int HHTopicID = 0;   // topic shown by HHDisplayTopicID
    QString HHWndHandle; // the page opened by the last display call (empty when none)

    // Each tells in a box that the help file or its page is missing, and then returns false.
    bool HHDisplayTopicID();
    bool HHDisplayContents();
    bool HHDisplayIndex();

    // True when the help file (its folder of pages) exists; a bare name is completed in place with
    // the program folder. Shows the not-found message otherwise.
    static bool EnsureFileExists(QString &path);
    // The folder of pages that stands for a help file path.
    static QString pagesFolder(const QString &chmPath);
    // True when the name ends in "chm" (any case); otherwise shows "... n'est pas un fichier d'aide
    // HTML valide.".
    static bool CheckCHMFile(const QString &file);

    // Registrations of help files (platform/HelpRegistry.h): kept in the per-user settings.
    QString HHRegFileName;        // name of the registered file, as stored
    QString HHRegFilePath;        // its registered folder
    bool HHRegFileExists = false; // that file exists
    // Fills the three properties above for `file` (a path or a bare name). Always false; an empty
    // name changes nothing.
    bool HHCheckRegistry(const QString &file);
    // Registers a help file given with its folder; tells when it is registered already or has no folder.
    void HHRegister(const QString &file);
    // Removes a registration; tells when there is none.
    void HHUnRegister(const QString &file);

    // The help and browser controls' versions: none can be read here, so "unknown".
    bool HHVerifyMinConfig(int &helpCode, int &browserCode);
    bool HHInstalled() const; // the program's help pages are installed
    QString HHVersion() const;
    QString IEVersion() const;
    QString HHFriendlyName() const;
    QString IEFriendlyName() const;

private:
    bool display(const QString &page);
    QString m_hhVersion = QStringLiteral("unknown");
    QString m_ieVersion = QStringLiteral("unknown");
};

// The one object the whole program uses.
HTMLHelp &Aide_HTML();

} // namespace ombrix

namespace ombrix::Help {

QString folder();             // ProgramFolder + "Aide/"
QString topicPage(int topic); // folder() + "<topic>.htm"
QString contentsPage();       // folder() + "index.htm"
// What F1 does in a window with a topic: opens "<program folder>/ombrix.chm" at the topic, or
// shows why it cannot. False when nothing was opened.
bool HHDisplayTopicID(int topic);
// What the main window's Aide menu does, on "<program folder>/Ombrix.chm".
bool HHDisplayContents();
bool HHDisplayIndex();

} // namespace ombrix::Help
