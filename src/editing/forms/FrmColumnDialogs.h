#pragma once
// The small column dialogs: "Mise à jour de la saisie assistée" (frmMajSaisie), "Effacement d'une
// colonne" (frmSupprCol) and "Fusionner des colonnes" (frmFusionCol). Each lists the columns from
// the third one on (every column but the name and first name, the photo path included).
#include "editing/forms/TableDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ombrix {

class FrmMajSaisie : public TableDialog {
    Q_OBJECT
public:
    FrmMajSaisie(const TableDialogContext &ctx, QWidget *parent = nullptr);
    QRadioButton *optMajSaisie(int i) const { return m_opt[i]; }
    QComboBox *cboCOL() const { return m_col; }
    QPushButton *cmdStart() const { return m_start; }
    QPushButton *cmdCancel() const { return m_close; }
    void cmdStart_Click();

private:
    TableDialogContext m_ctx;
    QRadioButton *m_opt[2];
    QComboBox *m_col;
    QPushButton *m_start, *m_close;
};

class FrmSupprCol : public TableDialog {
    Q_OBJECT
public:
    FrmSupprCol(const TableDialogContext &ctx, QWidget *parent = nullptr);
    QLabel *lblInfo() const { return m_info; }
    QComboBox *cboSupprCol() const { return m_col; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_close; }
    void cmdOK_Click();

private:
    TableDialogContext m_ctx;
    QLabel *m_info;
    QComboBox *m_col;
    QPushButton *m_ok, *m_close;
};

class FrmFusionCol : public TableDialog {
    Q_OBJECT
public:
    FrmFusionCol(const TableDialogContext &ctx, QWidget *parent = nullptr);
    QLabel *lblInfo() const { return m_info; }
    QListWidget *lsbCol() const { return m_list; }
    QComboBox *cboColFusion() const { return m_target; }
    QLineEdit *txtCar() const { return m_sep; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_close; }
    void cmdOK_Click();

private:
    void rebuildTargets();

    TableDialogContext m_ctx;
    QLabel *m_info;
    QListWidget *m_list;
    QComboBox *m_target;
    QLineEdit *m_sep;
    QPushButton *m_ok, *m_close;
};

} // namespace ombrix
