#pragma once
// The PDF dialog "Créer un visagerie au format PDF": the file area and eleven tabs of settings.
// It is opened on the open board, reads its settings from the board document, keeps the controls
// consistent while the user works, redraws the preview, and on "Créer le visagerie PDF" checks the
// choices, stores them in the board document and opens the choice window.
//
// The controls keep the names the rest of the program knows them by; the export never reads them:
// it receives the settings snapshot (`snapshot()`) taken by the Create command.
#include "outputs/tabs/forms/PageTabPages.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"
#include "outputs/pdf/dialog/PdfSettingsLoad.h"

#include <QDialog>
#include <array>
#include <functional>

namespace ombrix::pdfdialog {

class PdfPreviewWidget;
class PdfDialogTabs;

class frmExportPDF : public QDialog, public outputtabs::PageDialogWidgets {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit frmExportPDF(const PdfBoardContext &ctx, QWidget *parent = nullptr);
    ~frmExportPDF() override;

    // What the controls hold now.
    PdfExportSettings snapshot() const;
    // The result of the settings reading done when the dialog opened.
    const PdfLoadResult &loadResult() const { return m_load; }
    // `PDF_Format_Choisi`: the layout format of the option last clicked.
    int PDF_Format_Choisi() const { return m_chosenFormat; }

    // Create: the checks, the overwrite question, storing, saving, then the choice window.
    void cmdCreate_Click();

    // The step that shows the choice window; replaced by tests. Receives the stored settings.
    using ChoiceRunner = std::function<void(const PdfExportSettings &)>;
    void setChoiceRunner(ChoiceRunner runner) { m_choiceRunner = std::move(runner); }

    // Handlers, also run when the settings set the controls.
    void optFormat_Click(int index);
    void vsbMarge_Change(int index);
    void vsbNbrPicPDF_Change(int index);
    void optPosTitre_Click(int index);
    void optPages_Click(int index);
    void txtNamePDF_Change();
    void imgRecentrer_Click();
    void picColor_Click(int index);
    void picEtq_MouseMove(int index);
    void picEtq_Click(int index);
    void chkNbr_Etq_Click();
    void picAlign_Click(int index);
    void cboTri_Click(int level);
    void optTri_Click(int level);
    void cmdOpenFile_Click();
    void cmdVisuPDF_Click();
    void dlbPDF_Change();
    void cboImages_Click();
    void flgImages_Click(int row, int col);
    void cmdRAZ_Click();
    void PDF_Actualiser_Apercu();

    // The behaviour of the conditions, sort, fields and pictures tabs.
    PdfDialogTabs &onglets() const { return *m_tabs; }
    const PdfBoardContext &context() const { return m_ctx; }
    // The logo and title picture paths chosen or removed on their tabs.
    void setLogoPath(const QString &path);
    void setTitleImage(const QString &path);

    // The target folder (`dibPDF`).
    QString dossierPDF() const { return m_folder; }
    void setPdfFolder(const QString &folder);

    // ---- controls (public so that the program's tests can drive them) ----
    QTabWidget *sstPrint = nullptr;
    QLineEdit *txtNamePDF = nullptr;
    QPushButton *cmdOpenFile = nullptr;
    QComboBox *dlbPDF = nullptr;
    QLineEdit *dibPDF = nullptr;
    QPushButton *cmdDossier = nullptr;
    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdVisuPDF = nullptr;
    QPushButton *cmdCancel = nullptr;
    QCheckBox *chkShell = nullptr;
    std::array<QRadioButton *, 2> optShell{};

    QComboBox *cboFormat = nullptr;
    QCheckBox *chkEntete = nullptr;
    QGroupBox *fraFormat = nullptr;

    std::array<QLabel *, 2> lblNbrPicPDF{};
    std::array<QScrollBar *, 2> vsbNbrPicPDF{};

    std::array<QPlainTextEdit *, 3> txtTitre{};

    std::array<QCheckBox *, 9> chkOption{};
    QComboBox *cboLink = nullptr;
    QComboBox *cboFontSel = nullptr;
    std::array<QComboBox *, 5> cboSizeFont{};

    QCheckBox *chkSendEmail = nullptr;
    QComboBox *cboCol_EMail = nullptr;
    QLineEdit *txtTitreMsgEmail = nullptr;
    QCheckBox *chkEmail_WithDate = nullptr;
    QPlainTextEdit *txtCorpsMsgEmail = nullptr;

    std::array<PdfPreviewWidget *, 4> picApercu{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QWidget *formatTab();
    QWidget *cellsTab();
    QWidget *filtersTab();
    QWidget *titlesTab();
    QWidget *logoTab();
    QWidget *optionsTab();
    QWidget *imagesTab();
    QWidget *commentsTab();
    QWidget *emailTab();
    QWidget *fileArea();
    QWidget *previewFrame(int box, int label);
    void connectControls();

    void PDF_LoadForm();
    void applySettings(const PdfExportSettings &s);
    void paintColour(int index, quint32 colour);
    void paintZones(int marked);
    bool casesValides() const;
    bool logoPresent() const;
    void runChoice(const PdfExportSettings &s);

    PdfBoardContext m_ctx;
    PdfLoadResult m_load;
    PdfExportSettings m_base;              // what the reading gave (lists, field rows, paths)
    std::array<quint32, 6> m_colours{};
    PdfDialogTabs *m_tabs = nullptr;
    int m_chosenFormat = 0;
    int m_zone = 4;
    bool m_chargement = false;
    bool m_formReady = true;
    bool m_inCheck = false;
    QString m_folder;
    QString m_nomPrecedent;
    ChoiceRunner m_choiceRunner;
};

} // namespace ombrix::pdfdialog
