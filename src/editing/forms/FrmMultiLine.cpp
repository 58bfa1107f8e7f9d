/*
 * Edits one cell of the person grid as lines of text and writes it back as the dialog closes. The
 * constructor notes the current row, column and text, then splits the text at the separator it
 * finds; joinedText does the reverse, and done hands the old and new texts to the grid. The target
 * cell is fixed at construction, so a later move of the grid's current cell does not change where
 * the text goes.
 */
#include "editing/forms/FrmMultiLine.h"

#include "core/board/BoardDocument.h"
#include "core/routines/StringRoutines.h"
#include "editing/table/TableColumns.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
int px(int twips) { return Units::twipsToPixels(twips); }
const QChar kValues(0x00A4);
const QChar kLignes(0x00A0);
} // namespace

FrmMultiLine::FrmMultiLine(const TableDialogContext &ctx, QWidget *parent)
    : TableDialog(4000, u("Saisie multilignes du texte"), parent), m_ctx(ctx)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const FlexGridModel &g = ctx.pg->HfgdOmbrix();
    m_row = g.Row();
    m_col = g.Col();
    const QVector<QDomElement> cols = persons::colElements(ctx.pg->board().DocXML());
    const int k = table::colPosition(m_col);
    // A position outside the column elements leaves the title empty instead of reading past the
    // list.
    const QString title = k >= 0 && k < cols.size() ? cols[k].attribute(QStringLiteral("NameCOL")) : QString();
    setWindowTitle(g.TextMatrix(m_row, 0).toUpper() + u(" ") + g.TextMatrix(m_row, 1) + u(" : ") + title);

    m_opt[0] = new QRadioButton(u("Données indépendantes"), this);
    m_opt[0]->setGeometry(px(120), px(120), px(2600), px(300));
    m_opt[1] = new QRadioButton(u("Données liées"), this);
    m_opt[1]->setGeometry(px(2880), px(120), px(2600), px(300));
    m_text = new QPlainTextEdit(this);
    m_text->setTabChangesFocus(true); // Tab goes to the next control
    m_text->setObjectName(QStringLiteral("txtMultiLine"));
    m_text->setGeometry(px(120), px(540), px(5400), px(2400));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSizeTwips(5640, 3060);

    m_oldText = g.TextMatrix(m_row, m_col);
    // A single chr(164) is enough to choose independent values; a cell with neither separator
    // opens as linked data. So "A¤B" opens as two lines with the first option checked, and "A" as
    // one line with the second.
    const QChar sep = m_oldText.contains(kValues) ? kValues : kLignes;
    m_opt[sep == kValues ? 0 : 1]->setChecked(true);
    QString shown = Separateur_to_CRLF(m_oldText, sep);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);
    // The text has the focus when the window opens, the caret at its end: what the user types at
    // once goes on after the cell's text.
    m_text->moveCursor(QTextCursor::End);
    m_text->setFocus(Qt::OtherFocusReason);
}

QString FrmMultiLine::joinedText() const
{
    QString text = m_text->toPlainText();
    // Line ends are first reduced to \n and then expanded, so that a pair already present does not
    // become \r\r\n.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The separator follows the option checked now, not the one found in the cell: switching the
    // option changes the result even when the lines are untouched.
    return CRLF_to_Separateur(text, QString(m_opt[0]->isChecked() ? kValues : kLignes));
}

// QDialog's accept and reject both end here, so the write needs no button of its own. The flag is
// set before the write, so a second call, even one arriving during the write, does not write
// again.
void FrmMultiLine::done(int result)
{
    if (!m_committed) {
        m_committed = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_ctx.pg->Modif_Cellule_BDD(m_row, m_col, m_oldText, joinedText());
        QApplication::restoreOverrideCursor();
        if (m_ctx.refreshWindow)
            m_ctx.refreshWindow();
    }
    TableDialog::done(result);
}

} // namespace ombrix
