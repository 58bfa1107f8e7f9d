#pragma once
// The web dialog "Créer un visagerie pour internet": the output folder with its chooser, six tabs
// of settings and the buttons "Créer", "Visualiser" and "Fermer". It reads the board's web settings
// when it opens; "Créer" checks and stores them, saves the board and opens the group choice window.
// The page generator never reads these controls: it receives the snapshot `snapshot()`.
#include "outputs/tabs/forms/OutputTabPages.h"
#include "outputs/web/dialog/WebSettings.h"

#include <QDialog>
#include <array>
#include <functional>

// The other controls' classes are declared with the tabs' structures (outputtabs).
class QPlainTextEdit;
class QScrollBar;
class QSlider;
class QToolButton;

namespace ombrix {
class DriveFolderFiles;
}

namespace ombrix::web {

class frmExportHTML : public QDialog, public outputtabs::FilterTabsWidgets {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit frmExportHTML(const WebBoardContext &ctx, QWidget *parent = nullptr);
    ~frmExportHTML() override;

    // What the controls hold now.
    WebExportSettings snapshot() const;
    const WebLoadResult &loadResult() const { return m_load; }
    const WebBoardContext &context() const { return m_ctx; }

    // "Créer": the refusals, then every setting stored and the board saved, then the choice window.
    void cmdExport_Click();
    // The step that shows the choice window, given the stored settings; replaced by tests.
    using ChoiceRunner = std::function<void(const WebExportSettings &)>;
    void setChoiceRunner(ChoiceRunner runner) { m_choiceRunner = std::move(runner); }

    void vsbNbrEtq_Change();
    void sldTaux_Change();
    void lblFont_Click(int k);
    void cmdPalette_Click();
    void cmdColorBkg_Click();
    void cmdFont_Click();
    void cmdPicBkg_Click();
    void optLink_Click();
    void cboTri_Click(int level);
    void cmdVisu_Click();
    // Output folder chooser: "Parcourir ..." opens it over the tabs, or closes it when it is open.
    void chkDirWWW_Click();
    void showFolders(bool open);
    void dibOmbrix_Change(const QString &folder);
    void cmdNewDir_Click();
    void cmdKillDir_Click();

    outputtabs::ConditionsTabController &conditions() const { return *m_conditions; }
    outputtabs::SortTabController &sort() const { return *m_sort; }
    outputtabs::FieldsTabController &fields() const { return *m_fields; }
    DriveFolderFiles &folders() const { return *m_folders; }

    // ---- controls (public so that the program's tests can drive them) ----
    QLineEdit *txtDirWWW = nullptr;
    QPushButton *chkDirWWW = nullptr;
    QGroupBox *fraDirWWW = nullptr;
    QPushButton *cmdNewDir = nullptr;
    QPushButton *cmdKillDir = nullptr;
    QPushButton *cmdClose = nullptr;
    QTabWidget *sstPrint = nullptr;

    QPlainTextEdit *txtTitre = nullptr;
    QLabel *lblNbrEtq = nullptr;
    QScrollBar *vsbNbrEtq = nullptr;
    QLabel *lblFormat_Etq = nullptr;
    QGroupBox *fraTaux = nullptr;
    QSlider *sldTaux = nullptr;

    std::array<QRadioButton *, 3> optColTxt{};
    std::array<QToolButton *, 4> picColor{};
    std::array<QLabel *, 3> lblFont{};
    QPushButton *cmdPalette = nullptr;
    QPushButton *cmdFont = nullptr;
    std::array<QRadioButton *, 2> optColor{};
    QPushButton *cmdColorBkg = nullptr;
    QLineEdit *txtBkg = nullptr;
    QPushButton *cmdPicBkg = nullptr;
    QComboBox *cboBorder = nullptr;

    std::array<QCheckBox *, 5> chkRef{};
    std::array<QRadioButton *, 2> optLink{};
    std::array<QComboBox *, 2> cboLink{};
    QLineEdit *txtSujet = nullptr;
    QCheckBox *chkInfoBulle = nullptr;

    QPushButton *cmdExport = nullptr;
    QPushButton *cmdVisu = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *zoneDossier();
    QWidget *ongletDisposition();
    QWidget *filtersTab();
    QWidget *ongletApparence();
    QWidget *optionsTab();
    void showSettings(const WebExportSettings &s);
    void paintColour(int k, qint32 colour);
    void showFont(int k, const QString &caption);

    WebBoardContext m_ctx;
    WebLoadResult m_load;
    std::array<qint32, 4> m_colours{255, 0, 0, 0xFFFFFF};
    bool m_formReady = true;
    bool m_chargement = false;
    ChoiceRunner m_choiceRunner;
    outputtabs::ConditionsTabController *m_conditions = nullptr;
    outputtabs::SortTabController *m_sort = nullptr;
    outputtabs::FieldsTabController *m_fields = nullptr;
    DriveFolderFiles *m_folders = nullptr;
};

} // namespace ombrix::web
