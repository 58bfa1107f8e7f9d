#pragma once
// The preferences dialog "Préférences" (frmPref): five tabs (Couleurs, Colonnes, Photos, Options,
// Connexion), modeless and above the other windows. It fills its controls from a PreferencesForm,
// reacts to the user and hands the form it reads back to the save on "Valider". The default photos
// and "Couleurs par défaut" take effect at once, as the dialog's own choices.
#include "platform/windows/FrmFlottante.h"
#include "prefs/PreferencesForm.h"

#include <QDialog>
#include <QList>
#include <QColor>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace ombrix::prefs {

// What the dialog needs from the program.
struct PrefsContext {
    QString iniFile;
    QString programFolder;
    std::function<const QDomDocument &()> document;   // the open board
    std::function<int()> freeColumnCount;           // the board's free columns now
    std::function<void(const PreferencesForm &)> save; // "Valider": Enregistrer_Preferences
};

class FrmPref : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    static constexpr int kHelpTopic = 1700;
    static constexpr int kPhotoBoxTwips = 1800;

    explicit FrmPref(PrefsContext context, QWidget *parent = nullptr);

    // The tab shown (0 Couleurs ... 4 Connexion).
    void setTab(int tab);
    int tab() const;

    // The form as the controls hold it now.
    PreferencesForm formulaire() const;
    // Keeps the column list in step with the board (called after each command of the main window).
    void followColumns();

    // Controls, by their names.
    QTabWidget *sstPref() const { return m_tabs; }
    QCheckBox *chkOption(int i) const { return m_chkOption[size_t(i)]; }
    QCheckBox *chkColorGrid() const { return m_chkColorGrid; }
    QTableWidget *flgColors() const { return m_flgColors; }
    QRadioButton *optColor(int i) const { return m_optColor[size_t(i)]; }
    QToolButton *cmdPalette() const { return m_cmdPalette; }
    QPushButton *cmdColor() const { return m_cmdColor; }
    QTableWidget *flgNameCol() const { return m_flgNameCol; }
    QLabel *picPhoto(int k) const { return m_picPhoto[size_t(k)]; }
    QToolButton *cmdKillPhoto(int k) const { return m_cmdKillPhoto[size_t(k)]; }
    QPlainTextEdit *txtCasse() const { return m_txtCasse; }
    QLineEdit *txtMail() const { return m_txtMail; }
    QLineEdit *txtUserName() const { return m_txtUserName; }
    QLineEdit *txtSMTP() const { return m_txtSMTP; }
    QLineEdit *txtPortSMTP() const { return m_txtPortSMTP; }
    QCheckBox *chkSSL() const { return m_chkSSL; }
    QCheckBox *chkAuthSMTP() const { return m_chkAuthSMTP; }
    QLineEdit *txtLoginSMTP() const { return m_txtLoginSMTP; }
    QLineEdit *txtPasswordSMTP() const { return m_txtPasswordSMTP; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    // Size of a default photo's preview box, in twips.
    QSize photoBoxTwips(int k) const { return m_photoBox[size_t(k)]; }

    // Handlers (also driven by the tests).
    void cmdPalette_Click();
    void cmdColor_Click();
    void picPhoto_Click(int k);
    void cmdKillPhoto_Click(int k);
    void flgNameCol_MarkPressed(int row);
    // Opens the new label's editor of `row`, the caret at the end of its text.
    void flgNameCol_Edit(int row);
    void cmdOK_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildColoursTab();
    QWidget *buildColumnsTab();
    QWidget *buildPhotosTab();
    QWidget *buildOptionsTab();
    QWidget *buildConnectionTab();
    void charger();
    void fillColumns(const QVector<ColumnRow> &rows);
    QVector<ColumnRow> shownColumns() const;
    void paintPreview(const PreviewColours &colours);
    PreviewColours apercuAffiche() const;
    void afficherPhoto(int k, const QString &path);
    void appliquerPresetSmtp();
    void applyAuthentication();

    PrefsContext m_ctx;
    FrmFlottante m_onTop;
    QTabWidget *m_tabs = nullptr;
    std::array<QCheckBox *, kPreferenceOptionCount> m_chkOption{};
    QCheckBox *m_chkColorGrid = nullptr;
    QTableWidget *m_flgColors = nullptr;
    std::array<QRadioButton *, 5> m_optColor{};
    QToolButton *m_cmdPalette = nullptr;
    QPushButton *m_cmdColor = nullptr;
    QTableWidget *m_flgNameCol = nullptr;
    QVector<ColumnRow> m_rows; // what the column list was filled from
    int m_nbrColonnesLibres = 0;
    std::array<QLabel *, kDefaultPhotoCount> m_picPhoto{};
    std::array<QToolButton *, kDefaultPhotoCount> m_cmdKillPhoto{};
    std::array<QSize, kDefaultPhotoCount> m_photoBox{};
    QPlainTextEdit *m_txtCasse = nullptr;
    QLineEdit *m_txtMail = nullptr;
    QLineEdit *m_txtUserName = nullptr;
    QLineEdit *m_txtSMTP = nullptr;
    QLineEdit *m_txtPortSMTP = nullptr;
    QCheckBox *m_chkSSL = nullptr;
    QCheckBox *m_chkAuthSMTP = nullptr;
    QLabel *m_lblLogin = nullptr;
    QLabel *m_lblPassword = nullptr;
    QLineEdit *m_txtLoginSMTP = nullptr;
    QLineEdit *m_txtPasswordSMTP = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    PreviewColours m_apercu;                 // the colours the preview shows
    QList<QColor> m_customColours;           // the colour chooser's custom colours
    QStringList m_loadErrors;
};

} // namespace ombrix::prefs
