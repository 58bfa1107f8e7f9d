#pragma once
// The photo search dialog `frmSearchPic` ("Rechercher des photographies"): the photo folder and the
// photo files found there, which files count, how files are matched to persons and how strictly, and
// the default pictures of three profiles. Every choice is written into the board's SEARCH_PIC
// settings as it changes; "Lancer la recherche" hands the choices, as one options value, to the
// search by name or to the assignment in file order.
#include "photos/search/PhotoSearch.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace ombrix {
class Board;
class DriveFolderFiles;
} // namespace ombrix

namespace ombrix::photos {

struct SearchPicContext {
    Board *board = nullptr;       // the open board (its document and file)
    QString iniPath;              // the settings file
    QString dataFolder;           // `Dossier_Donnees`
    QString programFolder;        // with its final "/"
    SearchPicBoard target;        // the person grid and the main window's refreshers
    QWidget *mainWindow = nullptr; // the main window (refuses input while a search runs, as every window)
};

class FrmSearchPic : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    FrmSearchPic(const SearchPicContext &ctx, QWidget *parent = nullptr);
    ~FrmSearchPic() override;

    // Restores every control from the settings (run by the constructor).
    void Form_Load();
    // The choices as the searches take them.
    SearchPicOptions options() const;
    // The current photo listing and the pattern of the folder's own list.
    const PhotoListing &listing() const { return m_listing; }
    const QString &flbPatternText() const { return m_flbPattern; }
    // Listing limits (tests give small ones).
    void setListingLimits(int maxSubFolders, int maxFiles);

    // Handlers.
    void cmdStart_Click();
    void SearchFiles_in_DIR_and_SubDIRde();

    // Controls.
    DriveFolderFiles *folders() const { return m_folders; }
    QListWidget *lstPIC_DIR(int i) const { return m_lstPicDir[i]; }
    QListWidget *flbPIC() const { return m_flbPIC; }
    QLabel *lblNbrPics() const { return m_lblNbrPics; }
    QTabWidget *sstPref() const { return m_sstPref; }
    QCheckBox *chkDirectories() const { return m_chkDirectories; }
    QCheckBox *chkSortedOrder() const { return m_chkSortedOrder; }
    QCheckBox *chkExt(int i) const { return m_chkExt[i]; }
    QLineEdit *txtPrefFilePic() const { return m_txtPrefFilePic; }
    QCheckBox *chkCassePrefixe() const { return m_chkCassePrefixe; }
    QCheckBox *chkRefPhoto() const { return m_chkRefPhoto; }
    QRadioButton *optSearch(int i) const { return m_optSearch[i]; }
    QComboBox *cboCarSepar() const { return m_cboCarSepar; }
    QLineEdit *txtCarSepar() const { return m_txtCarSepar; }
    QGroupBox *fraCritere() const { return m_fraCritere; }
    QSlider *sldSensibilite() const { return m_sldSensibilite; }
    QCheckBox *chkCritere(int i) const { return m_chkCritere[i]; }
    QCheckBox *chkPhoto(int n) const { return m_chkPhoto[n]; }
    QLabel *picPhoto(int n) const { return m_picPhoto[n]; }
    QComboBox *cboCol(int n) const { return m_cboCol[n]; }
    QLineEdit *txtCol(int n) const { return m_txtCol[n]; }
    QPushButton *cmdStart() const { return m_cmdStart; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    // The application-wide focus watch of the slider; ended before the children are destroyed.
    QMetaObject::Connection m_focusWatch;
    void buildControls();
    QWidget *buildTabAffectation();
    QWidget *buildTabAbsences();
    void connectHandlers();
    void write(const QString &tag, const QString &value);
    void saveBoard();
    void showFittingList();
    void setPattern(const QString &prefix);
    void cboCarSepar_Click(int index);
    void sldSensibilite_LostFocus();
    void showThumbnail(int n, const QString &path);

    SearchPicContext m_ctx;
    bool m_loading = false;
    bool m_unloaded = false;
    PhotoListing m_listing;
    QString m_flbPattern;
    int m_maxSubFolders = 120, m_maxFiles = 10000;

    DriveFolderFiles *m_folders = nullptr;
    QListWidget *m_lstPicDir[2] = {};
    QListWidget *m_flbPIC = nullptr;
    QLabel *m_lblNbrPics = nullptr;
    QTabWidget *m_sstPref = nullptr;
    QCheckBox *m_chkDirectories = nullptr, *m_chkSortedOrder = nullptr, *m_chkExt[3] = {};
    QLineEdit *m_txtPrefFilePic = nullptr;
    QCheckBox *m_chkCassePrefixe = nullptr, *m_chkRefPhoto = nullptr;
    QRadioButton *m_optSearch[2] = {};
    QComboBox *m_cboCarSepar = nullptr;
    QLineEdit *m_txtCarSepar = nullptr;
    QGroupBox *m_fraCritere = nullptr;
    QSlider *m_sldSensibilite = nullptr;
    QCheckBox *m_chkCritere[2] = {};
    QCheckBox *m_chkPhoto[3] = {};
    QLabel *m_picPhoto[3] = {};
    QComboBox *m_cboCol[3] = {};
    QLineEdit *m_txtCol[3] = {};
    QPushButton *m_cmdStart = nullptr, *m_cmdCancel = nullptr;
};

// Opens the dialog modally over `parent` (a fresh instance each time).
void showSearchPicDialog(const SearchPicContext &ctx, QWidget *parent);

} // namespace ombrix::photos
