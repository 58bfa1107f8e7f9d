// The print dialog's event filter: F1 from anywhere in it, and the hover, clicks and keys of the
// controls that have no signal of their own for them.
#include "platform/desktop/Help.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace ombrix::printdialog {

using namespace outputtabs::form;

bool frmPrint::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // The dialog sees the keys before its controls: F1 opens its help topic from anywhere in it.
    if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            Help::HHDisplayTopicID(1800);
            return true;
        }
    }
    if (t == QEvent::MouseMove || t == QEvent::Enter) {
        for (int k = 0; k < 36; ++k)
            if (watched == picEtq[size_t(k)] && fraSel_Etq->isVisible()) {
                picEtq_MouseMove(k);
                return false;
            }
        for (int z = 0; z < 9; ++z)
            if (watched == picAlign[size_t(z)]) {
                picAlign_MouseMove(z);
                return false;
            }
        if (watched == fraAlignTxt)
            fraAlignTxt_MouseMove();
        else if ((watched == sstPrint || watched == sstPrint->currentWidget()) && chkNbr_Etq->isChecked())
            chkNbr_Etq->setChecked(false); // the mouse left the picker for the tab control itself
    }
    if (t == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == picTitre) {
            picTitre_Click();
            return true;
        }
        if (watched == picLogo) {
            picLogo_Click();
            return true;
        }
    }
    if (t == QEvent::KeyPress && watched == txtCopies) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty())
            txtCopies_KeyPress(typed.at(0));
    }
    if (t == QEvent::FocusIn && watched == txtPages)
        optPages[1]->setChecked(true);
    if (t == QEvent::FocusOut && watched == txtTitre)
        PRINT_Actualiser_Apercu();
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::printdialog
