#include "pdfdialog/forms/frmChoicePDF.h"

#include "pdfdialog/PdfCreateChecks.h"
#include "outputtabs/forms/CheckList.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrix::pdfdialog {

frmChoicePDF::frmChoicePDF(const PdfBoardContext &ctx, const PdfExportSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_ctx(ctx), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sélectionner les données à publier"));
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
    QStringList texts;
    QList<bool> ticks;
    for (const PdfChoiceEntry &e : m_choix.entries) {
        texts << e.text;
        ticks << e.ticked;
    }
    outputtabs::remplirListeCochee(*m_model, *HfgdSelect, m_choix.header, QStringLiteral("A cocher ou non"), texts,
                                   ticks);
}

void frmChoicePDF::lireMarques()
{
    for (int k = 0; k < m_choix.entries.size(); ++k)
        m_choix.entries[k].ticked = m_model->TextMatrix(k + 1, 1) == outputtabs::kMarqueCochee;
}

void frmChoicePDF::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    if (button == Qt::LeftButton && row >= 1 && col >= 1)
        outputtabs::basculerMarque(*m_model, row, col);
}

void frmChoicePDF::cmdCoche_Click(int index)
{
    outputtabs::marquerTout(*m_model, index == 0);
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

} // namespace ombrix::pdfdialog
