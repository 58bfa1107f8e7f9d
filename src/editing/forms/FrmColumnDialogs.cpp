/*
 * Three dialogs choose columns of the person grid and hand the work to functions in the table
 * namespace. Their lists are filled from the same titles, so a row number is an entry index, which
 * table::gridColOfEntry turns into a grid column. The clicks check the choice, run the operation
 * inside a block holding a ProgramJob, and show the result's message after that block has ended.
 * Clearing and merging are confirmed first, hide the dialog and close it afterwards; the refresh
 * of assisted input keeps its dialog open for another run.
 */
#include "editing/forms/FrmColumnDialogs.h"

#include "core/board/BoardDocument.h"
#include "editing/table/AssistedInputRebuild.h"
#include "editing/table/ColumnClearMerge.h"
#include "editing/table/TableColumns.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/Units.h"
#include "platform/jobs/widgets/GreyedWhile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
// The layout numbers below are twips, while Qt geometry is in pixels, so coordinates pass through
// here one by one.
int px(int twips) { return Units::twipsToPixels(twips); }

// The three dialogs take their titles from here, which keeps row i meaning the same column in all
// of them. The lists are filled once, at construction, and are not refreshed if the board's
// columns change while a dialog is open.
QStringList titlesOf(const TableDialogContext &ctx)
{
    return table::columnEntryTitles(ctx.pg->board().DocXML(), ctx.pg->Nbr_Colonnes_Libres());
}

// The label belongs to its parent, so callers may drop the returned pointer when they need no
// further access to it.
QLabel *wrapped(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setGeometry(px(x), px(y), px(w), px(h));
    return l;
}
} // namespace

// ---------------------------------------------------------------------------------------------
FrmMajSaisie::FrmMajSaisie(const TableDialogContext &ctx, QWidget *parent)
    : TableDialog(4100, u("Mise à jour de la saisie assistée"), parent), m_ctx(ctx)
{
    wrapped(this, u("Vous pouvez mettre à jour une colonne précise ou l'ensemble des colonnes. Faites votre choix :"),
            120, 120, 5400, 480);
    m_opt[0] = new QRadioButton(u("Mise à jour de la colonne :"), this);
    m_opt[0]->setGeometry(px(240), px(720), px(2600), px(300));
    m_col = new QComboBox(this);
    m_col->setObjectName(QStringLiteral("cboCOL"));
    m_col->setGeometry(px(2900), px(700), px(2600), px(315));
    m_col->addItems(titlesOf(ctx));
    // With no titles the index is -1, the value cmdStart_Click tests before it converts an index
    // to a grid column.
    m_col->setCurrentIndex(m_col->count() > 0 ? 0 : -1);
    m_opt[1] = new QRadioButton(u("Mise à jour de l'ensemble des colonnes"), this);
    m_opt[1]->setGeometry(px(240), px(1140), px(4000), px(300));
    m_opt[0]->setChecked(true);
    m_start = new QPushButton(u("Mettre à jour"), this);
    m_start->setGeometry(px(1200), px(1620), px(1800), px(375));
    m_close = new QPushButton(u("Fermer"), this);
    m_close->setGeometry(px(3300), px(1620), px(1800), px(375));
    setSizeTwips(5700, 2250);
    // clicked is not emitted by setChecked, so code that switches the option that way must enable
    // or disable the combo box itself. The setChecked call above needs nothing more, since a new
    // combo box is already enabled.
    connect(m_opt[0], &QRadioButton::clicked, this, [this] { m_col->setEnabled(true); });
    connect(m_opt[1], &QRadioButton::clicked, this, [this] { m_col->setEnabled(false); });
    connect(m_start, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmMajSaisie::cmdStart_Click()
{
    // The default range covers the whole set, from grid column 2 to the last; columns 0 and 1 stay
    // out of it. With the first option checked, the range shrinks to one column, first and last
    // being equal.
    int first = 2, last = m_ctx.pg->lastCol();
    if (m_opt[0]->isChecked()) {
        const int i = m_col->currentIndex();
        if (i < 0)
            return;
        first = last = table::gridColOfEntry(i);
    }
    // The dialog stays up (hiding a modal dialog would end it); the progress window shows above it.
    table::RebuildResult r;
    {
        const ProgramJob job; // the program's other windows refuse input meanwhile
        if (!job.started())
            return; // asked while another job runs: nothing starts
        // Built after the started() test, so a refused click leaves the dialog as it was. At the
        // closing brace it is destroyed before job, and both are gone when the message box below
        // opens.
        GreyedWhile greyed(this);
        r = table::XMLMaj_SaisieAssistee(*m_ctx.pg, first, last, frmWait());
    }
    // Success shows no message here; the dialog simply stays ready for another column.
    if (!r.ok)
        MsgBox(r.message, vbCritical);
}

// ---------------------------------------------------------------------------------------------
FrmSupprCol::FrmSupprCol(const TableDialogContext &ctx, QWidget *parent)
    : TableDialog(2300, u("Effacement d'une colonne"), parent), m_ctx(ctx)
{
    m_info = wrapped(this,
                     u("Cette opération d'effacement des données d'une colonne est définitive une fois validée.\r\n"
                       "Vous pouvez annuler cette opération maintenant en cliquant sur la touche Fermer\r\n"
                       "sinon faites votre choix parmi les colonnes suivantes :"),
                     120, 120, 5700, 900);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_col = new QComboBox(this);
    m_col->setObjectName(QStringLiteral("cboSupprCol"));
    m_col->setAccessibleName(u("Colonne à effacer"));
    m_col->setGeometry(px(120), px(1140), px(3000), px(315));
    m_col->addItems(titlesOf(ctx));
    // Preselects the third entry, or the last one when there are fewer than three. Five titles
    // give index 2, two titles give 1, and an empty list gives -1, which cmdOK_Click answers with
    // a message.
    m_col->setCurrentIndex(m_col->count() > 2 ? 2 : m_col->count() - 1);
    m_ok = new QPushButton(u("Valider"), this);
    m_ok->setGeometry(px(3300), px(1110), px(1200), px(375));
    m_close = new QPushButton(u("Fermer"), this);
    m_close->setGeometry(px(4620), px(1110), px(1200), px(375));
    setSizeTwips(6000, 1700);
    connect(m_ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmSupprCol::cmdOK_Click()
{
    const int i = m_col->currentIndex();
    if (i < 0) {
        MsgBox(u("Veuillez choisir dans la liste la colonne à effacer."), vbInformation,
               u("OMBRIX - Confirmation suppression"));
        return;
    }
    // The number shown counts the two columns that come before the list: entry 0 is announced as
    // column 3, entry 2 as column 5.
    const QString question = u("Etes-vous sûr de vouloir supprimer les données de la  ") + QString::number(i + 3)
                             + u("ème colonne\r\nintitulée : ") + m_col->itemText(i) + u(" ?");
    // The second button, No, is the default, so pressing Enter at once does not clear the column.
    if (MsgBox(question, vbYesNo + vbInformation + vbDefaultButton2, u("OMBRIX - Confirmation suppression")) != vbYes)
        return;
    // Tested before hide(), so that a refusal leaves the dialog on screen with its choice intact.
    if (ProgramJob::busy())
        return; // asked while another job runs: nothing starts
    // Hiding ends a modal loop, but that loop cannot return to its caller before this handler
    // does, so the accept() at the end still sets the result.
    hide();
    // Declared outside the block because the message is read once the job has ended.
    table::ColumnOpResult r;
    {
        const ProgramJob job; // the program's windows refuse input until the column is cleared
        r = table::Efface_Colonne(*m_ctx.pg, table::gridColOfEntry(i), frmWait(), m_ctx.clearPreview);
    }
    // The refresh does not depend on the result: it also follows a failed operation, and it comes
    // before the message so that the window is up to date behind it. The callback is optional,
    // hence the test.
    if (m_ctx.refreshWindow)
        m_ctx.refreshWindow();
    if (!r.message.isEmpty())
        MsgBox(r.message, vbCritical);
    // Reached after an error too; the dialog is already hidden and does not come back.
    accept();
}

// ---------------------------------------------------------------------------------------------
FrmFusionCol::FrmFusionCol(const TableDialogContext &ctx, QWidget *parent)
    : TableDialog(2400, u("Fusionner des colonnes"), parent), m_ctx(ctx)
{
    m_info = wrapped(this,
                     u("Cette opération de fusion des données de colonnes est définitive une fois validée.\r\n"
                       "Vous pouvez annuler cette opération maintenant en cliquant sur la touche Fermer"
                       " sinon faites votre choix dans la liste suivante :"),
                     120, 120, 5700, 720);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    wrapped(this, u("Sélectionnez les colonnes à fusionner ..."), 120, 900, 2800, 255);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lsbCol"));
    // In this mode a click toggles one row and leaves the others selected, without a modifier key.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setGeometry(px(120), px(1200), px(2800), px(1800));
    m_list->addItems(titlesOf(ctx));
    // Two rows are the minimum that cmdOK_Click accepts. The count test covers a shorter list.
    for (int i = 0; i < 2 && i < m_list->count(); ++i)
        m_list->item(i)->setSelected(true);
    wrapped(this, u("... dans la colonne : "), 3100, 900, 2700, 255);
    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("cboColFusion"));
    m_target->setGeometry(px(3100), px(1200), px(2700), px(315));
    wrapped(this, u("Caractère de séparation des colonnes fusionnées :"), 3100, 1680, 2700, 480);
    m_sep = new QLineEdit(this);
    m_sep->setObjectName(QStringLiteral("txtCar"));
    m_sep->setGeometry(px(3100), px(2200), px(600), px(300));
    m_ok = new QPushButton(u("Valider"), this);
    m_ok->setGeometry(px(3100), px(2640), px(1200), px(375));
    m_close = new QPushButton(u("Fermer"), this);
    m_close->setGeometry(px(4600), px(2640), px(1200), px(375));
    setSizeTwips(6000, 3200);
    // The rows above were selected before the signal was connected, so the target list has to be
    // filled once by hand.
    rebuildTargets();
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { rebuildTargets(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Offers the titles of the selected rows as destinations, in list order, so the destination is one
// of the merged columns. The list is rebuilt from nothing at each selection change, and a
// destination chosen earlier is lost: with rows 0 and 3 selected and the second target chosen,
// adding row 1 gives three targets and goes back to the first.
void FrmFusionCol::rebuildTargets()
{
    m_target->clear();
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            m_target->addItem(m_list->item(i)->text());
    m_target->setCurrentIndex(m_target->count() > 0 ? 0 : -1);
}

void FrmFusionCol::cmdOK_Click()
{
    // Filled by walking the rows from the top, so the indexes are in ascending order whatever the
    // order of the clicks.
    QVector<int> selected;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            selected << i;
    if (selected.size() < 2) {
        MsgBox(u("Sélectionnez au moins deux colonnes à fusionner : la colonne de destination et une autre colonne."),
               vbInformation, u("Ombrix - Fusion de colonnes"));
        return;
    }
    if (MsgBox(u("Etes-vous sûr de vouloir fusionner ces colonnes ?"), vbYesNo + vbQuestion + vbDefaultButton2,
               u("Ombrix - Fusion de colonnes")) != vbYes)
        return;
    if (ProgramJob::busy())
        return; // asked while another job runs: nothing starts
    hide();
    table::ColumnOpResult r;
    {
        const ProgramJob job; // the program's windows refuse input until the columns are merged
        // The selection is passed as entry indexes, whereas Efface_Colonne gets a grid column. The
        // destination goes by its title, because a position in the target list is not a row of the
        // column list. The separator is passed as typed and may be empty.
        r = table::Fusion_Colonnes(*m_ctx.pg, selected, m_target->currentText(), m_sep->text(), frmWait());
    }
    if (m_ctx.refreshWindow)
        m_ctx.refreshWindow();
    if (!r.message.isEmpty())
        MsgBox(r.message, vbCritical);
    accept();
}

} // namespace ombrix
