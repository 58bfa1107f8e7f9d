#pragma once
// The batch processing window "Traitement par lot des photographies": which photos (the grid's
// photo column or one folder), where they go, how they are named, whether they are resized. OK runs
// the batch (photos/BatchRename.h) on the settings read from the controls; the window stays open.
#include "photos/BatchRename.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix::photos {

struct BatchDialogContext {
    persons::PersonGrid *persons = nullptr;  // the person grid and its board (required)
    QString dataDir;                  // the data folder (the chooser's last start, never deleted)
};

class FrmRedimPic : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit FrmRedimPic(const BatchDialogContext &context, QWidget *parent = nullptr);

    // The settings as the controls hold them.
    BatchSettings settings() const;
    // The grid's photo list kept since the opening or the last batch (`lstRedimPic`).
    const QList<BatchFile> &gridFiles() const { return m_lstRedimPic; }
    bool running() const { return m_running; }

    void optSourceFile_Click(int index);
    void txtTraitement_Change(int index);
    void cmdParcourir_Click(int index);
    void chkTraitement_Click();
    void chkDenom_Click();
    void cboDenom_Click(int index);
    void chkTaille_Click();
    void cmdOK_Click();
    void refreshExample();

    QGroupBox *fraTraitement = nullptr;
    std::array<QRadioButton *, 2> optSourceFile{};
    std::array<QLabel *, 2> lblTraitement{};
    std::array<QLineEdit *, 2> txtTraitement{};
    std::array<QPushButton *, 2> cmdParcourir{};
    QCheckBox *chkTraitement = nullptr;

    QGroupBox *Frame1 = nullptr;
    QCheckBox *chkDenom = nullptr;
    std::array<QComboBox *, 3> cboDenom{};
    std::array<QLabel *, 2> lblPlus{};
    std::array<QLineEdit *, 3> txtSaisieLibre{};
    std::array<QGroupBox *, 3> fraCasse{};
    std::array<QRadioButton *, 9> optCasse{};
    QLabel *lblExemple = nullptr;
    QLabel *lblDenomExemple = nullptr;
    QLabel *lblNum = nullptr;
    QLineEdit *txtNum = nullptr;

    QGroupBox *Frame2 = nullptr;
    QCheckBox *chkTaille = nullptr;
    std::array<QLabel *, 5> lblTaille{};
    std::array<QRadioButton *, 2> optTaille{};
    std::array<QLineEdit *, 3> txtTaille{};
    QSlider *sldCompression = nullptr;

    QProgressBar *pgbRedimPic = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void build();
    void Form_Load();
    bool failCheck(const QString &text, QLineEdit *box);

    BatchDialogContext m_ctx;
    QStringList m_columns;
    QList<BatchFile> m_lstRedimPic;
    bool m_running = false;
    bool m_loading = true; // until the opening is done (the controls fire while they are made)
};

// Opens the window modally over `parent` and returns when it is closed.
void showBatchDialog(QWidget *parent, const BatchDialogContext &context);

} // namespace ombrix::photos
