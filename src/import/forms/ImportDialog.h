#pragma once
// What the board-creation dialogs share: a fixed-size dialog centred on the screen whose F1 opens
// its help page, from any of its controls.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ombrix {
class DriveFolderFiles;
}

namespace ombrix::import {

class ImportDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    ImportDialog(int helpTopic, const QString &caption, QWidget *parent);
    int helpTopic() const { return m_topic; }

protected:
    // The frame of the drive, folder and file lists of a dialog that picks a source file: `title`
    // over the frame, `fileCaption` over the file list, named `fileListName`.
    QGroupBox *filePlaces(DriveFolderFiles *&lists, const QString &title, const QStringList &patterns,
                                const QString &fileCaption, const QString &fileListName, int listHeight);
    // A caption that wraps, as the left part of a row.
    QLabel *wrappedLabel(const QString &text);
    // A row of `root`: `caption` on the left, a centred box named `name`, `width` pixels wide, on the right.
    QLineEdit *captionedBox(QVBoxLayout *root, const QString &caption, const QString &name, int width);
    // The centred row of "Lancer l'importation" (disabled until a file is chosen) and "Fermer".
    void startButtons(QVBoxLayout *root, QPushButton *&start, QPushButton *&cancel);
    // The folder the file lists show, ending with "/".
    static QString folderOf(const DriveFolderFiles *lists);
    // Fixes the size the layout asks for and centres the dialog on the screen.
    void fixSizeAndCentre();
    void keyPressEvent(QKeyEvent *event) override;
    // At the end of an import that opened a board: the board's name and its persons are told to
    // screen readers once the focus is back in the window that opened the dialog.
    void announceBoardOpened(const QString &file, int persons);

private:
    int m_topic;
};

// What a screen reader hears of the board an import opened: "Visagerie <name> ouvert, <n> personnes".
QString boardOpenedInWords(const QString &file, int persons);

// The board file an import creates beside its source: `<folder><base>.obz`. When that file exists
// the user is asked: Yes keeps the name (the file is replaced once the new board is written), No
// takes the first free `<base>(n).obz`, Cancel (false) stops. `folder` ends with "/".
bool newBoardTarget(const QString &folder, const QString &base, QString &target);

} // namespace ombrix::import
