#pragma once
// "Remplacer des données" (frmRemplace): find and replace in one column of the person grid, over
// every person or from the selected person down or up. It stays open after a replacement.
#include "editing/forms/TableDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ombrix {

class FrmRemplace : public TableDialog {
    Q_OBJECT
public:
    FrmRemplace(const TableDialogContext &ctx, QWidget *parent = nullptr);

    QLineEdit *txtRemplace(int i) const { return m_text[i]; }
    QComboBox *cboRemplace() const { return m_column; }
    QComboBox *cboSens() const { return m_sens; }
    QCheckBox *chkOption() const { return m_case; }
    QPushButton *cmdRemplace() const { return m_run; }
    QPushButton *cmdCancel() const { return m_close; }
    QProgressBar *pgbRemplace() const { return m_bar; }

    void cmdRemplace_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetBar();

    TableDialogContext m_ctx;
    QLineEdit *m_text[2];
    QComboBox *m_column, *m_sens;
    QCheckBox *m_case;
    QPushButton *m_run, *m_close;
    QProgressBar *m_bar;
};

} // namespace ombrix
