#pragma once
// The print dialog "Imprimer un visagerie": the printer header and ten tabs of settings. It opens
// on the open board, reads the print settings from the board document, keeps the controls
// consistent while the user works, redraws the preview, and on its Print button checks the
// choices, hands orientation, copies and colour to the printer, stores every setting and opens
// the choice window.
//
// The controls keep the names the rest of the program knows them by; nothing downstream reads
// them: the settings travel as the snapshot (`snapshot()`).
#include "outputs/tabs/forms/PageTabPages.h"
#include "outputs/toolkit/PrintState.h"
#include "outputs/print/dialog/PrintPreview.h"
#include "outputs/print/dialog/PrintSettingsLoad.h"

#include <QDialog>
#include <array>
#include <functional>

namespace ombrix::print {
class PreviewFrame;
}

namespace ombrix::printdialog {

class frmPrint : public QDialog, public outputtabs::PageDialogWidgets {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit frmPrint(const PrintBoardContext &ctx, QWidget *parent = nullptr);
    ~frmPrint() override;

    // Whether the settings reading succeeded (the dialog is shown only then), and its result.
    bool loaded() const { return m_load.ok; }
    const PrintLoadResult &loadResult() const { return m_load; }
    // What the controls hold now.
    PrintSettings snapshot() const;
    const print::PrintState &state() const { return m_state; }
    const PrintPreview &lastPreview() const { return m_preview; }
    int PRINT_Format_Choisi() const { return m_chosenFormat; }
    // The board, its files and the person grid the dialog works on.
    const PrintBoardContext &context() const { return m_ctx; }

    // The choice window opened by the confirmation, with the stored settings. With none installed
    // the confirmation ends once everything is stored.
    using ChoiceRunner = std::function<void(const PrintSettings &)>;
    void setChoiceRunner(ChoiceRunner runner) { m_choiceRunner = std::move(runner); }
    // The printer set-up window opened by "Configuration imprimante".
    void setConfigWindow(std::function<void()> window) { m_configWindow = std::move(window); }
    // Refreshes the main window's preview of the selected person after a confirmation.
    void setPersonRefresh(std::function<void()> refresh) { m_personRefresh = std::move(refresh); }

    // Handlers, also run when the reading sets the controls.
    void cmdPrint_Click();
    void cmdConfig_Click();
    void optFormat_Click(int index);
    void optOrientation_Click();
    void vsbNbrEtq_Change(int index);
    void vsbMarge_Change(int index);
    void chkNbr_Etq_Click();
    void picEtq_MouseMove(int index);
    void picEtq_Click(int index);
    void imgRecentrer_Click();
    void optPages_Click(int index);
    void txtCopies_KeyPress(QChar character);
    void txtCopies_Change();
    void vscCopies_Change();
    void cboTri_Click(int level);
    void optTri_Click(int level);
    void lblFont_Click(int index);
    void picColor_Click(int index);
    void picTitre_Click();
    void cmdKillPicTitre_Click();
    void picLogo_Click();
    void cmdKillLogo_Click();
    void cboImages_Click();
    void flgImages_Click(int row, int col);
    void cmdRAZ_Click();
    void picAlign_Click(int index);
    void picAlign_MouseMove(int index);
    void fraAlignTxt_MouseMove();
    void PRINT_Actualiser_Apercu();

    // ---- controls (public so that the program's tests can drive them) ----
    QLabel *lblImprimante = nullptr;
    QLabel *lblFormat = nullptr;
    QLabel *lblFormat_Etq = nullptr;
    std::array<QLabel *, 2> lblDimPrint{};
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdConfig = nullptr;
    QPushButton *cmdEnd = nullptr;
    QTabWidget *sstPrint = nullptr;

    std::array<QLabel *, 2> lblNbrEtq{};
    std::array<QScrollBar *, 2> vsbNbrEtq{};

    QPlainTextEdit *txtTitre = nullptr;

    QPushButton *cmdRAZLogo = nullptr;

    std::array<QCheckBox *, 10> chkOption{};
    std::array<QPushButton *, 6> lblFont{};
    std::array<QRadioButton *, 2> optColor{};
    QLineEdit *txtCopies = nullptr;
    QScrollBar *vscCopies = nullptr;

    QFrame *fraAlignTxt = nullptr;
    QSlider *sldSizeFont_Comment = nullptr;

    std::array<print::PreviewFrame *, 4> picApercu{};

    outputtabs::ConditionsTabController &conditions() const { return *m_conditions; }
    outputtabs::SortTabController &sort() const { return *m_sort; }
    outputtabs::FieldsTabController &fields() const { return *m_fields; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QWidget *headerBar();
    QWidget *formatTab();
    QWidget *cellsTab();
    QWidget *filtersTab();
    QWidget *titlesTab();
    QWidget *logoTab();
    QWidget *optionsTab();
    QWidget *imagesTab();
    QWidget *commentsTab();
    QWidget *previewFrame(int box, int label);
    void connectControls();
    void linkTabs();

    void loadForm();
    void applySettings(const PrintSettings &s);
    void showHeader();
    void showFont(int index);
    void paintColour(int index, quint32 colour);
    void paintZones(int stored, int hovered);
    int zoneStockee() const;
    // The text of the board's first element `tag` (nothing when the board has no such element).
    void setStoredText(const QString &tag, const QString &value);
    // Shows the picture fitted into the box; false (the box unchanged) when it cannot be read.
    bool showImage(QLabel *box, const QString &path, QSize areaTwips);
    PrintPreviewPictures images() const;

    PrintBoardContext m_ctx;
    PrintLoadResult m_load;
    PrintSettings m_base;                  // what the reading gave (lists, field rows, paths)
    std::array<PrintFontChoice, 6> m_polices;
    print::PrintState m_state;
    PrintPreview m_preview;
    outputtabs::ConditionsTabController *m_conditions = nullptr;
    outputtabs::SortTabController *m_sort = nullptr;
    outputtabs::FieldsTabController *m_fields = nullptr;
    int m_chosenFormat = 0;
    int m_zone = 4;
    bool m_chargement = false;
    bool m_formReady = true;
    int m_toucheRefusee = 0;                // `Touche_Refusee`
    QChar m_caractereRefuse;                // `Caractere_Refuse`
    ChoiceRunner m_choiceRunner;
    std::function<void()> m_configWindow;
    std::function<void()> m_personRefresh;
};

} // namespace ombrix::printdialog
