#include "web/dialog/forms/frmChoiceHTML.h"

#include "outputtabs/forms/CheckList.h"
#include "platform/FlexGrid.h"
#include "platform/Help.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrix::web {

frmChoiceHTML::frmChoiceHTML(const WebBoardContext &ctx, const WebExportSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sélectionner les pages Web à créer"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    m_model = new FlexGridModel(this);
    auto *checklist = new outputtabs::CheckListView(m_model);
    checklist->onPress = [this](Qt::MouseButton b, int row, int col) { HfgdSelect_MouseDown(b, row, col); };
    HfgdSelect = checklist;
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
    QStringList texts;
    for (const auto &e : m_choix.entries)
        texts << e.text;
    outputtabs::remplirListeCochee(*m_model, *HfgdSelect, m_choix.header, QStringLiteral("A cocher ou non"), texts, {});
}

void frmChoiceHTML::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    if (button == Qt::LeftButton && row >= 1 && col >= 1)
        outputtabs::basculerMarque(*m_model, row, col);
}

void frmChoiceHTML::cmdCoche_Click(int index)
{
    outputtabs::marquerTout(*m_model, index == 0);
}

void frmChoiceHTML::cmdPrint_Click()
{
    for (int k = 0; k < m_choix.entries.size(); ++k)
        m_choix.entries[k].ticked = m_model->TextMatrix(k + 1, 1) == outputtabs::kMarqueCochee;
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
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::web
