#pragma once
// "Saisie multilignes du texte" (frmMultiLine): the current cell of the person grid edited as
// several lines, joined as separate values (chr(164)) or as one value on several lines
// (chr(160)). Closing the window, in any way, writes the cell back.
#include "editing/forms/TableDialog.h"

#include <QString>

class QPlainTextEdit;
class QRadioButton;

namespace ombrix {

class FrmMultiLine : public TableDialog {
    Q_OBJECT
public:
    FrmMultiLine(const TableDialogContext &ctx, QWidget *parent = nullptr);
    QRadioButton *optCHR(int i) const { return m_opt[i]; }
    QPlainTextEdit *txtMultiLine() const { return m_text; }
    // The cell text that the lines give with the chosen separator.
    QString joinedText() const;

    void done(int result) override;

private:
    TableDialogContext m_ctx;
    int m_row, m_col;
    QString m_oldText;
    bool m_committed = false;
    QRadioButton *m_opt[2];
    QPlainTextEdit *m_text;
};

} // namespace ombrix
