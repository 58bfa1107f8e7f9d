#pragma once
// What the table-editing dialogs share: the person grid they work on, what the main window does
// after a change, and the dialog frame (fixed size, centred, F1 opens the dialog's help page).
#include <QDialog>
#include <functional>

namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix {

struct TableDialogContext {
    persons::PersonGrid *pg = nullptr;
    std::function<void()> autoSizeAll;  // fits every grid column (and saves the board)
    std::function<void()> refreshWindow; // labels, column widths and preview after a change
    std::function<void()> clearPreview;  // empties the preview picture of the selected person
    std::function<void()> rebuildGrid;   // rebuilds the person grid from the board document
};

class TableDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    TableDialog(int helpTopic, const QString &caption, QWidget *parent);
    int helpTopic() const { return m_topic; }

protected:
    // Fixes the size (in twips) and centres the dialog on the screen.
    void setSizeTwips(int width, int height);
    void keyPressEvent(QKeyEvent *event) override;
    // The first time: every text gets the room it needs at the user's font, then the dialog is
    // centred again.
    void showEvent(QShowEvent *event) override;

private:
    int m_topic;
    bool m_fitted = false;
};

// The help page of a topic, opened in the user's browser (a message when it is missing).
void openHelpTopic(int topic);

} // namespace ombrix
