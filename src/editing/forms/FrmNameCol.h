#pragma once
// "Insérer/Supprimer/Déplacer des colonnes" (frmNameCol): the free columns of the board edited as a
// list of names, one per line; on "Valider" the list is checked and the board is remapped to it.
#include "editing/forms/TableDialog.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ombrix {

class FrmNameCol : public TableDialog {
    Q_OBJECT
public:
    FrmNameCol(const TableDialogContext &ctx, QWidget *parent = nullptr);
    QListWidget *lsbListeCol() const { return m_current; }
    QPlainTextEdit *txtListeCol() const { return m_text; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_close; }
    void cmdOK_Click();

private:
    TableDialogContext m_ctx;
    QListWidget *m_current;
    QPlainTextEdit *m_text;
    QPushButton *m_ok, *m_close;
};

} // namespace ombrix
