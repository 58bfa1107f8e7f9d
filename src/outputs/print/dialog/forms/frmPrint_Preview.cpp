// The print dialog's preview, drawn again whenever a setting it shows changes.
#include "outputs/toolkit/canvas/PreviewFrame.h"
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

namespace {
// The preview pictures are drawn larger than their boxes' design size, so that the page reads.
constexpr double kZoomApercu = 1.6;
} // namespace

void frmPrint::PRINT_Actualiser_Apercu()
{
    if (m_chargement || !picApercu[0])
        return;
    const PrintSettings s = snapshot();
    m_preview = printdialog::PRINT_Actualiser_Apercu(s, images(), m_state, kZoomApercu);
    lblFormat_Etq->setText(m_preview.cell.caption);
    for (QLabel *l : lblLargHautCase)
        l->setText(m_preview.layoutCaption.isEmpty() ? m_preview.cell.caption : m_preview.layoutCaption);
    for (print::PreviewFrame *f : picApercu)
        f->setPicture(m_preview.picture);
}

} // namespace ombrix::printdialog
