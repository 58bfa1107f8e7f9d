/*
 * Lets the user choose a format, columns and a Word style, then exports the grid snapshot the
 * dialog holds. The constructor builds the controls and connects them; target, wordStyle and
 * ticked read the choices back from the widgets, so no separate copy of them can go stale.
 * cmdExport_Click passes these to the table builder and writer, then tries to open the file.
 * Cancelling the save box keeps the dialog open, while an attempted export closes it whether or
 * not it succeeded.
 */
#include "export/forms/FrmExport.h"

#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Shell.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrix::import {

namespace {
// The style colours come as bare hex digits; QColor needs the leading "#" to read them as a
// colour.
QColor colour(const QString &rgb) { return QColor(u("#") + rgb); }
} // namespace

QPixmap wordStylePreview(int style)
{
    const office::TableColours c = office::docxStyleColours(style);
    QPixmap pm(93, 136);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // The cells span x 6 to 87 and y 8 to 128 (3 times 27, 8 times 15), which leaves a margin
    // inside the 93 by 136 picture. A change to these sizes must keep the table within it.
    const int rows = 8, cols = 3, x0 = 6, y0 = 8, w = 27, h = 15;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            const QRect cell(x0 + k * w, y0 + r * h, w, h);
            // Row 0 takes the header colour, and rows 1, 3, 5 and 7 the band colour if the style
            // has one; the others stay white. The fill precedes the border, which it would
            // otherwise cover, and the small bar drawn last stands for the text.
            if (r == 0)
                p.fillRect(cell, colour(c.header));
            else if (!c.band.isEmpty() && r % 2 == 1)
                p.fillRect(cell, colour(c.band));
            p.setPen(colour(c.border));
            p.drawRect(cell);
            p.fillRect(QRect(cell.x() + 5, cell.y() + 6, w - 10, 3), r == 0 ? colour(c.headerText) : QColor(90, 90, 90));
        }
    return pm;
}

FrmExport::FrmExport(const GridSnapshot &grid, const QStringList &columnNames, QWidget *parent)
    : ImportDialog(1400, u("Exporter le visagerie"), parent), m_grid(grid)
{
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    const char *targets[] = {"... vers Excel (.xlsx)", "... vers Word (.docx)", "... vers Calc (.ods)"};
    for (int i = 0; i < 3; ++i) {
        // Qt makes radio buttons with the same parent exclusive. These belong to the dialog and
        // the style buttons to the Word group box, so choosing a style does not clear the chosen
        // format.
        m_opt[size_t(i)] = new QRadioButton(u(targets[i]), this);
        m_opt[size_t(i)]->setObjectName(QStringLiteral("optExport(%1)").arg(i));
        left->addWidget(m_opt[size_t(i)]);
    }
    m_opt[0]->setChecked(true);

    auto *frame = new QGroupBox(u("Colonnes à exporter"), this);
    auto *fl = new QVBoxLayout(frame);
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("lsbListeCol"));
    // The items must stay in the order of `columnNames`: ticked() returns them by position, and
    // exportTable matches that position to a board column. Sorting the list would export the wrong
    // columns.
    for (const QString &name : columnNames) {
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    m_list->setMinimumSize(240, 200);
    fl->addWidget(m_list);
    left->addWidget(frame);
    root->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *word = new QGroupBox(u("Présentation Word"), this);
    auto *wl = new QGridLayout(word);
    const char *styles[] = {"Classique 1", "Classique 2", "Coloré 1", "Coloré 2", "Classique 3", "Coloré 3"};
    for (int i = 0; i < 6; ++i) {
        m_style[size_t(i)] = new QRadioButton(u(styles[i]), word);
        m_style[size_t(i)]->setObjectName(QStringLiteral("optFormatWord(%1)").arg(i));
        m_style[size_t(i)]->setEnabled(false);
        wl->addWidget(m_style[size_t(i)], i, 0);
        // `clicked` is not emitted by setChecked, which matters because m_preview is still null
        // when the first style is checked below; with `toggled` the lambda would run at that
        // point.
        connect(m_style[size_t(i)], &QRadioButton::clicked, this, [this, i] { m_preview->setPixmap(wordStylePreview(i)); });
    }
    m_style[0]->setChecked(true);
    m_preview = new QLabel(word);
    m_preview->setObjectName(QStringLiteral("picFormatWord"));
    m_preview->setFixedSize(93, 136);
    m_preview->setFrameShape(QFrame::Box);
    wl->addWidget(m_preview, 0, 1, 6, 1);
    right->addWidget(word);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    m_cmdExport = new QPushButton(u("Exporter"), this);
    m_cmdExport->setObjectName(QStringLiteral("cmdExport"));
    m_cmdCancel = new QPushButton(u("Fermer"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_cmdExport);
    buttons->addWidget(m_cmdCancel);
    right->addLayout(buttons);
    root->addLayout(right);

    // A change of format toggles two buttons, so the lambda may run twice; it depends only on
    // whether Word is checked, so repeating it does no harm. The initial check of Excel came
    // before these connections, which is why the styles are disabled explicitly above.
    for (int i = 0; i < 3; ++i)
        connect(m_opt[size_t(i)], &QRadioButton::toggled, this, [this] {
            for (QRadioButton *b : m_style)
                b->setEnabled(m_opt[1]->isChecked());
        });
    connect(m_cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    fixSizeAndCentre();
}

ExportTarget FrmExport::target() const
{
    // Excel is the fallback when neither Word nor Calc is checked.
    return m_opt[1]->isChecked() ? ExportTarget::Word : m_opt[2]->isChecked() ? ExportTarget::Calc : ExportTarget::Excel;
}

int FrmExport::wordStyle() const
{
    // A disabled style button keeps its check, so a style is returned for the other formats too,
    // where writeExport does not use it.
    for (int i = 0; i < 6; ++i)
        if (m_style[size_t(i)]->isChecked())
            return i;
    return 0;
}

QVector<bool> FrmExport::ticked() const
{
    QVector<bool> out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->checkState() == Qt::Checked);
    return out;
}

void FrmExport::cmdExport_Click()
{
    const ExportTarget t = target();
    // Only the folder and file name of this proposal reach the save box; the path used afterwards
    // is the one the user returns.
    const QString proposed = proposedExportFile(m_grid.boardPath, t);
    const QString filter = t == ExportTarget::Excel  ? u("Classeur (*.xlsx)")
                           : t == ExportTarget::Word ? u("Document (*.docx)")
                                                     : u("Feuille de calcul (*.ods)");
    QString path = CommonDialog::getSaveFileName(u("Exporter la grille"), QFileInfo(proposed).absolutePath(),
                                                 QFileInfo(proposed).fileName(), filter);
    if (path.isEmpty())
        return; // the dialog stays open
    // For Excel, "liste" becomes "liste.xlsx", "liste.XLSX" is left alone and "liste.docx" becomes
    // "liste.docx.xlsx", so the extension agrees with the format written.
    if (!path.endsWith(suffixOf(t), Qt::CaseInsensitive))
        path += suffixOf(t);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    const bool ok = writeExport(exportTable(m_grid, ticked(), t), t, wordStyle(), path, &why);
    // The override cursor is a stack, so each set needs one restore; doing it here keeps the
    // message boxes below from showing the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        MsgBox(messageExportEchoue(t, path, why), vbExclamation, u("OMBRIX - Erreur dans l'exportation"));
    } else {
        // The path is recorded before the opening is tried, because the file exists even when no
        // program can show it.
        m_written = path;
        if (!Shell::openDocument(path)) {
            MsgBox(noApplicationMessage(path), vbExclamation, u("OMBRIX - Erreur dans l'exportation"));
        } else {
            QString title;
            const QString text = exportDoneMessage(t, &title);
            MsgBox(text, vbInformation, title);
        }
    }
    accept();
}

void showExport(const GridSnapshot &grid, const QStringList &columnNames, QWidget *parent)
{
    FrmExport dlg(grid, columnNames, parent);
    // exec blocks until the dialog closes, so the local object outlives its use; the written path
    // is discarded with it.
    dlg.exec();
}

} // namespace ombrix::import
