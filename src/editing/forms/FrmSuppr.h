#pragma once
// "Suppression de données" (frmSuppr): asks before the selected persons are deleted, offers to send
// their photos to the trash, and shows the deletion's progress.
#include "editing/forms/TableDialog.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrix {

class FrmSuppr : public TableDialog {
    Q_OBJECT
public:
    FrmSuppr(const TableDialogContext &ctx, QWidget *parent = nullptr);

    QLabel *lblInfo() const { return m_info; }
    QCheckBox *chkPhoto() const { return m_photo; }
    QPushButton *cmdChoix(int i) const { return m_choix[i]; }
    QProgressBar *pgbSuppr() const { return m_bar; }

private:
    void cmdChoix_Click(int index);

    TableDialogContext m_ctx;
    bool m_onePerson = true;
    QLabel *m_info;
    QCheckBox *m_photo;
    QPushButton *m_choix[2];
    QProgressBar *m_bar;
};

} // namespace ombrix
