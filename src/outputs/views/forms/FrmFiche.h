#pragma once
// "Fiche complète de la personne" (frmFiche): one person of the board with the photo, every field
// with its value and publish mark, person and group navigation, editing in place and in the
// multi-line editor, and the card as a PDF file. The content and its write-back are PersonCard's.
#include "persons/AssistedInput.h"
#include "platform/windows/FrmFlottante.h"
#include "outputs/views/PersonCard.h"
#include "outputs/views/forms/ViewsContext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

namespace ombrix {

class TitledGridView;

class FrmFiche : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    // The opener has selected the person's row and set the browsing positions.
    FrmFiche(const ViewsContext &ctx, QWidget *parent = nullptr);
    ~FrmFiche() override;

    views::PersonCard &card() { return m_card; }
    TitledGridView *Grid() const { return m_view; }
    QLineEdit *txtEdit() const { return m_txtEdit; }
    QLabel *lblFiche(int i) const { return m_lblFiche[i]; }
    QLabel *lblSort() const { return m_lblSort; }
    QLabel *picPersonne() const { return m_picPersonne; }
    QToolButton *cmdPrevious() const { return m_cmdPrevious; }
    QToolButton *cmdNext() const { return m_cmdNext; }
    QToolButton *cmdFichePDF() const { return m_cmdFichePDF; }
    QToolButton *cmdCancel() const { return m_cmdCancel; }
    QToolButton *cmdNextCat(int i) const { return m_cmdNextCat[i]; }
    QSlider *sldHtLigne() const { return m_sldHtLigne; }

    // The button handlers (also run by the buttons).
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdNextCat_Click(int i);
    void cmdCancel_Click();
    // Writes the card as a PDF file and opens it; returns the file written ("" when it failed).
    QString cmdFichePDF_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildControls();
    void setColumnWidths();
    void refresh();                  // labels, buttons and photo from the card
    // After a walk to another person: the card refreshed and the person told to screen readers
    // (with the group when the walk was by group).
    void personChanged(bool byGroup);
    void Affiche_Photo_Fiche();
    // Opens the editor over the current cell of the values: `code` 13 (Enter, F2, Space) with the
    // cell's text, the caret at its end; a typed character added at the end of the cell's text.
    void openEditor(int code);
    void Grid_KeyDown(int &keyCode);
    void Grid_KeyPress(int keyAscii);
    void Grid_Space(int row);
    void Grid_DblClick(int row, int col);
    void Grid_MouseDown(int button, int row, int col);
    void txtEdit_GotFocus();
    void txtEdit_Change();
    bool txtEdit_KeyDown(int vk);
    // Commits a pending edit as Enter does and saves it (the editor's loss of focus).
    void commitEdit();
    void saveEdit();

    class Completion;
    ViewsContext m_ctx;
    views::PersonCard m_card;
    FrmFlottante m_onTop;
    TitledGridView *m_view = nullptr;
    QLineEdit *m_txtEdit = nullptr;
    QLabel *m_lblFiche[2] = {};
    QLabel *m_lblSort = nullptr;
    QWidget *m_photoBox = nullptr;
    QLabel *m_picPersonne = nullptr;
    QToolButton *m_cmdPrevious = nullptr, *m_cmdNext = nullptr, *m_cmdFichePDF = nullptr, *m_cmdCancel = nullptr;
    QToolButton *m_cmdNextCat[2] = {};
    QSlider *m_sldHtLigne = nullptr;
    Completion *m_completion = nullptr;
    QChar m_lastChar;
    QString m_before;       // the cell's text when the editor got the focus
    // What the editor was opened with on the cell's own text (null after a typed character): an
    // edit that ends on it changes nothing.
    QString m_opened;
    bool m_escaped = false; // Esc ended the edit: the value stays as it was
    int m_editRow = 0;      // card row being edited
    bool m_pending = false; // an edit is open and not yet saved
    bool m_saving = false;
};

} // namespace ombrix
