/*
 * Gathers a search text, a replacement, a column, a direction and a case option into one request
 * and runs table::Rechercher_Remplacer on the grid. The search reports its progress through hooks
 * that drive the bar at the bottom. Changing any of the inputs empties the bar, so it does not go
 * on showing an earlier run. The dialog stays open after the result message, ready for another
 * replacement.
 */
#include "editing/forms/FrmRemplace.h"

#include "editing/table/FindReplace.h"
#include "editing/table/TableColumns.h"
#include "persons/PersonGrid.h"
#include "core/board/BoardDocument.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
int px(int twips) { return Units::twipsToPixels(twips); }
} // namespace

FrmRemplace::FrmRemplace(const TableDialogContext &ctx, QWidget *parent)
    : TableDialog(1900, u("Remplacer des données"), parent), m_ctx(ctx)
{
    auto label = [this](const char *text, int x, int y) {
        auto *l = new QLabel(u(text), this);
        l->move(px(x), px(y));
        // The size is needed at once: the right edges of the captions are read just below, before
        // the dialog is shown.
        l->adjustSize();
        return l;
    };
    const QLabel *captions[] = {label("Rechercher : ", 180, 240), label("Remplacer par : ", 180, 600)};
    // The text boxes begin after the longer caption, their right edge where it stands.
    const int textLeft = qMax(px(1380), qMax(captions[0]->geometry().right(), captions[1]->geometry().right()) + 4);
    for (int i = 0; i < 2; ++i) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("txtRemplace(%1)").arg(i));
        // The width is what remains up to px(7095), so a longer caption moves the left edge and
        // not the right one. The rows start at 180 and 540 twips.
        m_text[i]->setGeometry(textLeft, px(180 + 360 * i), px(1380 + 5715) - textLeft, px(300));
        m_text[i]->installEventFilter(this);
        connect(m_text[i], &QLineEdit::textChanged, this, [this] { resetBar(); });
    }
    auto *fraDans = new QGroupBox(u("Dans la colonne ... "), this);
    fraDans->setGeometry(px(120), px(960), px(2715), px(915));
    m_column = new QComboBox(fraDans);
    m_column->setObjectName(QStringLiteral("cboRemplace"));
    m_column->setGeometry(px(120), px(360), px(2475), px(315));
    m_column->addItems(table::columnEntryTitles(ctx.pg->board().DocXML(), ctx.pg->Nbr_Colonnes_Libres()));
    label("Sens :", 3000, 1140);
    m_sens = new QComboBox(this);
    m_sens->setObjectName(QStringLiteral("cboSens"));
    m_sens->setGeometry(px(3600), px(1080), px(1755), px(315));
    // The order matters: cmdRemplace_Click casts the row number straight to table::Sens.
    m_sens->addItems({u("Tous"), u("Vers le bas"), u("Vers le haut")});
    m_case = new QCheckBox(u("Respecter la casse"), this);
    m_case->setObjectName(QStringLiteral("chkOption(0)"));
    m_case->setChecked(true);
    m_case->move(px(3240), px(1560));
    m_run = new QPushButton(u("Remplacer"), this);
    m_run->setGeometry(px(5640), px(1080), px(1335), px(315));
    m_close = new QPushButton(u("Fermer"), this);
    m_close->setGeometry(px(5640), px(1500), px(1335), px(315));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pgbRemplace"));
    m_bar->setTextVisible(false);
    m_bar->setGeometry(px(120), px(1980), px(7035), px(255));
    m_column->setCurrentIndex(0);
    m_sens->setCurrentIndex(0);
    resetBar();
    setSizeTwips(7260, 2310);

    connect(m_column, &QComboBox::currentIndexChanged, this, [this] { resetBar(); });
    connect(m_sens, &QComboBox::currentIndexChanged, this, [this] { resetBar(); });
    connect(m_case, &QCheckBox::toggled, this, [this] { resetBar(); });
    connect(m_run, &QPushButton::clicked, this, [this] { cmdRemplace_Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the maximum of the last run but at least 2, so that the minimum of 1 stays below it, and
// puts the value at the minimum, which shows an empty bar. A new bar goes from 0..100 to 1..100;
// one left with a maximum of 1 becomes 1..2.
void FrmRemplace::resetBar()
{
    m_bar->setRange(1, qMax(2, m_bar->maximum()));
    m_bar->setValue(1);
}

bool FrmRemplace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit *t : m_text)
            if (watched == t && !t->text().isEmpty())
                QTimer::singleShot(0, t, [t] { t->selectAll(); });
    return TableDialog::eventFilter(watched, event);
}

void FrmRemplace::cmdRemplace_Click()
{
    table::FindReplaceRequest req;
    req.search = m_text[0]->text();
    req.replacement = m_text[1]->text();
    const int entry = m_column->currentIndex();
    // With no column chosen the request carries -1 and is still sent, so the answer is left to
    // Rechercher_Remplacer.
    req.gridCol = entry < 0 ? -1 : table::gridColOfEntry(entry);
    req.sens = static_cast<table::Sens>(qMax(0, m_sens->currentIndex()));
    req.matchCase = m_case->isChecked();
    table::FindReplaceHooks hooks;
    hooks.setRange = [this](int mn, int mx) {
        // A range with equal ends has no length to fill, so its minimum is lowered by one: 1..1
        // becomes 0..1 and the value 1 shows a full bar, while 1..40 is kept as it is.
        m_bar->setRange(mx > mn ? mn : mn - 1, mx);
    };
    hooks.setValue = [this](int v) { m_bar->setValue(v); };
    hooks.autoSize = m_ctx.autoSizeAll;
    const table::FindReplaceResult r = table::Rechercher_Remplacer(*m_ctx.pg, req, hooks);
    if (m_ctx.refreshWindow)
        m_ctx.refreshWindow();
    // A message is shown after each run, with its text and title taken from the result; saved
    // decides the icon alone. The bar is left where the run ended until an input changes.
    MsgBox(r.message, r.saved ? vbInformation : vbCritical, r.title);
}

} // namespace ombrix
