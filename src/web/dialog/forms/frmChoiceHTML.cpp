#include "web/dialog/forms/frmChoiceHTML.h"

#include "outputtabs/forms/CheckMarkDelegate.h"
#include "platform/FlexGrid.h"
#include "platform/Help.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrix::web {

namespace {
const QString kCoche = QStringLiteral("þ");
const QString kVide = QStringLiteral("q");
} // namespace

frmChoiceHTML::frmChoiceHTML(const WebBoardContext &ctx, const WebExportSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sélectionner les pages Web à créer"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    m_model = new FlexGridModel(this);
    HfgdSelect = new QTableView;
    HfgdSelect->setObjectName(QStringLiteral("HfgdSelect"));
    HfgdSelect->setModel(m_model);
    HfgdSelect->verticalHeader()->hide();
    HfgdSelect->horizontalHeader()->hide();
    HfgdSelect->setItemDelegateForColumn(1, new outputtabs::CheckMarkDelegate(HfgdSelect));
    HfgdSelect->viewport()->installEventFilter(this);
    HfgdSelect->setMinimumSize(288, 309);
    v->addWidget(HfgdSelect, 1);
    auto *h1 = new QHBoxLayout;
    cmdCoche[0] = new QPushButton(QStringLiteral("Tout coché"));
    cmdCoche[1] = new QPushButton(QStringLiteral("Tout décoché"));
    h1->addWidget(cmdCoche[0]);
    h1->addWidget(cmdCoche[1]);
    v->addLayout(h1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    auto *h2 = new QHBoxLayout;
    cmdPrint = new QPushButton(QIcon::fromTheme(QStringLiteral("text-html")), QStringLiteral("Créer les pages"));
    cmdCancel = new QPushButton(QIcon::fromTheme(QStringLiteral("process-stop")), QStringLiteral("Annuler "));
    h2->addWidget(cmdPrint);
    h2->addWidget(cmdCancel);
    v->addLayout(h2);
    connect(cmdCoche[0], &QPushButton::clicked, this, [this] { cmdCoche_Click(0); });
    connect(cmdCoche[1], &QPushButton::clicked, this, [this] { cmdCoche_Click(1); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    qApp->installEventFilter(this); // key preview: F1
    remplir();
}

frmChoiceHTML::~frmChoiceHTML()
{
    qApp->removeEventFilter(this);
}

void frmChoiceHTML::remplir()
{
    m_choix = HTML_Liste_Choix(m_settings, m_ctx.persons);
    FlexGridModel &g = *m_model;
    g.setCols(2);
    g.setRows(int(m_choix.entries.size()) + 1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setBackColorBkg(Qt::white);
    g.setColWidth(0, 2500);
    g.setColWidth(1, 1500);
    g.setTextMatrix(0, 0, m_choix.header);
    g.setTextMatrix(0, 1, QStringLiteral("A cocher ou non"));
    g.setCellAlignment(0, 0, FlexGridModel::AlignCenter);
    g.setCellAlignment(0, 1, FlexGridModel::AlignCenter);
    for (int k = 0; k < m_choix.entries.size(); ++k) {
        g.setTextMatrix(k + 1, 0, m_choix.entries[k].text);
        g.setCellAlignment(k + 1, 0, FlexGridModel::AlignLeft);
        g.setTextMatrix(k + 1, 1, kCoche);
        g.setCellAlignment(k + 1, 1, FlexGridModel::AlignCenter);
    }
    HfgdSelect->setColumnWidth(0, 2500 / 15);
    HfgdSelect->setColumnWidth(1, 1500 / 15);
    HfgdSelect->setVerticalScrollBarPolicy(g.Rows() > 18 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    HfgdSelect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void frmChoiceHTML::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    if (button != Qt::LeftButton || row < 1 || col < 1 || row >= m_model->Rows())
        return;
    m_model->setTextMatrix(row, col, m_model->TextMatrix(row, col) == kVide ? kCoche : kVide);
}

void frmChoiceHTML::cmdCoche_Click(int index)
{
    for (int r = 1; r < m_model->Rows(); ++r)
        m_model->setTextMatrix(r, 1, index == 0 ? kCoche : kVide);
}

void frmChoiceHTML::cmdPrint_Click()
{
    for (int k = 0; k < m_choix.entries.size(); ++k)
        m_choix.entries[k].ticked = m_model->TextMatrix(k + 1, 1) == kCoche;
    if (!m_choix.anyTicked()) {
        MsgBox(QStringLiteral("Aucune donnée n'a été cochée."), vbExclamation, QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    if (!pdfdialog::Poursuivre_Sans_Photo(m_ctx.iniPath, m_choix, m_ctx.persons)) {
        reject();
        return;
    }
    hide();
    if (const WebExportRunner &run = webExportRunner()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        webNothingExported() = false;
        run(m_settings, HTML_Choix_Export(m_choix));
        QApplication::restoreOverrideCursor();
    } else {
        MsgBox(QStringLiteral("La création des pages web n'est pas disponible dans cette version."), vbExclamation,
               QStringLiteral("OMBRIX - pages HTML"));
    }
    accept();
}

bool frmChoiceHTML::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            Help::HHDisplayTopicID(2200);
            return true;
        }
    }
    if (watched == HfgdSelect->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QModelIndex idx = HfgdSelect->indexAt(me->position().toPoint());
        if (idx.isValid())
            HfgdSelect_MouseDown(me->button(), idx.row(), idx.column());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::web
