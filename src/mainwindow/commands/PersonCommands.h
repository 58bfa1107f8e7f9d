#pragma once
// The commands of the main window that act on the persons of the grid and on their photos, or hand
// a file to another program: add a person, delete a person, select all rows, default photos and the
// clearing of a photo reference, the preview picture's click, opening a PDF file with the default
// application and the maker's web site.
#include <QObject>

namespace ombrix {

class MainWindow;

class PersonCommands : public QObject {
    Q_OBJECT
public:
    explicit PersonCommands(MainWindow *window);

    // `scrollLeft`: the grid goes back to its first column afterwards (context menu and toolbar).
    void addPerson(bool scrollLeft);
    // `fromEditMenu`: the Edit menu entry and the toolbar button, which need a current person row.
    // Returns true when the deletion dialog is to be shown.
    bool deletePersonChecks(bool fromEditMenu);
    void Mnu_AllSel_Click();
    // i = 0: the photo reference is cleared; 1, 2, 3: the man's, woman's or anonymous default photo.
    void Mnu_PhotoDefaut_Click(int i);
    void picPersSel_Click();
    void Mnu_PreviewPDF_Click();
    void Mnu_Web_Click();
    // Copies the selected block of the grid as text (tab between cells, CR LF between rows).
    void copySelection();

private:
    MainWindow *m_window;
};

} // namespace ombrix
