#pragma once
// The main window `frmOmbrix`: the start-up form of the program. It holds the person grid
// `HfgdOmbrix`, its in-cell editor `txtEdit`, the search panel, the preview of the selected person,
// the selection labels, the menus, toolbar and start buttons, and the keyboard poll. Its parts are
// split by responsibility: PersonGridMouse/PersonGridKeys (the grid's events), PersonCellEditor (the
// in-cell editor and its commit), SearchPanel, BoardFileCommands, PersonCommands, MainMenus.
#include "mainwindow/WidestTexts.h"
#include "mainwindow/grid/GridEditState.h"
#include "mainwindow/MainMenus.h"
#include "platform/windows/MenuImage.h"

#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace ombrix {

struct PersonGridHooks;
namespace persons {
class PersonGrid;
}
class FlexGridModel;
class PersonGridView;
class SearchPanel;
class PersonCellEditor;
class PersonGridController;
class BoardFileCommands;
class PersonCommands;
class CommandDispatcher;
class InputHold;

class MainWindow : public QMainWindow {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    MainWindow();
    ~MainWindow() override;

    // The start-up sequence; returns false when the program must end at once (no settings file).
    bool Form_Load();
    // The shutdown: saves the board document to its file. Returns false when the close is cancelled
    // ("Annuler" in the file dialog of its own question): the program then stays open with its board.
    bool Form_Unload();

    // Controls.
    FlexGridModel &grid() { return *m_grid; }
    PersonGridView *gridView() const { return m_gridView; }
    QLineEdit *txtEdit() const { return m_txtEdit; }
    SearchPanel *search() const { return m_search; }
    PersonCellEditor *cellEditor() const { return m_cellEditor; }
    PersonGridController *gridController() const { return m_gridController; }
    BoardFileCommands *fileCommands() const { return m_fileCommands; }
    PersonCommands *personCommands() const { return m_personCommands; }
    CommandDispatcher *commands() const { return m_dispatcher; }
    // Holds the window's keys and mouse buttons while the grid is being changed (see InputHold).
    InputHold &inputHold() const { return *m_inputHold; }
    MainMenus &menus() { return m_menus; }
    // The menu pictures placed at start-up.
    const clsMenuImage &menuImages() const { return m_menuImages; }
    QLabel *lblNumPersonne() const { return m_lblNumPersonne; }
    QLabel *lblRowSel() const { return m_lblRowSel; }
    QLabel *lblNbrRow() const { return m_lblNbrRow; }
    QLabel *picPersSel() const { return m_picPersSel; }
    QGroupBox *fraPersSel() const { return m_fraPersSel; }
    GridEditState &edit() { return m_edit; }
    // The persons of the open board in the grid (layout, loading, records, edit and sort state).
    persons::PersonGrid &persons() { return *m_persons; }

    // Shared steps of the window's parts.
    void setPersonNumber(int row);          // lblNumPersonne
    void setRowSelCount(int count);        // lblRowSel "Nombre de personnes sélectionnées : <n>"
    void Affiche_Personne_Sel();           // preview of the current row's person
    void resetPreview();                   // empty preview, as before a board is opened
    void closeEditorWithoutCommit();       // [E]: the pending edit is dropped
    int gridHeightTwips() const;
    int lastColumn() const;                // Nbr_Colonnes_Libres + 3

    // Person grid services used by the window's parts.
    void Init_Grille();
    // Removes the empty person rows except `keep` (see persons::PersonGrid), the current row and
    // `*follow` staying on their persons.
    bool Supprime_Lignes_Vides(int keep = -1, int *follow = nullptr);
    void Tri_Simple_1colonne(int col);
    void Affiche_Sens_Tri();
    // The grid's view takes the model's header and background colours, widths and hidden columns
    // again, and the labels their texts (after the preferences changed them).
    void refreshGridView();
    // What the sort engine calls around a sort of the person grid (titles, colours, preview, label).
    PersonGridHooks sortHooks();
    // Inserts an empty person row below `row` (grid only) and makes its name cell current.
    void Ajout_Nom(int row);
    // Fits the columns firstCol..lastCol to their longest text (widths recorded in the board). From
    // kAutoSizeAsideCells cells on, the texts are measured and the board written on workers while
    // the window answers (ColumnFitting.cpp).
    void AutoSize_Colonnes(int firstCol, int lastCol);
    static constexpr int kAutoSizeAsideCells = kWidestTextsAsideCells;

    // The window caption for a board path. While another program holds the board's lock the
    // caption names it, so that the two programs' windows are told apart.
    void setBoardCaption(const QString &fileName);
    // The caption again (the lock taken, or the other program gone).
    void refreshBoardCaption();
    // Help topic 1500 of the program (F1).
    void showHelp();

    // Opens a file or a web address with the user's default application; tests replace it.
    using UrlOpener = std::function<bool(const QUrl &)>;
    static void setUrlOpener(UrlOpener opener);
    static bool openUrl(const QUrl &url);
    // Whether the computer is connected to the Internet; tests replace it.
    using ConnectionProbe = std::function<bool()>;
    static void setConnectionProbe(ConnectionProbe probe);
    static bool Connexion_Internet();

    // The keyboard poll tick, driven by the grid's and its editor's own arrow keys.
    // `wasLastRow`: the current row was the last row when the key went down.
    void pollArrowKey(int vk, bool wasLastRow);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void layoutControls();
    void applyGridColours();
    void versionCheck();
    void loadMenuIconsFromProgramFolder();

    FlexGridModel *m_grid = nullptr;
    PersonGridView *m_gridView = nullptr;
    QLineEdit *m_txtEdit = nullptr;
    SearchPanel *m_search = nullptr;
    PersonCellEditor *m_cellEditor = nullptr;
    PersonGridController *m_gridController = nullptr;
    BoardFileCommands *m_fileCommands = nullptr;
    PersonCommands *m_personCommands = nullptr;
    CommandDispatcher *m_dispatcher = nullptr;
    InputHold *m_inputHold = nullptr;
    MainMenus m_menus;
    clsMenuImage m_menuImages;
    QWidget *m_central = nullptr;
    QGroupBox *m_fraStart = nullptr;
    QGroupBox *m_fraPersSel = nullptr;
    QLabel *m_picPersSel = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_lblNumPersonne = nullptr;
    QLabel *m_lblNbrRow = nullptr;
    QLabel *m_lblRowSel = nullptr;
    GridEditState m_edit;
    std::unique_ptr<persons::PersonGrid> m_persons;
    bool m_unloaded = false;
    QString m_captionName; // the board's file name in the caption
};

} // namespace ombrix
