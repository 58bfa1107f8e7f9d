#include "pdfdialog/forms/frmChoicePDF.h"

#include "pdfdialog/PdfCreateChecks.h"
#include "outputtabs/forms/CheckMarkDelegate.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrix::pdfdialog {

namespace {
const QString kCoche = QStringLiteral("þ");
const QString kVide = QStringLiteral("q");
} // namespace

frmChoicePDF::frmChoicePDF(const PdfBoardContext &ctx, const PdfExportSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_ctx(ctx), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sélectionner les données à publier"));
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
    auto *h2 = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("Créer le fichier"));
    cmdCancel = new QPushButton(QStringLiteral("Annuler "));
    h2->addWidget(cmdPrint);
    h2->addWidget(cmdCancel);
    v->addLayout(h2);
    connect(cmdCoche[0], &QPushButton::clicked, this, [this] { cmdCoche_Click(0); });
    connect(cmdCoche[1], &QPushButton::clicked, this, [this] { cmdCoche_Click(1); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    remplir();
}

void frmChoicePDF::remplir()
{
    m_choix = PDF_Liste_Choix(m_settings, m_ctx.persons);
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
        g.setTextMatrix(k + 1, 1, m_choix.entries[k].ticked ? kCoche : kVide);
        g.setCellAlignment(k + 1, 1, FlexGridModel::AlignCenter);
    }
    HfgdSelect->setColumnWidth(0, 2500 / 15);
    HfgdSelect->setColumnWidth(1, 1500 / 15);
    HfgdSelect->setVerticalScrollBarPolicy(g.Rows() > 18 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    HfgdSelect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void frmChoicePDF::lireMarques()
{
    for (int k = 0; k < m_choix.entries.size(); ++k)
        m_choix.entries[k].ticked = m_model->TextMatrix(k + 1, 1) == kCoche;
}

void frmChoicePDF::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    if (button != Qt::LeftButton || row < 1 || col < 1 || row >= m_model->Rows())
        return;
    m_model->setTextMatrix(row, col, m_model->TextMatrix(row, col) == kVide ? kCoche : kVide);
}

void frmChoicePDF::cmdCoche_Click(int index)
{
    for (int r = 1; r < m_model->Rows(); ++r)
        m_model->setTextMatrix(r, 1, index == 0 ? kCoche : kVide);
}

void frmChoicePDF::cmdPrint_Click()
{
    lireMarques();
    if (!m_choix.anyTicked()) {
        MsgBox(QStringLiteral("Aucune donnée n'a été cochée."), vbExclamation, QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    // The missing photos of the chosen persons, when the settings ask for them.
    if (!Poursuivre_Sans_Photo(m_ctx.iniPath, m_choix, m_ctx.persons)) {
        reject();
        return;
    }
    hide();
    // Wait while some program holds the target file open; the user may give up.
    const QString target = PDF_Chemin_Cible(m_settings.dibPDF, m_settings.txtNamePDF);
    while (PDF_Fichier_Ouvert(target)) {
        if (MsgBox(QStringLiteral("Le fichier %1 est actuellement ouvert.\r\nVeuillez le fermer afin de poursuivre la "
                                  "création PDF.")
                       .arg(m_settings.txtNamePDF),
                   vbOKCancel | vbInformation)
            != vbOK) {
            reject();
            return;
        }
    }
    if (const PdfExportRunner &run = pdfExportRunner()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pdfNothingExported() = false;
        run(m_settings, m_choix);
        QApplication::restoreOverrideCursor();
        if (pdfNothingExported()) {
            done(kChoiceNothingExported);
            return;
        }
    } else {
        MsgBox(QStringLiteral("La création du fichier PDF n'est pas disponible dans cette version."), vbExclamation,
               QStringLiteral("OMBRIX - création PDF"));
    }
    accept();
}

bool frmChoicePDF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == HfgdSelect->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QModelIndex idx = HfgdSelect->indexAt(me->position().toPoint());
        if (idx.isValid())
            HfgdSelect_MouseDown(me->button(), idx.row(), idx.column());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::pdfdialog
