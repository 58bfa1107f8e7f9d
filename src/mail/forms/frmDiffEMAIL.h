#pragma once
// The e-mail dialog "Diffuser par email des visageries PDF": the column holding the addresses, the
// persons of the board with their ticks, the subject, the body and the attached files; "Envoyer"
// runs the sending (services/mail, Envoi_Mail_Destinataires) with the dialog hidden.
//
// The dialog outlives a Send that did not succeed and F1: it is hidden and shown again with its
// ticks, column, subject, body and attachments. It is unloaded (deleted) after a successful Send and
// when the user closes it. While its messages go, the program's other windows refuse input (its `ProgramJob`).
#include "mail/MailSenders.h"

#include <QDialog>
#include <QDomDocument>
#include <functional>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::services {

class frmDiffEMAIL : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    // The open board's data folder and save (called once when the opening added missing mailing
    // settings).
    struct MailBoard {
        QString dataFolder;
        std::function<void()> save;
    };
    // `doc`: the open board (the persons' addresses and `EMAIL_colonne`); `persons`: the main window's
    // person grid (row 0 titles; column 0 name, 1 first name).
    frmDiffEMAIL(QDomDocument &doc, const FlexGridModel &persons, QWidget *parent = nullptr, MailBoard board = {});

    // The handlers, as the window's events call them.
    void tlbEMAIL_ButtonClick(int index); // 1 "Envoyer", 3 "Joindre"
    void cboCol_EMail_Click();
    void cmdCoche_Click(int index);       // 0 tick all, 1 clear all
    void HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col);
    void lstFilesAttach_KeyDown(int keyCode);
    void Cocher_Destinataire(int row, int col);
    void Form_KeyDown(int keyCode);
    // Closing the window (close box, Escape) unloads it; never while its messages are being sent.
    void reject() override;
    // Its messages are being sent: the window is hidden and must stay loaded until the run is over.
    bool sendingUnderWay() const { return m_sending; }

    // The checklist's rows as the sending run reads them.
    QVector<mail::RecipientRow> recipients() const;
    // The full paths of the attachments (`lstFilesAttach_Hidden`).
    const QStringList &piecesJointes() const { return m_paths; }
    FlexGridModel *grille() const { return m_model; }

    QToolBar *tlbEMAIL = nullptr;
    QAction *btnEnvoyer = nullptr;
    QAction *btnJoindre = nullptr;
    QLabel *txtCol_EMail = nullptr;
    QComboBox *cboCol_EMail = nullptr;
    QLabel *lblFROM = nullptr;
    QLineEdit *txtFROM = nullptr;
    QLabel *lblTO = nullptr;
    QTableView *HfgdSelect = nullptr;
    std::array<QPushButton *, 2> cmdCoche{};
    QLabel *imgFilesAttach = nullptr;
    QLabel *lblFilesAttach = nullptr;
    QLabel *imgWeight = nullptr;
    QLabel *lblSizeFileAttach = nullptr;
    QListWidget *lstFilesAttach = nullptr;
    QLabel *lblSubject = nullptr;
    QLineEdit *txtSubject = nullptr;
    QPlainTextEdit *txtBODY = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load(const FlexGridModel &persons);
    void Envoyer();
    void Joindre();
    void showAttachments(bool visible);
    // Shown again without modality, over the main window.
    void reafficher();
    // Unloaded: closed and deleted.
    void decharger();

    QDomDocument &m_doc;
    MailBoard m_board;
    FlexGridModel *m_model = nullptr;
    QStringList m_paths;
    QVector<QStringList> m_cells; // the cells of each checklist row's person, by grid column
    bool m_sending = false;
    bool m_envoyer = false; // "Envoyer" is being handled: its boxes, then its send
};

} // namespace ombrix::services
