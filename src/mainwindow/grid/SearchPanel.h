#pragma once
// The search panel of the main window (`sstSearchName`): the user types a name or first name and the
// person grid jumps to the first matching person while the text is typed; "Nom suivant" goes to the
// next match; a button clears the search; a name that matched nothing can be added as a new person.
#include <QString>
#include <QTabWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ombrix {

class FlexGridModel;

class MainWindow;

class SearchPanel : public QTabWidget {
    Q_OBJECT
public:
    SearchPanel(MainWindow *window, QWidget *parent);
    // The width that shows every control of both tabs whole.
    int neededWidth() const;

    QComboBox *cboSearch = nullptr;
    QLineEdit *txtNom = nullptr;
    QToolButton *cmdAdd = nullptr;
    QToolButton *cmdErase = nullptr;
    QPushButton *cmdNext = nullptr;
    QRadioButton *optSearch[2] = {};
    QRadioButton *optSens[2] = {};

    // Whether the last key typed in the search box is an allowed character, and that character.
    bool Touche_Autorisee = false;
    QString Dernier_Caractere;

    // Whether a Windows-1252 code is an allowed character of the search box.
    static bool isAllowedCode(int code);

    // Start row of a fresh search: 1 downwards, the last row upwards.
    int freshStartRow() const;
    // Runs the name search from `startRow` with the panel's choices; returns the row found or -1.
    int runSearch(int startRow);

    // What the search says of its outcome: "Personne trouvée : Martin Lucie, 3 sur 5", "Aucune
    // personne trouvée pour Zola", or, going on, "Aucune autre personne trouvée pour Mar".
    static QString foundWords(const FlexGridModel &grid, int foundRow, const QString &searched, bool next);

    // Puts the panel back as a newly loaded board wants it: empty text, "vers le bas", no Add.
    void resetForNewBoard();

    // Handlers (public so that the window's other parts and the tests run them as the events do).
    void txtNom_KeyPress(int code);
    void txtNom_Change();
    void cboSearch_Click();
    void optSearch_Click();
    void cmdNext_Click();
    void optSens_Click();
    void cmdErase_Click();
    void cmdAdd_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tells screen readers the person a search the user started found, or that none was (the grid
    // moves under a panel that keeps the focus): at each search, and while a name is typed, when the
    // person found changes. `next`: the search went on from the person found last ("Nom suivant").
    void tellFound(int foundRow, bool next);

    MainWindow *m_window;
    int m_toldRow = -2;     // the person told as a name was typed last (-1: none found), -2: none
    bool m_typing = false;  // the search runs as a name is typed
};

} // namespace ombrix
